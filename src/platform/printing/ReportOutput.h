#pragma once
#include <QString>
#include <functional>

class QPagedPaintDevice;
class QPrinter;

namespace tabulex {

class ReportPages;

// Sends prepared pages to paper or to a PDF file, page by page. `progress`
// is told after each page (pages done, total) and returns false to cancel.
class ReportOutput {
 public:
  using Progress = std::function<bool(int done, int total)>;

  // Writes the pages to `path` as a whole or not at all (a cancelled or failed
  // write leaves no file behind and an existing one untouched). Returns false
  // when cancelled; failures throw FileCreationError naming the path and the
  // reason.
  static bool writePdf(const ReportPages& pages, const QString& path, const QString& title,
                       const Progress& progress = {});
  // Prints the pages on `printer` (its page range, when the user chose one).
  // Returns false when cancelled; printer failures throw PrintingError.
  static bool print(const ReportPages& pages, QPrinter& printer, const Progress& progress = {});

 private:
  // Paints pages [first, last] on a device whose page layout is the sheet.
  static bool paint(const ReportPages& pages, QPagedPaintDevice& device, int resolution, int first, int last,
                    const Progress& progress, bool* started);
};

}  // namespace tabulex
