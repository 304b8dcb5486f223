#pragma once
#include <QHash>
#include <QString>
#include <array>
#include <vector>

#include "MemTable.h"
#include "SummaryRecordReader.h"
#include "SummaryRules.h"

namespace tabulex {

class WorkSheetEdadEscolaridad;

// The first pass of a summary run: every student-course record counted into
// TablaAutorizaciones, TablaServicios and the work sheet.
//
// A row is looked up in its table (without regard to case) only the first
// time an exact key text appears; the row it names is remembered for that
// text, and the row's counters are kept as numbers until the pass ends.
// They are written into the tables when the pass ends, also when it fails,
// so the tables then hold exactly the counts of the records before the
// failing one. A counter that never counted stays null.
class SummaryFirstPass {
 public:
  SummaryFirstPass(MemTable& autorizaciones, MemTable& servicios, WorkSheetEdadEscolaridad& sheet);

  // Reads every record of the query once, first to last.
  void run(const Dataset& query);

 private:
  struct AuthorizationCounts {
    QString key;  // the text that created the row
    int nalumnos = 0;
    int outcome[5] = {};  // by summary::Outcome; Other unused
  };
  struct ServiceCounts {
    int hombres = 0;
    int mujeres = 0;
    int ages[summary::kServiceAgeBrackets] = {};
  };

  void countRecord(const SummaryRecordReader& reader, int row, bool readHours);
  int authorizationRow(const QString& key, const QString& courseCode, qint64 courseType, int serviceType,
                       const SummaryRecordReader& reader, int row);
  int serviceRow(int serviceType, const QString& courseCode, qint64 courseType, const SummaryRecordReader& reader,
                 int row);
  void addStudent(int authorizationRow);
  void writeCounts();

  MemTable& aut_;
  MemTable& serv_;
  WorkSheetEdadEscolaridad& sheet_;
  std::vector<AuthorizationCounts> autCounts_;
  std::vector<ServiceCounts> servCounts_;
  QHash<QString, int> autRowByText_;
  std::array<QHash<QString, int>, 7> servRowByText_;  // by service type 1..6
  QString lastAutText_;
  int lastAutRow_ = -1;
  QString lastCourseCode_;
  qint64 lastCourseType_ = 0;
  int lastServiceType_ = 0;
  int lastServRow_ = -1;
};

}  // namespace tabulex
