#pragma once
#include <QString>
#include <stdexcept>

namespace tabulex {

// A summary run that cannot go on: the query is closed, the result lacks a
// column the run reads, or a text is not the whole number it must be. The
// message is the one the user sees.
class SummaryError : public std::runtime_error {
 public:
  explicit SummaryError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

}  // namespace tabulex
