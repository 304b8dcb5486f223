#pragma once
#include <QStringList>
#include <functional>

#include "SummaryTables.h"

namespace tabulex::report {

// The institute's summaries, gathered one campus at a time so that no
// campus's query has to stay open: the authorization rows of every campus,
// the services summed by service type and course code, and the age and
// schooling table summed cell by cell. The tables have the layouts of the
// results window's tables.
class InstituteTotals {
 public:
  InstituteTotals() = default;

  // Adds a campus's tables after a completed summary run.
  void add(const SummaryTables& campus);

  // Hands each campus's authorization rows to `sink` instead of keeping
  // them (a sheet written campus by campus): the one institute-sized table
  // then never stays in memory.
  using AutorizacionesSink = std::function<void(const MemTable&)>;
  void setAutorizacionesSink(AutorizacionesSink sink) { sink_ = std::move(sink); }

  const SummaryTables& tables() const { return tables_; }
  int campusCount() const { return campuses_; }

  // The counters of TablaServicios that are added across campuses. A sum
  // stays empty (null) only where every campus left the counter empty.
  static QStringList servicioCounters();

 private:
  void addAutorizaciones(const MemTable& from);
  void addServicios(const MemTable& from);
  void addEdadEscolaridad(const MemTable& from);

  SummaryTables tables_;
  AutorizacionesSink sink_;
  int campuses_ = 0;
};

}  // namespace tabulex::report
