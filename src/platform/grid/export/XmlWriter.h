#pragma once
#include "ExportWriter.h"

namespace tabulex {

// An XML document in UTF-16LE with a byte-order mark (declaration without an
// encoding, an xml-stylesheet instruction, root CACHE with TITLE, STYLES and
// LINES/LINE/CELL) and, beside it with the extension ".xsl", the stylesheet
// that renders it as a table in a web browser.
class XmlWriter : public ExportWriter {
 public:
  void write(const QString& path, const GridContent& content, const ExportOptions& options) override;

  // Path of the stylesheet that goes with the document at `path`.
  static QString stylesheetPath(const QString& path);
};

}  // namespace tabulex
