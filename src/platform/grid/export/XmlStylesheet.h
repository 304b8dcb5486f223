#pragma once
#include <QByteArray>

namespace tabulex {

// The XSL stylesheet (UTF-8) that turns an exported XML document into an HTML
// table: one CSS class per STYLE element, one row per LINE, one cell per CELL.
QByteArray xmlStylesheetText();

}  // namespace tabulex
