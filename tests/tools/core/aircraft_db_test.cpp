/*
 * Runs the aircraft database class against real files that a fixture writes: opening, look-ups
 * with and without an appended row, locks, read-only and hostile files, and the merge of new
 * flights. A typical test makes a file with Fixture(), adds rows, connects with Open() and then
 * looks up addresses. It judges the outcome by the returned record, by the rows read back from the
 * file, and by the lists log and notices, which the database fills through callbacks. Fixture()
 * has to come before Open(), which takes the path from it. The switches are plain members read
 * through callbacks, so a test can change them while the database is open.
 */
#include "tools/core/aircraft_db.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/aircraft_db.h"
#include "fixtures/temp_folder.h"
#include "fixtures/waits_on_pipe.h"
#include "traffic/core/merge_flight.h"

using namespace torvask;

namespace {

namespace fs = std::filesystem;
using Variant = TempAircraftDb::Variant;

class AircraftDbTest : public ::testing::Test {
 protected:
  // dir is declared before the fixture and the database, so the folder exists before either of
  // them is built.
  AircraftDbTest() : dir(MakeTempFolder("aircraft-db")) {}
  // The body runs before the members are destroyed, so the folder is removed while db may still
  // have the file open; POSIX allows that.
  ~AircraftDbTest() override { fs::remove_all(dir); }

  // The database file of the variant, and a connection to it.
  TempAircraftDb& Fixture(Variant variant = Variant::standard) {
    // A second call in one test uses the same path again, and the new object is built before the
    // old one is destroyed. A reference kept from the earlier call is dangling afterwards.
    fixture = std::make_unique<TempAircraftDb>(dir / "basestation.sqb", variant);
    return *fixture;
  }
  AircraftDb& Open() {
    EXPECT_TRUE(db.OpenAircraftDatabase(fixture->path()));
    // Set by hand because the flag belongs to the program. SqlActiveIsTheProgramsFlag relies on it
    // being false up to this point.
    sqlactive = true;
    return db;
  }

  struct Ident {
    bool result;
    TAircraftIdent ident;
    bool newRow;
  };
  Ident Lookup(const std::string& hex) {
    // newRow starts as true, so a test that finds it false knows that the look-up cleared it.
    Ident r{false, {}, true};
    r.result = db.LookupOrCreateAircraft(hex, "2024-05-01 12:00:00.000", "Germany", r.ident, r.newRow);
    return r;
  }

