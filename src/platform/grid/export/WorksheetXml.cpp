#include "WorksheetXml.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "Markup.h"

namespace tabulex {

namespace {

constexpr size_t kFlushAt = 1 << 18;

// "A", ..., "Z", "AA", ... for column 0, 1, ...
std::string columnName(int column) {
  std::string name;
  for (int n = column + 1; n > 0; n = (n - 1) / 26) name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
  return name;
}

bool isXmlSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

}  // namespace

double WorksheetXml::columnWidth(int pixels) {
  // The stored width counts characters of the default font's widest digit
  // (7 pixels) and includes 5 pixels of cell padding, in 1/256 steps.
  return std::floor((pixels + 5) / 7.0 * 256.0) / 256.0;
}

WorksheetXml::WorksheetXml(Sink sink) : sink_(std::move(sink)), flushAt_(kFlushAt), out_(kFlushAt + 4096) {}

WorksheetXml::WorksheetXml() : flushAt_(SIZE_MAX), out_(kFlushAt) {}

std::string WorksheetXml::head(const std::vector<int>& columnWidths, qint64 rows, int columns, bool selected) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><dimension ref=\"A1";
  // Readers that stream a sheet take its size from here.
  if (rows > 1 || columns > 1) {
    out += ':';
    out += columnName(std::max(columns, 1) - 1);
    out += std::to_string(std::max<qint64>(rows, 1));
  }
  out += "\"/><sheetViews><sheetView ";
  if (selected) out += "tabSelected=\"1\" ";
  out += "workbookViewId=\"0\"/></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>";
  bool anyWidth = false;
  for (size_t c = 0; c < columnWidths.size(); ++c) {
    if (columnWidths[c] <= 0) continue;
    if (!anyWidth) out += "<cols>";
    anyWidth = true;
    char width[32];
    const auto end = std::to_chars(width, width + sizeof width, columnWidth(columnWidths[c])).ptr;
    const std::string n = std::to_string(c + 1);
    out += "<col min=\"" + n + "\" max=\"" + n + "\" width=\"" + std::string(width, end) + "\" customWidth=\"1\"/>";
  }
  if (anyWidth) out += "</cols>";
  out += "<sheetData>";
  return out;
}

std::string_view WorksheetXml::tail() {
  return "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
         "footer=\"0.3\"/></worksheet>";
}

void WorksheetXml::beginRow() {
  rowNumber_ = std::to_string(++row_);
  out_ += "<row r=\"";
  out_ += rowNumber_;
  out_ += "\">";
}

void WorksheetXml::beginCell(int column, int style) {
  while (static_cast<size_t>(column) >= columnNames_.size()) columnNames_.push_back(columnName(static_cast<int>(columnNames_.size())));
  out_ += "<c r=\"";
  out_ += columnNames_[column];
  out_ += rowNumber_;
  out_ += '"';
  if (style) {
    char digits[12];
    out_ += " s=\"";
    out_ += std::string_view(digits, static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, style).ptr - digits));
    out_ += '"';
  }
}

void WorksheetXml::text(int column, QStringView text, int style) {
  if (text.isEmpty()) {
    if (style) blank(column, style);
    return;
  }
  beginCell(column, style);
  // Spaces at either end are lost unless the text says to keep them.
  out_ += isXmlSpace(text.front()) || isXmlSpace(text.back()) ? " t=\"inlineStr\"><is><t xml:space=\"preserve\">"
                                                              : " t=\"inlineStr\"><is><t>";
  out_.advance(writeXmlTextUtf8(out_.room(static_cast<std::size_t>(text.size()) * kXmlTextUtf8Max), text));
  out_ += "</t></is></c>";
}

void WorksheetXml::number(int column, double value, int style) {
  beginCell(column, style);
  char digits[32];
  // Whole numbers in plain digits (the shortest form would give "1e+05"),
  // others in the shortest text that reads back as the same double.
  const bool whole = std::fabs(value) < 1e15 && value == std::trunc(value);
  const auto end = whole ? std::to_chars(digits, digits + sizeof digits, static_cast<long long>(value)).ptr
                         : std::to_chars(digits, digits + sizeof digits, value).ptr;
  out_ += "><v>";
  out_ += std::string_view(digits, static_cast<std::size_t>(end - digits));
  out_ += "</v></c>";
}

void WorksheetXml::blank(int column, int style) {
  beginCell(column, style);
  out_ += "/>";
}

void WorksheetXml::endRow() {
  out_ += "</row>";
  if (out_.size() >= flushAt_) flush();
}

void WorksheetXml::flush() {
  if (out_.empty() || !sink_) return;
  sink_(out_.view());
  out_.clear();
}

}  // namespace tabulex
