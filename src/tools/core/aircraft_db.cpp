#include "tools/core/aircraft_db.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>

#include "platform/cp1252.h"
#include "platform/regular_file.h"
#include "platform/text_helpers.h"
#include "tools/core/aircraft_db_files.h"

namespace torvask {

namespace {

constexpr const char* kSelectSql = "SELECT * FROM aircraft WHERE modes = ?1";
constexpr const char* kInsertSql =
    "INSERT INTO aircraft (aircraftid, firstcreated, lastmodified, modes, modescountry) "
    "VALUES (NULL, ?1, ?1, ?2, ?3)";
constexpr const char* kSchemaSql = "SELECT count(*) FROM sqlite_master";
constexpr const char* kFileSizeSql =
    "SELECT page_count, page_size FROM pragma_page_count(), pragma_page_size()";
// A view, a virtual table or a generated column could run anything at
// every look-up: only a real table of stored columns, among them the one
// the look-up names, is used.
constexpr const char* kTableCheckSql =
    "SELECT count(*) = 1 AND sum(c.hidden <> 0) = 0 "
    "FROM sqlite_master AS m, pragma_table_xinfo('aircraft') AS c "
    "WHERE m.type = 'table' AND m.name = 'aircraft' COLLATE NOCASE "
    "AND m.sql NOT LIKE 'CREATE VIRTUAL%' AND (c.name = 'modes' COLLATE NOCASE OR c.hidden <> 0)";
constexpr const char* kLockedAtOpen =
    "001 Error on database open: locked by another program, tried again at every poll";
constexpr const char* kReadOnlyConsequence = ": the file is read-only, no aircraft are added to it";
constexpr int kInsertAttempts = 10;
constexpr std::size_t kRegistrationCapacity = 20, kTypeCapacity = 10;
constexpr std::size_t kTypeSearchSpan = 32;  // characters after "(" searched for ")"
constexpr int kIdColumn = 0, kRegistrationColumn = 6, kTypeColumn = 13;

std::string Trim(std::string_view s) { return std::string(TrimBlanksAndControls(s)); }

std::string WithoutHyphens(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != '-') out += c;
  return Trim(out);
}

std::string AsciiUpper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string Head(std::string s, std::size_t n) {
  if (s.size() > n) s.resize(n);
  return s;
}

// A row id as a 64-bit number; text that is no whole number reads as 1.
std::int64_t RowIdOf(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return 1;
  return value;
}

// Column `i` of the current row as program text; NULL is empty.
std::string ColumnText(sqlite3_stmt* statement, int i) {
  const auto* text = sqlite3_column_text(statement, i);
  if (text == nullptr) return {};
  const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, i));
  return Utf8ToCp1252(std::string_view(reinterpret_cast<const char*>(text), size));
}

bool BindText(sqlite3_stmt* statement, int index, const std::string& cp1252) {
  const std::string utf8 = Cp1252ToUtf8(cp1252);
  return sqlite3_bind_text(statement, index, utf8.data(), static_cast<int>(utf8.size()),
                           SQLITE_TRANSIENT) == SQLITE_OK;
}

void ClearRow(TSQLAircraft& row) {
  row.found = false;
  row.columns.assign(TSQLAircraft::kColumns, std::string());
}

// The registration and ICAO type that a row gives the merge: column 6 may
// hold the registration followed by the type in parentheses, which is used
// when column 13 is empty. With `noHyphen` every "-" is removed and the
// registration trimmed.
void IdentFromColumns(const std::string& registrationColumn, const std::string& typeColumn,
                      bool noHyphen, std::string& registration, std::string& actype) {
  actype = Head(typeColumn, kTypeCapacity);
  const std::size_t open = registrationColumn.find('(');
  registration = registrationColumn.substr(0, open);
  if (noHyphen) registration = WithoutHyphens(registration);
  if (open != std::string::npos && actype.empty()) {
    const std::string span = registrationColumn.substr(open + 1, kTypeSearchSpan);
    const std::size_t close = span.find(')');
    if (close != std::string::npos) actype = Head(AsciiUpper(Trim(span.substr(0, close))), kTypeCapacity);
  }
  registration = Head(registration, kRegistrationCapacity);
}

}  // namespace

AircraftDb::AircraftDb(const bool& sqlactive, const Clock& clock, AircraftDbOptions options)
    : sqlactive_(sqlactive), clock_(clock), options_(std::move(options)) {
  ClearRow(rowBuffer_);
}

AircraftDb::~AircraftDb() {
  finalizeStatements();
  if (db_) sqlite3_close_v2(db_);
}

