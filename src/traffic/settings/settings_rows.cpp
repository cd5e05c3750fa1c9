/*
 * Building blocks for the settings table. One group of functions describes where a value lives, as
 * a SettingsTarget with its kind, window and control; the methods of Rows append rows that join
 * such a target to a section, a key and a default. Building only records: no control or global is
 * read or changed until a run uses the rows and calls their hooks.
 */
#include "traffic/settings/settings_rows.h"

#include <map>
#include <mutex>

namespace torvask {

namespace settings_rows {

namespace {

// Item lists live as long as the program; equal lists are kept once.
const std::vector<std::string>& Intern(std::vector<std::string> items) {
  static std::mutex mutex;
  // The lists are the map's keys, and the int has no meaning. A std::map does not move its nodes,
  // so references handed out earlier stay valid when more lists are added.
  static std::map<std::vector<std::string>, int> lists;
  std::lock_guard lock(mutex);
  // If an equal list exists, emplace inserts nothing and returns the one already there.
  return lists.emplace(std::move(items), 0).first->first;
}

// Fills the three parts that the named targets share; callers add items, ranges or kinds, and the
// rest keeps its defaults.
SettingsTarget Named(TargetKind kind, const std::string& w, const std::string& c) {
  SettingsTarget t;
  t.kind = kind;
  t.window = w;
  t.control = c;
  return t;
}

}  // namespace

// `digits` is a minimum width: Numbered(3, 2, 9) gives "09", "10", "11", and a longer number is
// not cut. A count of 0 gives an empty list.
const std::vector<std::string>& Numbered(int count, int digits, int first) {
  std::vector<std::string> items;
  for (int n = first; n < first + count; ++n) {
    std::string text = std::to_string(n);
    while (static_cast<int>(text.size()) < digits) text.insert(text.begin(), '0');
    items.push_back(text);
  }
  return Intern(std::move(items));
}

const std::vector<std::string>& Items(std::initializer_list<const char*> items) {
  return Intern(std::vector<std::string>(items.begin(), items.end()));
}

SettingsTarget Check(const std::string& w, const std::string& c) { return Named(TargetKind::Check, w, c); }
SettingsTarget Down(const std::string& w, const std::string& c) { return Named(TargetKind::Down, w, c); }

// The target keeps the pointer, not a copy, so a list passed in must outlive the table. Lists from
// Items and Numbered do.
SettingsTarget Index(const std::string& w, const std::string& c, const std::vector<std::string>* items) {
  SettingsTarget t = Named(TargetKind::ComboIndex, w, c);
  // Without a known list a made combo gets enough numbered lines to keep any
  // stored index.
  t.items = items ? items : &Numbered(100);
  return t;
}

// Unlike Index, this passes a null list on unchanged.
SettingsTarget Radio(const std::string& w, const std::string& c, const std::vector<std::string>* items) {
  SettingsTarget t = Named(TargetKind::RadioIndex, w, c);
  t.items = items;
  return t;
}

SettingsTarget RadioItem(const std::string& w, const std::string& c, int item,
                         const std::vector<std::string>* items) {
  SettingsTarget t = Named(TargetKind::RadioItem, w, c);
  t.item = item;
  t.items = items;
  return t;
}

SettingsTarget Slider(const std::string& w, const std::string& c, int minimum, int maximum) {
  SettingsTarget t = Named(TargetKind::Slider, w, c);
  t.minimum = minimum;
  t.maximum = maximum;
  return t;
}

SettingsTarget Edit(const std::string& w, const std::string& c) { return Named(TargetKind::Edit, w, c); }
SettingsTarget Caption(const std::string& w, const std::string& c) { return Named(TargetKind::Caption, w, c); }
SettingsTarget Visible(const std::string& w, const std::string& c) { return Named(TargetKind::Visible, w, c); }
SettingsTarget PanelHeight(const std::string& w, const std::string& c) {
  return Named(TargetKind::PanelHeight, w, c);
}
SettingsTarget PanelColor(const std::string& w, const std::string& c) {
  return Named(TargetKind::PanelColor, w, c);
}

// `item` selects the line and `count` sets how many lines the attached numbered list has, so item
// should lie within count.
SettingsTarget Mark(const std::string& w, const std::string& c, int item, int count) {
  SettingsTarget t = Named(TargetKind::ListMark, w, c);
  t.item = item;
  t.items = &Numbered(count);
  return t;
}

SettingsTarget ListText(const std::string& w, const std::string& c, int item, int count) {
  SettingsTarget t = Named(TargetKind::ListText, w, c);
  t.item = item;
  t.items = &Numbered(count);
  return t;
}

// The field's name travels in the slot that otherwise holds a control's name, and `kind` tells
// which type the field has.
SettingsTarget Field(const std::string& w, const std::string& name, ValueKind kind) {
  SettingsTarget t = Named(TargetKind::Field, w, name);
  t.fieldKind = kind;
  return t;
}

// The window itself is the target, so the control name stays empty.
SettingsTarget Geometry(TargetKind kind, const std::string& w) { return Named(kind, w, {}); }

SettingsTarget Global(GlobalMember member) {
  SettingsTarget t;
  t.kind = TargetKind::Global;
  t.global = member;
  return t;
}

// Every default is kept as text, whatever the kind. The returned reference lets callers attach
// load and save hooks; the window rows do so before they add the next row, and thus do not rely on
// it after another push_back.
SettingsRow& Rows::add(const std::string& section, const std::string& key, ValueKind kind,
                       std::string def, SettingsTarget target, unsigned flags) {
  SettingsRow row;
  row.section = section;
  row.key = key;
  row.kind = kind;
  row.def = std::move(def);
  row.target = std::move(target);
  row.flags = flags;
  rows_.push_back(std::move(row));
  return rows_.back();
}

SettingsRow& Rows::b(const std::string& section, const std::string& key, bool def,
                     SettingsTarget target, unsigned flags) {
  return add(section, key, ValueKind::Bool, def ? "1" : "0", std::move(target), flags);
}

SettingsRow& Rows::i(const std::string& section, const std::string& key, int def,
                     SettingsTarget target, unsigned flags) {
  return add(section, key, ValueKind::Int, std::to_string(def), std::move(target), flags);
}

SettingsRow& Rows::s(const std::string& section, const std::string& key, std::string def,
                     SettingsTarget target, unsigned flags) {
  return add(section, key, ValueKind::Text, std::move(def), std::move(target), flags);
}

// Section and key stay empty, so the filled `action` member is what marks such a row.
SettingsRow& Rows::action(std::function<void(SettingsRun&)> fn) {
  SettingsRow row;
  row.action = std::move(fn);
  rows_.push_back(std::move(row));
  return rows_.back();
}

void Rows::geometry(const std::string& section, const std::string& window,
                    std::initializer_list<std::pair<const char*, std::function<int(SettingsRun&)>>> keys,
                    unsigned flags) {
  for (const auto& [key, def] : keys) {
    // As a std::string the key is compared by its text; comparing the const char pointers would
    // compare addresses. The "cal" names map to the same kinds, and any other name counts as a
    // height, so a new key needs its own branch here.
    const std::string k = key;
    const TargetKind kind = k == "left" || k == "calleft"   ? TargetKind::Left
                            : k == "top" || k == "caltop"   ? TargetKind::Top
                            : k == "width" || k == "calwidth" ? TargetKind::Width
                                                            : TargetKind::Height;
    // The "0" only fills the text default. The computed one goes into defaultFn, because it needs
    // the sizes that a run can supply.
    SettingsRow& row = add(section, k, ValueKind::Int, "0", Geometry(kind, window), flags);
    // The row outlives the initializer list, so the hook needs its own copy of the function; a
    // structured binding could not be captured directly in C++17 either.
    auto fn = def;
    row.defaultFn = [fn](SettingsRun& run) { return SettingValue::Int(fn(run)); };
  }
}

}  // namespace settings_rows

}  // namespace torvask
