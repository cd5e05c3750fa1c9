// The traffic display.
#include "traffic/app_windows.h"
#include "traffic/failure_filter.h"

int main(int argc, char** argv) {
  FilteringApplication app(argc, argv);
  return RunTorvask(app);
}
