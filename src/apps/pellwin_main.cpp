// The dual-tuner receiver.
#include "receiver/receiver_app.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  return RunPellwin(app);
}
