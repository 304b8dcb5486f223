#pragma once
#include <QString>
#include <memory>

#include "InstituteTotals.h"

namespace tabulex {
class XlsxWorkbook;
}

namespace tabulex::report {

class ReportOutput;

// The institute's report ("Instituto"): its totals, and its files. In a
// workbook the "Autorizaciones" sheet is written as each campus is added, so
// memory stays at one campus; the other types keep the rows until write().
class InstituteOutput {
 public:
  InstituteOutput(const ReportOutput& output, const QString& title);
  ~InstituteOutput();

  InstituteTotals& totals() { return totals_; }

  // Writes the files; nothing is left behind when no campus was added.
  void write();

 private:
  const ReportOutput& output_;
  QString title_;
  InstituteTotals totals_;
  std::unique_ptr<XlsxWorkbook> book_;
};

}  // namespace tabulex::report