  fs::path dir;
  std::unique_ptr<TempAircraftDb> fixture;
  bool sqlactive = false;
  // With saveSql off an unknown address is not appended, so tests that expect an INSERT switch it
  // on. saveTextLog governs the new-row mark and is on from the start.
  bool regNoHyphen = true, saveSql = false, saveTextLog = true;
  std::vector<std::string> log, notices;
  FakeClock clock{UtcTimePoint(2024, 5, 1, 12, 34, 56, 789)};
  // Declared last so that everything its callbacks touch is built before it and outlives it: they
  // capture this, read the switches and append to log and notices.
  AircraftDb db{sqlactive, clock,
                AircraftDbOptions{[this] { return regNoHyphen; }, [this] { return saveSql; },
                                  [this] { return saveTextLog; },
                                  [this](const std::string& message, const std::string&) {
                                    // The second argument is dropped, so the tests compare the
                                    // message alone.
                                    log.push_back(message);
                                  },
                                  [this](const std::string& message) { notices.push_back(message); }}};
};

TEST_F(AircraftDbTest, OpensOnlyAnExistingDatabaseFile) {
  EXPECT_FALSE(db.OpenAircraftDatabase(dir / "missing.sqb"));
  EXPECT_FALSE(fs::exists(dir / "missing.sqb")) << "the open must not create a file";
  Fixture(Variant::notADatabase);
  EXPECT_FALSE(db.OpenAircraftDatabase(fixture->path()));
  // Compared before the next open, which succeeds and would add an entry of its own.
  EXPECT_EQ(log, (std::vector<std::string>{"001 Error on database open", "001 Error on database open"}));
  Fixture(Variant::noTable);
  EXPECT_TRUE(db.OpenAircraftDatabase(fixture->path())) << "the table is not looked for at the open";
  EXPECT_TRUE(db.CloseAircraftDatabase());
  EXPECT_FALSE(db.isOpen());
}

// The engine is never handed anything but a regular file: the open fails at
// once with its usual entry and the file is named on standard error.
TEST_F(AircraftDbTest, OpensNothingButARegularFile) {
  // Links are judged by what they lead to: the one to this regular file opens, while those to the
  // pipe and to /dev/zero are refused with the kind of their target.
  Fixture();
  fs::create_symlink(fixture->path(), dir / "link.sqb");
  ASSERT_EQ(::mkfifo((dir / "pipe.sqb").c_str(), 0600), 0);
  fs::create_symlink(dir / "pipe.sqb", dir / "pipe-link.sqb");
  fs::create_symlink("/dev/zero", dir / "zero.sqb");
  fs::create_directory(dir / "folder.sqb");
  const struct {
    const char* name;
    const char* problem;  // none: it opens
  } rows[] = {
      {"link.sqb", nullptr},
      {"pipe.sqb", "it is a named pipe, not a regular file"},
      {"pipe-link.sqb", "it is a named pipe, not a regular file"},
      {"zero.sqb", "it is a character device, not a regular file"},
      {"folder.sqb", "it is a folder, not a regular file"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const fs::path path = dir / row.name;
    log.clear();
    testing::internal::CaptureStderr();
    bool opened = false;
    // pipe.sqb is the file watched for every row, since the pipe row and the pipe-link row both
    // end there and an open of it could wait for a writer.
    const bool ended = EndsWithoutWaitingOn(dir / "pipe.sqb", [&] { opened = db.OpenAircraftDatabase(path); });
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(ended) << "the open waited";
    EXPECT_EQ(opened, row.problem == nullptr);
    EXPECT_EQ(log, std::vector<std::string>{row.problem ? "001 Error on database open" : "Database opened"});
    // The message names the path that was asked for, not the target of a link: pipe-link.sqb is
    // reported under its own name although the problem lies in pipe.sqb. A successful open must
    // leave standard error empty.
    EXPECT_EQ(said, row.problem ? std::string(program_invocation_short_name) + ": " + path.string() +
                                      " was not opened: " + row.problem + "\n"
                                : std::string());
    if (opened) db.CloseAircraftDatabase();
  }
}

// sqlActive() follows the member in both directions, and the close still succeeds when the flag is
// already false.
TEST_F(AircraftDbTest, SqlActiveIsTheProgramsFlag) {
  Fixture();
  EXPECT_FALSE(db.sqlActive());
  Open();
  EXPECT_TRUE(db.sqlActive());
  sqlactive = false;  // the shut-down clears it before the close
  EXPECT_FALSE(db.sqlActive());
  EXPECT_TRUE(db.CloseAircraftDatabase());
}

TEST_F(AircraftDbTest, LookupAircraftGivesTheWholeRowAndClearsItBetweenAircraft) {
  TempAircraftDb& f = Fixture();
  TempAircraftDb::Row full;
  // aircraftid is left out so that the file assigns it; addRow returns the number, which column 0
  // is compared with below.
  for (const std::string& name : TempAircraftDb::ColumnNames())
    if (name != "aircraftid") full[name] = "v-" + name;
  full["modes"] = "3C6444";
  const std::int64_t id = f.addRow(full);
  f.addRow({{"modes", "4CA123"}, {"registration", "EI-ABC"}});
  Open();

  TSQLAircraft row;
  ASSERT_TRUE(db.LookupAircraft("3C6444", row));
  // Columns are read by position, 0 to 48: 0 is the row id, 3 the address, 6 the registration and
  // 13 the type. Other tests here count on 21 for the owners and 27 for the notes, so a change of
  // the column order breaks them too.
  ASSERT_EQ(row.columns.size(), 49u);
  EXPECT_EQ(row.column(0), std::to_string(id));
  EXPECT_EQ(row.column(3), "3C6444");
  EXPECT_EQ(row.column(13), "v-ICAOTypeCode");
  EXPECT_EQ(row.column(48), "v-UserInt5");

  ASSERT_TRUE(db.LookupAircraft("4CA123", row));
  EXPECT_EQ(row.column(6), "EI-ABC");
  EXPECT_EQ(row.column(13), "") << "nothing of the aircraft before";

  // A miss clears the record, whereas a SELECT refused because of a lock leaves it untouched, as
  // ALockedDatabaseFailsTheSelect shows.
  EXPECT_FALSE(db.LookupAircraft("ABCDEF", row));
  EXPECT_FALSE(row.found);
  EXPECT_EQ(row.column(6), "") << "a miss leaves no earlier row behind";
}

// Thirty columns have the positions 0 to 29. Asking for position 30 gives an empty text rather
// than an error, so a reader need not know how wide the file's table is.
TEST_F(AircraftDbTest, ShortTableFillsOnlyItsColumns) {
  Fixture(Variant::thirtyColumns).addRow({{"modes", "3C6444"}, {"UserTag", "t"}});
  Open();
  TSQLAircraft row;
  ASSERT_TRUE(db.LookupAircraft("3C6444", row));
  EXPECT_EQ(row.column(29), "t");
  EXPECT_EQ(row.column(30), "") << "column 30 lies beyond the table";
}

// The rule holds for both look-ups, so the details and the merge agree on the row. LookupAircraft
// gives the text as stored, D-BBBB, while the merge's look-up gives DBBBB because regNoHyphen is
// on.
TEST_F(AircraftDbTest, TheLastOfTwoRowsWins) {
  TempAircraftDb& f = Fixture();
  f.addRow({{"modes", "3C6444"}, {"registration", "D-AAAA"}});
  const std::int64_t second = f.addRow({{"modes", "3C6444"}, {"registration", "D-BBBB"}});
  Open();
  TSQLAircraft row;
  ASSERT_TRUE(db.LookupAircraft("3C6444", row));
  EXPECT_EQ(row.column(6), "D-BBBB");
  const Ident r = Lookup("3C6444");
  EXPECT_EQ(r.ident.id, second);
  EXPECT_EQ(r.ident.registration, "DBBBB");
}

// The registration ends at the "(" and the text in parentheses serves as type if the type column
// is empty. "D-ABCD (B738)" gives DABCD and B738; with hyphens kept, the blank before the "("
// stays as well, "D-ABCD ". A missing ")" costs the type but the registration is still cut. The
// last case shows the lengths: 24 characters become 20, and the type is cut to 10.
TEST_F(AircraftDbTest, RegistrationAndTypeFromTheRow) {
  struct Case {
    const char* registration;
    const char* type;
    bool noHyphen;
    const char* wantRegistration;
    const char* wantType;
  };
  const Case cases[] = {
      {"D-ABCD (B738)", "", true, "DABCD", "B738"},
      {"D-ABCD (B738)", "", false, "D-ABCD ", "B738"},
      {"D-ABCD (b738 )", "", true, "DABCD", "B738"},
      {"D-ABCD (B738)", "A320", true, "DABCD", "A320"},  // the type column wins
      {"D-ABCD (B738", "", true, "DABCD", ""},             // no ")"
      {"G-ABCD", "", true, "GABCD", ""},
      {" G-ABCD ", "", false, " G-ABCD ", ""},
      {"N12345678901234567890123", "B77W-LONGNAME", false, "N1234567890123456789", "B77W-LONGN"},
  };
  TempAircraftDb& f = Fixture();
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    char hex[16];
    // The same format in both loops ties a row to its case: k = 3 is stored and looked up as
    // AA0003.
    std::snprintf(hex, sizeof hex, "AA%04zu", k);
    f.addRow({{"modes", hex}, {"registration", cases[k].registration}, {"ICAOTypeCode", cases[k].type}});
  }
  Open();
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(std::string(c.registration) + " / " + c.type + (c.noHyphen ? " no hyphen" : ""));
    // Takes effect although the database is already open, because the switch is asked through its
    // callback.
    regNoHyphen = c.noHyphen;
    char hex[16];
    std::snprintf(hex, sizeof hex, "AA%04zu", k);
    const Ident r = Lookup(hex);
    EXPECT_TRUE(r.result);
    EXPECT_TRUE(r.ident.found);
    EXPECT_EQ(r.ident.registration, c.wantRegistration);
    EXPECT_EQ(r.ident.actype, c.wantType);
    EXPECT_FALSE(r.newRow);
  }
}

