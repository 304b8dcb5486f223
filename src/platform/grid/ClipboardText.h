#pragma once
#include <QString>

#include "GridContent.h"

namespace tabulex {

// The text a grid copy puts on the clipboard: the captions line, then one
// line per row of `content`; cells separated by TAB, lines by CR LF, none
// after the last line. A cell holding a TAB, CR or LF is put in double quotes
// with its own quotes doubled; every other cell is written as it is.
QString clipboardText(const GridContent& content);

}  // namespace tabulex
