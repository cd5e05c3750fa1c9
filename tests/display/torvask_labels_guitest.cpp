// Labels of the running program against a decoder server on 127.0.0.1:
// every aircraft's symbol and label block in both windows' pictures where
// the frame keeps them, the first label lines, extended labels and the
// flight strip in a recorded frame, the stack list behind its button, and
// the label editor's layout reaching the frames and the next run.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "display/torvask_program.h"
#include "fixtures/fake_decoder_server.h"
#include "fixtures/temp_folder.h"
#include "gl/recording_canvas.h"
#include "gl/shared_context.h"
#include "platform/dialogs.h"
#include "platform/ini_file.h"
#include "radar/frame/frame_format.h"
#include "radar/frame/label_composer.h"
#include "radar/frame/label_pass.h"
#include "radar/windows/label_editor.h"
#include "drawn_traffic.h"
#include "test_program.h"
#include "traffic/core/stack_list_model.h"
#include "ui/check_list_box.h"
#include "ui/speed_button.h"

using namespace torvask;
using namespace torvask::radar_frame;

namespace fs = std::filesystem;

namespace {

// Expected labels are worked out from the program's own flight table, radar caches and layout,
// then looked for in two places: the pixels of a grabbed window and the texts a RecordingCanvas
// collects from drawFrame(). LabelOf() gives the text, FirstLineAt() the place, and LineAt() or
// InkIn() tells whether it is there. Screen positions count y from the bottom edge, so the helpers
// flip it where rows count from the top. Tests that need aircraft first wait for drawn traffic, as
// the caches are read by flight index. Start() and Stop() can be repeated within one test on the
// same folder.
const bool kPrepared = (PrepareSharedOpenGL(), true);

constexpr int kWidth = 800, kHeight = 600;

// Offsets of the first label line from the symbol (label font "8").
struct Offset {
  int dx, dy;
};
// Positions left of the symbol move by the whole block width, so a block 62 wide starts at dx -62.
// Position 6 lies above the symbol and rises with the number of lines: three used lines give 3 *
// 10 + 5 = 35.
Offset FirstLineOffset(int position, int blockWidth, int usedLines) {
  switch (position) {
    case 0: return {30, 0};
    case 1: return {15, -15};
    case 2: return {-4, -30};
    case 4: return {-blockWidth, 0};
    case 5: return {-blockWidth, 15};
    case 6: return {-4, usedLines * 10 + 5};
    case 7: return {15, 15};
    default: return {-blockWidth, -15};
  }
}

// The header boxes keep labels out while the head-up display shows.
bool InHeader(int x, int y, bool hovered) {
  // Turns y into a distance from the top edge: y 550 gives 50, which is inside the header for x
  // 200 but not for x 300 unless hovered.
  const int ty = kHeight - y;
  return (ty < 60 && x > 104 && x < 296) || (hovered && ty < 100 && x > 52 && x < 472);
}

class TorvaskLabelsTest : public TorvaskHomeTest {
 protected:
  TorvaskLabelsTest() : TorvaskHomeTest("torvask-labels") {}
  void SetUp() override {
    Start();
  }

  void TearDown() override {
    Stop();
  }

  void Start() {
    program = std::make_unique<TorvaskProgram>(TestProgramDeps(dir, dialogs, registry));
    ASSERT_TRUE(program->Create());
    PointServerOneAt(*program->app().configWindow(), server);
    for (int tag : {1, 2}) LookAtTheTraffic(*program->radar().window(tag), server, kWidth, kHeight);
  }

  // Does nothing without a program, so TearDown() may call it whatever state the test leaves.
  void Stop() {
    if (!program) return;
    QuitProgram(*program, dialogs);
    program.reset();
  }

  const FlightTable& table() { return program->traffic().core().table; }

  // The aircraft in view of window `tag`, away from the edges.
  std::vector<int> InView(int tag, int margin) {
    const RadarCaches& c = program->radar().cachesOf(tag);
    std::vector<int> out;
    for (std::size_t i = 0; i < table().flights.size(); ++i) {
      // The caches run parallel to the flight table. An entry whose RasterValid is not set is
      // passed over before its screen position is used.
      if (!Positioned(table().flights[i]) || !c.RasterValid[i]) continue;
      const int x = c.ScreenX[i], y = c.ScreenY[i];
      if (x < margin || y < margin || x >= kWidth - margin || y >= kHeight - margin) continue;
      out.push_back(int(i));
    }
    return out;
  }

