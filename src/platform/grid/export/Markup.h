#pragma once
#include <QString>
#include <QStringView>
#include <string>

#include "Dataset.h"

namespace tabulex {

// Text of a cell for HTML and XML: &, <, > and " escaped, and the characters
// XML 1.0 does not allow (control characters, lone surrogates, U+FFFE/U+FFFF)
// dropped, so the document stays well-formed whatever the data holds.
QString escapeMarkup(const QString& text);

// escapeMarkup for the text of an XML element, with each carriage return as a
// character reference: XML readers turn a bare one into a line feed.
QString escapeXmlText(const QString& text);

// Appends escapeXmlText(text) in UTF-8, in one pass and without a copy.
void appendXmlTextUtf8(std::string& out, QStringView text);
// The same into `out`, which has room for kXmlTextUtf8Max bytes per UTF-16
// unit of `text`; returns the end of what was written.
inline constexpr std::size_t kXmlTextUtf8Max = 6;  // "&quot;"; a character takes at most 3
char* writeXmlTextUtf8(char* out, QStringView text);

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
