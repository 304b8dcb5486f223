#pragma once
#include <stdexcept>
#include <string>

namespace tabulex {

// A failure of the report printer or the printer driver (page set-up refused,
// a page that could not be started, a paint device that would not open).
class PrintingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tabulex
