/*
 * Runs the settings table against an ini file, in both directions. A load takes each row in turn,
 * works out its default, reads the key over it and hands the value to a global, a control or the
 * row's own function. A save walks the same rows, fetches each value back and writes it in the
 * form its kind calls for, then adds the colours and the monitor layout before the file is written
 * out. Both directions share one busy flag, and SettingsRun hides from the rows whether a target
 * is a global or a control.
 */
#include "traffic/settings/settings_engine.h"

#include <cmath>

#include "traffic/settings/settings_rows.h"
#include "traffic/settings/settings_secret.h"

namespace torvask {

namespace {

// Holds the busy flag for one load or save. The destructor clears it on every way out, including
// an exception, so a failed run cannot block later ones.
class BusyMark {
 public:
  explicit BusyMark(bool& flag) : flag_(flag) { flag_ = true; }
  ~BusyMark() { flag_ = false; }

 private:
  bool& flag_;
};

// Gives the folder a trailing slash so that a file name can be appended directly: "/opt/x" becomes
// "/opt/x/". An empty path stays empty, as a slash would turn it into the root folder.
std::string AppdirText(const std::filesystem::path& appdir) {
  std::string text = appdir.string();
  if (!text.empty() && text.back() != '/') text += '/';
  return text;
}

}  // namespace

// The member pointer's type picks which field of the value is filled; floats and doubles both
// travel in the real field. SetGlobal has to use the same pairing, or a value would be stored from
// a field nobody filled.
SettingValue GetGlobal(const SettingsGlobals& g, const GlobalMember& member) {
  return std::visit(
      [&g](auto m) -> SettingValue {
        using M = decltype(m);
        if constexpr (std::is_same_v<M, bool SettingsGlobals::*>) return SettingValue::Bool(g.*m);
        else if constexpr (std::is_same_v<M, int SettingsGlobals::*>) return SettingValue::Int(g.*m);
        else if constexpr (std::is_same_v<M, float SettingsGlobals::*>) return SettingValue::Real(g.*m);
        else if constexpr (std::is_same_v<M, double SettingsGlobals::*>) return SettingValue::Real(g.*m);
        else if constexpr (std::is_same_v<M, std::string SettingsGlobals::*>) return SettingValue::Text(g.*m);
        else return SettingValue{};
      },
      member);
}

// Reads only the field that matches the member's type, so the caller must have filled that one.
void SetGlobal(SettingsGlobals& g, const GlobalMember& member, const SettingValue& v) {
  std::visit(
      [&](auto m) {
        using M = decltype(m);
        if constexpr (std::is_same_v<M, bool SettingsGlobals::*>) g.*m = v.b;
        else if constexpr (std::is_same_v<M, int SettingsGlobals::*>) g.*m = v.i;
        else if constexpr (std::is_same_v<M, float SettingsGlobals::*>) g.*m = static_cast<float>(v.r);
        else if constexpr (std::is_same_v<M, double SettingsGlobals::*>) g.*m = v.r;
        else if constexpr (std::is_same_v<M, std::string SettingsGlobals::*>) g.*m = v.s;
      },
      member);
}

SettingValue SettingsRun::get(const SettingsTarget& t) {
  if (t.kind == TargetKind::Global) return GetGlobal(*s_.globals, t.global);
  // A row without a target yields an empty value here, and set() drops whatever it is given for
  // one.
  if (t.kind == TargetKind::None) return {};
  return s_.controls->get(t);
}

void SettingsRun::set(const SettingsTarget& t, const SettingValue& v) {
  if (t.kind == TargetKind::Global) return SetGlobal(*s_.globals, t.global, v);
  if (t.kind == TargetKind::None) return;
  s_.controls->set(t, v);
}

SettingsEngine::SettingsEngine(const SettingsServices& services)
    : services_(services), rows_(BuildSettingsInventory({AppdirText(services.appdir)})) {}

// A row's own function wins; otherwise the default text is parsed by the ini reader itself, so it
// follows the same rules as a value in a file. With "15" the integer is 15, the real 15.0 and the
// text "15".
SettingValue SettingsEngine::defaultOf(SettingsRun& run, const SettingsRow& row) {
  if (row.defaultFn) return row.defaultFn(run);
  // The table's defaults are plain texts in the file's own form.
  const IniFile text = IniFile::FromText("[d]\nv=" + row.def + "\n");
  SettingValue def;
  def.b = text.readBool("d", "v", false);
  def.i = text.readInteger("d", "v", 0);
  def.r = text.readFloat("d", "v", 0.0);
  def.s = row.def;
  return def;
}

SettingValue SettingsEngine::read(SettingsRun& run, const SettingsRow& row) {
  const IniFile& ini = run.ini();
  const SettingValue def = defaultOf(run, row);
  // Starting from the default leaves the fields that this row's kind does not read at their
  // default values.
  SettingValue v = def;
  switch (row.kind) {
    case ValueKind::Bool:
      v.b = ini.readBool(row.section, row.key, def.b);
      break;
    case ValueKind::Int:
      v.i = ini.readInteger(row.section, row.key, def.i);
      break;
    case ValueKind::Real:
      v.r = ini.readFloat(row.section, row.key, def.r, run.locale().decimalSeparator);
      break;
    case ValueKind::Text:
    case ValueKind::DateTime:
      v.s = ini.readString(row.section, row.key, def.s);
      if ((row.flags & kProtected) && services_.secret) v.s = services_.secret->unprotect(v.s);
      break;
  }
  return v;
}

// Reals use the same locale separator that read() passes, so the two must change together. A date
// is written from the real field, although read() delivers it as text.
void SettingsEngine::write(SettingsRun& run, const SettingsRow& row, const SettingValue& v) {
  IniFile& ini = run.ini();
  if (row.hasFixedSave) return ini.writeString(row.section, row.key, row.fixedSave);
  switch (row.kind) {
    case ValueKind::Bool:
      return ini.writeBool(row.section, row.key, v.b);
    case ValueKind::Int:
      return ini.writeInteger(row.section, row.key, v.i);
    case ValueKind::Real:
      return ini.writeString(row.section, row.key, FormatSettingsReal(v.r, run.locale().decimalSeparator));
    case ValueKind::DateTime:
      return ini.writeString(row.section, row.key, FormatSettingsDateTime(v.r, run.locale()));
    case ValueKind::Text:
      // Without a secret service an empty text is stored, so the plain value never reaches the
      // file.
      if (row.flags & kProtected)
        return ini.writeString(row.section, row.key, services_.secret ? services_.secret->protect(v.s) : std::string());
      return ini.writeString(row.section, row.key, v.s);
  }
}

void SettingsEngine::loadRow(SettingsRun& run, const SettingsRow& row) {
  // An action row replaces the whole read and set sequence, and its place in the table decides
  // when it runs.
  if (row.action) return row.action(run);
  if (row.key.empty()) return;
  // The key of such a row is not read; with the reset flag its target gets the default at each
  // load, otherwise it is left alone.
  if (row.flags & kWriteOnly) {
    if (!(row.flags & kResetOnLoad)) return;
    const SettingValue v = defaultOf(run, row);
    run.set(row.target, v);
    if (row.flags & kBothRadars) {
      SettingsTarget second = row.target;
      second.window = settings_rows::kRadar2;
      run.set(second, v);
    }
    return;
  }
  const SettingValue v = read(run, row);
  // A custom load function takes over completely: the copy to the second radar window below is
  // skipped, so it must serve both windows itself if needed.
  if (row.load) {
    row.load(run, v);
  } else {
    run.set(row.target, v);
    if (row.flags & kBothRadars) {
      SettingsTarget second = row.target;
      second.window = settings_rows::kRadar2;
      run.set(second, v);
    }
  }
  // Runs last, so the handler already sees the new value in its control.
  if (!row.thenHandler.empty()) run.controls().invoke(row.thenWindow, row.thenHandler);
}

void SettingsEngine::saveRow(SettingsRun& run, const SettingsRow& row) {
  if (row.action || row.key.empty() || (row.flags & kReadOnly)) return;
  // A fixed text needs no value, since write() ignores it. For rows shared by both radar windows
  // only the row's own target is saved.
  const SettingValue v = row.hasFixedSave ? SettingValue{} : row.save ? row.save(run) : run.get(row.target);
  write(run, row, v);
}

bool SettingsEngine::LoadSettings(const std::filesystem::path& file) {
  if (busy_) return false;
  BusyMark mark(busy_);
  // A missing file reads as empty: every key gives its default.
  IniFile ini(file);
  SettingsRun run(services_, ini);
  // Rows run strictly in table order, so a later row can rely on what earlier ones have set.
  for (const SettingsRow& row : rows_) loadRow(run, row);
  return true;
}

bool SettingsEngine::SaveSettings(const std::filesystem::path& file) {
  if (busy_) return false;
  BusyMark mark(busy_);
  // The file's other lines (other programs' keys, comments) stay as they are.
  IniFile ini(file);
  SettingsRun run(services_, ini);
  for (const SettingsRow& row : rows_) saveRow(run, row);
  if (services_.colours) services_.colours->save(ini);
  // [monitors]: written only.
  const auto monitors = services_.controls->monitors();
  // Monitors are numbered from 0: two of them give width0 and width1. Going from three to two
  // leaves the old width2 in the file, and lastcount tells how many entries are current.
  ini.writeInteger("monitors", "lastcount", static_cast<int>(monitors.size()));
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    const std::string n = std::to_string(i);
    ini.writeInteger("monitors", "width" + n, monitors[i].width);
    ini.writeInteger("monitors", "height" + n, monitors[i].height);
    ini.writeInteger("monitors", "left" + n, monitors[i].left);
    ini.writeInteger("monitors", "top" + n, monitors[i].top);
    ini.writeBool("monitors", "primary" + n, monitors[i].primary);
  }
  return ini.save();
}

}  // namespace torvask
