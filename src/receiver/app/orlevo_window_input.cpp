// The explorer's keys and its mouse on the page view and the line window.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSlider>

#include "receiver/app/orlevo_image_view.h"
#include "receiver/app/orlevo_window.h"
#include "receiver/explorer/page_navigation.h"
#include "ui/speed_button.h"

namespace pellwin {

// ---- keys -------------------------------------------------------------------------------

bool Tfoorlevo::FormKeyDown(int key) {
  // The digits 0 to 7 collect a four-digit octal code in the squawk button's text. A fifth digit
  // starts afresh: "7700" followed by 1 gives "1". The keys 8 and 9 fall through to the default
  // case.
  if (key >= Qt::Key_0 && key <= Qt::Key_7) {
    QString code = sbsq->text();
    if (code.size() >= 4) code.clear();
    sbsq->setText(code + QChar('0' + (key - Qt::Key_0)));
    return false;  // passed on
  }
  // Filled by the two page keys only; the other keys act at once inside the switch.
  std::optional<PageStep> step;
  switch (key) {
    case Qt::Key_PageUp:
      step = PageUpStep(zoom(), ring_.shownPage(), position());
      break;
    case Qt::Key_PageDown:
      step = PageDownStep(zoom(), ring_.shownPage(), position());
      break;
    case Qt::Key_Left:
      // QSlider limits the value to its range, so a key pressed at either end changes nothing.
      TrackBar2->setValue(contrast() - 1);
      break;
    case Qt::Key_Right:
      TrackBar2->setValue(contrast() + 1);
      break;
    case Qt::Key_Up:
      TrackBar3->setValue(squelch() - 1);
      break;
    case Qt::Key_Down:
      TrackBar3->setValue(squelch() + 1);
      break;
    case Qt::Key_F2:
      showLineWindow(true);
      break;
    case Qt::Key_F3:
      showLineWindow(false);
      break;
    default:
      return false;
  }
  // A step within the shown page only moves the slider; when the page changes, goToPage takes the
  // new page and position together.
  if (step) {
    if (step->page != ring_.shownPage()) {
      goToPage(step->page, step->position);
    } else {
      TrackBar1->setValue(step->position);
    }
  }
  // Read back from the controls after the step, so the labels show the limited value and not the
  // requested one.
  Label3->setText(QString::number(contrast()));
  Label4->setText(QString::number(squelch()));
  return true;
}

// Each key is read once, where it arrives: at the control with the focus
// (through the filter, before the control sees it) or at the window itself.
// A key the control passes on reaches its parents too, and is not read again.
void Tfoorlevo::keyPressEvent(QKeyEvent* event) {
  const QWidget* focus = focusWidget();
  // With the focus on a child, the filter has already read the key. Without this test a passed-on
  // digit would count twice: "12" and then 3 would become "1233".
  if ((focus != nullptr && focus != this) || !FormKeyDown(event->key())) QWidget::keyPressEvent(event);
}

bool Tfoorlevo::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    // A folder name is typed into its own field.
    if (watched != focusWidget() || watched == eddir) return false;
    // True stops the event here, so an arrow key that changes the contrast does not also move the
    // slider that has the focus.
    return FormKeyDown(static_cast<QKeyEvent*>(event)->key());
  }
  if (event->type() != QEvent::MouseButtonPress) return false;
  const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
  // The press itself takes the picture, left as BMP and right as JPG. Each button is swallowed, so
  // the control never sees the press.
  if (watched == sbscreen) {
    if (button == Qt::LeftButton || button == Qt::RightButton) takeScreenshot(button == Qt::RightButton);
    return true;
  }
  // Left presses go on to the buttons' own click handling; only the right button has a second
  // meaning below.
  if (button != Qt::RightButton) return false;
  if (watched == sbdisk || watched == sbopen) {
    showFolderPanel();
    return true;
  }
  if (watched == sbslow1) {
    showAnalyzer();
    return true;
  }
  return false;
}

// ---- mouse on the views -----------------------------------------------------------------

void Tfoorlevo::pageMouseMove(QPoint at) {
  if (!ring_.hasData(Channel::A)) return;
  const int page = ring_.shownPage();
  // With zoom off there is no single sample under the pointer, so just the page offset is shown
  // and panels 1 to 6 are blanked.
  if (!zoom()) {
    setStatus(0, PageOffsetText(page));
    for (int panel = 1; panel <= 6; ++panel) setStatus(panel, "");
    return;
  }
  cursor_ = PixelToSample(position(), at.x(), at.y());
  setStatus(0, CursorText(cursor_, page));
  if (white_.set) setStatus(4, DistanceText("WHT-CUR: ", white_.sample, cursor_));
  if (red_.set) setStatus(5, DistanceText("RED-CUR: ", red_.sample, cursor_));
  // The sample shown is tuner A's, even when a marker was set on tuner B.
  setStatus(6, PixelText(at.x(), at.y(), ring_.samples(Channel::A, page).at(cursor_)));
}

void Tfoorlevo::pageMouseDown(QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  if (button == Qt::MiddleButton) {
    TrackBar1->setFocus();
    return;
  }
  if (button != Qt::LeftButton && button != Qt::RightButton) return;
  // Either tuner's data is enough to set a marker, whereas the mouse move above asks for tuner
  // A's.
  const bool hasData = ring_.hasData(Channel::A) || ring_.hasData(Channel::B);
  // Markers are times of the zoomed view: with zoom off a cell spans 8 rows.
  if (liveDown() || !hasData || !zoom()) return;
  // Shift or Ctrl held during the click puts the marker on tuner B.
  const bool onB = modifiers & (Qt::ShiftModifier | Qt::ControlModifier);
  setMarker(button == Qt::LeftButton, at, onB ? Channel::B : Channel::A);
}

// Sets the white or red marker at a click. The sample is snapped to the strongest row near the
// click, so it may differ from the pixel hit; clickX and clickY keep the raw position.
void Tfoorlevo::setMarker(bool white, QPoint at, Channel c) {
  const int clicked = PixelToSample(position(), at.x(), at.y());
  Marker m;
  m.set = true;
  m.channel = c;
  m.sample = SnapToStrongestRow(ring_.samples(c, ring_.shownPage()), clicked);
  m.clickX = at.x();
  m.clickY = at.y();
  // The cursor follows the snapped sample, so the CUR time and the marker's time agree until the
  // mouse moves again.
  cursor_ = m.sample;
  const std::string letter(1, ChannelLetter(c));
  const std::string ms = MsText(m.sample) + " ms";
  if (white) {
    white_ = m;
    setStatus(0, "-CUR: " + ms);
    setStatus(1, letter + "-WHT: " + ms);
  } else {
    red_ = m;
    setStatus(0, "CUR: " + ms);
    setStatus(2, letter + "-RED: " + ms);
  }
  // The distance needs both markers, so the first one set leaves panel 3 untouched.
  if (white_.set && red_.set) setStatus(3, DistanceText("RED-WHT: ", red_.sample, white_.sample));
  redraw();
}

// The right button places the magenta marker in any mode. The left one starts the Mode A/C
// read-out, which needs zoom on and Live off here, and a white marker in readModeAC.
void Tfoorlevo::lineMouseDown(QPoint at, Qt::MouseButton button) {
  if (button == Qt::RightButton) {
    magentaX_ = at.x();
    DrawLine();
  } else if (button == Qt::LeftButton && zoom() && !liveDown()) {
    readModeAC(at.x());
  }
}

}  // namespace pellwin
