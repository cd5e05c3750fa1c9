// The dual-tuner receiver.
#include "receiver/app/receiver_app.h"

// RunPellwin's result becomes the exit code; app outlives that call.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  return pellwin::RunPellwin(app);
}
