#pragma once
#include <QDate>
#include <string>

#include "FilterText.h"

namespace tabulex::testsupport {

// The student query the filter window builds for a demo campus: without criteria, or enrolled
// from 2015 to the end of `lastYear` with the usual course and student states.
inline std::string demoStudentQuery(const std::string& campus, bool withCriteria, int lastYear) {
  filter::FilterCriteria c;
  c.plantel = QString::fromStdString(campus);
  c.inscritos = withCriteria;
  if (withCriteria) {
    c.desde = QDate(2015, 1, 1);
    c.hasta = QDate(lastYear, 12, 31);
    c.estados = {"APARTADO", "ACTIVO", "TERMINADO"};
    c.alumnos = {"ACREDITADO", "NO ACREDITADO", "BAJA", "CURSO"};
  }
  return filter::buildFilterText(c).sqlText().toStdString();
}

}  // namespace tabulex::testsupport
