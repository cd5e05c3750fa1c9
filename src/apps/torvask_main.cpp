// The traffic display.
#include "display/torvask_program.h"
#include "gl/shared_context.h"
#include "traffic/shell/failure_filter.h"

int main(int argc, char** argv) {
  // The radar windows share their display lists: set up before the application.
  PrepareSharedOpenGL();
  torvask::FilteringApplication app(argc, argv);
  return torvask::RunTorvask(app);
}
