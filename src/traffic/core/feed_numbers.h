#pragma once
// Number readings of the feed's hot path. They give exactly what
// StrToIntOr1 and StrToFloatDot give, with a short cut for the plain
// numbers a table line holds ("431", "-12", "53.4213").
#include <string_view>

namespace torvask {

int ReadInt(std::string_view text);
// Up to 15 digits divided by an exact power of ten is the correctly rounded
// value, the same as the full reading gives.
double ReadReal(std::string_view text);

}  // namespace torvask