// Counted from the character after the "(", the ")" is the 32nd in the first row and the 33rd in
// the second, so just the first gives a type, cut to its 10 characters.
TEST_F(AircraftDbTest, TypeInParenthesesIsSearchedOnly32CharactersFar) {
  TempAircraftDb& f = Fixture();
  f.addRow({{"modes", "000001"}, {"registration", "X (" + std::string(31, 'A') + ")"}});
  f.addRow({{"modes", "000002"}, {"registration", "X (" + std::string(32, 'A') + ")"}});
  Open();
  EXPECT_EQ(Lookup("000001").ident.actype, "AAAAAAAAAA");
  EXPECT_EQ(Lookup("000002").ident.actype, "");
}

// 5000000000 is above 4294967296, so a 32-bit read would wrap to 705032704 and point at another
// row.
TEST_F(AircraftDbTest, RowIdIsReadAs64Bits) {
  TempAircraftDb& f = Fixture();
  f.addRow({{"aircraftid", "5000000000"}, {"modes", "000001"}});
  Open();
  EXPECT_EQ(Lookup("000001").ident.id, 5000000000);
}

// saveSql is still off, so the miss ends without an INSERT: no attempt is counted, the id is -1
// and the table stays empty.
TEST_F(AircraftDbTest, UnknownAircraftWithoutSaveIsNotAppended) {
  Fixture();
  Open();
  const Ident r = Lookup("3C6444");
  EXPECT_FALSE(r.result);
  EXPECT_FALSE(r.ident.found);
  EXPECT_EQ(r.ident.id, -1);
  EXPECT_EQ(r.ident.registration, "");
  EXPECT_EQ(r.ident.actype, "");
  EXPECT_FALSE(r.newRow);
  EXPECT_EQ(db.lastInsertAttempts(), 0);
  EXPECT_EQ(fixture->rowCount(), 0);
}

