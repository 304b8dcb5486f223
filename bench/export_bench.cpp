// Saves a synthetic 1,000,000-row, 18-column grid (the shape of the student
// query's result) in each export type and prints the median time of a few
// runs, and the peak memory before and after XLSX saves of growing size.
//
//   export_bench [rows] [runs] [folder] [types, e.g. xlsx,txt,clip,cliplists]
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <vector>

#include "ClipboardText.h"
#include "Dataset.h"
#include "GridContent.h"
#include "GridExport.h"

using namespace tabulex;

namespace {

// Columns held as the engine holds them: text through a small dictionary,
// numbers and dates as plain arrays; values and display texts made per call.
class SyntheticDataset : public Dataset {
 public:
  explicit SyntheticDataset(int rows) : rows_(rows) {
    const char* names[] = {"IdAlumno", "Nombre",     "ApellidoPaterno", "ApellidoMaterno", "Sexo",   "FechaNacimiento",
                           "Escolaridad", "Autorizacion", "Curso",       "Especialidad",    "Area",   "FechaInicio",
                           "FechaTermino", "Estatus",  "Calificacion",    "Horas",           "Edad",   "TipoCurso"};
    const FieldType types[] = {FieldType::Integer, FieldType::Text, FieldType::Text,  FieldType::Text,
                               FieldType::Text,    FieldType::Date, FieldType::Text,  FieldType::Integer,
                               FieldType::Text,    FieldType::Text, FieldType::Text,  FieldType::Date,
                               FieldType::Date,    FieldType::Text, FieldType::Float, FieldType::SmallInt,
                               FieldType::SmallInt, FieldType::Text};
    for (int f = 0; f < 18; ++f) fields_.push_back({QString::fromLatin1(names[f]), types[f], 40});
    // Names, courses and codes of everyday lengths (3 to 40 characters).
    const char* words[] = {"María",     "José Luis", "Hernández", "Núñez",    "García",  "Peña",     "Corte y confección",
                           "Soldadura", "Inglés",    "Computación básica", "Cultora de belleza", "A",  "Electricidad",
                           "Panadería", "Ramírez",   "López",     "Contabilidad", "Gastronomía", "Técnico", "Activo"};
    const int n = sizeof words / sizeof *words;
    for (int i = 0; i < 5000; ++i) {
      dictionary_.push_back(i % 3 == 0 ? QString::fromUtf8(words[i % n])
                                       : QStringLiteral("%1 %2").arg(QString::fromUtf8(words[i % n]), QString::fromUtf8(words[(i / n) % n])));
    }
    codes_.resize(rows);
    for (int r = 0; r < rows; ++r) codes_[r] = static_cast<int>((r * 2654435761u) % dictionary_.size());
  }

  bool isActive() const override { return true; }
  int fieldCount() const override { return static_cast<int>(fields_.size()); }
  FieldDef field(int index) const override { return fields_[index]; }
  int rowCount() const override { return rows_; }
  bool isNull(int row, int field) const override { return field == 14 && row % 10 == 0; }
  QVariant value(int row, int field) const override {
    if (isNull(row, field)) return {};
    switch (fields_[field].type) {
      case FieldType::Text:
        return dictionary_[(codes_[row] + field * 131) % dictionary_.size()];
      case FieldType::Integer:
      case FieldType::SmallInt:
        return qint64(row * 7 + field);
      case FieldType::Float:
        return 6.0 + (row % 400) / 100.0;
      case FieldType::Date:
        return QDate(2015, 1, 1).addDays((row + field * 17) % 3000);
      default:
        return {};
    }
  }
  // The grid's own rule per cell, without copying the field definition.
  QString displayText(int row, int field) const override { return formatDisplay(value(row, field), fields_[field].type); }
  // Typed cells as the engine's query gives them: texts from the dictionary,
  // dates as days since 1970.
  bool cellValue(int row, int field, CellValue& out) const override {
    if (isNull(row, field)) {
      out.kind = CellValue::Null;
      return true;
    }
    switch (fields_[field].type) {
      case FieldType::Text:
        out.kind = CellValue::Text;
        out.text = dictionary_[(codes_[row] + field * 131) % dictionary_.size()];
        return true;
      case FieldType::Integer:
      case FieldType::SmallInt:
        out.kind = CellValue::Integer;
        out.integer = qint64(row * 7 + field);
        return true;
      case FieldType::Float:
        out.kind = CellValue::Float;
        out.number = 6.0 + (row % 400) / 100.0;
        return true;
      case FieldType::Date:
        out.kind = CellValue::Date;
        out.integer = kFirst + (row + field * 17) % 3000;
        return true;
      default:
        return false;
    }
  }

 private:
  static inline const qint64 kFirst = QDate(1970, 1, 1).daysTo(QDate(2015, 1, 1));
  int rows_;
  std::vector<FieldDef> fields_;
  std::vector<QString> dictionary_;
  std::vector<int> codes_;
};

GridContent contentOf(const Dataset& data, int rows) {
  GridContent content;
  content.dataset = &data;
  for (int f = 0; f < data.fieldCount(); ++f) content.columns.push_back({data.field(f).name, f, data.field(f).type, 90});
  content.rows.resize(rows);
  for (int r = 0; r < rows; ++r) content.rows[r] = r;
  return content;
}

long peakKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

struct Type {
  const char* extension;
  bool native;
  const char* separator;
};

double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

// Median wall-clock and CPU seconds of `runs` calls of `work` (the machine
// may be shared: CPU time shows the work itself).
struct Timing {
  double wall;
  double cpu;
};
template <typename Work>
Timing median(int runs, Work work) {
  std::vector<double> walls, cpus;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer timer;
    timer.start();
    const double cpu0 = cpuSeconds();
    work();
    cpus.push_back(cpuSeconds() - cpu0);
    walls.push_back(timer.nsecsElapsed() / 1e9);
  }
  std::sort(walls.begin(), walls.end());
  std::sort(cpus.begin(), cpus.end());
  return {walls[walls.size() / 2], cpus[cpus.size() / 2]};
}

