// Faults after the start-up in the running program, polling a decoder server
// on 127.0.0.1: a control that goes missing while the feed runs makes the
// steps that read it fail at every tick and frame. Each failure is written
// once to skarnel-logs/skarnel-error.log and to standard error, and the feed
// goes on: the server is still polled and the windows the fault does not
// touch still draw.
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "display/torvask_program.h"
#include "fixtures/fake_decoder_server.h"
#include "gl/shared_context.h"
#include "test_program.h"
#include "traffic/shell/main_window.h"

using namespace torvask;

namespace fs = std::filesystem;

namespace {

// The radar windows share display lists: before the test main makes the application.
const bool kPrepared = (PrepareSharedOpenGL(), true);

// "yyyy-mm-dd hh:nn:ss " in front of every line of the log.
constexpr std::size_t kStampLength = 20;

std::string FileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The lines of `text` without their time stamps and line ends; lines without
// a stamp (other programs' notes on standard error) are left out.
std::vector<std::string> StampedLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kStampLength && line[4] == '-' && line[13] == ':')
      lines.push_back(line.substr(kStampLength));
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

// While it lives, standard error goes to a file.
class StandardErrorToFile {
 public:
  explicit StandardErrorToFile(const fs::path& file) : saved_(::dup(2)) {
    std::fflush(stderr);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
      ::dup2(fd, 2);
      ::close(fd);
    }
  }
  ~StandardErrorToFile() {
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
  }

 private:
  int saved_;
};

QWidget* TopLevelWindow(const char* name) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String(name)) return w;
  return nullptr;
}

class TorvaskFaultsTest : public TorvaskHomeTest {
 protected:
  TorvaskFaultsTest() : TorvaskHomeTest("torvask-faults") {}
  void SetUp() override {
    program = std::make_unique<TorvaskProgram>(TestProgramDeps(dir, dialogs, registry));
    ASSERT_TRUE(program->Create());
    PointServerOneAt(*program->app().configWindow(), server);
    for (int tag : {1, 2}) {
      TGLForm& form = *program->radar().window(tag);
      // Counts the frames the window draws, whoever asks for them.
      form.drawFrame = [this, tag, draw = form.drawFrame](Canvas& canvas, int w, int h) {
        ++frames[tag - 1];
        draw(canvas, w, h);
      };
      form.resize(400, 300);
      form.show();
    }
    ASSERT_TRUE(RunUntil([this] {
      return program->radar().window(1)->pnradar->isValid() &&
             program->radar().window(2)->pnradar->isValid();
    }));
  }
  void TearDown() override {
    if (program) QuitProgram(*program, dialogs);
    program.reset();
  }

  // One run of the feed timer, and the window messages after it.
  void Tick() {
    program->app().form1()->Timer1Timer();
    QApplication::processEvents();
  }

  fs::path errorLog() const { return dir / "skarnel-logs" / "skarnel-error.log"; }

  FakeDecoderServer server;
  std::unique_ptr<TorvaskProgram> program;
  int frames[2] = {0, 0};
};

TEST_F(TorvaskFaultsTest, FaultAfterTheStartUpIsLoggedOnceAndTheFeedGoesOn) {
  constexpr int kTicks = 4;
  struct Case {
    const char* name;
    const char* window;
    const char* control;  // its name is taken away while the feed runs
    std::vector<std::string> lines;  // each once in the log, time stamps left out
    bool windowDraws[2];             // radar windows 1 and 2 still draw every tick
  };
  const Case cases[] = {
      {"a switch only the list pass reads",
       "fodb",
       "cbsavenopos",
       {"feed tick, flight lists: no control fodb.cbsavenopos"},
       {true, true}},
      {"a switch of radar window 2, which its frames and the list pass read",
       "GLForm2",
       "cbworld",
       {"feed tick, flight lists: no control GLForm2.cbworld",
        "radar window 2 frame: no control GLForm2.cbworld"},
       {true, false}},
      {"a switch of the label editor, which the parser options and every frame read",
       "labeleditor",
       "cbshowwinds",
       {"feed tick, server and parser settings: no control labeleditor.cbshowwinds",
        "radar window 1 frame: no control labeleditor.cbshowwinds",
        "radar window 2 frame: no control labeleditor.cbshowwinds"},
       {false, false}},
  };
  Tick();
  ASSERT_EQ(FileText(errorLog()), "") << "no fault before any is made";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget* window = TopLevelWindow(c.window);
    ASSERT_TRUE(window);
    QObject* control = window->findChild<QObject*>(c.control);
    ASSERT_TRUE(control);
    const std::size_t logged = FileText(errorLog()).size();
    const std::size_t polls = server.pageRequests();
    const int drawn[2] = {frames[0], frames[1]};
    {
      StandardErrorToFile err(dir / "stderr.txt");
      control->setObjectName("gone");
      for (int k = 0; k < kTicks; ++k) Tick();
      control->setObjectName(c.control);
    }
    std::vector<std::string> expected = c.lines;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(StampedLines(FileText(errorLog()).substr(logged)), expected);
    EXPECT_EQ(StampedLines(FileText(dir / "stderr.txt")), expected);
    EXPECT_GE(server.pageRequests(), polls + kTicks) << "every tick still polls";
    for (int tag : {1, 2}) {
      if (c.windowDraws[tag - 1]) {
        EXPECT_GE(frames[tag - 1], drawn[tag - 1] + kTicks)
            << "radar window " << tag << " still draws";
      }
    }
  }
}

}  // namespace
