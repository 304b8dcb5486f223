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

// The institute's report ("Instituto"): its totals, and its files, written
// whole or not at all. In a workbook the "Autorizaciones" sheet is written as
// each campus is added (from the first one on, so nothing is made in the
// output folder before a campus is written), and memory stays at one campus;
// the other types keep the rows until write(). A failure while a campus is
// added is kept for write(): it is the institute's, not the campus's.
class InstituteOutput {
 public:
  InstituteOutput(const ReportOutput& output, const QString& title);
  ~InstituteOutput();

  InstituteTotals& totals() { return totals_; }

  // --graficas: the charts of the institute too. Call before adding campuses.
  void setGraficas(bool on);

  // Writes the files; nothing is left behind when no campus was added.
  // Throws the first failure met.
  void write();

 private:
  void appendAutorizaciones(const MemTable& rows);

  const ReportOutput& output_;
  QString title_;
  InstituteTotals totals_;
  std::unique_ptr<XlsxWorkbook> book_;
  bool graficas_ = false;
  std::unique_ptr<InstituteTopAutorizaciones> top_;  // the authorizations the sheet does not keep
  QString error_;  // the first failure of the workbook, which is then dropped
};

}  // namespace tabulex::report
