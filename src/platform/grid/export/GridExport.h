#pragma once
#include <QString>
#include <memory>

#include "ExportWriter.h"
#include "GridContent.h"

namespace tabulex {

// The grid export operation: writes what `grid` shows to `fileName` in the
// type named by `fileExtension` ("html", "xml", "xls", "txt", "xlsx"), which
// also replaces the name's extension. Without a grid nothing is written.
// `saveAll` and `expand` are settled by the caller: `grid` already holds the
// rows to write (every row the view shows, or the selected ones), and these
// views have no group or master rows to expand. Throws FileCreationError when
// the file cannot be written; an existing file is replaced.
void exportGridToFile(const QString& fileName, const GridContent* grid, bool expand, bool saveAll, bool nativeFormat,
                      const QString& separator, const QString& beginString, const QString& endString,
                      const QString& fileExtension);

// `fileName` with its extension (from the last "." of the file's own name,
// not of a folder) replaced by `extension`; appended when there is none.
// `extension` may be given with or without its leading ".".
QString replaceExtension(const QString& fileName, const QString& extension);

// The writer for a type's extension (case ignored); nullptr for an unknown one.
std::unique_ptr<ExportWriter> writerForExtension(const QString& extension);

}  // namespace tabulex
