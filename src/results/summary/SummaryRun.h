#pragma once
#include <QString>

namespace tabulex {

class Dataset;
class MemTable;
class SummaryTables;
class WorkSheetEdadEscolaridad;

// "Resumir": reads the student query once and refills TablaAutorizaciones,
// TablaServicios and, through the work sheet, TablaEdadEscolaridad.
//
// The window's part of the run (the "Alumnos" page and its view, the progress
// bar, pending events, message boxes) is reached through an Observer, so the
// same run serves the results window and a batch tool.
class SummaryRun {
 public:
  class Observer {
   public:
    virtual ~Observer() = default;
    // The run begins: bring "Alumnos" to the front and detach its view.
    virtual void runStarted() {}
    // The records are counted: progress maximum := records, position := 0, shown.
    virtual void progressStarted(int maximum) { (void)maximum; }
    virtual void progressChanged(int position) { (void)position; }
    // Once per authorization row of the second pass: process pending events.
    virtual void processEvents() {}
    // The counting ended, normally or by an error: hide the progress, attach
    // the view again and refresh it.
    virtual void runEnded() {}
    // A plain information message box.
    virtual void information(const QString& text) { (void)text; }
  };

  static QString closedQueryMessage();  // "No se puede realizar esta operación ..."
  static QString finishedMessage();     // "Terminó el proceso de resumen."
  static QString notFoundMessagePrefix();  // "No se encontró la autorización "

  SummaryRun(MemTable& TablaAutorizaciones, MemTable& TablaServicios, MemTable& TablaEdadEscolaridad,
             WorkSheetEdadEscolaridad& GridEdadEscolaridad);
  SummaryRun(const SummaryTables& tables, WorkSheetEdadEscolaridad& GridEdadEscolaridad);

  // Runs the summary over the query. Failures are thrown (SummaryError or the
  // tables' errors) after Observer::runEnded; the tables then keep what the
  // run had counted and TablaEdadEscolaridad stays empty. A call while a run
  // is in progress (from processEvents) is refused with a SummaryError.
  void Resumir(const Dataset& query, Observer* observer = nullptr);

  bool isRunning() const { return running_; }

 private:
  void countAndGroup(const Dataset& query, Observer& observer);
  void secondPass(int records, Observer& observer);

  MemTable& aut_;
  MemTable& serv_;
  MemTable& edad_;
  WorkSheetEdadEscolaridad& sheet_;
  bool running_ = false;
};

}  // namespace tabulex
