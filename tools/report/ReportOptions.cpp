#include "ReportOptions.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <thread>

#include "CodePageSetting.h"

namespace tabulex::report {

namespace {

QDate parseDate(const QString& option, const QString& text) {
  static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{4})$"));
  const QRegularExpressionMatch m = pattern.match(text.trimmed());
  const QDate date = m.hasMatch() ? QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt()) : QDate();
  if (!date.isValid())
    throw UsageError(QStringLiteral("La opción %1 espera una fecha DD/MM/AAAA, no \"%2\"").arg(option, text));
  return date;
}

QStringList commaList(const QString& text) {
  QStringList items;
  for (const QString& part : text.split(QLatin1Char(','))) {
    const QString item = part.trimmed();
    if (!item.isEmpty()) items << item;
  }
  return items;
}

// The chosen items in the order of `known` (the window visits its check list
// in list order), each named as the list names it.
QStringList checkedItems(const QString& option, const QString& text, const QStringList& known) {
  QSet<int> chosen;
  const QStringList items = commaList(text);
  // An empty list would drop the condition from the statement altogether,
  // which no choice in the window can do.
  if (items.isEmpty())
    throw UsageError(QStringLiteral("La opción %1 espera al menos uno de: %2").arg(option, known.join(QLatin1Char(','))));
  for (const QString& item : items) {
    const qsizetype at = known.indexOf(item.toUpper());
    if (at < 0)
      throw UsageError(QStringLiteral("La opción %1 no admite \"%2\"; valores: %3")
                           .arg(option, item, known.join(QLatin1Char(','))));
    chosen.insert(static_cast<int>(at));
  }
  QStringList ordered;
  for (int i = 0; i < known.size(); ++i)
    if (chosen.contains(i)) ordered << known[i];
  return ordered;
}

void applyCriterios(ReportOptions& o, const QString& text) {
  o.inscritos = o.acreditados = o.atendidos = false;
  const QStringList items = commaList(text);
  if (items.isEmpty())
    throw UsageError(QStringLiteral("La opción --criterios espera al menos uno de: inscritos,acreditados,atendidos"));
  for (const QString& item : items) {
    const QString c = item.toLower();
    if (c == QLatin1String("inscritos"))
      o.inscritos = true;
    else if (c == QLatin1String("acreditados"))
      o.acreditados = true;
    else if (c == QLatin1String("atendidos"))
      o.atendidos = true;
    else
      throw UsageError(QStringLiteral("La opción --criterios no admite \"%1\"; valores: inscritos,acreditados,atendidos")
                           .arg(item));
  }
  // The window's interlock: "Atendidos" checked checks the other two.
  if (o.atendidos) o.inscritos = o.acreditados = true;
}

bool isKnownTipo(const QString& tipo) { return ReportOptions::tipos().contains(tipo); }

}  // namespace

QStringList ReportOptions::estadoItems() {
  return {QStringLiteral("APARTADO"), QStringLiteral("ACTIVO"), QStringLiteral("TERMINADO"), QStringLiteral("CANCELADO")};
}

QStringList ReportOptions::alumnoItems() {
  return {QStringLiteral("ACREDITADO"), QStringLiteral("NO ACREDITADO"), QStringLiteral("BAJA"), QStringLiteral("CURSO")};
}

QStringList ReportOptions::tipos() {
  return {QStringLiteral("html"), QStringLiteral("xml"), QStringLiteral("xls"), QStringLiteral("txt"),
          QStringLiteral("xlsx")};
}

int ReportOptions::defaultHilos() { return std::thread::hardware_concurrency() >= 2 ? 2 : 1; }

filter::FilterCriteria ReportOptions::criteria(const QString& plantel) const {
  filter::FilterCriteria c;
  c.desde = desde;
  c.hasta = hasta;
  c.inscritos = inscritos;
  c.acreditados = acreditados;
  c.atendidos = atendidos;
  c.estados = estados;
  c.alumnos = alumnos;
  c.edadBase = edadBase;
  c.plantel = plantel;
  return c;
}