bool AircraftDb::OpenAircraftDatabase(const std::filesystem::path& path) {
  if (db_) CloseAircraftDatabase();
  sqlite3* db = nullptr;
  // A named pipe or a device as the file or beside it, where the engine
  // keeps its journal, would leave the engine waiting for data or reading
  // without end.
  const char* files = GuardedEngineFiles();
  int code = files && MayOpenAsRegularFile(path) && CompanionFilesMayOpen(path)
                 ? sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, files)
                 : SQLITE_CANTOPEN;
  if (code == SQLITE_OK) {
    // The file comes from outside: its schema may not run functions with
    // side effects, nor may anything write to it but our statements.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kMaxValueBytes);
    sqlite3_progress_handler(db, kInstructionsPerStep, &AircraftDb::Spent, this);
    sqlite3_commit_hook(db, &AircraftDb::Committing, this);
    startBudget(false);  // a schema too costly to read fails the open
    code = ReadSchema(db);
  }
  if (code != SQLITE_OK && code != SQLITE_BUSY) {
    sqlite3_close_v2(db);
    DatabaseLog("001 Error on database open", path.string());
    return false;
  }
  db_ = db;
  tableVerdict_ = -1;
  setAside_ = false;
  readOnlySaid_ = false;
  // Another program holds the file locked: the session is open, and the
  // file is read once the lock is gone.
  locked_ = code == SQLITE_BUSY;
  if (locked_)
    tell(kLockedAtOpen, path.string());
  else
    DatabaseLog("Database opened", path.string());
  return true;
}

int AircraftDb::ReadSchema(sqlite3* db) {
  // The open itself reads nothing; a file that is no database, or one that
  // another program holds locked, shows here.
  sqlite3_stmt* schema = nullptr;
  int code = sqlite3_prepare_v2(db, kSchemaSql, -1, &schema, nullptr);
  if (code == SQLITE_OK) {
    code = sqlite3_step(schema);
    if (code == SQLITE_ROW || code == SQLITE_DONE) code = SQLITE_OK;
  }
  sqlite3_finalize(schema);
  // The schema read took the page cache size the file's header asks for;
  // the engine's own default keeps what a look-up reads from piling up.
  if (code == SQLITE_OK) code = sqlite3_exec(db, "PRAGMA cache_size = -2000", nullptr, nullptr, nullptr);
  return code;
}

void AircraftDb::readLockedFile() {
  startBudget(false);
  const int code = finishBudget(ReadSchema(db_));
  if (setAside_ || code == SQLITE_BUSY) return;
  locked_ = false;
  if (code == SQLITE_OK)
    DatabaseLog("Database opened", "");
  else
    setAsideFor("001 Error on database open: database set aside");
}

bool AircraftDb::CloseAircraftDatabase() {
  if (!db_) return false;
  finalizeStatements();
  if (sqlite3_close(db_) != SQLITE_OK) {
    DatabaseLog("002 Error on database close", "");
    return false;
  }
  db_ = nullptr;
  DatabaseLog("Database closed", "");
  return true;
}

void AircraftDb::finalizeStatements() {
  sqlite3_finalize(select_);
  sqlite3_finalize(insert_);
  select_ = insert_ = nullptr;
}

sqlite3_stmt* AircraftDb::statement(sqlite3_stmt*& slot, const char* sql, int& code) {
  if (setAside_) {  // its statements are finalized; none is made again
    code = SQLITE_INTERRUPT;
    return nullptr;
  }
  if (locked_) {  // not read yet
    code = SQLITE_BUSY;
    return nullptr;
  }
  code = db_ ? SQLITE_OK : SQLITE_MISUSE;
  if (!slot && db_) {
    code = tableAcceptable(code) ? sqlite3_prepare_v2(db_, sql, -1, &slot, nullptr) : code;
    if (!slot && code == SQLITE_OK) code = SQLITE_ERROR;  // an empty statement
  }
  return slot;
}

bool AircraftDb::tableAcceptable(int& code) {
  code = SQLITE_ERROR;  // as for a missing table
  if (tableVerdict_ >= 0) return tableVerdict_ == 1;
  sqlite3_stmt* check = nullptr;
  int result = sqlite3_prepare_v2(db_, kTableCheckSql, -1, &check, nullptr);
  if (result == SQLITE_OK) result = sqlite3_step(check);
  const bool acceptable = result == SQLITE_ROW && sqlite3_column_int(check, 0) == 1;
  sqlite3_finalize(check);
  // A verdict stands for the connection; a busy file is asked again.
  if (result == SQLITE_ROW || result == SQLITE_DONE)
    tableVerdict_ = acceptable ? 1 : 0;
  else
    code = result;
  return acceptable;
}

