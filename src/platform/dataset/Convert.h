#pragma once
#include <QString>
#include <stdexcept>

namespace tabulex {

// A text that is not a whole number (or a number) where one is needed.
class ConvertError : public std::runtime_error {
 public:
  explicit ConvertError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The integer conversion every reader of texts uses: optional blanks before,
// an optional sign, decimal digits, nothing after; fits in 32 bits.
// Fails with "'<text>' is not a valid integer value".
int strToInt(const QString& text);
// Same rule, without throwing.
bool tryStrToInt(const QString& text, int& value);

// Decimal number with "." or "," as decimal mark; fails with
// "'<text>' is not a valid floating point value".
double strToFloat(const QString& text);

}  // namespace tabulex
