#pragma once
// The two actions that the lists (stack lists, ATC console) run on one
// aircraft of the table: fill and show the Aircraft Details window, and look
// up its type and registration. The lists hold a FlightInfoActions&; the
// default does nothing, so a list works before the details window exists.
#include <string>

namespace torvask {

class FlightInfoActions {
 public:
  virtual ~FlightInfoActions() = default;
  // Fills and shows the details window for entry `index` of the table (the
  // stack lists: the callsign is shown as the label holds it).
  virtual void ShowFlightInfo(int /*index*/) {}
  // The console lists' variant: the index is read from characters 22 to 25
  // of the selected line, and the callsign is shown without "#".
  virtual void ShowConsoleFlightInfo(const std::string& /*line*/) {}
  // The type/registration action of Shift+click.
  virtual void LookupFlightType(int /*index*/) {}
};

// Hands each action to a target set later: the lists are made before or
// after the details window, and reach it through one relay.
class FlightInfoRelay : public FlightInfoActions {
 public:
  void setTarget(FlightInfoActions* target) { target_ = target; }
  void ShowFlightInfo(int index) override {
    if (target_) target_->ShowFlightInfo(index);
  }
  void ShowConsoleFlightInfo(const std::string& line) override {
    if (target_) target_->ShowConsoleFlightInfo(line);
  }
  void LookupFlightType(int index) override {
    if (target_) target_->LookupFlightType(index);
  }

 private:
  FlightInfoActions* target_ = nullptr;
};

}  // namespace torvask