void AircraftDb::startBudget(bool tickBound) { budget_.start(clock_.tickMs(), tickBound); }

int AircraftDb::Spent(void* self) {
  auto* db = static_cast<AircraftDb*>(self);
  return db->budget_.step(db->clock_.tickMs()) ? 1 : 0;
}

int AircraftDb::Committing(void* self) {
  auto* db = static_cast<AircraftDb*>(self);
  db->budget_.committing(db->clock_.tickMs());
  return 0;
}

int AircraftDb::finishBudget(int code) {
  switch (budget_.finish(clock_.tickMs())) {
    case AircraftDbBudget::Stop::workSteps:
      setAsideFor("007 Work limit of a statement exceeded: database set aside");
      break;
    case AircraftDbBudget::Stop::statementTime:
      setAsideFor("008 Time limit of a statement exceeded: database set aside");
      break;
    case AircraftDbBudget::Stop::tickTime:
      noteTickSpent();
      lastLookupSkipped_ = true;
      break;
    case AircraftDbBudget::Stop::none:
      break;
  }
  return code;
}

void AircraftDb::setAsideFor(const std::string& message) {
  if (setAside_) return;
  setAside_ = true;
  locked_ = false;
  finalizeStatements();
  tell(message, "");
}

void AircraftDb::tell(const std::string& message, const std::string& statement) {
  DatabaseLog(message, statement);
  if (options_.notice) options_.notice(message);
}

void AircraftDb::FeedTickStarted() {
  budget_.startTick();
  tickSpentNoted_ = false;
  if (locked_) readLockedFile();
}

void AircraftDb::noteTickSpent() {
  if (tickSpentNoted_ || setAside_) return;
  tickSpentNoted_ = true;
  DatabaseLog("W09 Time limit of the feed tick reached: look-ups wait for the next tick", "");
}

int AircraftDb::runSelect(const std::string& address, bool tickBound, bool& prepared,
                          const std::function<void(sqlite3_stmt*)>& onRow) {
  startBudget(tickBound);
  int code = SQLITE_OK;
  sqlite3_stmt* select = statement(select_, kSelectSql, code);
  // A table check that met a locked file failed while running, like the
  // SELECT would have.
  prepared = select != nullptr || code == SQLITE_BUSY || code == SQLITE_LOCKED;
  if (!select) return finishBudget(code);
  if (!BindText(select, 1, address)) return finishBudget(SQLITE_NOMEM);
  while ((code = sqlite3_step(select)) == SQLITE_ROW) onRow(select);
  sqlite3_reset(select);
  sqlite3_clear_bindings(select);
  return finishBudget(code);
}

bool AircraftDb::LookupAircraft(const std::string& address, TSQLAircraft& row) {
  if (locked_) readLockedFile();
  ClearRow(rowBuffer_);
  bool prepared = false;
  const int code = runSelect(address, false, prepared, [this](sqlite3_stmt* select) {
    ClearRow(rowBuffer_);
    rowBuffer_.found = true;
    const int columns = std::min(sqlite3_column_count(select), TSQLAircraft::kColumns);
    for (int i = 0; i < columns; ++i) rowBuffer_.setColumn(i) = ColumnText(select, i);
  });
  if (prepared && code != SQLITE_DONE) {
    DatabaseLog("003 Error on SELECT: " + std::to_string(code), kSelectSql);
    return false;
  }
  row = rowBuffer_;
  return row.found;
}

std::string AircraftDb::SqlTimestamp() {
  const DateTimeParts p = DecodeDateTime(UtcDateTime(clock_));
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", p.year, p.month, p.day,
                p.hour, p.minute, p.second, p.millisecond);
  return text;
}

bool AircraftDb::LookupOrCreateAircraft(const std::string& address, const std::string& timestamp,
                                        const std::string& country, TAircraftIdent& ident,
                                        bool& newRow) {
  identBuffer_ = TAircraftIdent{};
  newRow = false;
  lastInsertAttempts_ = 0;
  lastLookupSkipped_ = false;
  // No time left in this tick, or a file not read yet: the look-up waits.
  if (locked_ || (budget_.tickSpent() && !setAside_)) {
    if (!locked_) noteTickSpent();
    lastLookupSkipped_ = true;
    ident = identBuffer_;
    return false;
  }
  const bool noHyphen = On(options_.regNoHyphen);
  bool prepared = false;
  const int code = runSelect(address, true, prepared, [&](sqlite3_stmt* select) {
    identBuffer_.found = true;
    identBuffer_.id = RowIdOf(ColumnText(select, kIdColumn));
    IdentFromColumns(ColumnText(select, kRegistrationColumn), ColumnText(select, kTypeColumn),
                     noHyphen, identBuffer_.registration, identBuffer_.actype);
  });
  if (prepared && code != SQLITE_DONE)
    DatabaseLog("004 Error on SELECT: " + std::to_string(code), kSelectSql);
  if (code != SQLITE_DONE || identBuffer_.found || !On(options_.saveSql)) {
    ident = identBuffer_;
    return code == SQLITE_DONE && identBuffer_.found;
  }
  return appendRow(address, timestamp, country, ident, newRow);
}