TEST_F(AircraftDbTest, UnknownAircraftWithSaveGetsARow) {
  Fixture();
  Open();
  saveSql = true;
  const std::string timestamp = db.SqlTimestamp();
  EXPECT_EQ(timestamp, "2024-05-01 12:34:56.789");
  TAircraftIdent ident;
  bool newRow = false;
  ASSERT_TRUE(db.LookupOrCreateAircraft("3C6444", timestamp, "Germany", ident, newRow));
  const auto rows = fixture->rowsWhere("modes", "3C6444");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(ident.id, std::stoll(rows[0].at("aircraftid")));
  EXPECT_TRUE(ident.found);
  EXPECT_TRUE(newRow);
  EXPECT_EQ(rows[0].at("firstcreated"), timestamp);
  EXPECT_EQ(rows[0].at("lastmodified"), timestamp);
  EXPECT_EQ(rows[0].at("modescountry"), "Germany");

  // newRow still holds true from the first call, so the false below shows that it was written. The
  // row is appended all the same.
  saveTextLog = false;
  ASSERT_TRUE(db.LookupOrCreateAircraft("3C6445", timestamp, "", ident, newRow));
  EXPECT_FALSE(newRow) << "the new-row mark follows its own switch";
}

// The conversion is checked in both directions: the bytes C3 B6 in the file are read as the single
// byte F6, and F4 in the country is stored as C3 B4.
TEST_F(AircraftDbTest, TextsAreStoredAsUtf8AndReadBackAsTheProgramsCodePage) {
  TempAircraftDb& f = Fixture();
  f.addRow({{"modes", "3C6444"}, {"registeredowners", "Lufthansa K\xC3\xB6ln"}});
  Open();
  saveSql = true;
  TSQLAircraft row;
  ASSERT_TRUE(db.LookupAircraft("3C6444", row));
  EXPECT_EQ(row.column(21), "Lufthansa K\xF6ln");
  TAircraftIdent ident;
  bool newRow = false;
  ASSERT_TRUE(db.LookupOrCreateAircraft("3C6445", "t", "C\xF4te d'Ivoire", ident, newRow));
  EXPECT_EQ(fixture->rowsWhere("modes", "3C6445").at(0).at("modescountry"), "C\xC3\xB4te d'Ivoire");
}

