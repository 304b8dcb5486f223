#pragma once
#include <QByteArray>

namespace tabulex {

// The XSL stylesheet (UTF-8) that turns an exported XML document into an HTML
// table: one CSS class per STYLE element, one row per LINE, one cell per CELL.
QByteArray xmlStylesheetText();

// Whether `content`, the bytes of an existing .xsl file, is a stylesheet that
// Tabulex wrote (this one, or that of an earlier version, byte for byte):
// only such a file is replaced when an XML document is saved beside it.
bool isTabulexStylesheet(const QByteArray& content);

}  // namespace tabulex
