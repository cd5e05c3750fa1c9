/*
 * Exercises IniFile first on text in memory, then on files in the fixture's folder. The text tests
 * build an object with FromText, change it through the write and delete calls and compare text()
 * with the exact bytes expected, so comments, odd lines and line ends count as much as values. The
 * disk tests compare the bytes left after save() and count the folder's entries, so that a
 * leftover file shows as well. Several text tests share kSample, and the full texts they expect
 * must change whenever that sample does.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "folder_fixture.h"

namespace {

// A sample with everything a hand-edited file holds: lines before the first
// section, comments, blank lines, odd spacing and lines that are no key.
const char* const kSample =
    "; written by hand\n"
    "stray=before any section\n"
    "\n"
    "[Main]\n"
    "Left = 10 \n"
    "; a comment with = sign\n"
    "garbage line without equals\n"
    "Top=20\n"
    "top=99\n"
    "\n"
    "\n"
    "[Colors]\n"
    "Back=$FF00\n"
    "[main]\n"
    "Width=300\n";

// Takes blanks and tabs off both ends: "  12  " has its first other character at 2 and its last at
// 3, so the cut is 3 - 2 + 1 = 2 long. Text of blanks alone returns early, because substr would
// throw when given npos as its start.
std::string Trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return std::string(s.substr(first, s.find_last_not_of(" \t") - first + 1));
}

// Puts a CR before each LF. The input must hold bare LFs, since a CRLF already there would come
// out as CR CR LF.
std::string WithCrlf(std::string text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

TEST(IniFileText, UnchangedFileComesBackByteForByte) {
  // Besides the sample in both line-end styles, the texts are one without a final line end, an
  // empty one and one that mixes LF and CRLF and has no section. Nothing may be added, dropped or
  // evened out when no write took place.
  for (const std::string& text :
       {std::string(kSample), WithCrlf(kSample), std::string("[a]\nx=1"), std::string(""),
        std::string("\n\n; only comments\r\n")}) {
    EXPECT_EQ(IniFile::FromText(text).text(), text) << text;
  }
}

// As in the system's profile files, CRLF, LF and a CR alone each end a line,
// in any mix. A save gives each line the ending it came with; new lines take
// the first line's ending.
TEST(IniFileText, EveryLineKeepsItsOwnEnding) {
  struct Case {
    const char* name;
    std::string text;
    std::string afterWrite;  // with z=3 added to [a]
  };
  // In the second row z=3 gets CRLF although the line above it ends in LF, because only the first
  // line counts. In the third row "w=4" has no end of its own, so it is given the first line's LF
  // before z=3 follows.
  const Case cases[] = {
      {"CR alone", "[a]\rx=1\ry=2\r", "[a]\rx=1\ry=2\rz=3\r"},
      {"first line CRLF, then LF", "[a]\r\nx=1\ny=2\n", "[a]\r\nx=1\ny=2\nz=3\r\n"},
      {"mixed, last line unended", "[a]\nx=1\r\ny=2\rw=4", "[a]\nx=1\r\ny=2\rw=4\nz=3\n"},
      {"LF then CR is two ends", "[a]\n\rx=1\ny=2\n", "[a]\n\rx=1\ny=2\nz=3\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IniFile ini = IniFile::FromText(c.text);
    // Compared before the write too, so a fault in reading the lines is told apart from one in
    // adding a line.
    EXPECT_EQ(ini.text(), c.text);
    EXPECT_EQ(ini.readString("a", "x"), "1");
    EXPECT_EQ(ini.readString("a", "y"), "2");
    ini.writeInteger("a", "z", 3);
    EXPECT_EQ(ini.text(), c.afterWrite);
  }
}

TEST(IniFileText, NamesMatchWithoutCaseAndTheFirstDuplicateWins) {
  // The sample has [Main] and later [main]. Lookups use the first of them alone, which is why
  // Width is not found and "Main" is listed once.
  const auto ini = IniFile::FromText(kSample);
  // The line is "Left = 10 ", so blanks around both the name and the value are left out of what is
  // matched and returned.
  EXPECT_EQ(ini.readString("MAIN", "left"), "10");
  EXPECT_EQ(ini.readString("main", "TOP"), "20");        // not the later "top=99"
  EXPECT_FALSE(ini.hasKey("Main", "Width"));               // in the second [main]: hidden
  EXPECT_FALSE(ini.hasKey("Main", "stray"));
  // This comment line has an equals sign, so it would pass for a key if the leading semicolon were
  // not looked at first.
  EXPECT_FALSE(ini.hasKey("Main", "; a comment with"));
  EXPECT_FALSE(ini.hasKey("Main", "garbage line without equals"));
  EXPECT_EQ(ini.sections(), (std::vector<std::string>{"Main", "Colors"}));
  // Top appears once although the section also holds "top=99", and names come in file order with
  // the spelling of their first line.
  EXPECT_EQ(ini.keys("mAiN"), (std::vector<std::string>{"Left", "Top"}));
  EXPECT_TRUE(ini.keys("none").empty());
  EXPECT_TRUE(ini.hasSection("COLORS"));
  EXPECT_FALSE(ini.hasSection("Color"));
}

TEST(IniFileText, AccentedNamesMatchWithoutCase) {
  // In Latin-1 the bytes C4 and E4, like D6 and F6, are the upper and lower case of one letter.
  // Folding only A to Z would miss both the section and the key here.
  const auto ini = IniFile::FromText("[\xC4rger]\n\xD6l=1\n");
  EXPECT_EQ(ini.readString("\xE4RGER", "\xF6L"), "1");
}

TEST(IniFileText, TypedReadsGiveTheDefaultForMissingOrWrongValues) {
  struct Case {
    const char* value;  // nullptr: the key is missing
    int asInteger;      // default 7
    bool asBool;        // default true
    double asDot;       // default -1.5, "." separator
    double asComma;     // default -1.5, "," separator
  };
  // Integers may be hexadecimal, so "$1F" is 1 * 16 + 15 = 31, while the real reader takes no such
  // form and gives -1.5. "1e3" is the other way round: 1000 as a real, the default 7 as an
  // integer. "52.5" and "52,5" each count as a number only under the matching separator.
  const Case cases[] = {
      {"1", 1, true, 1.0, 1.0},
      {"0", 0, false, 0.0, 0.0},
      {"-3", -3, true, -3.0, -3.0},
      {"$1F", 31, true, -1.5, -1.5},
      {"0x1f", 31, true, -1.5, -1.5},
      {"52.5", 7, true, 52.5, -1.5},
      {"52,5", 7, true, -1.5, 52.5},
      {"abc", 7, true, -1.5, -1.5},
      {"", 7, true, -1.5, -1.5},
      {"  12  ", 12, true, 12.0, 12.0},
      {"+4", 4, true, 4.0, 4.0},
      {"1e3", 7, true, 1000.0, 1000.0},
      {"true", 7, true, -1.5, -1.5},
      {nullptr, 7, true, -1.5, -1.5},
  };
  for (const auto& c : cases) {
    // The null row leaves the key out entirely, while the "" row writes "k=". Both give the
    // default for numbers, but only the missing key gives it for text.
    const std::string text = c.value ? std::string("[s]\nk=") + c.value + "\n" : "[s]\n";
    const auto ini = IniFile::FromText(text);
    const std::string row = c.value ? c.value : "(missing)";
    EXPECT_EQ(ini.readInteger("s", "k", 7), c.asInteger) << row;
    // With a default of true, only "0" can show as false in this table. The next test repeats the
    // check with defaults that differ from the stored value.
    EXPECT_EQ(ini.readBool("s", "k", true), c.asBool) << row;
    EXPECT_DOUBLE_EQ(ini.readFloat("s", "k", -1.5), c.asDot) << row;
    EXPECT_DOUBLE_EQ(ini.readFloat("s", "k", -1.5, ','), c.asComma) << row;
    EXPECT_EQ(ini.readString("s", "k", "def"), c.value ? std::string(Trimmed(c.value)) : "def")
        << row;
  }
}

TEST(IniFileText, BoolOfZeroDefaultAndOtherIntegers) {
  // For a, b and c the default passed in is the opposite of the expected result, so it cannot be
  // what came back. The value of d is no integer, so there the result has to follow the default
  // both ways.
  const auto ini = IniFile::FromText("[s]\na=2\nb=-1\nc=0\nd=x\n");
  EXPECT_TRUE(ini.readBool("s", "a", false));
  EXPECT_TRUE(ini.readBool("s", "b", false));
  EXPECT_FALSE(ini.readBool("s", "c", true));
  EXPECT_FALSE(ini.readBool("s", "d", false));
  EXPECT_TRUE(ini.readBool("s", "d", true));
}

TEST(IniFileText, WritesReplaceInPlaceOrAppendToTheirSection) {
  // Both writes to the main section must land in the first [Main]; the later [main] with Width
  // keeps its one line. "Left = 10 " also keeps its blanks, as only the line of the written key is
  // rebuilt.
  auto ini = IniFile::FromText(kSample);
  ini.writeInteger("MAIN", "top", 21);           // replaced where it stands, spelling kept
  ini.writeString("main", "Height", "200");      // appended before the blank lines
  ini.writeBool("Colors", "Grid", true);         // appended at the end of the file's section
  // The sample ends directly after "Width=300", so the blank line in front of [New] comes from
  // this write. The second write finds the section and adds only its own line.
  ini.writeFloat("New", "Lat", 52.5);            // a new section at the end
  ini.writeFloat("New", "Lon", -4.25, ',');
  EXPECT_EQ(ini.text(),
            "; written by hand\n"
            "stray=before any section\n"
            "\n"
            "[Main]\n"
            "Left = 10 \n"
            "; a comment with = sign\n"
            "garbage line without equals\n"
            "Top=21\n"
            "top=99\n"
            "Height=200\n"
            "\n"
            "\n"
            "[Colors]\n"
            "Back=$FF00\n"
            "Grid=1\n"
            "[main]\n"
            "Width=300\n"
            "\n"
            "[New]\n"
            "Lat=52.5\n"
            "Lon=-4,25\n");
  // The value was written as "-4,25" and needs the same separator to be read; with a dot separator
  // it would be no number and the default would come back.
  EXPECT_DOUBLE_EQ(ini.readFloat("new", "lon", 0.0, ','), -4.25);
}

TEST(IniFileText, NewFileIsCrlfAndLineBreaksInValuesStayInOneLine) {
  IniFile ini;
  // Each CR and each LF turns into one blank, so the CRLF leaves two and the lone LF one. Left as
  // they were, they would split the value into lines of their own on the next load.
  ini.writeString("A", "Text", "one\r\ntwo\nthree");
  ini.writeString("B", "X", "1");
  // An empty object has no first line to take an ending from, so CRLF is used. A blank line
  // separates the sections, but none comes before the first.
  EXPECT_EQ(ini.text(), "[A]\r\nText=one  two three\r\n\r\n[B]\r\nX=1\r\n");
  EXPECT_FALSE(ini.hasKey("A", "two"));
}

TEST(IniFileText, AppendingToAFileWithoutFinalLineEndStartsANewLine) {
  auto ini = IniFile::FromText("[a]\nx=1");
  ini.writeString("a", "y", "2");
  // The last line is ended first, with the LF of the first line; otherwise the result would be
  // "x=1y=2".
  EXPECT_EQ(ini.text(), "[a]\nx=1\ny=2\n");
}

TEST(IniFileText, DeletedKeysAndSectionsAreGoneWithTheirDuplicates) {
  auto ini = IniFile::FromText(kSample);
  // The sample has "Top=20" and "top=99" in this section. Removing only the first would turn 99
  // into the key's value.
  ini.deleteKey("main", "TOP");
  EXPECT_FALSE(ini.hasKey("Main", "Top"));  // "top=99" does not show through
  EXPECT_EQ(ini.readString("Main", "Left"), "10");
  // Deleting what is not there changes nothing. The text compared at the end holds no [Missing]
  // section, so the call did not create one either.
  ini.deleteKey("Main", "missing");
  ini.deleteKey("Missing", "x");
  ini.writeString("Main", "Top", "5");
  EXPECT_EQ(ini.readInteger("Main", "Top", 0), 5);

  ini.eraseSection("MAIN");
  EXPECT_FALSE(ini.hasSection("Main"));
  EXPECT_FALSE(ini.hasKey("Main", "Width"));  // the second [main] went too
  EXPECT_EQ(ini.readString("Colors", "Back"), "$FF00");
  // The two blank lines that closed [Main] went with it, while the one above its header belongs to
  // the lines before and stays.
  EXPECT_EQ(ini.text(),
            "; written by hand\n"
            "stray=before any section\n"
            "\n"
            "[Colors]\n"
            "Back=$FF00\n");
}

TEST(IniFileText, ThousandKeysInFiftySectionsRoundTrip) {
  IniFile ini;
  for (int s = 0; s < 50; ++s) {
    for (int k = 0; k < 20; ++k) {
      // The value s * 100 + k is different for each pair because k stays below 100: section 3, key
      // 7 holds 307. A key stored in the wrong section would therefore show.
      ini.writeInteger("Section" + std::to_string(s), "Key" + std::to_string(k), s * 100 + k);
    }
  }
  const auto back = IniFile::FromText(ini.text());
  EXPECT_EQ(back.sections().size(), 50u);
  for (int s = 0; s < 50; ++s) {
    EXPECT_EQ(back.keys("section" + std::to_string(s)).size(), 20u);
    // Key19 is the last one written to each section, and the default -1 is no value the loop above
    // could have stored.
    EXPECT_EQ(back.readInteger("SECTION" + std::to_string(s), "key19", -1), s * 100 + 19);
  }
}

class IniFileOnDisk : public FolderFixture {
 protected:
  // Binary mode keeps the line ends as given. The stream is a temporary, so the file is closed and
  // complete when the statement ends.
  void Write(const std::filesystem::path& p, const std::string& content) {
    std::ofstream(p, std::ios::binary) << content;
  }
  // A file that cannot be opened reads as an empty string, so comparing with non-empty text also
  // proves that the file exists.
  static std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Counts files and folders alike, but does not look inside subfolders.
  std::size_t FileCount() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder_),
                                                  std::filesystem::directory_iterator()));
  }
};

TEST_F(IniFileOnDisk, SaveKeepsTheLineEndsOfTheFile) {
  // Both rounds use the same path, so one entry in the folder at the end means that neither save
  // left anything beside it.
  for (const std::string eol : {"\n", "\r\n"}) {
    const auto path = folder_ / "keep.ini";
    Write(path, "[a]" + eol + "; note" + eol + "x=1" + eol);
    IniFile ini(path);
    ini.writeInteger("a", "y", 2);
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(Read(path), "[a]" + eol + "; note" + eol + "x=1" + eol + "y=2" + eol);
  }
  EXPECT_EQ(FileCount(), 1u);  // no temporary file left behind
}

TEST_F(IniFileOnDisk, MissingFileStartsEmptyAndSaveCreatesIt) {
  const auto path = folder_ / "new.ini";
  // Opening a path that does not exist is no error: the object starts empty but remembers the
  // path, which is where save() writes.
  IniFile ini(path);
  EXPECT_TRUE(ini.sections().empty());
  EXPECT_EQ(ini.path(), path);
  ini.writeString("Main", "Name", "x");
  ASSERT_TRUE(ini.save());
  EXPECT_EQ(Read(path), "[Main]\r\nName=x\r\n");
  IniFile again;
  ASSERT_TRUE(again.load(path));
  EXPECT_EQ(again.readString("main", "name"), "x");
}

TEST_F(IniFileOnDisk, SaveFailsWhenTheFolderCannotExist) {
  Write(folder_ / "plain", "a file, not a folder");
  // "plain" is a file, so it cannot serve as the parent folder and none can be created in its
  // place.
  IniFile ini(folder_ / "plain" / "x.ini");
  ini.writeString("a", "b", "c");
  EXPECT_FALSE(ini.save());
  EXPECT_FALSE(ini.saveAs(folder_ / "plain" / "y.ini"));
  EXPECT_FALSE(IniFile().save());  // no path at all
  EXPECT_EQ(Read(folder_ / "plain"), "a file, not a folder");
  EXPECT_EQ(FileCount(), 1u);
}

TEST_F(IniFileOnDisk, FailedWriteLeavesTheOldFileIntact) {
  const auto path = folder_ / "old.ini";
  Write(path, "[a]\nx=1\n");
  IniFile ini(path);
  ini.writeString("a", "long", std::string(4096, 'z'));

  // Starts as true so that only a save() that really reports failure can pass the check below.
  bool saved = true;
  {
    // The value alone is 4096 bytes, so the write hits the limit partway. The limit has to end
    // with this block, since the second save further down must succeed.
    const FileSizeLimit limit(1024);
    ASSERT_TRUE(limit.ok());
    saved = ini.save();
  }

  EXPECT_FALSE(saved);
  EXPECT_EQ(Read(path), "[a]\nx=1\n");
  EXPECT_EQ(FileCount(), 1u);
  // The failed save kept the change in the object, so saving again needs no second writeString.
  EXPECT_TRUE(ini.save());  // and works again once the disk allows it
  EXPECT_EQ(IniFile(path).readString("a", "long").size(), 4096u);
}

TEST_F(IniFileOnDisk, UnreadablePathGivesAnEmptyFile) {
  IniFile ini = IniFile::FromText("[a]\nx=1\n");
  // A failed load also drops what the object held: section [a] from the text above must be gone.
  EXPECT_FALSE(ini.load(folder_));  // a folder is no file
  EXPECT_TRUE(ini.sections().empty());
}

}  // namespace
