#pragma once
#include <QString>

#include "Dataset.h"

namespace tabulex {

// Text of a cell for HTML and XML: &, <, > and " escaped, and the characters
// XML 1.0 does not allow (control characters, lone surrogates, U+FFFE/U+FFFF)
// dropped, so the document stays well-formed whatever the data holds.
QString escapeMarkup(const QString& text);

// escapeMarkup for the text of an XML element, with each carriage return as a
// character reference: XML readers turn a bare one into a line feed.
QString escapeXmlText(const QString& text);

// The four cell styles the HTML and XML documents define, in this order.
enum class CellStyle { Header = 0, Text = 1, Number = 2, Footer = 3 };
inline constexpr int kCellStyleCount = 4;

// Style of a data cell of a column of `type` (numbers align right).
CellStyle dataCellStyle(FieldType type);

// How a cell style looks, as CSS values.
struct CellStyleLook {
  const char* fontWeight;
  const char* backColor;
  const char* textAlign;
};
const CellStyleLook& cellStyleLook(int style);

}  // namespace tabulex
