#pragma once
#include <stdexcept>
#include <string>

namespace tabulex::data {

// Errors of the data layer itself (closed data set, missing session, empty
// text, failed conversions). Engine failures arrive as engine::EngineError.
class DataError : public std::runtime_error {
 public:
  explicit DataError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace tabulex::data