TEST_F(AircraftDbTest, AnAddressWithAQuoteIsLookedUpAndStoredLiterally) {
  TempAircraftDb& f = Fixture();
  f.addRow({{"modes", "3C'444"}, {"registration", "D-QUOT"}});
  Open();
  EXPECT_EQ(Lookup("3C'444").ident.registration, "DQUOT");
  saveSql = true;
  // Pasted into the text of the statement, this would make the condition true for the row already
  // there. Taken as a plain value it matches nothing, so it is appended and the count goes from 1
  // to 2.
  const std::string hostile = "X' OR '1'='1";
  EXPECT_TRUE(Lookup(hostile).result);
  EXPECT_EQ(fixture->rowsWhere("modes", hostile).size(), 1u);
  EXPECT_EQ(fixture->rowCount(), 2);
}

// A search that fails is not a miss. Even with saveSql on, no INSERT is tried, since nothing shows
// that the aircraft is absent.
TEST_F(AircraftDbTest, ATableMissingGivesFalseWithoutAppending) {
  Fixture(Variant::noTable);
  Open();
  saveSql = true;
  TSQLAircraft row;
  EXPECT_FALSE(db.LookupAircraft("3C6444", row));
  const Ident r = Lookup("3C6444");
  EXPECT_FALSE(r.result);
  EXPECT_EQ(r.ident.id, -1);
  EXPECT_EQ(db.lastInsertAttempts(), 0);
}

TEST_F(AircraftDbTest, ABusyDatabaseCostsTenInsertAttempts) {
  Fixture();
  Open();
  saveSql = true;
  // The SELECT gets through and finds nothing, so it is the INSERT that meets the lock. The object
  // has to stay alive for the whole test, as the lock lasts as long as it does. Ten attempts leave
  // one warning and one error in the log, not ten.
  const auto lock = fixture->Busy(false);  // others may read, nobody else writes
  TAircraftIdent ident{true, 77, "KEEP", "KEEP"};
  bool newRow = false;
  EXPECT_FALSE(db.LookupOrCreateAircraft("3C6444", "t", "", ident, newRow));
  EXPECT_EQ(db.lastInsertAttempts(), 10);
  EXPECT_EQ(ident.id, 77) << "a failed INSERT leaves the caller's record";
  EXPECT_TRUE(newRow) << "marked whether or not the INSERT succeeded";
  EXPECT_EQ(log, (std::vector<std::string>{"Database opened", "W05 Lock on INSERT: 5",
                                           "005 Error on INSERT: 5"}));
}

TEST_F(AircraftDbTest, ALockedDatabaseFailsTheSelect) {
  Fixture().addRow({{"modes", "3C6444"}, {"registration", "D-ABCD"}});
  Open();
  saveSql = true;
  // Taken after the open, so the SELECT runs into it; the next test locks the file before the open
  // instead.
  const auto lock = fixture->Busy(true);  // nobody else may even read
  const Ident r = Lookup("3C6444");
  EXPECT_FALSE(r.result);
  EXPECT_EQ(db.lastInsertAttempts(), 0);
  // Checked before LookupAircraft runs, which logs its own failures under 003.
  EXPECT_EQ(log.back(), "004 Error on SELECT: 5");
  TSQLAircraft row;
  row.setColumn(6) = "untouched";
  EXPECT_FALSE(db.LookupAircraft("3C6444", row));
  EXPECT_EQ(row.column(6), "untouched");
}

// A file that another program holds locked at the open: the session opens,
// the user is told once, the merge's look-ups wait for a later tick, and
// each tick tries the file again until the lock is gone.
TEST_F(AircraftDbTest, AFileLockedAtTheOpenIsSaidOnceAndReadOnceTheLockIsGone) {
  Fixture().addRow({{"modes", "3C6444"}, {"registration", "D-ABCD"}});
  auto lock = fixture->Busy(true);  // nobody else may even read
  // The open reports success although the file cannot be read yet; the lock shows up in the notice
  // instead.
  Open();
  const std::string locked = "001 Error on database open: locked by another program, tried again at every poll";
  EXPECT_EQ(notices, std::vector<std::string>{locked});
  for (int tick = 0; tick < 3; ++tick) {
    db.FeedTickStarted();
    EXPECT_FALSE(Lookup("3C6444").result);
    // The skipped mark separates "not searched yet" from "not in the file", two outcomes that both
    // return false.
    EXPECT_TRUE(db.lastLookupSkipped()) << "the aircraft is looked up later";
  }
  TSQLAircraft row;
  EXPECT_FALSE(db.LookupAircraft("3C6444", row));

  lock.reset();
  // The new tick has to start after the lock is gone, because the file is tried again per tick.
  db.FeedTickStarted();
  const Ident r = Lookup("3C6444");
  EXPECT_TRUE(r.result);
  EXPECT_EQ(r.ident.registration, "DABCD");
  EXPECT_FALSE(db.lastLookupSkipped());
  EXPECT_EQ(notices, std::vector<std::string>{locked});
  // The notice is logged too, ahead of the "Database opened" entry. The failed ticks in between
  // repeat neither the notice nor that entry.
  EXPECT_EQ(log.front(), locked);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Database opened"), 1);
}

