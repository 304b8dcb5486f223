#include "XlsxParts.h"

#include "Markup.h"
#include "WorkbookCell.h"

namespace tabulex::xlsx_parts {

namespace {

constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr const char* kRelationshipType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

std::string number(int n) { return std::to_string(n); }

}  // namespace

std::string worksheetPath(int index) { return "xl/worksheets/sheet" + number(index + 1) + ".xml"; }

std::string contentTypes(int sheetCount, const std::string& extraOverrides) {
  std::string out = kDeclaration;
  out +=
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/xl/workbook.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
      "<Override PartName=\"/xl/styles.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
  for (int i = 0; i < sheetCount; ++i) {
    out += "<Override PartName=\"/" + worksheetPath(i) +
           "\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
  }
  out += extraOverrides;
  out += "</Types>";
  return out;
}

std::string packageRelationships() {
  return std::string(kDeclaration) +
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" + kRelationshipType + "officeDocument\" Target=\"xl/workbook.xml\"/>"
         "</Relationships>";
}

std::string workbook(const QStringList& sheetNames) {
  std::string out = kDeclaration;
  out +=
      "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
      "<bookViews><workbookView/></bookViews><sheets>";
  for (int i = 0; i < sheetNames.size(); ++i) {
    out += "<sheet name=\"" + escapeMarkup(sheetNames[i]).toStdString() + "\" sheetId=\"" + number(i + 1) +
           "\" r:id=\"rId" + number(i + 1) + "\"/>";
  }
  out += "</sheets></workbook>";
  return out;
}

std::string workbookRelationships(int sheetCount) {
  std::string out = kDeclaration;
  out += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  for (int i = 0; i < sheetCount; ++i) {
    out += "<Relationship Id=\"rId" + number(i + 1) + "\" Type=\"" + kRelationshipType +
           "worksheet\" Target=\"worksheets/sheet" + number(i + 1) + ".xml\"/>";
  }
  out += "<Relationship Id=\"rId" + number(sheetCount + 1) + "\" Type=\"" + kRelationshipType +
         "styles\" Target=\"styles.xml\"/></Relationships>";
  return out;
}

std::string styles() {
  // Fonts: 0 regular, 1 bold. Fills: the two every workbook reserves, then
  // 2 the header and footer grey. Borders: 0 none, 1 thin below, 2 thin above.
  // Number formats 164 to 166 are the date kinds. The cellXfs follow XlsxStyle.
  std::string out = kDeclaration;
  out += "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><numFmts count=\"3\">";
  const char* formats[] = {kDateFormat, kTimeFormat, kDateTimeFormat};
  for (int i = 0; i < 3; ++i) out += "<numFmt numFmtId=\"" + number(164 + i) + "\" formatCode=\"" + formats[i] + "\"/>";
  out +=
      "</numFmts><fonts count=\"2\">"
      "<font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"
      "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"
      "</fonts><fills count=\"3\">"
      "<fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill>"
      "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFD4D0C8\"/><bgColor indexed=\"64\"/></patternFill></fill>"
      "</fills><borders count=\"3\">"
      "<border><left/><right/><top/><bottom/><diagonal/></border>"
      "<border><left/><right/><top/><bottom style=\"thin\"><color auto=\"1\"/></bottom><diagonal/></border>"
      "<border><left/><right/><top style=\"thin\"><color auto=\"1\"/></top><bottom/><diagonal/></border>"
      "</borders><cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
      "<cellXfs count=\"7\">"
      "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
      "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>"
      "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"2\" borderId=\"1\" xfId=\"0\" applyFont=\"1\" applyFill=\"1\" applyBorder=\"1\"/>"
      "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"2\" borderId=\"2\" xfId=\"0\" applyFill=\"1\" applyBorder=\"1\"/>"
      "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
      "<xf numFmtId=\"165\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
      "<xf numFmtId=\"166\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
      "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
      "<dxfs count=\"0\"/><tableStyles count=\"0\"/></styleSheet>";
  return out;
}

}  // namespace tabulex::xlsx_parts
