#pragma once
#include <QStringList>
#include <string>

namespace tabulex {

// The cell formats every workbook defines, by their index in its style sheet.
enum XlsxStyle : int { kXlsxPlain = 0, kXlsxTitle, kXlsxHeader, kXlsxFooter, kXlsxDate, kXlsxTime, kXlsxDateTime };

// The parts of an Office Open XML workbook besides its worksheets, for
// worksheets stored as xl/worksheets/sheet1.xml, sheet2.xml, ... in order.
namespace xlsx_parts {

std::string worksheetPath(int index);  // of the index-th worksheet, from 0
// `extraOverrides`: further <Override> elements (drawings, charts).
std::string contentTypes(int sheetCount, const std::string& extraOverrides = {});
std::string packageRelationships();
std::string workbook(const QStringList& sheetNames);
std::string workbookRelationships(int sheetCount);
std::string styles();

}  // namespace xlsx_parts

}  // namespace tabulex
