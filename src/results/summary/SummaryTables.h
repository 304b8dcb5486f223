#pragma once
#include <QObject>

namespace tabulex {

class MemTable;

// The three summary tables of a results window, created open and empty with
// their field layouts, so that the window and the batch tool build identical
// tables. With a parent the tables are its children (they end with it);
// without one this object deletes them.
class SummaryTables {
 public:
  explicit SummaryTables(QObject* parent = nullptr);
  ~SummaryTables();
  SummaryTables(const SummaryTables&) = delete;
  SummaryTables& operator=(const SummaryTables&) = delete;

  MemTable* TablaAutorizaciones() const { return autorizaciones_; }
  MemTable* TablaServicios() const { return servicios_; }
  MemTable* TablaEdadEscolaridad() const { return edadEscolaridad_; }

  // One row per authorization: course data, students and their outcomes.
  static MemTable* createTablaAutorizaciones(QObject* parent);
  // One row per service type and course code: groups, students, sex, ages.
  static MemTable* createTablaServicios(QObject* parent);
  // The age and schooling cross table: a label and twelve counts.
  static MemTable* createTablaEdadEscolaridad(QObject* parent);

 private:
  bool owned_;
  MemTable* autorizaciones_;
  MemTable* servicios_;
  MemTable* edadEscolaridad_;
};

}  // namespace tabulex