ReportOptions parseReportOptions(const QStringList& args) {
  ReportOptions o;
  o.estados = ReportOptions::estadoItems().mid(0, 3);
  o.alumnos = ReportOptions::alumnoItems();
  QSet<QString> seen;
  bool haveDesde = false, haveHasta = false;

  for (qsizetype i = 0; i < args.size(); ++i) {
    QString name = args[i];
    QString value;
    bool inlineValue = false;
    if (name.startsWith(QLatin1String("--")) && name.contains(QLatin1Char('='))) {
      value = name.mid(name.indexOf(QLatin1Char('=')) + 1);
      name = name.left(name.indexOf(QLatin1Char('=')));
      inlineValue = true;
    }
    if (name == QLatin1String("--ayuda") || name == QLatin1String("--help") || name == QLatin1String("-h")) {
      o.help = true;
      continue;
    }
    if (name == QLatin1String("--todos")) {
      o.todos = true;
      continue;
    }
    if (name == QLatin1String("--graficas")) {
      o.graficas = true;
      continue;
    }
    static const QStringList valued = {QStringLiteral("--origen"),   QStringLiteral("--default"), QStringLiteral("--plantel"),
                                       QStringLiteral("--desde"),    QStringLiteral("--hasta"),   QStringLiteral("--criterios"),
                                       QStringLiteral("--estados"),  QStringLiteral("--alumnos"), QStringLiteral("--edad"),
                                       QStringLiteral("--sql"),      QStringLiteral("--salida"),  QStringLiteral("--tipo"),
                                       QStringLiteral("--codepage"), QStringLiteral("--hilos")};
    if (!valued.contains(name)) throw UsageError(QStringLiteral("Opción desconocida: %1").arg(args[i]));
    if (!inlineValue) {
      if (i + 1 >= args.size()) throw UsageError(QStringLiteral("Falta el valor de la opción %1").arg(name));
      value = args[++i];
    }
    if (name != QLatin1String("--plantel") && seen.contains(name))
      throw UsageError(QStringLiteral("La opción %1 se dio más de una vez").arg(name));
    seen.insert(name);

    if (name == QLatin1String("--origen")) {
      o.origen = value;
    } else if (name == QLatin1String("--default")) {
      if (value.trimmed().isEmpty()) throw UsageError(QStringLiteral("La opción --default espera el nombre de una carpeta"));
      o.defaultFolder = value;
    } else if (name == QLatin1String("--plantel")) {
      if (value.trimmed().isEmpty()) throw UsageError(QStringLiteral("La opción --plantel espera una clave de plantel"));
      o.planteles << value.trimmed();
    } else if (name == QLatin1String("--desde")) {
      o.desde = parseDate(name, value);
      haveDesde = true;
    } else if (name == QLatin1String("--hasta")) {
      o.hasta = parseDate(name, value);
      haveHasta = true;
    } else if (name == QLatin1String("--criterios")) {
      applyCriterios(o, value);
    } else if (name == QLatin1String("--estados")) {
      o.estados = checkedItems(name, value, ReportOptions::estadoItems());
    } else if (name == QLatin1String("--alumnos")) {
      o.alumnos = checkedItems(name, value, ReportOptions::alumnoItems());
    } else if (name == QLatin1String("--edad")) {
      const QString basis = value.toLower();
      if (basis == QLatin1String("finicio"))
        o.edadBase = 0;
      else if (basis == QLatin1String("ftermino"))
        o.edadBase = 1;
      else
        throw UsageError(QStringLiteral("La opción --edad espera finicio o ftermino, no \"%1\"").arg(value));
    } else if (name == QLatin1String("--sql")) {
      o.sqlFile = value;
    } else if (name == QLatin1String("--salida")) {
      o.salida = value;
    } else if (name == QLatin1String("--codepage")) {
      o.codePage = CodePageSetting::parse(value);
      if (o.codePage <= 0)
        throw UsageError(QStringLiteral("La opción --codepage espera una página de códigos conocida (437, 850, 1252...), no \"%1\"").arg(value));
    } else if (name == QLatin1String("--hilos")) {
      // Each campus under way holds its query: more than two at once would
      // take memory without saving much time.
      const QString n = value.trimmed();
      if (n != QLatin1String("1") && n != QLatin1String("2"))
        throw UsageError(QStringLiteral("La opción --hilos espera 1 o 2, no \"%1\"").arg(value));
      o.hilos = n.toInt();
    } else if (name == QLatin1String("--tipo")) {
      o.tipo = value.toLower();
      if (o.tipo.startsWith(QLatin1Char('.'))) o.tipo.remove(0, 1);
      if (!isKnownTipo(o.tipo))
        throw UsageError(QStringLiteral("La opción --tipo espera xlsx, xls, html, xml o txt, no \"%1\"").arg(value));
    }
  }
  if (o.help) return o;

  if (o.origen.isEmpty()) throw UsageError(QStringLiteral("Falta la carpeta de origen (--origen)"));
  if (o.salida.isEmpty()) throw UsageError(QStringLiteral("Falta la salida (--salida)"));
  if (!haveDesde || !haveHasta) throw UsageError(QStringLiteral("Faltan las fechas (--desde y --hasta)"));
  if (o.desde > o.hasta) throw UsageError(QStringLiteral("La fecha --desde es posterior a --hasta"));
  if (o.todos && !o.planteles.isEmpty())
    throw UsageError(QStringLiteral("Se dieron --plantel y --todos: elija uno de los dos"));
  if (!o.todos && o.planteles.isEmpty()) throw UsageError(QStringLiteral("Falta el plantel (--plantel CLAVE o --todos)"));
  if (!o.sqlFile.isEmpty() && (o.todos || o.planteles.size() != 1))
    throw UsageError(QStringLiteral("La opción --sql se usa con un solo --plantel: la sentencia nombra las tablas de un plantel"));
  if (o.tipo.isEmpty()) {
    const QString suffix = QFileInfo(o.salida).suffix().toLower();
    o.tipo = isKnownTipo(suffix) ? suffix : QStringLiteral("xlsx");
  }
  return o;
}

