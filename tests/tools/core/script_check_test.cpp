/*
 * Feeds small scripts to CompileScript and compares the messages and the numbered text that come
 * back, then calls the word helpers directly. ScriptCheckTest gives each of its cases a temp
 * folder; write() puts include files there, and check() passes the folder on so that $name$ is
 * looked up in it. Include files therefore have to be written before the check that names them.
 * The ScriptWords cases need no folder: they hand over a string that the helpers shorten as they
 * take words from it.
 */
#include "tools/core/script_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fixtures/temp_folder.h"

using namespace torvask;

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

class ScriptCheckTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = MakeTempFolder("scripts"); }
  void TearDown() override { fs::remove_all(folder_); }

  // The stream is a temporary, so the file is flushed and closed when the statement ends and
  // check() can read it at once. Binary mode keeps the CR LF and the byte counts as given.
  void write(const char* name, const std::string& text) { std::ofstream(folder_ / name, std::ios::binary) << text; }
  ScriptCheck check(const std::string& script) const { return CompileScript(script, folder_); }
  // Joined but not normalised: "../self.gsc" keeps its dots, as the E500 message is expected to
  // show it.
  std::string path(const char* name) const { return (folder_ / name).string(); }

  fs::path folder_;
};

std::string Repeat(const std::string& line, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += line + "\r\n";
  return text;
}

}  // namespace

// A faulty statement gives two messages: the text from the faulty word on, in quotes, then the
// code with the line number, counted 010, 020 and so on. Checking goes on behind the fault: once
// FOO is dropped, ONFLIGHT X passes and DOMAIL "a" is reported for its missing second argument.
// DOPOPUP hello yields two faults, since the unquoted word is not taken as an argument and is then
// read as a statement itself.
TEST_F(ScriptCheckTest, StatementsAndTheirMessages) {
  struct Row {
    const char* name;
    std::string script;
    Lines messages;
  } rows[] = {
      {"condition and action in lower case", "onflight abc doalert", {}},
      {"action lacking an argument", "DOMAIL \"to\"\nDOALERT",
       {"\"DOMAIL \"to\"\"", "E200 Argument missing in line 010"}},
      {"altitude without a subject", "DOALERT\nONALTITUDE 100 200 DOALERT",
       {"\"ONALTITUDE 100 200 DOALERT\"", "E300 Unspecified statement in line 020"}},
      {"altitude with a registration", "ONREG DABCD ONALTITUDE 100 200 DOALERT", {}},
      {"squawk is no subject, nor needs one", "ONSQUAWK 7700 DOALERT", {}},
      {"unknown word, then the rest checked", "FOO ONFLIGHT X DOMAIL \"a\"",
       {"\"FOO ONFLIGHT X DOMAIL \"a\"\"", "E100 Unknown statement in line 010",
        "\"DOMAIL \"a\"\"", "E200 Argument missing in line 010"}},
      {"comment removed", "{ checks at night\n } ONNOPOS DOCHIME", {}},
      {"close before open: all up to the open goes", "a } b { ONNOPOS DOCHIME", {}},
      {"action without quotes", "DOPOPUP hello",
       {"\"DOPOPUP hello\"", "E200 Argument missing in line 010", "\"hello\"",
        "E100 Unknown statement in line 010"}},
      {"dollar inside quotes is no include", "DOPOPUP \"cost $5\"", {}},
      {"98 lines pass the count", Repeat("DOALERT", 98), {}},
      {"99 lines do not", Repeat("DOALERT", 99), {"E900 Too many statements in file"}},
  };
  for (const Row& row : rows) EXPECT_EQ(check(row.script).messages, row.messages) << row.name;
}

TEST_F(ScriptCheckTest, CheckedTextIsNumbered) {
  // Runs of blanks shrink to one, and a line left empty gets no number, so DOALERT is 020 and not
  // 030. No line end follows the last line.
  EXPECT_EQ(check("  ONNOPOS   DOCHIME \r\n\r\n {x} DOALERT").text, " 010 ONNOPOS DOCHIME\n 020 DOALERT");
  const ScriptCheck tooLong = check(Repeat("DOALERT", 99));
  EXPECT_EQ(tooLong.text.rfind("DOALERT", 0), 0u) << "no numbers after E900";
}