  // The label window `tag` composes for aircraft i on a page.
  ComposedLabel LabelOf(int tag, int i, int page) {
    // Text comes from ComposeLabel() with the current layout, so it follows a change made in the
    // label editor. Comparisons against it check that a label arrives in the frame and where.
    const RadarCaches& c = program->radar().cachesOf(tag);
    const auto at = std::size_t(i);
    ComposedLabel label;
    const LabelSettings settings{layout(), true};
    ComposeLabel(settings, page, table().flights[at], {c.BearingText[at], c.RangeText[at]}, false,
                 {}, label);
    return label;
  }

  // Where the first line of aircraft i's label starts in window `tag`.
  std::pair<int, int> FirstLineAt(int tag, int i, const ComposedLabel& label) {
    const RadarCaches& c = program->radar().cachesOf(tag);
    const auto at = std::size_t(i);
    std::size_t width = 0;
    int used = 1;
    for (std::size_t k = 0; k < 5; ++k) {
      std::string_view line = k < 4 ? std::string_view(label.lines[k]) : label.fifth;
      width = std::max(width, line.size());
      if (k >= 1 && k <= 3 && !line.empty()) used = int(k) + 1;
    }
    const TGLForm& form = *program->radar().window(tag);
    // An aircraft without a label position of its own follows the window's default.
    const int position =
        c.LabelPosSource[at] == kLabelDefaultPos ? form.DefaultLabelPos : c.LabelPos[at];
    const Offset o = FirstLineOffset(position, 7 * int(width) + 6, used);
    return {c.ScreenX[at] + o.dx, c.ScreenY[at] + o.dy};
  }

  const LabelLayout& layout() { return program->labelLayout(); }

  CanvasRecord RecordFrame(int tag) {
    RecordingCanvas canvas;
    program->radar().window(tag)->drawFrame(canvas, kWidth, kHeight);
    return canvas.frame();
  }

  // A recorded text starting at (x, y) that is the line, or the beginning of
  // it that comes before a colour mark.
  static const RecordedText* LineAt(const CanvasRecord& r, const std::string& line, int x, int y) {
    // Colour marks are not drawn and may split a line into several texts. For "AB$CD" the visible
    // line is "ABCD", and a recorded "AB" at the right place matches. Empty texts are skipped
    // because every line starts with one. The result points into the record passed in and lasts
    // only as long as that record is kept unchanged.
    std::string visible = line;
    std::erase(visible, '$');
    std::erase(visible, '%');
    for (const RecordedText& t : r.texts)
      if (t.window.x == float(x) && t.window.y == float(y) && !t.text.empty() &&
          visible.starts_with(t.text))
        return &t;
    return nullptr;
  }

  FakeDecoderServer server;
  std::unique_ptr<TorvaskProgram> program;
};

bool Ink(const QImage& image, const QColor& background, int x, int y) {
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return false;
  // Image row 0 is the top one, so y 0 reads the last row.
  const QColor c = image.pixelColor(x, image.height() - 1 - y);
  return std::abs(c.red() - background.red()) > 8 || std::abs(c.green() - background.green()) > 8 ||
         std::abs(c.blue() - background.blue()) > 8;
}

bool InkIn(const QImage& image, const QColor& background, int x0, int y0, int x1, int y1) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (Ink(image, background, x, y)) return true;
  return false;
}

