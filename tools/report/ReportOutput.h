#pragma once
#include <QString>

namespace tabulex::report {

// Where the report's files go and how they are named. --salida is a folder,
// or a file name whose extension is one of the five types: then its folder
// takes the files and its name without extension starts each of them
// ("out/t3.xlsx" gives out/t3-PL07.xlsx).
class ReportOutput {
 public:
  ReportOutput(const QString& salida, const QString& tipo);

  const QString& folder() const { return folder_; }
  const QString& tipo() const { return tipo_; }
  bool isWorkbook() const { return tipo_ == QLatin1String("xlsx"); }

  // A workbook per campus ("PL07.xlsx") or a file per grid ("PL07-Servicios.xls").
  QString workbookPath(const QString& name) const;
  QString gridPath(const QString& name, const QString& grid) const;

  // Makes the output folder when it is missing (only when a file is about to
  // be written in it) and removes the temporary files an earlier run killed
  // there left (StaleTemporaries). Throws when the folder cannot be made.
  void prepareFolder() const;

  // A campus key as a part of a file name: characters that could leave the
  // folder or that file systems refuse become "_".
  static QString safeName(const QString& key);

 private:
  QString folder_;
  QString prefix_;
  QString tipo_;
};

}  // namespace tabulex::report
