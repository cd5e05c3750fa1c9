#pragma once
// The check of a panorama script: comments removed, include lines expanded,
// statements numbered and parsed, every error listed with its line number.
// Nothing runs the statements; the checked text is only kept.
//
// A statement is a keyword and its arguments: conditions (codes below 1000)
// take blank-separated words, actions (1000 and above) take texts in double
// quotes; the last digit of a code is its number of arguments. Comments lie
// between "{" and "}"; a line "$name$" includes the file `name` of the
// scripts folder.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace torvask {

struct ScriptKeyword {
  const char* word;
  int code;
};

// One row per keyword; ONAREA and ONGATE share their code.
inline constexpr std::array<ScriptKeyword, 25> kScriptKeywords{{
    {"ONFLIGHT", 11},   {"ONICAOTYPE", 81}, {"ONALTITUDE", 32},  {"ONSPEED", 52},
    {"ONTRACK", 62},    {"ONVRATE", 72},    {"ONMODES", 21},     {"ONREG", 91},
    {"ONSQUAWK", 101},  {"ONSQLMATCH", 122}, {"ONAREA", 44},     {"ONGATE", 44},
    {"ONRANGE", 113},   {"ONOVERHEAD", 131}, {"ONNOPOS", 140},   {"ONCOUNT", 508},
    {"DOALERT", 1000},  {"DOPOPUP", 1011},  {"DOMAIL", 1022},    {"DOWRITELOG", 1032},
    {"DOSAVEJPEG", 1042}, {"DOFTPUPLOAD", 1051}, {"DOCHAT", 1061}, {"DOCHIME", 1070},
    {"DOEXEC", 1082}}};

inline constexpr int kUnknownStatement = -100;
// An expanded script of this many lines or more is not checked further.
inline constexpr std::size_t kMaxScriptLines = 99;
// Include files nest at most this deep and a check reads at most
// kMaxIncludeReads of them; an include line beyond these limits stays as it
// is. The script with all the include files it reads may hold at most
// kMaxScriptBytes: a file that would take it beyond ends the expansion, and
// the script counts as too long ("E900").
inline constexpr int kMaxIncludeDepth = 8;
inline constexpr int kMaxIncludeReads = 1000;
inline constexpr std::size_t kMaxScriptBytes = 1u << 20;

struct ScriptCheck {
  std::string text;                   // the checked, numbered text
  std::vector<std::string> messages;  // empty: no errors
};

// Checks `script`; include files are looked up in `scriptsFolder`.
ScriptCheck CompileScript(std::string_view script, const std::filesystem::path& scriptsFolder);

// Takes the first statement off the front of `statement` and fills its
// arguments; returns its code, or kUnknownStatement when the first word is
// no keyword (that word is taken off, `code` is 0).
int ParseStatement(std::string& statement, int& code, std::array<std::string, 8>& arguments);
// The first blank-separated word; `text` keeps the trimmed rest.
std::string NextWord(std::string& text);
// The trimmed text between the first two double quotes; `text` keeps the
// trimmed rest behind the second. Without a second quote the argument is
// empty and `text` keeps what follows the first (all of it without any).
std::string NextQuoted(std::string& text);

}  // namespace torvask