TEST_F(TorvaskLabelsTest, SymbolsAndLabelBlocksInBothPictures) {
  ASSERT_TRUE(WaitForDrawnTraffic(*program, server));
  const ColorTriple bg = program->colourTables().displaycolors[0];
  const QColor background = QColor::fromRgbF(bg.red, bg.green, bg.blue);
  for (int tag : {1, 2}) {
    SCOPED_TRACE("window " + std::to_string(tag));
    TGLForm& form = *program->radar().window(tag);
    form.DrawScene();
    const QImage image = form.pnradar->grabFramebuffer();
    // Cached screen positions are used as pixel positions below, which holds only if the
    // framebuffer has the size the view was set to.
    ASSERT_EQ(image.width(), kWidth);
    // Counted so that the test cannot pass by having no aircraft to look at.
    int looked = 0;
    for (int i : InView(tag, 120)) {
      const RadarCaches& c = program->radar().cachesOf(tag);
      const int x = c.ScreenX[std::size_t(i)], y = c.ScreenY[std::size_t(i)];
      if (InHeader(x, y, false)) continue;
      ++looked;
      // The square symbol's frame lies 3 and 4 pixels from its centre.
      EXPECT_TRUE(InkIn(image, background, x - 4, y - 4, x + 3, y + 3))
          << table().flights[std::size_t(i)].hex << " symbol at " << x << "," << y;
      const ComposedLabel label = LabelOf(tag, i, kPageAirborne);
      const auto [lx, ly] = FirstLineAt(tag, i, label);
      EXPECT_TRUE(InkIn(image, background, lx, ly - 2, lx + 6 * int(label.lines[0].size()), ly + 9))
          << table().flights[std::size_t(i)].hex << " label at " << lx << "," << ly;
    }
    EXPECT_GT(looked, 5);
  }
}

TEST_F(TorvaskLabelsTest, RecordedFrameHoldsFirstLinesExtendedLabelsAndTheStrip) {
  ASSERT_TRUE(WaitForDrawnTraffic(*program, server));
  const std::vector<int> shown = InView(1, 20);
  ASSERT_GE(shown.size(), 3u);
  TGLForm& form = *program->radar().window(1);
  CanvasRecord r = RecordFrame(1);
  for (int i : shown) {
    const RadarCaches& c = program->radar().cachesOf(1);
    if (InHeader(c.ScreenX[std::size_t(i)], c.ScreenY[std::size_t(i)], false)) continue;
    const ComposedLabel label = LabelOf(1, i, kPageAirborne);
    const auto [x, y] = FirstLineAt(1, i, label);
    EXPECT_NE(LineAt(r, label.lines[0], x, y), nullptr)
        << table().flights[std::size_t(i)].hex << " '" << label.lines[0] << "' at " << x << "," << y;
  }

  // Selected and hovered aircraft away from the strip get the extended label.
  std::vector<int> low;
  // Keeps aircraft with y below 480, clear of the hovered header, which reaches 100 pixels down
  // from the top.
  for (int i : shown)
    if (kHeight - program->radar().cachesOf(1).ScreenY[std::size_t(i)] > 120) low.push_back(i);
  ASSERT_GE(low.size(), 2u);
  form.PickedFlight = low[0];
  form.PickedFlight2 = low[1];
  // The picks take effect only in a newly drawn frame, so the earlier record is replaced.
  r = RecordFrame(1);
  const auto& dc = program->colourTables().displaycolors;
  for (const auto& [i, colour] : {std::pair{low[0], kColorSelected}, std::pair{low[1], kColorHighlighted}}) {
    // The extended page can be wider or have more lines, which moves the first line, so its place
    // is worked out again.
    const ComposedLabel label = LabelOf(1, i, kPageExtended);
    const auto [x, y] = FirstLineAt(1, i, label);
    const RecordedText* t = LineAt(r, label.lines[0], x, y);
    ASSERT_NE(t, nullptr) << label.lines[0];
    EXPECT_EQ(t->color, ToCanvas(dc[std::size_t(colour)]));
  }
  const std::string callsign = table().flights[std::size_t(low[0])].callsign;
  ASSERT_FALSE(callsign.empty());
  bool strip = false;
  for (const RecordedText& t : r.texts)
    strip = strip || (t.text == callsign && t.window.x == 58 && t.window.y == kHeight - 44);
  EXPECT_TRUE(strip) << callsign;
}

