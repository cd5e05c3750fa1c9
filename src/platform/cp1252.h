#pragma once
// Windows-1252 text, the single-byte code page of the system's own texts,
// and its conversion to and from UTF-8 (file names, Qt, the network).
#include <string>
#include <string_view>

// Every byte becomes one character. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of
// the same number, so that a round trip keeps them.
std::string Cp1252ToUtf8(std::string_view text);
// Characters outside the code page, and bytes that are no valid UTF-8, become "?".
std::string Utf8ToCp1252(std::string_view text);

// Lower case of a Windows-1252 character (ASCII and the accented Latin letters),
// for matching names without regard to case.
char Cp1252ToLower(char c);
// True when both texts are equal without regard to case.
bool Cp1252EqualsNoCase(std::string_view a, std::string_view b);
// The text in lower case (a key for look-up tables).
std::string Cp1252LowerCase(std::string_view text);

// Lower case of A-Z only, for names that match without regard to ASCII case
// alone (registry keys and values, library file names).
char AsciiToLower(char c);
bool AsciiEqualsNoCase(std::string_view a, std::string_view b);
