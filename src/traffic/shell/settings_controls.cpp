#include "traffic/shell/settings_controls.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSlider>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVariant>
#include <algorithm>
#include <stdexcept>

#include "ui/check_box.h"
#include "ui/check_list_box.h"
#include "ui/combo_box.h"
#include "ui/qt_text.h"
#include "ui/radio_group.h"
#include "ui/speed_button.h"
#include "ui/window_place.h"

namespace torvask {

namespace {

QString Name(const std::string& name) { return QString::fromLatin1(name.c_str()); }

// The geometry a window returns to when it is no longer maximised.
QRect Bounds(const QWidget* w) { return w->isMaximized() ? w->normalGeometry() : w->geometry(); }

// Changes one of the four bounds and keeps the other three, as the settings deliver each number
// under a key of its own.
void SetBounds(QWidget* w, TargetKind kind, int value) {
  if (w->isMaximized()) {
    // Keep the normal bounds for the day the window is restored; the
    // maximised window itself stays as it is.
    QRect r = w->normalGeometry();
    // moveLeft and moveTop shift the rectangle with its size unchanged; setLeft would move one
    // edge and alter the width.
    if (kind == TargetKind::Left) r.moveLeft(WindowCoordinate(value));
    if (kind == TargetKind::Top) r.moveTop(WindowCoordinate(value));
    if (kind == TargetKind::Width) r.setWidth(WindowExtent(value));
    if (kind == TargetKind::Height) r.setHeight(WindowExtent(value));
    w->setGeometry(FitOnItsScreen(w, r));
    w->showMaximized();
    return;
  }
  // The other half of each pair is read back from the window: Left 100 for a window whose frame
  // corner is at (20, 30) asks for (100, 30).
  switch (kind) {
    case TargetKind::Left: MoveFrameCorner(w, {value, FrameCorner(w).y()}); break;
    case TargetKind::Top: MoveFrameCorner(w, {FrameCorner(w).x(), value}); break;
    case TargetKind::Width: ResizeWindow(w, {value, w->height()}); break;
    default: ResizeWindow(w, {w->width(), value}); break;
  }
}

// For a maximised window the values come from its normal geometry, so what is read is the size to
// return to and not the size of the screen.
int GeometryValue(const QWidget* w, TargetKind kind) {
  if (w->isMaximized()) {
    const QRect r = Bounds(w);
    return kind == TargetKind::Left ? r.x() : kind == TargetKind::Top ? r.y()
           : kind == TargetKind::Width ? r.width() : r.height();
  }
  return kind == TargetKind::Left ? FrameCorner(w).x() : kind == TargetKind::Top ? FrameCorner(w).y()
         : kind == TargetKind::Width ? w->width() : w->height();
}

std::string CaptionOf(const QWidget* w) {
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return FromQString(b->text());
  if (auto* l = qobject_cast<const QLabel*>(w)) return FromQString(l->text());
  if (auto* g = qobject_cast<const QGroupBox*>(w)) return FromQString(g->title());
  return FromQString(w->windowTitle());
}

// Tests the types in the same order as CaptionOf, so that a caption is written to the place it is
// read from.
void SetCaption(QWidget* w, const std::string& text) {
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->setText(ToQString(text));
  if (auto* l = qobject_cast<QLabel*>(w)) return l->setText(ToQString(text));
  if (auto* g = qobject_cast<QGroupBox*>(w)) return g->setTitle(ToQString(text));
  w->setWindowTitle(ToQString(text));
}

// The control name of a field target is the name of a property on the window. A property that does
// not exist gives an invalid QVariant, which converts to false, 0 or an empty text.
SettingValue FieldValue(const QWidget* w, const SettingsTarget& t) {
  const QVariant v = w->property(t.control.c_str());
  switch (t.fieldKind) {
    case ValueKind::Bool: return SettingValue::Bool(v.toBool());
    case ValueKind::Int: return SettingValue::Int(v.toInt());
    case ValueKind::Real:
    case ValueKind::DateTime: return SettingValue::Real(v.toDouble());
    case ValueKind::Text: return SettingValue::Text(FromQString(v.toString()));
  }
  return {};
}

void SetField(QWidget* w, const SettingsTarget& t, const SettingValue& v) {
  QVariant value;
  switch (t.fieldKind) {
    case ValueKind::Bool: value = v.b; break;
    case ValueKind::Int: value = v.i; break;
    case ValueKind::Real:
    case ValueKind::DateTime: value = v.r; break;
    case ValueKind::Text: value = ToQString(v.s); break;
  }
  // setProperty with a name the class does not declare adds a dynamic property, so the value is
  // kept and FieldValue finds it again.
  w->setProperty(t.control.c_str(), value);
}

}  // namespace

QtSettingsControls::QtSettingsControls(std::function<std::vector<QWidget*>()> windows)
    : windows_(std::move(windows)) {}

QtSettingsControls::~QtSettingsControls() = default;

QWidget* QtSettingsControls::window(const std::string& name) {
  const QString wanted = Name(name);
  // The list is fetched on each call, so windows created since the last one are found too.
  const auto list = windows_ ? windows_() : [] {
    const QWidgetList all = QApplication::topLevelWidgets();
    return std::vector<QWidget*>(all.begin(), all.end());
  }();
  for (QWidget* w : list)
    if (w && w->objectName() == wanted) return w;
  for (const auto& w : madeWindows_)
    if (w->objectName() == wanted) return w.get();
  // A window that does not exist yet keeps its keys in a hidden stand-in.
  auto made = std::make_unique<QWidget>(nullptr, Qt::Window);
  made->setObjectName(wanted);
  made->setAttribute(Qt::WA_DontShowOnScreen);
  made->setProperty(kAcceptsStandIns, true);
  madeWindows_.push_back(std::move(made));
  return madeWindows_.back().get();
}

// Builds the widget type that get and set will cast to for this kind. The window becomes the
// parent and so the owner.
QWidget* QtSettingsControls::make(QWidget* w, const SettingsTarget& t) {
  QWidget* c = nullptr;
  const std::vector<std::string> none;
  // A target without item lines has a null pointer here and is treated as an empty list.
  const std::vector<std::string>& items = t.items ? *t.items : none;
  switch (t.kind) {
    case TargetKind::Check:
      c = new CheckBox(w);
      break;
    case TargetKind::Down: {
      auto* b = new SpeedButton(w);
      // A toggle of its own: alone in its group, allowed to come up.
      b->setGroupIndex(nextGroupIndex_++);
      b->setAllowAllUp(true);
      c = b;
      break;
    }
    case TargetKind::ComboIndex: {
      auto* combo = new ComboBox(w);
      combo->setItems(items);
      // Starts with no line chosen, which get reports as -1.
      combo->setItemIndex(-1);
      c = combo;
      break;
    }
    case TargetKind::RadioIndex:
    case TargetKind::RadioItem: {
      auto* group = new RadioGroup(w);
      group->setItems(items);
      c = group;
      break;
    }
    case TargetKind::Slider: {
      auto* slider = new QSlider(Qt::Horizontal, w);
      // The range must come before any value: a new QSlider runs from 0 to 99, so a stored 250
      // would otherwise be cut to 99.
      slider->setRange(t.minimum, t.maximum);
      c = slider;
      break;
    }
    case TargetKind::Edit:
      c = new QLineEdit(w);
      break;
    case TargetKind::Caption:
      c = new QLabel(w);
      break;
    case TargetKind::ListMark:
    case TargetKind::ListText: {
      auto* list = new CheckListBox(w);
      for (const std::string& item : items) list->appendItem(item);
      c = list;
      break;
    }
    default:
      // A panel of no width: showing it (its key says visible) puts nothing
      // over the window's own controls.
      c = new QFrame(w);
      c->resize(0, 0);
      break;
  }
  c->setObjectName(Name(t.control));
  // Children that were never hidden explicitly appear when their window is shown. The call also
  // makes a Visible target read false until set changes it.
  c->hide();
  return c;
}

void QtSettingsControls::requireStandInAllowed(const QWidget* w, const std::string& windowName,
                                               const std::string& control) const {
  const bool madeWindow = std::any_of(madeWindows_.begin(), madeWindows_.end(),
                                      [w](const auto& made) { return made.get() == w; });
  // A built window lacking a control that a key names is a fault: told by
  // name, as the start-up's check tells a missing control, instead of a
  // stand-in that nothing shows or reads.
  if (!madeWindow && !w->property(kAcceptsStandIns).toBool())
    throw std::logic_error("no control " + windowName + "." + control);
}

// The search covers nested children and goes by name alone, so the widget found may be of another
// type than the key implies. That is why get and set cast and test the result before using it.
QWidget* QtSettingsControls::control(const SettingsTarget& t) {
  QWidget* w = window(t.window);
  if (QWidget* found = w->findChild<QWidget*>(Name(t.control))) return found;
  requireStandInAllowed(w, t.window, t.control);
  return make(w, t);
}

SettingValue QtSettingsControls::get(const SettingsTarget& t) {
  switch (t.kind) {
    case TargetKind::None:
    case TargetKind::Global:
      return {};
    case TargetKind::Left:
    case TargetKind::Top:
    case TargetKind::Width:
    case TargetKind::Height:
      return SettingValue::Int(GeometryValue(window(t.window), t.kind));
    case TargetKind::Field:
      return FieldValue(window(t.window), t);
    default:
      break;
  }
  QWidget* c = control(t);
  switch (t.kind) {
    case TargetKind::Check:
    case TargetKind::Down:
      if (auto* b = qobject_cast<QAbstractButton*>(c)) return SettingValue::Bool(b->isChecked());
      return {};
    case TargetKind::ComboIndex:
      if (auto* combo = qobject_cast<QComboBox*>(c)) return SettingValue::Int(combo->currentIndex());
      return SettingValue::Int(-1);
    case TargetKind::RadioIndex:
      if (auto* g = qobject_cast<RadioGroup*>(c)) return SettingValue::Int(g->itemIndex());
      return SettingValue::Int(-1);
    case TargetKind::RadioItem:
      if (auto* g = qobject_cast<RadioGroup*>(c)) return SettingValue::Text(g->itemText(t.item));
      return {};
    case TargetKind::Slider:
      if (auto* s = qobject_cast<QAbstractSlider*>(c)) return SettingValue::Int(s->value());
      return {};
    case TargetKind::Edit:
      if (auto* e = qobject_cast<QLineEdit*>(c)) return SettingValue::Text(FromQString(e->text()));
      // An Edit key may also name a combo box, whose current text then counts as the value.
      if (auto* combo = qobject_cast<QComboBox*>(c)) return SettingValue::Text(FromQString(combo->currentText()));
      return {};
    case TargetKind::Caption:
      return SettingValue::Text(CaptionOf(c));
    case TargetKind::Visible:
      // isHidden tells the control's own state. isVisible would be false for every control of a
      // window that is not shown, and that would be saved as the setting.
      return SettingValue::Bool(!c->isHidden());
    case TargetKind::PanelHeight:
      return SettingValue::Int(c->height());
    case TargetKind::PanelColor:
      return SettingValue::Int(c->property("Color").toInt());
    case TargetKind::ListMark:
      if (auto* l = qobject_cast<CheckListBox*>(c)) return SettingValue::Bool(l->checked(t.item));
      return {};
    case TargetKind::ListText:
      if (auto* l = qobject_cast<CheckListBox*>(c)) return SettingValue::Text(l->itemText(t.item));
      return {};
    default:
      return {};
  }
}

// Split like get: window-level kinds return before control is called. A widget whose type does not
// fit the kind is left unchanged.
void QtSettingsControls::set(const SettingsTarget& t, const SettingValue& v) {
  switch (t.kind) {
    case TargetKind::None:
    case TargetKind::Global:
      return;
    case TargetKind::Left:
    case TargetKind::Top:
    case TargetKind::Width:
    case TargetKind::Height:
      return SetBounds(window(t.window), t.kind, v.i);
    case TargetKind::Field:
      return SetField(window(t.window), t, v);
    default:
      break;
  }
  QWidget* c = control(t);
  switch (t.kind) {
    case TargetKind::Check:
      if (auto* b = qobject_cast<QAbstractButton*>(c)) b->setChecked(v.b);
      return;
    case TargetKind::Down:
      if (auto* s = qobject_cast<SpeedButton*>(c)) s->setPushedDown(v.b);
      else if (auto* b = qobject_cast<QAbstractButton*>(c)) b->setChecked(v.b);
      return;
    case TargetKind::ComboIndex:
      // A plain QComboBox gets an index outside its lines as -1: with three lines, 2 selects the
      // last one and 5 clears the selection.
      if (auto* combo = qobject_cast<ComboBox*>(c)) combo->setItemIndex(v.i);
      else if (auto* q = qobject_cast<QComboBox*>(c)) q->setCurrentIndex(v.i >= 0 && v.i < q->count() ? v.i : -1);
      return;
    case TargetKind::RadioIndex:
      if (auto* g = qobject_cast<RadioGroup*>(c)) g->setItemIndex(v.i);
      return;
    case TargetKind::RadioItem:
      if (auto* g = qobject_cast<RadioGroup*>(c); g && t.item < g->count()) g->setItemText(t.item, v.s);
      return;
    case TargetKind::Slider:
      if (auto* s = qobject_cast<QAbstractSlider*>(c)) s->setValue(v.i);  // clamped by the slider
      return;
    case TargetKind::Edit:
      if (auto* e = qobject_cast<QLineEdit*>(c)) e->setText(ToQString(v.s));
      else if (auto* combo = qobject_cast<QComboBox*>(c)) combo->setEditText(ToQString(v.s));
      return;
    case TargetKind::Caption:
      return SetCaption(c, v.s);
    case TargetKind::Visible:
      return c->setVisible(v.b);
    case TargetKind::PanelHeight:
      // A layout would undo a plain resize at its next pass, so there the height is fixed; a panel
      // outside a layout is resized directly and keeps its width.
      if (c->parentWidget() && c->parentWidget()->layout()) c->setFixedHeight(v.i);
      else c->resize(c->width(), v.i);
      return;
    case TargetKind::PanelColor: {
      // The whole number is kept as a property because get returns it from there; the palette
      // holds only the low three bytes.
      c->setProperty("Color", v.i);
      QPalette palette = c->palette();
      // Red is the lowest byte: 0xC08040 gives red 0x40 (64), green 0x80 (128) and blue 0xC0
      // (192).
      palette.setColor(QPalette::Window, QColor(v.i & 0xFF, (v.i >> 8) & 0xFF, (v.i >> 16) & 0xFF));
      c->setPalette(palette);
      // Without this a child widget does not paint its Window colour and the parent shows through.
      c->setAutoFillBackground(true);
      return;
    }
    case TargetKind::ListMark:
      if (auto* l = qobject_cast<CheckListBox*>(c); l && t.item < l->count()) l->setChecked(t.item, v.b);
      return;
    case TargetKind::ListText:
      if (auto* l = qobject_cast<CheckListBox*>(c); l && t.item < l->count()) l->setItemText(t.item, v.s);
      return;
    default:
      return;
  }
}

void QtSettingsControls::invoke(const std::string& windowName, const std::string& handler) {
  QWidget* w = window(windowName);
  // The meta-object is searched by full signature, so the handler "cblat0Change" is looked up as
  // "cblat0Change()"; one that takes arguments is not found.
  const QByteArray signature = QMetaObject::normalizedSignature((handler + "()").c_str());
  const int index = w->metaObject()->indexOfMethod(signature.constData());
  if (index < 0) return;  // the window has no such handler (yet)
  // A direct connection runs the handler here, so its effects are in place when invoke returns.
  w->metaObject()->method(index).invoke(w, Qt::DirectConnection);
}

void QtSettingsControls::showWindow(const std::string& name, bool shown) { window(name)->setVisible(shown); }
bool QtSettingsControls::windowVisible(const std::string& name) { return window(name)->isVisible(); }

void QtSettingsControls::setWindowCaption(const std::string& name, const std::string& caption) {
  window(name)->setWindowTitle(ToQString(caption));
}

void QtSettingsControls::raiseWindow(const std::string& name) {
  QWidget* w = window(name);
  // raise only changes the stacking order and would not show a hidden window, so such a window is
  // left alone.
  if (w->isVisible()) w->raise();
}

void QtSettingsControls::showFirstPage(const std::string& name, const std::string& notebook) {
  QWidget* w = window(name);
  if (auto* tabs = w->findChild<QTabWidget*>(Name(notebook))) tabs->setCurrentIndex(0);
  else if (auto* stack = w->findChild<QStackedWidget*>(Name(notebook))) stack->setCurrentIndex(0);
}

void QtSettingsControls::setEditColorSilver(const std::string& name, const std::string& edit) {
  // The target is put together by hand so that control can make a line edit of that name where one
  // is lacking.
  SettingsTarget t;
  t.kind = TargetKind::Edit;
  t.window = name;
  t.control = edit;
  QWidget* c = control(t);
  QPalette palette = c->palette();
  // Base is the palette role behind the text of an entry field; Window would colour the
  // surroundings.
  palette.setColor(QPalette::Base, QColor(192, 192, 192));
  c->setPalette(palette);
}

// Replaces the whole text of the memo; an empty list clears it. The lookup is done here and not by
// control, since make has no kind that gives a plain text edit.
void QtSettingsControls::setMemoLines(const std::string& name, const std::string& memo,
                                      const std::vector<std::string>& lines) {
  QWidget* w = window(name);
  auto* edit = w->findChild<QPlainTextEdit*>(Name(memo));
  if (!edit) {
    requireStandInAllowed(w, name, memo);
    edit = new QPlainTextEdit(w);
    edit->setObjectName(Name(memo));
    edit->hide();
  }
  QStringList text;
  for (const std::string& line : lines) text << ToQString(line);
  // The join puts line breaks between the lines and none after the last, so no empty line is added
  // at the end.
  edit->setPlainText(text.join('\n'));
}

// Handles pending events before returning, timers and clicks among them, so other handlers may run
// in the middle of the caller's work.
void QtSettingsControls::processMessages() { QCoreApplication::processEvents(); }

std::vector<std::string> QtSettingsControls::listItems(const std::string& name, const std::string& list) {
  // Unlike control, this makes no list when one is missing; the answer is then empty, the same as
  // for a list without items.
  if (auto* l = window(name)->findChild<CheckListBox*>(Name(list))) return l->itemTexts();
  return {};
}

int QtSettingsControls::screenWidth() {
  const QScreen* s = QGuiApplication::primaryScreen();
  // Without a primary screen the size is taken as 1024 by 768, here and in screenHeight.
  return s ? s->geometry().width() : 1024;
}

int QtSettingsControls::screenHeight() {
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().height() : 768;
}

std::vector<SettingsControls::Monitor> QtSettingsControls::monitors() {
  std::vector<Monitor> out;
  const QScreen* primary = QGuiApplication::primaryScreen();
  for (const QScreen* s : QGuiApplication::screens()) {
    const QRect g = s->geometry();
    // Positions are in the common desktop space, so a monitor to the left of the primary one can
    // have a negative x. The primary one is marked by comparing pointers, not by its place in the
    // list.
    out.push_back({g.x(), g.y(), g.width(), g.height(), s == primary});
  }
  return out;
}

}  // namespace torvask
