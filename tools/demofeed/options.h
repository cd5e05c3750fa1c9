#pragma once
// The command line of the demofeed program.
#include <string>
#include <vector>

#include "demofeed/feed_server.h"
#include "demofeed/scenario.h"

namespace demofeed {

struct DemoFeedOptions {
  FeedServerOptions server;
  ScenarioOptions scenario;
  bool help = false;
};

struct DemoFeedArgs {
  DemoFeedOptions options;
  std::string error;  // empty when the command line was understood
};

// Reads the arguments after the program name.
DemoFeedArgs ParseDemoFeedArgs(const std::vector<std::string>& args);
std::string DemoFeedUsage();

}  // namespace demofeed