// A file no program may write: every INSERT fails, and the user is told
// once; the look-ups of its rows go on.
TEST_F(AircraftDbTest, AReadOnlyFileIsSaidOnce) {
  Fixture().addRow({{"modes", "3C6444"}, {"registration", "D-ABCD"}});
  fixture->makeReadOnly();
  Open();
  saveSql = true;
  for (const char* hex : {"4CA123", "4CA124", "4CA125"}) EXPECT_FALSE(Lookup(hex).result) << hex;
  EXPECT_TRUE(Lookup("3C6444").result);
  // The log keeps an entry for each of the three failed INSERTs, while the user's notice appears
  // once.
  EXPECT_EQ(std::count(log.begin(), log.end(), "005 Error on INSERT: 8"), 3);
  EXPECT_EQ(notices,
            std::vector<std::string>{"005 Error on INSERT: 8: the file is read-only, no aircraft are added to it"});
  EXPECT_EQ(fixture->rowCount(), 1);
}

// A failure other than a lock is not retried: one attempt here against ten in
// ABusyDatabaseCostsTenInsertAttempts.
TEST_F(AircraftDbTest, AFailedInsertLeavesTheCallersRecord) {
  Fixture(Variant::abortingInsert);
  Open();
  saveSql = true;
  TAircraftIdent ident{true, 77, "KEEP", "KEEP"};
  bool newRow = false;
  EXPECT_FALSE(db.LookupOrCreateAircraft("3C6444", "t", "", ident, newRow));
  EXPECT_EQ(ident.id, 77);
  EXPECT_EQ(db.lastInsertAttempts(), 1);
  EXPECT_EQ(log.back(), "005 Error on INSERT: 19");
}

TEST_F(AircraftDbTest, CloseFinishesTheStatementsAndTheSessionRecordsRecordNothing) {
  Fixture().addRow({{"modes", "3C6444"}});
  Open();
  saveSql = true;
  // The hit needs the SELECT alone; the miss after it, with saveSql on, needs the INSERT as well.
  // The close then has both to finish before it can return true.
  Lookup("3C6444");
  Lookup("3C6445");  // both statements made
  EXPECT_EQ(db.LogSessionEvent("t", "title", "Session started: 1"), -1);
  EXPECT_EQ(db.StoreLocationRecord("default", "53.5", "10.0"), -1);
  EXPECT_EQ(db.locationRecordId(), -1);
  db.CloseSessionRecord("t", 0);
  EXPECT_TRUE(db.CloseAircraftDatabase());
  EXPECT_EQ(log.back(), "Database closed");
  EXPECT_FALSE(Lookup("3C6444").result) << "a closed database finds nothing";
}

