#include "XmlWriter.h"

#include <QFile>
#include <QFileInfo>

#include "AtomicFile.h"
#include "FileBatch.h"
#include "FileCreationError.h"
#include "Markup.h"
#include "MarkupTable.h"
#include "Utf16TextFile.h"
#include "XmlStylesheet.h"

namespace tabulex {

namespace {

// A regular file, or nothing, that Tabulex wrote. Anything else stops the save.
void checkStylesheetReplaceable(const QString& xslPath) {
  const QFileInfo info(xslPath);
  if (!info.exists() || info.isDir()) return;  // a folder: AtomicFile says "Es un directorio"
  QFile file(xslPath);
  constexpr qint64 kLargest = 64 * 1024;  // far above ours
  bool ours = false;
  if (info.isFile() && !info.isSymLink() && info.size() <= kLargest && file.open(QIODevice::ReadOnly))
    ours = isTabulexStylesheet(file.read(kLargest + 1));
  if (!ours)
    throw FileCreationError(xslPath, QStringLiteral("ya existe una hoja de estilo que no escribió Tabulex, "
                                                    "y no se reemplaza; guarde el XML con otro nombre o en otra carpeta"));
}

}  // namespace

QString XmlWriter::stylesheetPath(const QString& path) {
  const QFileInfo info(path);
  return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".xsl");
}

void XmlWriter::write(const QString& path, const GridContent& content, const ExportOptions& options) {
  static const MarkupTable table{QStringLiteral("<LINE>"),
                                 QStringLiteral("</LINE>\r\n"),
                                 QStringLiteral("<CELL StyleId=\"0\" Width=\"%1\">"),
                                 QStringLiteral("<CELL StyleId=\"%1\">"),
                                 QStringLiteral("</CELL>"),
                                 QStringLiteral("<CELL StyleId=\"3\"/>"),
                                 &escapeXmlText,
                                 QStringLiteral("<CELL StyleId=\"0\" ColSpan=\"%1\">")};
  // A stylesheet of someone else's under that name is not ours to replace:
  // stop before anything is written.
  const QString xslPath = stylesheetPath(path);
  checkStylesheetReplaceable(xslPath);
  // Both files are complete before either replaces an existing one; the
  // document, the file the user named, is created first so that its path is
  // the one an error names.
  FileBatch both;
  Utf16TextFile out(path);
  AtomicFile xsl(xslPath);
  const QByteArray xslText = xmlStylesheetText();
  xsl.write(xslText.constData(), xslText.size());

  out << QStringLiteral("<?xml version=\"1.0\"?>\r\n<?xml-stylesheet type=\"text/xsl\" href=\"")
      << escapeMarkup(QFileInfo(xslPath).fileName()) << QStringLiteral("\"?>\r\n<CACHE>\r\n<TITLE>")
      << escapeMarkup(QFileInfo(path).completeBaseName()) << QStringLiteral("</TITLE>\r\n<STYLES>\r\n");
  for (int s = 0; s < kCellStyleCount; ++s) {
    const CellStyleLook& look = cellStyleLook(s);
    out << QStringLiteral("<STYLE Id=\"%1\" FontWeight=\"%2\" BackColor=\"%3\" TextAlign=\"%4\"/>\r\n")
               .arg(s)
               .arg(QLatin1String(look.fontWeight), QLatin1String(look.backColor), QLatin1String(look.textAlign));
  }
  out << QStringLiteral("</STYLES>\r\n<LINES ColCount=\"%1\" RowCount=\"%2\">\r\n")
             .arg(content.columnCount())
             .arg(static_cast<qint64>(content.rowCount()) + 2 + (options.title.isEmpty() ? 0 : 1));

  table.write(out, content, options.title);
  out << QStringLiteral("</LINES>\r\n</CACHE>\r\n");

  xsl.commit();
  out.commit();
  both.commit();
}

}  // namespace tabulex