Timing exportTiming(const QString& file, const GridContent& content, const Type& type, int runs) {
  return median(runs, [&] {
    exportGridToFile(file, &content, true, true, type.native, QString::fromLatin1(type.separator), {}, {},
                     QString::fromLatin1(type.extension));
  });
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure as soon as it is known
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
  const QString folder = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QDir::tempPath();
  // Optional: only these types, e.g. "txt,xlsx".
  const QStringList only = argc > 4 ? QString::fromLatin1(argv[4]).split(QLatin1Char(',')) : QStringList();
  const auto wanted = [&](const char* ext) { return only.isEmpty() || only.contains(QLatin1String(ext)); };

  SyntheticDataset data(rows);
  const QString base = QDir(folder).filePath(QStringLiteral("export_bench"));

  // Memory first, while nothing else has raised the peak: XLSX of a quarter
  // of the rows, then of all of them.
  std::printf("rows %d, columns 18, median of %d runs (wall / cpu seconds, file size)\n", rows, runs);
  const long before = peakKb();
  const GridContent all = contentOf(data, rows);
  if (wanted("xlsx")) {
  const GridContent quarter = contentOf(data, rows / 4);
  exportTiming(base, quarter, {"xlsx", true, ""}, 1);
  const long afterQuarter = peakKb();
  const Timing xlsx = exportTiming(base, all, {"xlsx", true, ""}, runs);
  const long afterAll = peakKb();
  std::printf("xlsx  %7.2f s / %7.2f s  %8.1f MB\n", xlsx.wall, xlsx.cpu,
              QFileInfo(base + QStringLiteral(".xlsx")).size() / 1e6);
  std::printf("xlsx peak memory: %.1f MB before, %.1f MB after %d rows, %.1f MB after %d rows\n", before / 1024.0,
              afterQuarter / 1024.0, rows / 4, afterAll / 1024.0, rows);

  }

  if (wanted("texts")) {
    // What the grid's display texts alone cost, for comparison with the writers.
    qint64 chars = 0;
    const Timing texts = median(runs, [&] {
      for (int r = 0; r < all.rowCount(); ++r) {
        for (int c = 0; c < all.columnCount(); ++c) chars += all.text(r, c).size();
      }
    });
    std::printf("display texts only  %7.2f s / %7.2f s  (%lld chars)\n", texts.wall, texts.cpu, chars / runs);
  }

  // Ctrl+A, Ctrl+C: the clipboard text of every row (ours), then what the
  // clipboard does with it: setText, and the UTF-8 a pasting program asks
  // for (converted when it asks, outside the copy).
  if (wanted("clip")) {
    QString text;
    const Timing build = median(runs, [&] {
      text = QString();
      text = clipboardText(all);
    });
    const Timing set = median(runs, [&] { QGuiApplication::clipboard()->setText(text); });
    qsizetype utf8 = 0;
    const Timing paste = median(runs, [&] { utf8 = QGuiApplication::clipboard()->mimeData()->text().toUtf8().size(); });
    std::printf("clipboard text  %7.2f s / %7.2f s  (%lld chars); setText %.3f s; UTF-8 for a paste %.3f s / %.3f s (%lld bytes)\n",
                build.wall, build.cpu, static_cast<long long>(text.size()), set.wall, paste.wall, paste.cpu,
                static_cast<long long>(utf8));
    QGuiApplication::clipboard()->clear();
  }
  // The way it was built at first (a string list per line, joined), on one
  // thread: only when asked for, as "cliplists".
  if (!only.isEmpty() && only.contains(QLatin1String("cliplists"))) {
    qsizetype size = 0;
    const Timing serial = median(runs, [&] {
      QStringList lines;
      QStringList cells;
      for (const auto& column : all.columns) cells << column.caption;
      lines << cells.join(QLatin1Char('\t'));
      for (int r = 0; r < all.rowCount(); ++r) {
        cells.clear();
        for (int c = 0; c < all.columnCount(); ++c) cells << all.text(r, c);
        lines << cells.join(QLatin1Char('\t'));
      }
      size = lines.join(QStringLiteral("\r\n")).size();
    });
    std::printf("clipboard text, one thread and string lists  %7.2f s / %7.2f s  (%lld chars)\n", serial.wall, serial.cpu,
                static_cast<long long>(size));
  }

  const Type others[] = {{"txt", false, ","}, {"html", false, ""}, {"xml", false, ""}, {"xls", true, ""}};
  for (const Type& type : others) {
    if (!wanted(type.extension)) continue;
    const Timing t = exportTiming(base, all, type, runs);
    std::printf("%-5s %7.2f s / %7.2f s  %8.1f MB\n", type.extension, t.wall, t.cpu,
                QFileInfo(base + QLatin1Char('.') + QLatin1String(type.extension)).size() / 1e6);
  }
  for (const char* ext : {"xlsx", "txt", "html", "xml", "xsl", "xls"}) QFile::remove(base + QLatin1Char('.') + QLatin1String(ext));
  return 0;
}
