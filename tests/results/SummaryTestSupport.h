#pragma once
#include <QString>
#include <QStringList>

#include "MemTable.h"
#include "SummaryRun.h"

namespace tabulex::test {

// A table cell as the summary grids show it, with "null" for an empty counter.
inline QString cellOf(const MemTable& table, int row, const QString& field) {
  const int f = table.fieldIndex(field);
  if (f < 0) return QStringLiteral("<no field %1>").arg(field);
  if (table.isNull(row, f)) return QStringLiteral("null");
  return table.displayText(row, f);
}

// Row index of the first row whose field shows `text`; -1 when none.
inline int rowWhere(const MemTable& table, const QString& field, const QString& text) {
  for (int r = 0; r < table.rowCount(); ++r) {
    if (cellOf(table, r, field) == text) return r;
  }
  return -1;
}

// Records what the run asks of its window, in order.
class RecordingObserver : public SummaryRun::Observer {
 public:
  QStringList events;
  void runStarted() override { events << QStringLiteral("start"); }
  void progressStarted(int maximum) override { events << QStringLiteral("max %1").arg(maximum); }
  void progressChanged(int position) override { events << QStringLiteral("pos %1").arg(position); }
  void processEvents() override { events << QStringLiteral("events"); }
  void runEnded() override { events << QStringLiteral("end"); }
  void information(const QString& text) override { events << QStringLiteral("info ") + text; }
};

}  // namespace tabulex::test
