#include "HtmlWriter.h"

#include <QFileInfo>

#include "Markup.h"
#include "MarkupTable.h"
#include "Utf16TextFile.h"

namespace tabulex {

namespace {

QString styleSheet() {
  QString css = QStringLiteral(
      "<style type=\"text/css\">\r\n"
      "table { border-collapse: collapse; font-family: Tahoma, Arial, sans-serif; font-size: 8pt; }\r\n"
      "td { border: 1px solid #A0A0A0; padding: 1px 3px; vertical-align: top; }\r\n");
  for (int s = 0; s < kCellStyleCount; ++s) {
    const CellStyleLook& look = cellStyleLook(s);
    css += QStringLiteral(".s%1 { font-weight: %2; background-color: %3; text-align: %4; }\r\n")
               .arg(s)
               .arg(QLatin1String(look.fontWeight), QLatin1String(look.backColor), QLatin1String(look.textAlign));
  }
  return css + QStringLiteral("</style>\r\n");
}

QString cellHtml(const QString& text) {
  if (text.isEmpty()) return QStringLiteral("&nbsp;");  // keeps the cell's borders
  QString html = escapeMarkup(text);
  html.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
  html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
  html.replace(QLatin1Char('\r'), QLatin1String("<br>"));
  return html;
}

}  // namespace

void HtmlWriter::write(const QString& path, const GridContent& content, const ExportOptions& options) {
  static const MarkupTable table{QStringLiteral("<tr>"),
                                 QStringLiteral("</tr>\r\n"),
                                 QStringLiteral("<td class=\"s0\" width=\"%1\">"),
                                 QStringLiteral("<td class=\"s%1\">"),
                                 QStringLiteral("</td>"),
                                 QStringLiteral("<td class=\"s3\">&nbsp;</td>"),
                                 &cellHtml,
                                 QStringLiteral("<td class=\"s0\" colspan=\"%1\">")};
  Utf16TextFile out(path);
  out << QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n<html>\r\n<head>\r\n")
      << QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-16\">\r\n")
      << QStringLiteral("<title>") << escapeMarkup(QFileInfo(path).completeBaseName()) << QStringLiteral("</title>\r\n")
      << styleSheet() << QStringLiteral("</head>\r\n<body>\r\n<table>\r\n");
  table.write(out, content, options.title);
  out << QStringLiteral("</table>\r\n</body>\r\n</html>\r\n");
  out.commit();
}

}  // namespace tabulex
