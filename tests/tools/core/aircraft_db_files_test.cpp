// The files the database engine opens by itself beside the aircraft
// database: none may be a named pipe, a device or a link, whether it is
// there at the open or comes later.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/aircraft_db.h"
#include "fixtures/temp_folder.h"
#include "fixtures/waits_on_pipe.h"
#include "tools/core/aircraft_db.h"

using namespace torvask;

namespace {

namespace fs = std::filesystem;
using Variant = TempAircraftDb::Variant;

constexpr const char* kPipeProblem = "it is a named pipe, not a regular file";
constexpr const char* kLinkProblem = "it is a symbolic link";

class AircraftDbFilesTest : public ::testing::Test {
 protected:
  AircraftDbFilesTest() : dir(MakeTempFolder("aircraft-db-files")) {
    std::ofstream{outside};  // empty: a journal written through a link would fill it
  }
  ~AircraftDbFilesTest() override {
    db.CloseAircraftDatabase();
    fs::remove_all(dir);
  }

  // A fresh database with one row, in a folder of its own.
  TempAircraftDb& Fixture(const std::string& folder, Variant variant) {
    fs::create_directories(dir / folder);
    fixture = std::make_unique<TempAircraftDb>(dir / folder / "basestation.sqb", variant);
    fixture->addRow({{"modes", "3C6444"}, {"registration", "D-ABCD"}});
    return *fixture;
  }
  fs::path Beside(const std::string& suffix) const {
    fs::path path = fixture->path();
    path += suffix;
    return path;
  }
  // Runs the work; false when it waited on `pipe` (which is then opened to
  // end the wait).
  static bool EndsWithoutWaiting(const fs::path& pipe, const std::function<void()>& work) {
    return EndsWithoutWaitingOn(pipe, work);
  }
  bool Lookup(const std::string& hex) {
    TAircraftIdent ident;
    bool newRow = false;
    return db.LookupOrCreateAircraft(hex, "2024-05-01 12:00:00.000", "Germany", ident, newRow);
  }
  std::uintmax_t OutsideBytes() const { return fs::file_size(outside); }

  fs::path dir;
  fs::path outside = dir / "outside.txt";
  std::unique_ptr<TempAircraftDb> fixture;
  bool sqlactive = true;
  FakeClock clock;
  std::vector<std::string> log;
  AircraftDb db{sqlactive, clock,
                AircraftDbOptions{[] { return true; }, [] { return true; }, [] { return false; },
                                  [this](const std::string& message, const std::string&) {
                                    log.push_back(message);
                                  }}};
};

struct Companion {
  const char* name;
  Variant variant;
  const char* suffix;
  std::function<void(const fs::path& at, const fs::path& outside)> make;
  const char* problem;  // none: the database opens
};

void MakePipe(const fs::path& at, const fs::path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0) << at; }
void LinkOutside(const fs::path& at, const fs::path& outside) { fs::create_symlink(outside, at); }
void LinkToZero(const fs::path& at, const fs::path&) { fs::create_symlink("/dev/zero", at); }
void EmptyFile(const fs::path& at, const fs::path&) { std::ofstream{at}; }

// A special file or a link where the engine keeps its journal, write-ahead
// log or shared memory refuses the database at once, said on standard error;
// a leftover regular journal does not.
TEST_F(AircraftDbFilesTest, TheFilesBesideTheDatabaseAreCheckedBeforeTheOpen) {
  const Companion cases[] = {
      {"named pipe as the journal", Variant::standard, "-journal", MakePipe, kPipeProblem},
      {"named pipe as the write-ahead log", Variant::writeAheadLog, "-wal", MakePipe, kPipeProblem},
      {"named pipe as the shared memory", Variant::writeAheadLog, "-shm", MakePipe, kPipeProblem},
      {"link to /dev/zero as the journal", Variant::standard, "-journal", LinkToZero, kLinkProblem},
      {"link to a file elsewhere as the journal", Variant::standard, "-journal", LinkOutside, kLinkProblem},
      {"empty journal left behind", Variant::standard, "-journal", EmptyFile, nullptr},
  };
  int k = 0;
  for (const Companion& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture("case" + std::to_string(k++), c.variant);
    const fs::path companion = Beside(c.suffix);
    c.make(companion, outside);
    log.clear();
    testing::internal::CaptureStderr();
    bool opened = false;
    EXPECT_TRUE(EndsWithoutWaiting(companion, [&] { opened = db.OpenAircraftDatabase(fixture->path()); }))
        << "the open waited";
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(opened, c.problem == nullptr);
    EXPECT_EQ(said, c.problem ? std::string(program_invocation_short_name) + ": " + companion.string() +
                                    " was not opened: " + c.problem + "\n"
                              : std::string());
    if (opened) {
      EXPECT_TRUE(Lookup("3C6444"));
      EXPECT_TRUE(Lookup("4CA123")) << "a row added";
    } else {
      EXPECT_EQ(log, std::vector<std::string>{"001 Error on database open"});
    }
    db.CloseAircraftDatabase();
    EXPECT_EQ(OutsideBytes(), 0u);
  }
}

// A named pipe made as the journal while the session runs, after the
// open's check: the engine does not open it, so a look-up fails instead of
// waiting for a writer. Once it is gone the file works on.
TEST_F(AircraftDbFilesTest, TheEngineOpensNoNamedPipeWhileTheSessionRuns) {
  Fixture("session", Variant::standard);
  ASSERT_TRUE(db.OpenAircraftDatabase(fixture->path()));
  const fs::path journal = Beside("-journal");
  MakePipe(journal, outside);
  bool found = true, added = true;
  EXPECT_TRUE(EndsWithoutWaiting(journal, [&] {
    found = Lookup("3C6444");
    added = Lookup("4CA123");
  })) << "a look-up waited";
  EXPECT_FALSE(found);
  EXPECT_FALSE(added);
  EXPECT_FALSE(db.setAside());

  fs::remove(journal);
  EXPECT_TRUE(Lookup("3C6444"));
  EXPECT_TRUE(Lookup("4CA123"));
  EXPECT_EQ(fixture->rowsWhere("modes", "4CA123").size(), 1u);
}

// A database reached through a link keeps its journal beside the file the
// link leads to, which the engine writes as before.
TEST_F(AircraftDbFilesTest, ADatabaseReachedThroughALinkIsWrittenWhereItLies) {
  Fixture("real", Variant::standard);
  const fs::path link = dir / "link.sqb";
  fs::create_symlink(fixture->path(), link);
  ASSERT_TRUE(db.OpenAircraftDatabase(link));
  EXPECT_TRUE(Lookup("4CA123"));
  EXPECT_EQ(fixture->rowsWhere("modes", "4CA123").size(), 1u);
  EXPECT_FALSE(fs::exists(dir / "link.sqb-journal"));
}

}  // namespace