// The text is cut again and again until no open brace is left. In "a } b { c {d} e" the first
// close stands before the first open, so all up to that open goes, leaving "c {d} e" and then "c
// e". In "a {b {c} d } e" the cut ends at the first close, and the second one stays as plain text.
TEST_F(ScriptCheckTest, CommentsAreRemovedFirstOpenToFirstClose) {
  const std::pair<const char*, const char*> rows[] = {
      {"a {x} b {y} c", " 010 a b c"},
      {"a } b { c {d} e", " 010 c e"},       // a close before the open takes all before it
      {"a {b {c} d } e", " 010 a d } e"},    // comments do not nest
      {"a {x} b { c", " 010 c"},             // an open never closed takes all before it
      {"a { b { c", " 010 c"},
      {"{x}{y}\n{z} a", " 010 a"},
      {"} a } b", " 010 } a } b"},           // no open: nothing goes
  };
  for (const auto& [script, text] : rows) EXPECT_EQ(check(script).text, text) << script;
}

// The include is nested: outer.gsc brings in inner.gsc, whose two lines take 020 and 030. Numbers
// are therefore given to the expanded text, not to the lines of the script as written.
TEST_F(ScriptCheckTest, IncludesAreExpandedBeforeNumbering) {
  write("inner.gsc", "ONNOPOS\r\n  DOCHIME  \r\n");
  write("outer.gsc", "$inner.gsc$\nDOALERT");
  const ScriptCheck result = check("ONMODES 3C1234 DOALERT\n$outer.gsc$\nDOALERT");
  EXPECT_EQ(result.messages, Lines{});
  EXPECT_EQ(result.text, " 010 ONMODES 3C1234 DOALERT\n 020 ONNOPOS\n 030 DOCHIME\n 040 DOALERT\n 050 DOALERT");
}

TEST_F(ScriptCheckTest, IncludeThatCannotBeExpandedIsReportedOnce) {
  write("self.gsc", "$self.gsc$\nDOALERT");
  write("a.gsc", "$b.gsc$");
  write("b.gsc", "DOCHIME\n$a.gsc$");
  struct Row {
    const char* name;
    std::string script;
    Lines messages;
  } rows[] = {
      {"self include", "$self.gsc$", {"\"$self.gsc$\"", "E100 Unknown statement in line 010"}},
      {"mutual include", "$a.gsc$", {"\"$a.gsc$\"", "E100 Unknown statement in line 020"}},
      {"missing file", "$none.gsc$",
       {"E500 Include file not found: " + path("none.gsc"), "\"$none.gsc$\"", "E100 Unknown statement in line 010"}},
      {"no closing dollar", "$none.gsc",
       {"E550 Include file statement incomplete", "\"$none.gsc\"", "E100 Unknown statement in line 010"}},
      {"empty name", "$$", {"E550 Include file statement incomplete", "\"$$\"", "E100 Unknown statement in line 010"}},
      {"name leaving the folder", "$../self.gsc$",
       {"E500 Include file not found: " + path("../self.gsc"), "\"$../self.gsc$\"",
        "E100 Unknown statement in line 010"}},
  };
  for (const Row& row : rows) EXPECT_EQ(check(row.script).messages, row.messages) << row.name;
}

TEST_F(ScriptCheckTest, ExpansionStopsOnceTheScriptIsTooLong) {
  write("many.gsc", Repeat("DOALERT", 60));
  // One copy of many.gsc has 60 lines and would pass; two have 120, over the 98 allowed. The self
  // include behind them adds no message, so E900 stands alone.
  write("loop.gsc", "$many.gsc$\n$many.gsc$\n$loop.gsc$");
  EXPECT_EQ(check("$loop.gsc$").messages, Lines{"E900 Too many statements in file"});
}

