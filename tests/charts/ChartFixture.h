#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>

#include "MemTable.h"
#include "StudentRecords.h"
#include "SummaryRun.h"
#include "SummaryTables.h"
#include "SummaryTestSupport.h"
#include "WorkSheetEdadEscolaridad.h"

namespace tabulex::charttest {

// A small campus: three authorizations of two service types, both sexes,
// every outcome, several ages and schooling levels.
inline std::vector<test::StudentRecord> campusRecords() {
  using R = test::StudentRecord;
  auto rec = [](QString aut, QString code, int tipo, QString status, double edad, QString esco, QString sexo) {
    R r;
    r.autorizacion = aut;
    r.ccurso = code;
    r.tipoCurso = tipo;
    r.status = status;
    r.edad = edad;
    r.cEscolaridad = esco;
    r.sexo = sexo;
    return r;
  };
  return {
      rec("A1", "XCCO12", 2, "ACREDITADO", 16, "2", "F"),   rec("A1", "XCCO12", 2, "ACREDITADO", 22, "3", "M"),
      rec("A1", "XCCO12", 2, "BAJA", 30, "5", "F"),         rec("A1", "XCCO12", 2, "CURSO", 45, "8", "F"),
      rec("A2", "XCCO12", 2, "NO ACREDITADO", 13, "0", "M"), rec("A2", "XCCO12", 2, "ACREDITADO", 70, "7", "M"),
      rec("A3", "CAE01", 1, "CURSO", 19, "4", "F"),         rec("A3", "CAE01", 1, "CURSO", 24, "4", "M"),
      rec("A3", "CAE01", 1, "ACREDITADO", 38, "6", "F"),
  };
}

// The summary tables of a run over `records`.
struct SummarisedCampus {
  SummaryTables tables;
  WorkSheetEdadEscolaridad sheet;
  explicit SummarisedCampus(std::vector<test::StudentRecord> records = campusRecords()) {
    test::StudentRecords query(std::move(records));
    test::RecordingObserver observer;
    SummaryRun(tables, sheet).Resumir(query, &observer);
  }
};

// Output of an independent reader (pdftotext, pdfinfo, python3).
inline QString runTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000)) return QStringLiteral("<%1 did not finish>").arg(program);
  return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}

}  // namespace tabulex::charttest
