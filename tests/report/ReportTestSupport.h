#pragma once
// Reading back what tabulex-report wrote (with Python's openpyxl and xlrd)
// and comparing it with what the windows' classes produce.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <cmath>
#include <memory>

#include "Dataset.h"
#include "FilterText.h"
#include "MemTable.h"
#include "Query.h"
#include "ReportOptions.h"
#include "ReportSession.h"
#include "SummaryRun.h"
#include "SummaryTables.h"
#include "WorkSheetEdadEscolaridad.h"

namespace tabulex::reporttest {

// {"sheets": {name: rows}, "order": [names]} of an .xlsx or .xls file.
inline QJsonObject readBook(const QString& path) {
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral(TABULEX_SOURCE_DIR "/tests/report/read_book.py"), path});
  // A reader that never ran (under Wine it cannot) must not read as an empty book.
  EXPECT_TRUE(python.waitForFinished(120000)) << "python3 did not run";
  const QByteArray out = python.readAllStandardOutput();
  EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  return QJsonDocument::fromJson(out).object();
}

inline QJsonArray sheetRows(const QJsonObject& book, const QString& sheet) {
  return book.value(QStringLiteral("sheets")).toObject().value(sheet).toArray();
}

// One cell read back against the data set's value, as the writers store it:
// numbers and dates typed (`typed`), everything else the displayed text.
inline bool cellMatches(const QJsonValue& cell, const Dataset& ds, int row, int field, bool typed) {
  if (ds.isNull(row, field)) return cell.isNull() || (cell.isString() && cell.toString().isEmpty());
  const FieldType type = ds.field(field).type;
  const QVariant value = ds.value(row, field);
  if (typed && (type == FieldType::SmallInt || type == FieldType::Integer || type == FieldType::Float)) {
    if (!cell.isDouble()) return false;
    const double expected = value.toDouble();
    return std::fabs(cell.toDouble() - expected) <= 1e-9 * std::max(1.0, std::fabs(expected));
  }
  if (typed && type == FieldType::Date)
    return cell.isObject() && cell.toObject().value(QStringLiteral("date")).toString() == value.toDate().toString(Qt::ISODate);
  const QString text = ds.displayText(row, field);
  if (text.isEmpty()) return cell.isNull();
  return cell.isString() && cell.toString() == text;
}

// A sheet as the report writes it: the title row, the header row with the
// field names, every row of the data set in order, an empty footer row.
inline void expectSheetEquals(const QJsonArray& rows, const Dataset& ds, const QString& title, const QString& what,
                              bool typed = true) {
  SCOPED_TRACE(what.toStdString());
  ASSERT_EQ(rows.size(), ds.rowCount() + 3);
  EXPECT_EQ(rows[0].toArray()[0].toString(), title);
  const QJsonArray header = rows[1].toArray();
  for (int f = 0; f < ds.fieldCount(); ++f) EXPECT_EQ(header[f].toString(), ds.field(f).name);
  for (int r = 0; r < ds.rowCount(); ++r) {
    const QJsonArray cells = rows[r + 2].toArray();
    for (int f = 0; f < ds.fieldCount(); ++f) {
      EXPECT_TRUE(cellMatches(cells[f], ds, r, f, typed))
          << "row " << r << " field " << ds.field(f).name.toStdString() << ": "
          << QJsonDocument(QJsonArray{cells[f]}).toJson(QJsonDocument::Compact).toStdString() << " vs \""
          << ds.displayText(r, f).toStdString() << "\"";
    }
  }
  for (const QJsonValue& cell : rows.last().toArray()) EXPECT_TRUE(cell.isNull());
}

// What "Filtrar" and "Resumir" give for one campus, computed here with the
// windows' own classes.
struct CampusExpectation {
  filter::FilterText text;
  std::unique_ptr<data::Query> query;
  std::unique_ptr<SummaryTables> tables;
};

inline CampusExpectation expectCampus(const report::ReportOptions& options, const QString& key,
                                      const QStringList& sqlLines = {}) {
  CampusExpectation e;
  e.text = filter::buildFilterText(options.criteria(key));
  e.query = std::make_unique<data::Query>();
  e.query->setSessionName(report::ReportSession::name());
  e.query->setDatabaseName(QDir::fromNativeSeparators(options.origen) + QLatin1Char('/'));
  e.query->setSql(sqlLines.isEmpty() ? e.text.sql : sqlLines);
  e.query->Open();
  e.tables = std::make_unique<SummaryTables>();
  WorkSheetEdadEscolaridad sheet;
  SummaryRun(*e.tables, sheet).Resumir(*e.query);
  return e;
}

inline QString toolPath() { return QStringLiteral(TABULEX_BINARY_DIR "/tools/report/tabulex-report"); }

}  // namespace tabulex::reporttest
