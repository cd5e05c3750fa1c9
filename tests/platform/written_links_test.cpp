// Every writer of the platform where its file is a link to a file outside
// the folder: the writers that replace a file whole put the new file in the
// link's place, the writers that append or rewrite in place refuse it, and
// the file the link leads to stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

#include "folder_fixture.h"
#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/fault_log.h"
#include "platform/ini_file.h"
#include "platform/regular_file_write.h"

namespace {

namespace fs = std::filesystem;

std::string FileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

enum class Link { Symbolic, Hard };
enum class Outcome { Replaced, Refused };

struct Writer {
  const char* name;
  // Writes "new" (in the writer's own form) to the path in the folder.
  std::function<void(const fs::path&)> write;
  Outcome outcome;
};

const FakeClock kClock{UtcTimePoint(2026, 5, 1, 9, 5, 3)};

const Writer kWriters[] = {
    {"appended", [](const fs::path& p) { WriteToRegularFile(p, "new", WriteMode::Append); }, Outcome::Refused},
    {"appended when there",
     [](const fs::path& p) { WriteToRegularFile(p, "new", WriteMode::AppendExisting); }, Outcome::Refused},
    {"emptied and written",
     [](const fs::path& p) { WriteToRegularFile(p, "new", WriteMode::Replace); }, Outcome::Refused},
    {"a fault logged",
     [](const fs::path& p) {
       std::ostringstream err;
       FaultLog(p, err, kClock).report("tick", "new");
     },
     Outcome::Refused},
    {"replaced whole", [](const fs::path& p) { WriteFileAtomically(p, "new"); }, Outcome::Replaced},
    {"settings saved",
     [](const fs::path& p) {
       IniFile ini(p);
       ini.writeString("main", "key", "new");
       ini.save();
     },
     Outcome::Replaced},
};

class WrittenLinks : public FolderFixture {};

TEST_F(WrittenLinks, AreReplacedOrRefusedAndTheirTargetStaysAsItWas) {
  const std::string secret = "the user's own file\n";
  int row = 0;  // each row its own file: a refusal is said once per path
  for (const Link link : {Link::Symbolic, Link::Hard}) {
    for (const Writer& writer : kWriters) {
      SCOPED_TRACE(std::string(writer.name) + (link == Link::Symbolic ? ", symbolic link" : ", hard link"));
      const fs::path outside = folder_ / "outside" / "own.txt";
      const fs::path inside = folder_ / "program" / ("file" + std::to_string(++row));
      fs::remove_all(folder_ / "outside");
      fs::remove_all(folder_ / "program");
      fs::create_directories(outside.parent_path());
      fs::create_directories(inside.parent_path());
      std::ofstream(outside, std::ios::binary) << secret;
      if (link == Link::Symbolic) {
        fs::create_symlink(outside, inside);
      } else {
        fs::create_hard_link(outside, inside);
      }

      testing::internal::CaptureStderr();
      writer.write(inside);
      const std::string said = testing::internal::GetCapturedStderr();

      EXPECT_EQ(FileText(outside), secret);
      EXPECT_EQ(fs::hard_link_count(outside), 1u + (link == Link::Hard && writer.outcome == Outcome::Refused));
      if (writer.outcome == Outcome::Replaced) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(inside)));
        EXPECT_NE(FileText(inside).find("new"), std::string::npos);
      } else {
        EXPECT_TRUE(fs::equivalent(inside, outside)) << "the link is left as it was";
        EXPECT_NE(said.find(inside.string() + " was not written: it is a " +
                            (link == Link::Symbolic ? "symbolic link" : "hard link")),
                  std::string::npos)
            << said;
      }
    }
  }
}

}  // namespace
