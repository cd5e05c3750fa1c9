// The colour editor of Panel3: the colour list and the two map category
// lists drawn in their colours, a double click choosing a colour (or, on a
// user line, its search string and colour), and the check marks.
#include <QLabel>
#include <QToolTip>

#include "radar/input/panel_rules.h"
#include "radar/windows/gl_form.h"
#include "radar/windows/radar_panel_widgets.h"
#include "traffic/core/colour_tables.h"
#include "ui/check_list_box.h"
#include "ui/controls.h"
#include "ui/qt_text.h"

namespace torvask {

namespace {

using namespace radar_input;

// Each channel is held to 0..1, the range fromRgbF accepts; a red of 1.2 becomes 1.0 instead of
// giving an invalid colour.
QColor QtColour(const ColorTriple& c) {
  return QColor::fromRgbF(std::clamp(c.red, 0.0f, 1.0f), std::clamp(c.green, 0.0f, 1.0f),
                          std::clamp(c.blue, 0.0f, 1.0f));
}

// The category colours of a map list (waypoints or outlines).
std::array<ColorTriple, kMapCategoryCount + 1>* CategoryColours(ColourTables& t, bool waypoints) {
  return waypoints ? &t.waypointcolors : &t.outlinecolors;
}

}  // namespace

// The colours are handed over as functions, not values: they read the tables whenever a line is
// drawn, so after a colour change a repaint is enough and the delegates stay as they are.
void TGLForm::installColourDelegates() {
  auto background = [this] {
    return env_.colours ? QtColour(env_.colours->displaycolors[kColorRadarBackground])
                        : QColor(Qt::black);
  };
  cbcolors->setItemDelegate(new LineColourDelegate(cbcolors, [this, background](int line) {
    if (IsColourHeaderLine(line))
      return std::pair{QColor(Qt::black), QToolTip::palette().color(QPalette::ToolTipBase)};
    if (line == 1) return std::pair{background(), QColor(Qt::white)};
    // A line without a colour entry falls back to white.
    const std::optional<int> entry = ColourEntryOfLine(line);
    const QColor own = env_.colours && entry
                           ? QtColour(env_.colours->displaycolors[std::size_t(*entry)])
                           : QColor(Qt::white);
    return std::pair{own, background()};
  }));
  for (CheckListBox* list : {cbwaypoints, cboutlines}) {
    const bool waypoints = list == cbwaypoints;
    // The kind of list is captured by value, because the loop variable it comes from is gone when
    // the delegate draws.
    list->setItemDelegate(new LineColourDelegate(list, [this, background, waypoints](int line) {
      if (line == 0 || !env_.colours || line > kMapCategoryCount)
        return std::pair{QColor(Qt::white), background()};
      return std::pair{QtColour((*CategoryColours(*env_.colours, waypoints))[std::size_t(line)]),
                       background()};
    }));
  }
  for (CheckListBox* list : {cbcolors, cbwaypoints, cboutlines}) {
    connect(list, &QListWidget::itemDoubleClicked, this,
            [this, list](QListWidgetItem* item) { colourLineDoubleClicked(list, list->row(item)); });
    connect(list, &CheckListBox::onClickCheck, this, &TGLForm::colourMarksChanged);
    // Qt reports row -1 when the list loses its current line; the label then keeps its last text.
    connect(list, &QListWidget::currentRowChanged, this, [this, list](int line) {
      if (line >= 0)
        RequireControl<QLabel>(this, "Label38").setText(ToQString(" " + list->itemText(line)));
    });
  }
}

// A colour change alters the tables but not the list items, so nothing else would make the lists
// draw again. Both windows are covered, and a missing second one is skipped.
void TGLForm::repaintColourLists() {
  for (TGLForm* form : {this, otherRadarWindow()})
    if (form)
      for (CheckListBox* list : {form->cbcolors, form->cbwaypoints, form->cboutlines})
        list->viewport()->update();
}

// The chosen colour is written through a reference straight into the tables, and only after the
// dialog has returned a value, so a cancelled dialog changes nothing.
void TGLForm::colourLineDoubleClicked(CheckListBox* list, int line) {
  if (!env_.colours || !env_.dialogs || line < 0) return;
  ColourTables& tables = *env_.colours;
  if (list != cbcolors) {
    if (line == 0 || line > kMapCategoryCount) return;
    ColorTriple& colour = (*CategoryColours(tables, list == cbwaypoints))[std::size_t(line)];
    const std::optional<ColorValue> chosen = env_.dialogs->chooseColor(ColorValue(ColorOfRGB(colour)));
    if (!chosen) return;
    colour = RGBOfColor(std::int32_t(*chosen));
    repaintColourLists();
    return;
  }
  const std::optional<int> entry = ColourEntryOfLine(line);
  if (!entry) return;
  ColorTriple& colour = tables.displaycolors[std::size_t(*entry)];
  if (IsUserColourLine(line)) {
    // Value and text are working copies; when the editor returns false, neither the table nor the
    // lists have been touched.
    ColorValue value = ColorValue(ColorOfRGB(colour));
    std::string text = list->itemText(line);
    if (!env_.editUserLine || !env_.editUserLine(value, text)) return;
    colour = RGBOfColor(std::int32_t(value));
    // The cast keeps letters above 127 from reaching toupper as negative numbers, for which its
    // result is undefined.
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    for (TGLForm* form : {this, otherRadarWindow()})
      if (form) form->cbcolors->setItemText(line, text);
  } else {
    const std::optional<ColorValue> chosen = env_.dialogs->chooseColor(ColorValue(ColorOfRGB(colour)));
    if (!chosen) return;
    colour = RGBOfColor(std::int32_t(*chosen));
  }
  // The list windows take their background, font and memo colours anew.
  if (env_.applyListColours) env_.applyListColours();
  repaintColourLists();
  DrawScene();
}

void TGLForm::colourMarksChanged() {
  constexpr int kActiveRadar = 15, kInactiveRadar = 16, kFlightsFirst = 6, kFlightsLast = 13;
  cbcolors->setChecked(kInactiveRadar, cbcolors->checked(kActiveRadar));
  for (int line = kFlightsFirst; line <= kFlightsLast; ++line) cbcolors->setChecked(line, true);
  if (TGLForm* other = otherRadarWindow())
    for (int line = 30; line <= 42; ++line) other->cbcolors->setChecked(line, cbcolors->checked(line));
  DrawScene();
}

void TGLForm::layOutColourPanel() {
  const QWidget* inner = &RequireControl<QWidget>(this, "Panel1");
  const ColourPanelLayout layout = LayoutColourPanel(inner->height());
  // Two pixels are left free on each side, hence the 4.
  const int width = inner->width() - 4;
  cbwaypoints->setGeometry(2, layout.waypointsTop, width, std::max(0, layout.waypointsHeight));
  cboutlines->setGeometry(2, layout.outlinesTop, width, std::max(0, layout.height));
  cbcolors->setGeometry(2, layout.colorsTop, width, std::max(0, layout.height));
  const int buttonHeight = sbapply->sizeHint().height();
  // The folder list and its apply button share one slot: with a height of 100 and a button of 25,
  // the list gets 75 and the button starts 75 below the list's top. A slot smaller than the button
  // leaves the list at height 0.
  cbfolders->setGeometry(2, layout.foldersTop, width, std::max(0, layout.height - buttonHeight));
  sbapply->setGeometry(2, layout.foldersTop + layout.height - buttonHeight, width, buttonHeight);
}

}  // namespace torvask
