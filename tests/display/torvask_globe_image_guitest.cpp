// The world picture of skarnel-img around the globe of both radar windows:
// a picture of four coloured quadrants shows each colour in its quarter of
// the globe; without a usable picture the program runs on with "Show
// globe" unchecked and greyed out in both windows.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "display/torvask_program.h"
#include "fixtures/temp_folder.h"
#include "gl/shared_context.h"
#include "platform/dialogs.h"
#include "test_program.h"
#include "traffic/shell/main_window.h"
#include "ui/check_list_box.h"

using namespace torvask;

namespace fs = std::filesystem;

namespace {

// Each test decides what lies at world.jpg before it calls Start(), since the program is built on
// that folder and the picture must be in place by then. The quadrant test then uses Picture() to
// aim a window, switch off other layers and grab the framebuffer, which it samples around the
// centre. The other two tests read only the state of cbworld. TearDown() quits whatever program
// Start() left behind. PrepareSharedOpenGL() runs from a static initialiser, ahead of the test
// bodies and the windows they create.
const bool kPrepared = (PrepareSharedOpenGL(), true);

class TorvaskGlobeImageTest : public TorvaskHomeTest {
 protected:
  TorvaskGlobeImageTest() : TorvaskHomeTest("torvask-globe") {}
  void SetUp() override {
    fs::create_directories(dir / "skarnel-img");
  }

  void TearDown() override {
    if (program) {
      QuitProgram(*program, dialogs);
      program.reset();
    }
  }

  fs::path worldFile() const { return dir / "skarnel-img" / "world.jpg"; }

  // Returns void because ASSERT_TRUE can only be used in a function without a result.
  void Start() {
    program = std::make_unique<TorvaskProgram>(TestProgramDeps(dir, dialogs, registry));
    ASSERT_TRUE(program->Create());
  }

  // Latitude 0, longitude 0 from far out, with only the globe drawn.
  QImage Picture(TGLForm& form) {
    // Each View and Target pair gets the same value, so the two do not differ when the frame is
    // drawn.
    for (const char* name : {"ViewLat", "TargetLat", "ViewLon", "TargetLon"})
      form.setProperty(name, 0.0);
    for (const char* name : {"ViewDist", "TargetDist"}) form.setProperty(name, 6372.5 + 20000);
    form.cbworld->setChecked(true);
    if (auto* colors = form.findChild<CheckListBox*>("cbcolors"))
      for (int line : {2, 3}) colors->setChecked(line, false);  // rings, grid
    for (const char* list : {"cboutlines", "cbwaypoints"})
      if (auto* l = form.findChild<CheckListBox*>(list)) l->setChecked(0, false);
    form.resize(800, 600);
    form.show();
    // Delivers the pending show and resize events before the scene is drawn and grabbed.
    QApplication::processEvents();
    form.DrawScene();
    return form.pnradar->grabFramebuffer();
  }

  std::unique_ptr<TorvaskProgram> program;
};

// JPEG is lossy, so each channel may be off by up to 59. Pure red and yellow still differ by 255
// in green and cannot be confused.
bool Near(QColor c, QColor expected) {
  return std::abs(c.red() - expected.red()) < 60 && std::abs(c.green() - expected.green()) < 60 &&
         std::abs(c.blue() - expected.blue()) < 60;
}

TEST_F(TorvaskGlobeImageTest, EachQuadrantOfThePictureShowsInBothWindows) {
  QImage world(512, 256, QImage::Format_RGB32);
  {
    // The inner block ends the painter before the image is saved.
    QPainter p(&world);
    p.fillRect(0, 0, 256, 128, Qt::red);        // north-west
    p.fillRect(256, 0, 256, 128, Qt::green);    // north-east
    p.fillRect(0, 128, 256, 128, Qt::blue);     // south-west
    p.fillRect(256, 128, 256, 128, Qt::yellow); // south-east
  }
  ASSERT_TRUE(world.save(QString::fromStdString(worldFile().string()), "JPEG", 100));
  Start();
  for (int tag : {1, 2}) {
    SCOPED_TRACE("window " + std::to_string(tag));
    TGLForm& form = *program->radar().window(tag);
    EXPECT_TRUE(form.cbworld->isEnabled());
    const QImage image = Picture(form);
    ASSERT_FALSE(image.isNull());
    // Image rows count downwards, so cy - d is the northern half. The 40 pixels keep the samples
    // off the seams where two colours meet.
    const int cx = image.width() / 2, cy = image.height() / 2, d = 40;
    const struct {
      int x, y;
      QColor colour;
    } points[] = {{cx - d, cy - d, Qt::red},
                  {cx + d, cy - d, Qt::green},
                  {cx - d, cy + d, Qt::blue},
                  {cx + d, cy + d, Qt::yellow}};
    for (const auto& p : points)
      EXPECT_TRUE(Near(image.pixelColor(p.x, p.y), p.colour))
          << p.x << "," << p.y << ": " << image.pixelColor(p.x, p.y).name().toStdString()
          << " instead of " << p.colour.name().toStdString();
  }
}

TEST_F(TorvaskGlobeImageTest, MissingPictureGreysShowGlobeInBothWindows) {
  Start();
  for (int tag : {1, 2}) {
    const TGLForm& form = *program->radar().window(tag);
    EXPECT_FALSE(form.cbworld->isChecked()) << tag;
    EXPECT_FALSE(form.cbworld->isEnabled()) << tag;
  }
}

TEST_F(TorvaskGlobeImageTest, GarbagePictureIsReportedThenTreatedAsMissing) {
  // The temporary stream closes at the end of this statement, so the file is complete before
  // Start().
  std::ofstream(worldFile(), std::ios::binary) << "\xFF\xD8\xFF garbage";
  // Queued before Start() because the message box is answered while the program is being created.
  dialogs.answerMessage(DialogButton::Ok);
  Start();
  bool told = false;
  for (const ScriptedDialogs::Call& call : dialogs.calls())
    told = told || (call.message.caption == "BMP Unit" &&
                    call.message.text == "Couldn't load JPG - \"" + worldFile().string() + "\"");
  EXPECT_TRUE(told);
  for (int tag : {1, 2}) {
    const TGLForm& form = *program->radar().window(tag);
    EXPECT_FALSE(form.cbworld->isChecked()) << tag;
    EXPECT_FALSE(form.cbworld->isEnabled()) << tag;
  }
}

}  // namespace
