#include "XlsRecords.h"

#include <algorithm>

#include "Biff8Sst.h"
#include "WorkbookCell.h"

namespace tabulex::xls {

namespace {

enum Id : quint16 {
  Bof = 0x0809,
  Eof = 0x000A,
  Codepage = 0x0042,
  Window1 = 0x003D,
  DateMode = 0x0022,
  Font = 0x0031,
  Format = 0x041E,
  XfRecord = 0x00E0,
  Style = 0x0293,
  BoundSheet = 0x0085,
  Dimensions = 0x0200,
  ColInfo = 0x007D,
  Window2 = 0x023E,
  LabelSst = 0x00FD,
  Number = 0x0203,
  Blank = 0x0201,
};

enum FormatIndex : quint16 { FmtGeneral = 0, FmtDate = 164, FmtTime = 165, FmtDateTime = 166 };

void bof(Biff8Stream& s, quint16 substreamType) {
  s.begin(Bof);
  s.u16(0x0600).u16(substreamType).u16(0x0DBB).u16(0x07CC).u32(0).u32(0x06);
  s.end();
}

void font(Biff8Stream& s, bool bold) {
  s.begin(Font);
  s.u16(200).u16(0).u16(0x7FFF).u16(bold ? 700 : 400).u16(0).u8(0).u8(0).u8(0).u8(0);
  s.shortString(QStringLiteral("Arial"));
  s.end();
}

void format(Biff8Stream& s, quint16 index, const char* code) {
  s.begin(Format);
  s.u16(index).longString(QString::fromLatin1(code));
  s.end();
}

struct XfLook {
  quint16 font = 0;
  quint16 format = FmtGeneral;
  bool topBorder = false;
  bool bottomBorder = false;
  bool greyFill = false;
};

// `style` XFs are the 16 that every workbook starts with (15 styles, then
// the default cell format).
void xf(Biff8Stream& s, bool style, const XfLook& look) {
  constexpr quint32 thin = 1, black = 8, solid = 1, grey = 22;
  s.begin(XfRecord);
  s.u16(look.font).u16(look.format);
  s.u16(style ? 0xFFF5 : 0x0001);  // locked; a style has no parent, a cell format has style 0
  s.u8(0x20).u8(0).u8(0);          // bottom-aligned, no rotation, no indent
  s.u8(style ? 0x00 : 0xFC);       // which attributes the cell format sets itself
  s.u32((look.topBorder ? thin << 8 : 0) | (look.bottomBorder ? thin << 12 : 0));
  s.u32((look.topBorder ? black : 0) | (look.bottomBorder ? black << 7 : 0) | (look.greyFill ? solid << 26 : 0));
  s.u16(static_cast<quint16>((look.greyFill ? grey : 64) | (65 << 7)));
  s.end();
}

}  // namespace

void writeGlobals(Biff8Stream& s, const std::vector<QString>& sheetNames, const Biff8Sst& sst,
                  std::vector<qint64>& sheetOffsetAt) {
  bof(s, 0x0005);
  s.begin(Codepage);
  s.u16(1200);  // UTF-16
  s.end();
  s.begin(Window1);
  s.u16(0).u16(0).u16(0x3000).u16(0x2000).u16(0x0038).u16(0).u16(0).u16(1).u16(600);
  s.end();
  s.begin(DateMode);
  s.u16(0);  // 1900 date system
  s.end();
  // Font index 4 does not exist in BIFF: the fifth record is font 5 (bold).
  for (int i = 0; i < 4; ++i) font(s, false);
  font(s, true);
  format(s, FmtDate, kDateFormat);
  format(s, FmtTime, kTimeFormat);
  format(s, FmtDateTime, kDateTimeFormat);
  for (int i = 0; i < 15; ++i) xf(s, true, {});
  xf(s, false, {});                                                     // 15 default
  xf(s, false, {});                                                     // XfGeneral
  xf(s, false, {.format = FmtDate});                                    // XfDate
  xf(s, false, {.format = FmtTime});                                    // XfTime
  xf(s, false, {.format = FmtDateTime});                                // XfDateTime
  xf(s, false, {.font = 5, .bottomBorder = true, .greyFill = true});  // XfHeader
  xf(s, false, {.topBorder = true, .greyFill = true});                  // XfFooter
  s.begin(Style);
  s.u16(0x8000).u8(0).u8(0xFF);  // built-in "Normal" on XF 0
  s.end();
  sheetOffsetAt.clear();
  for (const QString& name : sheetNames) {
    s.begin(BoundSheet);
    sheetOffsetAt.push_back(s.position());
    s.u32(0).u8(0).u8(0).shortString(name);
    s.end();
  }
  sst.write(s);
  endSubstream(s);
}

void beginSheet(Biff8Stream& s, int rows, const std::vector<int>& columnPixels, bool firstSheet) {
  bof(s, 0x0010);
  const auto columns = static_cast<quint16>(columnPixels.size());
  s.begin(Dimensions);
  s.u32(0).u32(static_cast<quint32>(rows)).u16(0).u16(columns).u16(0);
  s.end();
  for (quint16 c = 0; c < columns; ++c) {
    // Width in 1/256 of a character of the default font (about 7 pixels).
    const int width = std::clamp(columnPixels[c] * 256 / 7 + 128, 256, 255 * 256);
    s.begin(ColInfo);
    s.u16(c).u16(c).u16(static_cast<quint16>(width)).u16(15).u16(0).u16(0);
    s.end();
  }
  s.begin(Window2);
  s.u16(firstSheet ? 0x06B6 : 0x04B6).u16(0).u16(0).u16(64).u16(0).u16(0).u16(0).u16(0).u16(0);
  s.end();
}

void endSubstream(Biff8Stream& s) {
  s.begin(Eof);
  s.end();
}

void labelSst(Biff8Stream& s, int row, int column, quint16 xf, quint32 sstIndex) {
  s.begin(LabelSst);
  s.u16(static_cast<quint16>(row)).u16(static_cast<quint16>(column)).u16(xf).u32(sstIndex);
  s.end();
}

void number(Biff8Stream& s, int row, int column, quint16 xf, double value) {
  s.begin(Number);
  s.u16(static_cast<quint16>(row)).u16(static_cast<quint16>(column)).u16(xf).f64(value);
  s.end();
}

void blank(Biff8Stream& s, int row, int column, quint16 xf) {
  s.begin(Blank);
  s.u16(static_cast<quint16>(row)).u16(static_cast<quint16>(column)).u16(xf);
  s.end();
}

}  // namespace tabulex::xls
