#pragma once
// Shared by the export tests: a small typed data set, grid contents over it,
// and the independent readers (Python with openpyxl/xlrd, xmllint, xsltproc)
// the written files are checked with.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <vector>

#include "Dataset.h"
#include "GridContent.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QJsonArray& a, std::ostream* os) { *os << QJsonDocument(a).toJson(QJsonDocument::Compact).toStdString(); }
inline void PrintTo(const QJsonValue& v, std::ostream* os) { *os << QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact).toStdString(); }
QT_END_NAMESPACE

namespace tabulex::testing {

class TableDataset : public Dataset {
 public:
  TableDataset(std::vector<FieldDef> fields, std::vector<QVariantList> rows)
      : fields_(std::move(fields)), rows_(std::move(rows)) {}
  bool isActive() const override { return true; }
  int fieldCount() const override { return static_cast<int>(fields_.size()); }
  FieldDef field(int index) const override { return fields_[index]; }
  int rowCount() const override { return static_cast<int>(rows_.size()); }
  bool isNull(int row, int field) const override { return !rows_[row][field].isValid(); }
  QVariant value(int row, int field) const override { return rows_[row][field]; }

 private:
  std::vector<FieldDef> fields_;
  std::vector<QVariantList> rows_;
};

// Every field as a visible column, captioned with its name, over `rows`.
inline GridContent contentOf(const Dataset& data, std::vector<int> rows) {
  GridContent content;
  content.dataset = &data;
  for (int f = 0; f < data.fieldCount(); ++f) content.columns.push_back({data.field(f).name, f, data.field(f).type, 80});
  content.rows = std::move(rows);
  return content;
}
inline GridContent allRowsOf(const Dataset& data) {
  std::vector<int> rows(data.rowCount());
  for (int r = 0; r < data.rowCount(); ++r) rows[r] = r;
  return contentOf(data, rows);
}

// A course list with the awkward cases: a comma, quotes, a line break,
// markup characters, non-Latin-1 text, nulls, every value type.
inline TableDataset* courseData() {
  std::vector<FieldDef> fields{{"Nombre", FieldType::Text, 40},  {"Curso", FieldType::Text, 60},
                               {"Edad", FieldType::Integer, 0},  {"Promedio", FieldType::Float, 0},
                               {"Alta", FieldType::Date, 0},     {"Hora", FieldType::Time, 0},
                               {"Registro", FieldType::DateTime, 0}, {"Activo", FieldType::Boolean, 0}};
  std::vector<QVariantList> rows{
      {QStringLiteral("Ana Pérez"), QStringLiteral("Corte, confección y \"moda\"\nnivel 1"), qint64(17), 8.75,
       QDate(2015, 9, 1), QTime(8, 30, 0), QDateTime(QDate(2015, 9, 1), QTime(8, 30, 15)), true},
      {QStringLiteral("Bruno <b>&</b>"), QStringLiteral("Soldadura"), qint64(45), 10.0, QDate(2015, 12, 31),
       QTime(23, 59, 59), QDateTime(QDate(2016, 1, 2), QTime(0, 0, 0)), false},
      {QStringLiteral("Ñandú 東京"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
  };
  return new TableDataset(fields, rows);
}

struct ProcessResult {
  int exitCode = -1;
  QByteArray out;
  QByteArray err;
};

inline ProcessResult run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(300000);
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
          p.readAllStandardError()};
}

// Runs `script` under Debian's Python (where openpyxl and xlrd live) with
// `args` as sys.argv[1:]; the script prints one JSON value.
inline QJsonValue python(const QString& script, const QStringList& args) {
  const ProcessResult r = run(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args);
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson("[" + r.out + "]", &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString() << r.err.toStdString();
  return doc.array().at(0);
}

// Decodes a UTF-16LE file that must begin with a byte-order mark.
inline QString decodeUtf16File(const QString& path) {
  const QJsonValue v = python(QStringLiteral(R"(
import json, sys
raw = open(sys.argv[1], 'rb').read()
print(json.dumps({'bom': raw[:2] == b'\xff\xfe', 'text': raw[2:].decode('utf-16-le')}))
)"),
                              {path});
  EXPECT_TRUE(v[QStringLiteral("bom")].toBool()) << path.toStdString();
  return v[QStringLiteral("text")].toString();
}

inline QStringList filesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

inline QJsonArray toJson(const QStringList& list) { return QJsonArray::fromStringList(list); }

// The texts a grid shows, line by line: header, rows, footer (empty cells).
inline QJsonArray expectedLines(const GridContent& content) {
  QJsonArray lines;
  QStringList header;
  for (const auto& c : content.columns) header << c.caption;
  lines.append(toJson(header));
  for (int r = 0; r < content.rowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < content.columnCount(); ++c) cells << content.text(r, c);
    lines.append(toJson(cells));
  }
  QStringList footer;
  for (int c = 0; c < content.columnCount(); ++c) footer << QString();
  lines.append(toJson(footer));
  return lines;
}

}  // namespace tabulex::testing
