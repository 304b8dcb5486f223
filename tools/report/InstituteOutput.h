#pragma once
#include <QString>
#include <memory>

#include "InstituteTotals.h"

namespace tabulex {
class XlsxWorkbook;
}

namespace tabulex::report {

class InstituteTopAutorizaciones;
class ReportOutput;

// The institute's report ("Instituto"): its totals, and its files. In a
// workbook the "Autorizaciones" sheet is written as each campus is added, so
// memory stays at one campus; the other types keep the rows until write().
class InstituteOutput {
 public:
  InstituteOutput(const ReportOutput& output, const QString& title);
  ~InstituteOutput();

  InstituteTotals& totals() { return totals_; }

  // --graficas: the charts of the institute too. Call before adding campuses.
  void setGraficas(bool on);

  // Writes the files; nothing is left behind when no campus was added.
  void write();

 private:
  const ReportOutput& output_;
  QString title_;
  InstituteTotals totals_;
  std::unique_ptr<XlsxWorkbook> book_;
  bool graficas_ = false;
  std::unique_ptr<InstituteTopAutorizaciones> top_;  // the authorizations the sheet does not keep
};

}  // namespace tabulex::report