// Files made to hang the look-up: each look-up of the feed tick and of the
// details window returns, failed, and nothing is appended.
TEST_F(AircraftDbTest, HostileFilesFailTheLookUpInsteadOfHanging) {
  struct Case {
    const char* name;
    Variant variant;
    std::vector<std::string> wantLog;  // after "Database opened"
    bool wantSetAside;
  };
  // An empty wantLog means that the look-ups fail without an entry of their own. Just the trigger
  // case gets as far as the INSERT, where the work limit stops it and sets the database aside.
  const Case cases[] = {
      {"endless recursive view", Variant::recursiveView, {}, false},
      {"view with a 100 MB column", Variant::hugeColumnView, {}, false},
      {"table without modes", Variant::noModesColumn, {}, false},
      {"table with a 100 MB generated column", Variant::hugeGeneratedColumn, {}, false},
      {"endless INSERT trigger", Variant::endlessInsertTrigger,
       {"007 Work limit of a statement exceeded: database set aside", "005 Error on INSERT: 9"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture(c.variant);
    // Drops the "Database closed" entry of the case before, since the whole log is compared below.
    log.clear();
    Open();
    saveSql = true;
    TSQLAircraft row;
    EXPECT_FALSE(db.LookupAircraft("3C6444", row));
    EXPECT_FALSE(row.found);
    const Ident first = Lookup("3C6444");
    EXPECT_FALSE(first.result);
    EXPECT_EQ(first.ident.id, -1);
    EXPECT_EQ(db.setAside(), c.wantSetAside);
    if (c.wantSetAside) {  // a later look-up fails at once and is not logged again
      EXPECT_FALSE(Lookup("4CA123").result);
      // No attempt is counted, so the database that was set aside is not given the endless work a
      // second time.
      EXPECT_EQ(db.lastInsertAttempts(), 0);
    }
    std::vector<std::string> want = {"Database opened"};
    want.insert(want.end(), c.wantLog.begin(), c.wantLog.end());
    EXPECT_EQ(log, want);
    EXPECT_TRUE(db.CloseAircraftDatabase());
  }
}

TEST_F(AircraftDbTest, AValueBeyondTheLimitFailsTheLookUp) {
  TempAircraftDb& f = Fixture();
  // One byte over the limit; substr(1) below drops one character and lands exactly on it, which
  // must still be read. The second look-up also shows that the failure does not spoil the
  // connection.
  const std::string huge(AircraftDb::kMaxValueBytes + 1, 'x');
  f.addRow({{"modes", "3C6444"}, {"notes", huge}});
  f.addRow({{"modes", "4CA123"}, {"notes", huge.substr(1)}});
  Open();
  TSQLAircraft row;
  EXPECT_FALSE(db.LookupAircraft("3C6444", row));
  EXPECT_EQ(log.back(), "003 Error on SELECT: 18");
  ASSERT_TRUE(db.LookupAircraft("4CA123", row));
  EXPECT_EQ(row.column(27).size(), huge.size() - 1);
}

// The budget leaves room for a large real file without an index.
TEST_F(AircraftDbTest, ALargeUnindexedTableIsStillSearchedWhole) {
  Fixture().addRows(300000, [](int k) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%06X", k);
    return TempAircraftDb::Row{{"modes", hex}, {"registration", "D-" + std::to_string(k)},
                               {"manufacturer", "Some Aircraft Works"}};
  });
  Open();
  // 0493DF is 299999 in hexadecimal, among the last rows added, so nearly the whole table is
  // passed before the hit.
  EXPECT_EQ(Lookup("0493DF").ident.registration, "D299999");
  EXPECT_FALSE(db.setAside());
}

// The merge of new aircraft, against the real file.
TEST_F(AircraftDbTest, MergeGivesNewAircraftTheirRowOrANewOne) {
  Fixture().addRow({{"modes", "3C6444"}, {"registration", "D-ABCD (B738)"}});
  Open();
  saveSql = true;
  TrafficCore core(clock, dir);
  // The hooks are copied, changed in one entry and set again, so the others stay as the core had
  // them.
  TrafficHooks hooks = core.hooks();
  hooks.database = &db;
  core.SetHooks(hooks);

  for (const char* hex : {"3C6444", "4CA123"}) {
    Tflight line;
    line.hex = hex;
    line.callsign = "DLH4AB";
    MergeFlight(core, line, 46000.5);
  }
  const Tflight& known = core.table.flights[static_cast<std::size_t>(core.table.FindFlight("3C6444"))];
  EXPECT_EQ(known.registration, "DABCD");
  EXPECT_EQ(known.actype, "B738");
  const Tflight& unknown = core.table.flights[static_cast<std::size_t>(core.table.FindFlight("4CA123"))];
  const auto rows = fixture->rowsWhere("modes", "4CA123");
  ASSERT_EQ(rows.size(), 1u);
  // The flight carries the id of the appended row, read back from the file, and it is marked as
  // new because saveTextLog is on.
  EXPECT_EQ(unknown.dbid, std::stoll(rows[0].at("aircraftid")));
  EXPECT_TRUE(unknown.dbnewrow);
  EXPECT_EQ(rows[0].at("firstcreated"), rows[0].at("lastmodified"));
}

}  // namespace
