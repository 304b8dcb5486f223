/*
 * Runs a summary in stages. Resumir empties the three tables and prepares the work sheet.
 * countAndGroup lets SummaryFirstPass fill authorization and service rows from the query, then
 * secondPass adds each authorization's group and students to its service row. Only when counting
 * succeeds are the sheet totals computed and copied to TablaEdadEscolaridad. running_ refuses a
 * nested run started from processEvents.
 */
#include "SummaryRun.h"

#include "MemTable.h"
#include "SummaryError.h"
#include "SummaryFirstPass.h"
#include "SummaryTables.h"
#include "WorkSheetEdadEscolaridad.h"

namespace tabulex {

QString SummaryRun::closedQueryMessage() {
  return QStringLiteral("No se puede realizar esta operación sobre un conjunto de datos cerrado");
}
QString SummaryRun::finishedMessage() { return QStringLiteral("Terminó el proceso de resumen."); }
QString SummaryRun::notFoundMessagePrefix() { return QStringLiteral("No se encontró la autorización "); }

SummaryRun::SummaryRun(MemTable& TablaAutorizaciones, MemTable& TablaServicios, MemTable& TablaEdadEscolaridad,
                       WorkSheetEdadEscolaridad& GridEdadEscolaridad)
    : aut_(TablaAutorizaciones), serv_(TablaServicios), edad_(TablaEdadEscolaridad), sheet_(GridEdadEscolaridad) {}

SummaryRun::SummaryRun(const SummaryTables& tables, WorkSheetEdadEscolaridad& GridEdadEscolaridad)
    : SummaryRun(*tables.TablaAutorizaciones(), *tables.TablaServicios(), *tables.TablaEdadEscolaridad(),
                 GridEdadEscolaridad) {}

void SummaryRun::Resumir(const Dataset& query, Observer* observer) {
  if (running_) throw SummaryError(QStringLiteral("Ya hay un proceso de resumen en curso"));
  // The default Observer does nothing in each hook, so a null observer runs silently.
  Observer silent;
  Observer& obs = observer ? *observer : silent;
  running_ = true;
  // The guard clears running_ on every exit, a throw included, so a failed run never blocks the
  // next one.
  struct Running {
    bool& flag;
    ~Running() { flag = false; }
  } running{running_};

  aut_.EmptyDataSet();
  serv_.EmptyDataSet();
  edad_.EmptyDataSet();
  sheet_.PreparaGridEdadEscolaridad();

  // runEnded is reported whether counting succeeds or throws. On a throw the totals and the copy
  // are skipped, so TablaEdadEscolaridad stays as emptied above.
  try {
    countAndGroup(query, obs);
  } catch (...) {
    obs.runEnded();
    throw;
  }
  obs.runEnded();

  sheet_.TotalesGridEdadEscolaridad();
  sheet_.GridEdadEscolaridadATabla(edad_);
  obs.information(finishedMessage());
}

void SummaryRun::countAndGroup(const Dataset& query, Observer& observer) {
  observer.runStarted();
  // runStarted is sent before this check, so a closed query still yields runStarted and then
  // runEnded through Resumir's catch.
  if (!query.isActive()) throw SummaryError(closedQueryMessage());
  const int records = query.rowCount();
  observer.progressStarted(records);
  // The first pass writes its counts into the tables before secondPass reads Nalumnos back from
  // TablaAutorizaciones.
  SummaryFirstPass(aut_, serv_, sheet_).run(query);
  secondPass(records, observer);
}

void SummaryRun::secondPass(int records, Observer& observer) {
  MemField autorizacion = aut_.FieldByName(QStringLiteral("Autorizacion"));
  MemField tipoServicio = aut_.FieldByName(QStringLiteral("TipoServicio"));
  MemField cCurso = aut_.FieldByName(QStringLiteral("CCurso"));
  MemField nAlumnosAut = aut_.FieldByName(QStringLiteral("Nalumnos"));
  MemField grupos = serv_.FieldByName(QStringLiteral("Grupos"));
  MemField nAlumnos = serv_.FieldByName(QStringLiteral("NAlumnos"));
  const QString key = QStringLiteral("TipoServicio; CCurso");

  aut_.First();
  while (!aut_.Eof()) {
    // Both key fields match without regard to case. For example, an authorization with
    // TipoServicio 1 and CCurso "abc" adds one group and its Nalumnos to the service row 1/"ABC".
    if (serv_.Locate(key, {tipoServicio.Value(), cCurso.Value()}, MemTable::CaseInsensitive)) {
      serv_.Edit();
      // If an increment throws, the edit is cancelled before rethrowing, so the service row keeps
      // its earlier counts.
      try {
        grupos.SetAsInteger(grupos.AsInteger() + 1);
        nAlumnos.SetAsInteger(nAlumnos.AsInteger() + nAlumnosAut.AsInteger());
      } catch (...) {
        serv_.Cancel();
        throw;
      }
      serv_.Post();
    } else {
      observer.information(notFoundMessagePrefix() + autorizacion.AsString());
    }
    // Progress is set to the full record count on each row rather than advanced by one.
    observer.progressChanged(records);
    observer.processEvents();
    aut_.Next();
  }
}

}  // namespace tabulex
