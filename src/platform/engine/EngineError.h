#pragma once
#include <stdexcept>
#include <string>

namespace tabulex::engine {

// The one exception type of the engine. Messages are Spanish and name what
// failed: the table path, the field, or the token with its line and column.
class EngineError : public std::runtime_error {
 public:
  explicit EngineError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace tabulex::engine
