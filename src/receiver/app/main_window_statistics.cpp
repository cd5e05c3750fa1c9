// The main window's side of the 2000 ms statistics tick, the demodulators'
// copy of the mode buttons, and the drawing and mouse handling of the list.
#include <QApplication>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

#include "receiver/table/aircraft_list.h"
#include "receiver/app/list_model.h"
#include "receiver/app/main_window.h"
#include "receiver/app/tray.h"
#include "ui/qt_text.h"
#include "ui/speed_button.h"

namespace pellwin {

namespace {

constexpr const char* kPacketLedColour = "#00FF00";
// The packet-rate lights of each tuner, in the order the rate switches them on.
constexpr std::array<int, 6> kPacketLeds[2] = {{1, 2, 3, 4, 5, 7}, {10, 11, 12, 13, 14, 15}};
// This number lies in the gap between the two tuners' lights in kPacketLeds, so the loops over
// that table don't touch it and the tick sets it on its own.
constexpr int kUdpLed = 8;
constexpr int kObjectRole = ReceiverListModel::kObjectRole;

QColor ToColor(ListRgb c) { return QColor(c.r, c.g, c.b); }

// Draws each line as the statistics list wants it: header bar, aircraft
// colours by age and marks, highlighted squawk or address. Every row has the
// same size, whatever its text: the list's scroll width and one text line.
class ListLineDelegate : public QStyledItemDelegate {
 public:
  using Context = std::function<ListLineContext(int row, int object)>;
  ListLineDelegate(Context context, QObject* parent)
      : QStyledItemDelegate(parent), context_(std::move(context)) {}

  // The height comes from the view's font, so it follows a font change; the index is ignored
  // because a row's text must not affect its size.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return QSize(TForm1::kListScrollWidth, QFontMetrics(option.font).height() + 2);
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // The context is fetched anew at each paint, so a change of buttons, age or frozen state needs
    // only a repaint, not a change in the model.
    const ListLineStyle style =
        StyleOfListLine(context_(index.row(), index.data(kObjectRole).toInt()));
    const QString text = index.data(Qt::DisplayRole).toString();
    painter->save();
    painter->setFont(option.font);
    painter->fillRect(option.rect, ToColor(kListBackground));
    if (style.bar) painter->fillRect(option.rect, ToColor(style.background));
    const QFontMetrics metrics(option.font);
    const QRect r = option.rect.adjusted(2, 0, 0, 0);
    painter->setPen(ToColor(style.text));
    painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, text);
    // The whole line is already drawn; the marked part is painted over it and written again in its
    // own colours. With first 3 and count 4, the box starts at the width of characters 0 to 2 and
    // covers 3 to 6. A line too short to reach the start gets no box, and mid() cuts a part that
    // runs past the end.
    if (style.highlightCount > 0 && style.highlightFirst < text.size()) {
      const int left = metrics.horizontalAdvance(text.left(style.highlightFirst));
      const QString part = text.mid(style.highlightFirst, style.highlightCount);
      QRect h(r.left() + left, r.top(), metrics.horizontalAdvance(part), r.height());
      painter->fillRect(h, ToColor(style.highlightBackground));
      painter->setPen(ToColor(style.highlightText));
      painter->drawText(h, Qt::AlignLeft | Qt::AlignVCenter, part);
    }
    painter->restore();
  }

 private:
  Context context_;
};

}  // namespace

// Copies the button states one way, to the demodulators, so it must run again after the buttons
// change.
void TForm1::syncTunerControls() {
  for (int i : {kTunerA, kTunerB}) {
    demodulators().SetModes(ToTuner(TunerId(i)), tuners_[i].modes->pushedDown(),
                      tuners_[i].modeac->pushedDown());
  }
}

// One tick puts the lights out, takes both tuners' counts, switches on as many lights as the rate
// earned, and hands the counts and button states to Tick(), whose result goes to showStatistics().
void TForm1::datacntrTimer() {
  for (const auto& tunerLeds : kPacketLeds) {
    for (int n : tunerLeds) setLed(n, kPacketLedColour, false);
  }
  setLed(kUdpLed, sbudpout->pushedDown() ? "#FF8000" : "#FFFF00", false);

  StatisticsInput in;
  std::array<int, 2> lights{};
  // Each call returns a tuner's counts and gives its number of lights through the last argument.
  in.tunerA = TakeTunerCounts(&session().ring(kTunerA), frameEntry(), Tuner::A, lights[0]);
  in.tunerB = TakeTunerCounts(&session().ring(kTunerB), frameEntry(), Tuner::B, lights[1]);
  for (std::size_t t = 0; t < 2; ++t) {
    // The limit of 6 is the length of a table row, so a higher count can't read past it. A count
    // of 4 for the second tuner lights 10, 11, 12 and 13.
    for (int k = 0; k < lights[t] && k < 6; ++k) setLed(kPacketLeds[t][k], kPacketLedColour, true);
  }
  in.listDown = sblist->pushedDown();
  in.modeSA = tuners_[kTunerA].modes->pushedDown();
  in.modeACA = tuners_[kTunerA].modeac->pushedDown();
  in.mainVisible = isVisible();
  showStatistics(statistics().Tick(in));
}

// Panels 0, 1, 5 and 6 are written on each tick. The optional parts are written only when present;
// an absent one leaves what is shown as it was.
void TForm1::showStatistics(const StatisticsOutput& out) {
  setStatus(0, out.panel0);
  setStatus(1, out.panel1);
  setStatus(5, out.panel5);
  setStatus(6, out.panel6);
  if (out.panel2) setStatus(2, *out.panel2);
  if (out.trayTip) tray_->setTip(ToQString(*out.trayTip));
  if (out.list) {
    // A list that is present but empty still clears the old lines. syncList() comes once, after
    // the last line is added.
    list().Clear();
    for (const ListEntry& e : *out.list) list().AddLogLine(e.text, e.object);
    syncList();
  }
  if (out.panel4) {
    // Focus is moved only when the list holds it, so a tick doesn't take it from another control.
    if (memo1->hasFocus()) ColorButton1->setFocus();
    setStatus(4, *out.panel4);
  }
}

void TForm1::installListDrawing() {
  // The view doesn't own its delegate; memo1 as the parent does.
  memo1->setItemDelegate(new ListLineDelegate(
      [this](int row, int object) {
        // An object number outside the table, as a line without an aircraft may carry, leaves the
        // entry at its default.
        ListLineContext c;
        c.plain = sblist->pushedDown() || tuners_[kTunerA].modeac->pushedDown();
        c.header = row == 0;
        c.frozen = statistics().frozen();
        // The table changes only on this thread, so it is read without its lock.
        if (object >= 0 && object < FlightTable::kSize) c.entry = &flightTable()[object];
        return c;
      },
      memo1));
}

// Returns false for each event, so the list still handles the mouse itself.
bool TForm1::listMouseEvent(QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // indexAt() expects viewport coordinates. Below the last line it gives row -1, which doesn't
    // count as the header.
    const bool firstLine = memo1->indexAt(mouse->position().toPoint()).row() == 0;
    if ((mouse->modifiers() & Qt::ControlModifier) && firstLine) {
      statistics().RequestSort(mouse->position().toPoint().x());
    }
  } else if (event->type() == QEvent::MouseButtonRelease) {
    statistics().ListClick();
    // The delegate reads the frozen state while painting, so the click shows only after a repaint.
    memo1->viewport()->update();
  }
  return false;
}

}  // namespace pellwin
