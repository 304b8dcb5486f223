#pragma once
#include <QString>
#include <vector>

#include "Biff8Stream.h"

namespace tabulex {

class Biff8Sst;

// The records of a small BIFF8 workbook: the global part (fonts, formats,
// cell formats, sheet list, shared strings) and the frame of a worksheet.
namespace xls {

// Cell formats (XF indices) the worksheets use.
enum Xf : quint16 {
  XfGeneral = 16,
  XfDate = 17,
  XfTime = 18,
  XfDateTime = 19,
  XfHeader = 20,
  XfFooter = 21,
};

constexpr qint64 kMaxRows = 65536;
constexpr int kMaxColumns = 256;

// Writes the workbook globals. `sheetOffsetAt` receives, per sheet, the stream
// position of the BOUNDSHEET field that must hold the sheet's offset.
void writeGlobals(Biff8Stream& s, const std::vector<QString>& sheetNames, const Biff8Sst& sst,
                  std::vector<qint64>& sheetOffsetAt);

// BOF, dimensions, column widths and window settings of a worksheet.
void beginSheet(Biff8Stream& s, int rows, const std::vector<int>& columnPixels, bool firstSheet);
void endSubstream(Biff8Stream& s);

void labelSst(Biff8Stream& s, int row, int column, quint16 xf, quint32 sstIndex);
void number(Biff8Stream& s, int row, int column, quint16 xf, double value);
void blank(Biff8Stream& s, int row, int column, quint16 xf);

}  // namespace xls
}  // namespace tabulex
