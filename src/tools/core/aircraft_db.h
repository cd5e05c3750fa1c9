#pragma once
// The aircraft database: the only code that talks to the SQLite file of
// airframes (table `aircraft`, one row per airframe, keyed by the Mode-S
// address in `modes`). The program never creates the file or the table.
//
// One connection; the SELECT by address and the INSERT of a new airframe
// are prepared once, with every value bound, and finalized before the
// connection closes. No busy time-out is set: a locked database answers at
// once, so a busy INSERT costs at most ten immediate attempts.
//
// The database holds UTF-8, the program Windows-1252: texts are converted
// both ways here. GUI thread only; every call returns at once or after the
// statement ran. Nothing is thrown; failures come back as false.
//
// The file comes from outside, and the look-ups run inside the feed tick:
// `aircraft` is used only when it is a real table with a `modes` column,
// no value may exceed kMaxValueBytes, and every statement runs under a
// budget (aircraft_db_budget.h): kWorkBudgetSteps progress steps of the
// engine and kStatementTimeMs of the clock's monotonic counter. A statement
// that runs out of it fails, or, when one step overran it, still gives its
// answer; either way the file is then too slow for the feed, is logged
// once, and is set aside for the rest of the session (every later call
// fails at once). The merge's look-ups of one feed tick share kTickTimeMs,
// commits included: once it is spent, the rest of the tick's look-ups are
// skipped without a statement (lastLookupSkipped()) and the next tick
// starts afresh, so a burst of new aircraft on a slow disk delays some
// aircraft's rows, not the file. An INSERT, its triggers and defaults
// included, may add at most kInsertGrowthBytes to the file and hold no
// value over that size; beyond that it fails and nothing is added, while
// the look-ups go on.
//
// The engine never opens a special file or a link in the database's place
// or beside it (aircraft_db_files.h). A file that another program holds
// locked at the open still opens the session: it is said once, read again
// at the start of every feed tick until the lock is gone, and the merge's
// look-ups meanwhile are skipped. A read-only file, whose every INSERT
// fails, is said once.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/clock.h"
#include "tools/core/aircraft_db_budget.h"
#include "traffic/core/traffic_hooks.h"

struct sqlite3;
struct sqlite3_stmt;

namespace torvask {

// The switches the database reads at each call; an unset one reads false.
struct AircraftDbOptions {
  std::function<bool()> regNoHyphen;  // [sql] regnohyphen: "-" removed from registrations
  std::function<bool()> saveSql;      // append a row for an unknown aircraft
  std::function<bool()> saveTextLog;  // mark such an aircraft's `dbnewrow`
  // Receives each database log message with its statement; unset (the
  // program's choice) discards them.
  std::function<void(const std::string& message, const std::string& statement)> logSink;
  // Receives what the user learns from the database, each once a session:
  // the log message that sets the file aside, that it was locked at the
  // open, that it is read-only.
  std::function<void(const std::string& message)> notice = nullptr;
};

class AircraftDb : public AircraftDatabase {
 public:
  static constexpr int kMaxValueBytes = 1 << 20;
  // A step is short enough that a row whose columns cost page reads (a wide
  // column before `modes`) is timed every few dozen rows.
  static constexpr int kInstructionsPerStep = 100;
  static constexpr int kWorkBudgetSteps = 500000;
  static constexpr std::uint64_t kStatementTimeMs = 300;
  static constexpr std::uint64_t kTickTimeMs = 600;
  static constexpr int kInsertGrowthBytes = 64 << 10;
  static constexpr int kInsertGrowthMinPages = 16;  // room for page splits at any page size

  // `sqlactive` is the program's flag that the session is open, which the
  // start-up sets after a successful open and the shut-down clears before
  // the close; sqlActive() reads it.
  AircraftDb(const bool& sqlactive, const Clock& clock, AircraftDbOptions options);
  ~AircraftDb() override;
  AircraftDb(const AircraftDb&) = delete;
  AircraftDb& operator=(const AircraftDb&) = delete;

  // Opens an existing database file for reading and writing (a missing file
  // is not created) and reads its schema once, so a file that is no
  // database gives false; one locked by another program gives true and is
  // read later. An open connection is closed first.
  bool OpenAircraftDatabase(const std::filesystem::path& path);
  // False when the engine refuses to close.
  bool CloseAircraftDatabase();
  bool isOpen() const { return db_ != nullptr; }

