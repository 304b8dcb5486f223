#pragma once
#include <QVariant>
#include <memory>
#include <vector>

#include "ChartWorkbook.h"

namespace tabulex {
class MemTable;
}

namespace tabulex::report {

// The institute's authorizations with most students, gathered campus by
// campus while the full list goes to its sheet and is not kept: what
// "Resultados por autorización" needs, with each row's place on the sheet.
class InstituteTopAutorizaciones {
 public:
  InstituteTopAutorizaciones();
  ~InstituteTopAutorizaciones();

  // A campus's authorization rows, in the order the sheet receives them.
  void add(const MemTable& campus);
  // The kept rows as a table (rebuilt on each call) with their sheet rows.
  ChartWorkbook::AutorizacionesTop top();

 private:
  struct Entry {
    double students;
    int sheetRow;
    std::vector<QVariant> values;
  };
  std::vector<Entry> kept_;
  std::unique_ptr<MemTable> table_;
  int total_ = 0;
};

}  // namespace tabulex::report
