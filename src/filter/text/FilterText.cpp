#include "FilterText.h"

#include "FormatSettings.h"
#include "SqlQuoting.h"

namespace tabulex::filter {

namespace {

QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }
QString fourDigits(int n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }

// `"A", "B"` over the given texts, each double-quoted.
QString quotedList(const QStringList& items) {
  QString list;
  for (const QString& item : items) {
    if (!list.isEmpty()) list += QStringLiteral(", ");
    list += doubleQuoted(item);
  }
  return list;
}

QString ageExpression(int edadBase) {
  switch (edadBase) {
    case 0:
      return QStringLiteral(",(autorizaciones.Finicio-Alumnos.fnacimiento)/365 as Edad");
    case 1:
      return QStringLiteral(",(autorizaciones.FFin-Alumnos.fnacimiento)/365 as Edad");
    default:
      return QString();
  }
}

}  // namespace

QString sqlDate(const QDate& date, QChar separator) {
  return twoDigits(date.month()) + separator + twoDigits(date.day()) + separator + fourDigits(date.year());
}

QString descriptionDate(const QDate& date, QChar separator) {
  return twoDigits(date.day()) + separator + twoDigits(date.month()) + separator + fourDigits(date.year());
}

QString FilterText::sqlText() const {
  QString text;
  for (const QString& line : sql) text += line + QStringLiteral("\r\n");
  return text;
}

FilterText buildFilterText(const FilterCriteria& c) {
  const QChar separator = FormatSettings::dateSeparator();
  const QString d1 = sqlDate(c.desde, separator);
  const QString d2 = sqlDate(c.hasta, separator);
  const QString e1 = descriptionDate(c.desde, separator);
  const QString e2 = descriptionDate(c.hasta, separator);

  QString fechas;
  QString descripcion;
  if (c.inscritos) {
    fechas = QStringLiteral("( (Autorizaciones.Finicio >='") + d1 + QStringLiteral("') and (Autorizaciones.Finicio <='") +
             d2 + QStringLiteral("') )");
    descripcion = QStringLiteral("Inscritos");
  }
  if (c.acreditados) {
    if (!fechas.isEmpty()) {
      fechas += QStringLiteral(" or ");
      descripcion += QStringLiteral(" y");
    }
    fechas += QStringLiteral("( (Autorizaciones.FFin >='") + d1 + QStringLiteral("') and (Autorizaciones.FFin <='") + d2 +
              QStringLiteral("') )");
    descripcion += QStringLiteral(" Acreditados");
  }
  if (c.atendidos) {
    if (!fechas.isEmpty()) fechas += QStringLiteral(" or ");
    fechas += QStringLiteral("( (Autorizaciones.Finicio <'") + d1 + QStringLiteral("') and (Autorizaciones.FFin >'") + d2 +
              QStringLiteral("') )");
    // "Atendidos" is only reachable with the other two checked and names the whole.
    descripcion = QStringLiteral("Atendidos");
  }
  descripcion += QStringLiteral(" en ") + e1 + QLatin1Char('-') + e2;
  if (!fechas.isEmpty()) fechas = QStringLiteral("( ") + fechas + QStringLiteral(" ) ");

  QString estados;
  if (!c.estados.isEmpty())
    estados = QStringLiteral("( Autorizaciones.Estado in ( ") + quotedList(c.estados) + QStringLiteral(") )");
  QString status;
  if (!c.alumnos.isEmpty())
    status = QStringLiteral("( AlumnosCursos.Status in (") + quotedList(c.alumnos) + QStringLiteral(") )");

  const QString k = doubleQuotedContent(c.plantel);
  auto table = [&k](const char* name) { return QStringLiteral("\"") + k + QLatin1Char('\\') + QLatin1String(name) + QLatin1Char('"'); };

  FilterText out;
  out.descripcion = descripcion;
  QStringList& sql = out.sql;
  sql << QStringLiteral("Select") << QStringLiteral("AlumnosCursos.registroAlumno") << QStringLiteral(",AlumnosCursos.Status")
      << QStringLiteral(",AlumnosCursos.CEscolaridad") << QStringLiteral(",AlumnosCursos.Autorizacion")
      << QStringLiteral(",Alumnos.fnacimiento") << ageExpression(c.edadBase) << QStringLiteral(",Alumnos.Sexo")
      << QStringLiteral(",autorizaciones.CCurso") << QStringLiteral(",autorizaciones.Finicio")
      << QStringLiteral(",autorizaciones.FFin") << QStringLiteral(",autorizaciones.TipoCurso")
      << QStringLiteral(",Prospectos.beca") << QStringLiteral(",autorizaciones.NHoras") << QStringLiteral(",Cursos.Curso")
      << QStringLiteral(",especialidades.Especialidad") << QStringLiteral(",Especialidades.Clave As ClaveEspecialidad")
      << QStringLiteral(",Areas.Area");
  sql << QStringLiteral(",\"") + k + QStringLiteral("\" as plantel");
  sql << QStringLiteral("From ") + table("AlumnosCursos");
  sql << QStringLiteral("left join ") + table("Prospectos") +
             QStringLiteral(" on Prospectos.RegistroAlumno = AlumnosCursos.RegistroAlumno");
  sql << QStringLiteral("left join ") + table("Alumnos") + QStringLiteral(" on Alumnos.Registro = AlumnosCursos.RegistroAlumno");
  sql << QStringLiteral("left join ") + table("Autorizaciones") +
             QStringLiteral(" on AlumnosCursos.Autorizacion=Autorizaciones.Autorizacion");
  sql << QStringLiteral("left join ") + table("Cursos") + QStringLiteral(" on Autorizaciones.CCurso=Cursos.Clave");
  sql << QStringLiteral("left join ") + table("Especialidades") + QStringLiteral(" on Cursos.CEspecialidad=Especialidades.Clave");
  sql << QStringLiteral("left join ") + table("Areas") + QStringLiteral(" on Especialidades.CArea=Areas.Clave");

  if (!fechas.isEmpty() || !estados.isEmpty() || !status.isEmpty()) sql << QStringLiteral("where");
  if (!fechas.isEmpty()) sql << fechas;
  if (!estados.isEmpty() && !fechas.isEmpty()) sql << QStringLiteral(" and ");
  if (!estados.isEmpty()) sql << estados;
  if (!status.isEmpty() && (!fechas.isEmpty() || !estados.isEmpty())) sql << QStringLiteral(" and ");
  if (!status.isEmpty()) sql << status;
  sql << QStringLiteral("Order by Autorizacion");
  return out;
}

}  // namespace tabulex::filter