  // Every column of the last row whose `modes` equals `address`. The row
  // is cleared before each look-up, so a row found comes back alone and a
  // miss comes back empty (found false). A statement that failed while
  // running leaves `row` untouched.
  bool LookupAircraft(const std::string& address, TSQLAircraft& row);

  bool sqlActive() const override { return sqlactive_; }
  // "yyyy-mm-dd hh:nn:ss.zzz" of now, UTC.
  std::string SqlTimestamp() override;
  // The merge's look-up of a new aircraft: id, registration and type of its
  // row; without a row and with saveSql on, a new row is appended.
  bool LookupOrCreateAircraft(const std::string& address, const std::string& timestamp,
                              const std::string& country, TAircraftIdent& ident,
                              bool& newRow) override;
  bool lastLookupSkipped() const override { return lastLookupSkipped_; }
  // Also reads a file that was locked, once a tick.
  void FeedTickStarted() override;

  void DatabaseLog(const std::string& message, const std::string& statement);
  // Session records: the program keeps none.
  std::int64_t LogSessionEvent(const std::string& timestamp, const std::string& title,
                               const std::string& message);
  int StoreLocationRecord(const std::string& configuration, const std::string& latitude,
                          const std::string& longitude);
  void CloseSessionRecord(const std::string& timestamp, std::int64_t sessionId);
  int locationRecordId() const { return locationRecordId_; }

  // INSERT attempts of the last LookupOrCreateAircraft (0 when none ran).
  int lastInsertAttempts() const { return lastInsertAttempts_; }
  // True once a statement ran out of its budget on this connection.
  bool setAside() const { return setAside_; }

 private:
  // The statement of `slot`, prepared on first use; nullptr (with the
  // engine's code in `code`) when it cannot be, as for a missing table.
  sqlite3_stmt* statement(sqlite3_stmt*& slot, const char* sql, int& code);
  // Reads the schema of a newly opened file; the engine's code.
  static int ReadSchema(sqlite3* db);
  // Another try at a file that was locked at the open.
  void readLockedFile();
  // Whether `aircraft` is a real table with a `modes` column; asked once a
  // connection. When not, `code` is the engine's code to fail with.
  bool tableAcceptable(int& code);
  // Starts a statement's budget (before its prepare, which may read the
  // schema); Spent() is the engine's progress handler, which stops a run
  // whose budget is gone.
  void startBudget(bool tickBound);
  static int Spent(void* self);
  static int Committing(void* self);
  // After a run that ended with `code`: a run stopped or overrun by its own
  // budget sets the database aside (logged the first time); one stopped by
  // the tick's time notes that. Returns `code`.
  int finishBudget(int code);
  void setAsideFor(const std::string& message);
  // Logs the message and tells the user.
  void tell(const std::string& message, const std::string& statement);
  // A merge look-up that the tick has no time left for: logged once a tick.
  void noteTickSpent();
  // Caps the file for the INSERT that follows at its size plus the growth
  // allowance; the engine's code.
  int capGrowth();
  // Runs the SELECT for `address`, handing each row to `onRow`. The
  // engine's result: SQLITE_DONE after the last row, else its error code;
  // `prepared` tells a statement that could not be made from one that failed.
  // A tick-bound SELECT is one of the merge's look-ups.
  int runSelect(const std::string& address, bool tickBound, bool& prepared,
                const std::function<void(sqlite3_stmt*)>& onRow);
  bool appendRow(const std::string& address, const std::string& timestamp,
                 const std::string& country, TAircraftIdent& ident, bool& newRow);
  void finalizeStatements();
  static bool On(const std::function<bool()>& option) { return option && option(); }

  const bool& sqlactive_;
  const Clock& clock_;
  AircraftDbOptions options_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  TSQLAircraft rowBuffer_;
  TAircraftIdent identBuffer_;
  int locationRecordId_ = -1;
  int lastInsertAttempts_ = 0;
  AircraftDbBudget budget_{{kWorkBudgetSteps, kStatementTimeMs, kTickTimeMs}};
  int tableVerdict_ = -1;  // -1 not yet asked, else 0 or 1
  bool setAside_ = false;
  bool locked_ = false;
  bool readOnlySaid_ = false;
  bool tickSpentNoted_ = false;
  bool lastLookupSkipped_ = false;
};

}  // namespace torvask
