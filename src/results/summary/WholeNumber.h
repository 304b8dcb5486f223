#pragma once
#include <QString>

namespace tabulex {

// The whole-number reading of the summary texts (schooling code, scholarship,
// work sheet cells): optional leading blanks, an optional "+" or "-", then one
// or more decimal digits and nothing else, within the 32-bit range.
// Anything else throws SummaryError "'<text>' is not a valid integer value",
// the message users of the original program know.
int wholeNumber(const QString& text);

// The same reading without the failure: false when the text is no whole number.
bool tryWholeNumber(const QString& text, int* value);

// A number text (blanks around, optional sign, "." or "," as decimal mark,
// optional exponent); otherwise SummaryError
// "'<text>' is not a valid floating point value".
double floatNumber(const QString& text);

}  // namespace tabulex