bool AircraftDb::appendRow(const std::string& address, const std::string& timestamp,
                           const std::string& country, TAircraftIdent& ident, bool& newRow) {
  if (budget_.tickSpent()) {  // the SELECT took the last of the tick
    noteTickSpent();
    lastLookupSkipped_ = true;
    ident = identBuffer_;
    return false;
  }
  startBudget(true);
  int code = SQLITE_OK;
  sqlite3_stmt* insert = statement(insert_, kInsertSql, code);
  if (!insert || !BindText(insert, 1, timestamp) || !BindText(insert, 2, address) ||
      !BindText(insert, 3, country)) {
    if (insert) sqlite3_clear_bindings(insert);
    finishBudget(code);
    DatabaseLog("006 Error on INSERT: " + std::to_string(code == SQLITE_OK ? SQLITE_NOMEM : code),
                kInsertSql);
    ident = identBuffer_;
    return false;
  }
  // Defaults and triggers are the file's: none may build a value, nor the
  // INSERT add to the file, more than a real row and its page splits need.
  sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, kInsertGrowthBytes);
  do {
    code = capGrowth();
    if (code == SQLITE_OK) {
      code = sqlite3_step(insert);
      sqlite3_reset(insert);
    }
    ++lastInsertAttempts_;
  } while (code == SQLITE_BUSY && lastInsertAttempts_ < kInsertAttempts);
  sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, kMaxValueBytes);
  sqlite3_clear_bindings(insert);
  finishBudget(code);
  if (lastInsertAttempts_ > 1)
    DatabaseLog("W05 Lock on INSERT: " + std::to_string(code), kInsertSql);
  if (On(options_.saveTextLog)) newRow = true;
  if (code != SQLITE_DONE) {
    const std::string message = "005 Error on INSERT: " + std::to_string(code);
    DatabaseLog(message, kInsertSql);
    // Every INSERT will fail alike: said once.
    if ((code & 0xff) == SQLITE_READONLY && !readOnlySaid_) {
      readOnlySaid_ = true;
      if (options_.notice) options_.notice(message + kReadOnlyConsequence);
    }
    return false;
  }
  identBuffer_.id = sqlite3_last_insert_rowid(db_);
  identBuffer_.found = true;
  ident = identBuffer_;
  return true;
}

int AircraftDb::capGrowth() {
  sqlite3_stmt* size = nullptr;
  int code = sqlite3_prepare_v2(db_, kFileSizeSql, -1, &size, nullptr);
  if (code == SQLITE_OK) code = sqlite3_step(size);
  std::int64_t pages = 0, pageSize = 1;
  if (code == SQLITE_ROW) {
    pages = sqlite3_column_int64(size, 0);
    pageSize = std::max<std::int64_t>(sqlite3_column_int64(size, 1), 1);
  }
  sqlite3_finalize(size);
  if (code != SQLITE_ROW) return code == SQLITE_DONE ? SQLITE_ERROR : code;
  const std::int64_t allowance = std::max<std::int64_t>(
      kInsertGrowthMinPages, (kInsertGrowthBytes + pageSize - 1) / pageSize);
  const std::string cap = "PRAGMA max_page_count = " + std::to_string(pages + allowance);
  return sqlite3_exec(db_, cap.c_str(), nullptr, nullptr, nullptr);
}

void AircraftDb::DatabaseLog(const std::string& message, const std::string& statement) {
  if (options_.logSink) options_.logSink(message, statement);
}

std::int64_t AircraftDb::LogSessionEvent(const std::string&, const std::string&,
                                         const std::string&) {
  return -1;
}

int AircraftDb::StoreLocationRecord(const std::string&, const std::string&, const std::string&) {
  locationRecordId_ = -1;
  return -1;
}

void AircraftDb::CloseSessionRecord(const std::string&, std::int64_t) {}

}  // namespace torvask