TEST_F(ScriptCheckTest, ScriptAndIncludesHoldAtMostOneMegabyteTogether) {
  // Each file one statement, padded with blanks to its size.
  const auto padded = [](std::size_t bytes) { return "ONNOPOS" + std::string(bytes - 9, ' ') + "\r\n"; };
  const std::string quarters = "$q$\n$q$\n$q$\n";
  // The script is 15 bytes, three "$q$\n" and a closing "$r$". With three quarters from q and this
  // rest, the sum is exactly kMaxScriptBytes, so the script's own text counts, and q counts each
  // time it is included.
  const std::size_t rest = kMaxScriptBytes / 4 - (quarters.size() + 3);  // what the script leaves of a quarter
  // Eight statements are far below the line limit, so E900 for these files comes from their size.
  for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h"}) write(name, padded(kMaxScriptBytes));
  write("q", padded(kMaxScriptBytes / 4));
  write("r", padded(rest));
  write("s", padded(rest + 1));
  struct Row {
    const char* name;
    std::string script;
    Lines messages;
  } rows[] = {
      {"eight files of 1 MB", "$a$\n$b$\n$c$\n$d$\n$e$\n$f$\n$g$\n$h$", {"E900 Too many statements in file"}},
      {"exactly 1 MB together", quarters + "$r$", {}},
      {"one byte more", quarters + "$s$", {"E900 Too many statements in file"}},
  };
  for (const Row& row : rows) EXPECT_EQ(check(row.script).messages, row.messages) << row.name;
}

TEST(ScriptWords, NextWordAndNextQuoted) {
  struct Row {
    bool quoted;
    const char* text;
    const char* taken;
    const char* rest;
  } rows[] = {
      {false, "ONFLIGHT BAW123 DOALERT", "ONFLIGHT", "BAW123 DOALERT"},
      {false, "DOALERT", "DOALERT", ""},
      {false, "", "", ""},
      {true, "\" a b \" DOCHIME", "a b", "DOCHIME"},
      {true, "x \"y\"z", "y", "z"},
      {true, "hello", "", "hello"},
      {true, "\"open", "", "open"},
  };
  for (const Row& row : rows) {
    std::string text = row.text;
    // The helper shortens text in place, so the check of the rest has to follow this one. Quoted
    // text is trimmed, and what stands before the opening quote is dropped. Without any quote
    // nothing is taken and the text stays whole; with no closing quote nothing is taken either,
    // but the opening quote is gone.
    EXPECT_EQ(row.quoted ? NextQuoted(text) : NextWord(text), row.taken) << row.text;
    EXPECT_EQ(text, row.rest) << row.text;
  }
}

TEST(ScriptWords, ParseStatementTakesItsArguments) {
  std::array<std::string, 8> args;
  int code = -1;
  std::string statement = "oncount 1 2 3 4 5 6 7 8 DOALERT";
  EXPECT_EQ(ParseStatement(statement, code, args), 508);
  EXPECT_EQ(args[7], "8");
  EXPECT_EQ(statement, "DOALERT");
  // Three statements in one string: each call takes one with its arguments off the front and
  // leaves the others for the next call.
  statement = "ONGATE 1 2 3 4 DOEXEC \"a\" \"b\" ONNOPOS";
  EXPECT_EQ(ParseStatement(statement, code, args), 44);
  EXPECT_EQ(args[3], "4");
  // The call before left "5" in this place.
  EXPECT_EQ(args[4], "") << "earlier arguments are emptied";
  EXPECT_EQ(ParseStatement(statement, code, args), 1082);
  EXPECT_EQ(args[1], "b");
  EXPECT_EQ(statement, "ONNOPOS");
  statement = "NOWORD ONNOPOS";
  EXPECT_EQ(ParseStatement(statement, code, args), kUnknownStatement);
  // Just the unknown word is dropped, so the caller can go on with ONNOPOS.
  EXPECT_EQ(code, 0);
  EXPECT_EQ(statement, "ONNOPOS");
}
