#pragma once
#include <string>
#include <vector>

#include "DemoGenerator.h"

namespace tabulex::demo {

struct DemoCommand {
  bool help = false;
  std::string out;
  std::string password = "kelpav7";
  sourcegen::DemoOptions options;
};

// Reads the options of tabulex-demo; throws std::invalid_argument with a
// Spanish message naming the option at fault.
DemoCommand parseDemoCommand(const std::vector<std::string>& args);

const char* demoUsage();

}  // namespace tabulex::demo
