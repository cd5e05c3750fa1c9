#pragma once
// The list's flag characters 2 to 8 (the DO-260A/B message versions an
// aircraft has sent, and the key printed after "DO-260A/B symbols:") are
// control codes, which the fonts here have no glyphs for: each is drawn as a
// symbol of the list's font instead, the ones an OEM code page shows there.
#include <QString>
#include <string_view>

namespace pellwin {

// The symbol drawn for a flag character 2..8; the character itself otherwise.
char32_t ListFlagSymbol(unsigned char code);
// A list line (Windows-1252) as the list draws it.
QString ListDisplayText(std::string_view line);

}  // namespace pellwin
