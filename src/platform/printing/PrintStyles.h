#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "PrinterPage.h"
#include "ReportDesign.h"

namespace tabulex {

// A named set of page set-up and design.
struct PrintStyle {
  QString Name;
  tabulex::PrinterPage Page;
  ReportDesign Design;
};

// The print styles of the run: "Estándar" built in (it can be neither renamed
// nor deleted), and those the user saved. Kept while the program runs.
class PrintStyles {
 public:
  static const QString kStandard;  // "Estándar"
  static PrintStyles& instance();

  QStringList names() const;
  const PrintStyle* find(const QString& name) const;
  // Saves (or replaces) a style. Returns an error message, empty when done.
  QString save(const PrintStyle& style);
  QString rename(const QString& from, const QString& to);
  QString remove(const QString& name);
  // The set-up "Estándar" stands for (the program's stored one).
  void setStandard(const PrinterPage& page, const ReportDesign& design = {});

 private:
  PrintStyles();
  std::vector<PrintStyle> styles_;
};

}  // namespace tabulex