TEST_F(TorvaskLabelsTest, StackListFillsWhileItsButtonIsDown) {
  ASSERT_TRUE(WaitForDrawnTraffic(*program, server));
  TGLForm& form = *program->radar().window(1);
  auto* button = form.findChild<SpeedButton*>("spbstacklist");
  ASSERT_NE(button, nullptr);
  button->setPushedDown(true);
  // No events run between this draw and the comparison, so the list and the table describe the
  // same traffic.
  form.DrawScene();
  std::set<int> expected;
  const RadarCaches& c = program->radar().cachesOf(1);
  for (std::size_t i = 0; i < table().flights.size(); ++i) {
    const Tflight& f = table().flights[i];
    if (!Positioned(f) || !c.RasterValid[i]) continue;
    const int cls = AltitudeClassOf(f.altlabel, {999, 0, true});
    if (cls == kClassShown || cls == kClassOnGround) expected.insert(int(i));
  }
  const StackListModel& list = program->traffic().core().stackList(1);
  std::set<int> listed;
  for (const std::string& line : list.lines()) {
    const int index = StackLineFlightIndex(line);
    // The line must end right after its index, as "@12" for flight 12.
    EXPECT_EQ(line.substr(line.find('@')), "@" + std::to_string(index));
    listed.insert(index);
  }
  // Sets ignore order and repeats; the window title below checks the count.
  EXPECT_EQ(listed, expected);
  ASSERT_NE(program->app().find("Form6"), nullptr);
  EXPECT_EQ(program->app().find("Form6")->windowTitle().toStdString(),
            std::to_string(expected.size()) + " stack flights #1");
}

TEST_F(TorvaskLabelsTest, EditorLayoutReachesTheFramesTheFileAndTheNextRun) {
  ASSERT_TRUE(WaitForDrawnTraffic(*program, server));
  auto* editor = qobject_cast<Tlabeleditor*>(program->app().find("labeleditor"));
  ASSERT_NE(editor, nullptr);
  // Field 0 of line 0 of the airborne page becomes the Mode-S code.
  editor->fieldCombos[0]->setCurrentIndex(kFieldModeS);
  // QComboBox emits activated only for a user's choice, not for setCurrentIndex(), so the test
  // sends it.
  emit editor->fieldCombos[0]->activated(kFieldModeS);
  EXPECT_EQ(editor->previewLines()[0].substr(0, 6), "3C4316");
  const auto firstLinesStartWithTheAddress = [this] {
    const CanvasRecord r = RecordFrame(1);
    int checked = 0;
    for (int i : InView(1, 20)) {
      const RadarCaches& c = program->radar().cachesOf(1);
      if (InHeader(c.ScreenX[std::size_t(i)], c.ScreenY[std::size_t(i)], false)) continue;
      const ComposedLabel label = LabelOf(1, i, kPageAirborne);
      EXPECT_EQ(label.lines[0].substr(0, 6), table().flights[std::size_t(i)].hex);
      const auto [x, y] = FirstLineAt(1, i, label);
      EXPECT_NE(LineAt(r, label.lines[0], x, y), nullptr) << label.lines[0];
      ++checked;
    }
    // The count lets callers insist that at least one label was compared.
    return checked;
  };
  EXPECT_GT(firstLinesStartWithTheAddress(), 0);
  editor->Button1Click();
  // Read before Stop(), so the layout is on disk without waiting for the quit.
  EXPECT_EQ(IniFile(dir / "skarnel-labelman.ini").keys("labelidx").size(), 113u);

  // The editor belongs to the program that ends here and must not be used afterwards.
  Stop();
  Start();
  ASSERT_TRUE(WaitForDrawnTraffic(*program, server));
  EXPECT_EQ(program->labelLayout().kind(0, 0, 0), kFieldModeS);
  EXPECT_GT(firstLinesStartWithTheAddress(), 0);
}

TEST_F(TorvaskLabelsTest, TheEditorsWindAndTemperatureSwitchesReachTheFeed) {
  auto* editor = qobject_cast<Tlabeleditor*>(program->app().find("labeleditor"));
  ASSERT_NE(editor, nullptr);
  const ParseOptions& parse = program->traffic().core().parseOptions();
  // Going through both values shows that each switch works in both directions, whatever it was at
  // the start.
  for (const bool on : {true, false}) {
    editor->cbshowwinds->setChecked(on);
    editor->cbshowtemp->setChecked(on);
    // Runs a feed tick by hand, after which the options must match the switches.
    program->app().form1()->Timer1Timer();
    EXPECT_EQ(parse.showWinds, on);
    EXPECT_EQ(parse.showTemp, on);
  }
}

}  // namespace