QString reportUsage() {
  return QStringLiteral(
      "Uso: tabulex-report --origen CARPETA (--plantel CLAVE ... | --todos) --desde DD/MM/AAAA\n"
      "                    --hasta DD/MM/AAAA --salida RUTA [opciones]\n"
      "Filtra y resume como las ventanas de Tabulex, sin ventanas: por plantel, los\n"
      "alumnos, las autorizaciones, los servicios, la edad y escolaridad y el código SQL.\n"
      "\n"
      "  --origen CARPETA          carpeta de origen (la que tiene Planteles)\n"
      "  --default NOMBRE          carpeta con Municipios (por omisión KBLM)\n"
      "  --plantel CLAVE           clave corta de un plantel; se puede repetir\n"
      "  --todos                   todos los planteles de Planteles, y además un libro\n"
      "                            consolidado del instituto (Instituto)\n"
      "  --desde DD/MM/AAAA        inicio del periodo\n"
      "  --hasta DD/MM/AAAA        fin del periodo\n"
      "  --criterios LISTA         inscritos, acreditados, atendidos, separados por comas\n"
      "                            (por omisión inscritos; atendidos incluye los otros dos)\n"
      "  --estados LISTA           estados de la autorización (por omisión\n"
      "                            APARTADO,ACTIVO,TERMINADO; también CANCELADO)\n"
      "  --alumnos LISTA           estados del alumno (por omisión\n"
      "                            ACREDITADO,NO ACREDITADO,BAJA,CURSO)\n"
      "  --edad finicio|ftermino   la edad al inicio (por omisión) o al término del curso\n"
      "  --codepage N              lee todas las tablas con la página de códigos N\n"
      "                            (437, 850, 1252...), sea cual sea su cabecera\n"
      "  --sql ARCHIVO             ejecuta esta sentencia en lugar de la construida\n"
      "                            (con un solo --plantel)\n"
      "  --salida RUTA             carpeta de salida; si termina en .xlsx, .xls, .html,\n"
      "                            .xml o .txt, su nombre sin extensión antecede a cada\n"
      "                            archivo (RUTA-PL07.xlsx) y su extensión da el tipo\n"
      "  --tipo xlsx|xls|html|xml|txt\n"
      "                            xlsx: un libro por plantel (PL07.xlsx) con las hojas\n"
      "                            Alumnos, Autorizaciones, Servicios, Edad y Escolaridad\n"
      "                            y Codigo; los demás tipos: un archivo por tabla\n"
      "                            (PL07-Servicios.xls). Por omisión, la extensión de\n"
      "                            --salida, o xlsx\n"
      "  --graficas                además, las cuatro gráficas de cada plantel (y de\n"
      "                            Instituto con --todos) en PNG y SVG (PL07-Grafica-\n"
      "                            Servicios.png) y, en xlsx, una hoja Gráficas\n"
      "  --hilos 1|2               planteles que se escriben a la vez (por omisión 2,\n"
      "                            o 1 en un equipo de un solo procesador)\n"
      "  --ayuda, --help           muestra este texto\n"
      "\n"
      "Estado de salida: 0 si todo se escribió; 1 si falló algún plantel (los demás se\n"
      "escriben y se nombran al final); 2 si las opciones no son válidas; 130 o 143\n"
      "si se interrumpe (Ctrl+C o SIGTERM). Los archivos de un plantel se escriben\n"
      "todos o ninguno: nunca queda un archivo a medio escribir.\n"
      "\n"
      "Tabulex es software libre: GNU General Public License, versión 3 o posterior.\n");
}

}  // namespace tabulex::report
