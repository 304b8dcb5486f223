#include "InstituteTopAutorizaciones.h"

#include <algorithm>

#include "ChartModelBuilder.h"
#include "MemTable.h"
#include "SummaryTables.h"

namespace tabulex::report {

InstituteTopAutorizaciones::InstituteTopAutorizaciones()
    : table_(SummaryTables::createTablaAutorizaciones(nullptr)) {}

InstituteTopAutorizaciones::~InstituteTopAutorizaciones() = default;

void InstituteTopAutorizaciones::add(const MemTable& campus) {
  const int students = campus.fieldIndex(QStringLiteral("Nalumnos"));
  const auto before = [](const Entry& a, const Entry& b) {
    return a.students != b.students ? a.students > b.students : a.sheetRow < b.sheetRow;
  };
  for (int r = 0; r < campus.rowCount(); ++r) {
    Entry e{campus.isNull(r, students) ? 0 : campus.value(r, students).toDouble(), total_++, {}};
    if (kept_.size() >= static_cast<size_t>(ChartModelBuilder::kMaxAutorizaciones) && !before(e, kept_.back())) continue;
    for (int f = 0; f < campus.fieldCount(); ++f) e.values.push_back(campus.value(r, f));
    kept_.insert(std::upper_bound(kept_.begin(), kept_.end(), e, before), std::move(e));
    if (kept_.size() > static_cast<size_t>(ChartModelBuilder::kMaxAutorizaciones)) kept_.pop_back();
  }
}

ChartWorkbook::AutorizacionesTop InstituteTopAutorizaciones::top() {
  table_->EmptyDataSet();
  ChartWorkbook::AutorizacionesTop out;
  for (const Entry& e : kept_) {
    table_->Append();
    for (int f = 0; f < table_->fieldCount() && f < static_cast<int>(e.values.size()); ++f) {
      const QVariant& v = e.values[f];
      MemField field(table_.get(), f);
      if (!v.isValid() || v.isNull())
        field.Clear();
      else if (table_->field(f).type == FieldType::Text)
        field.SetAsString(v.toString());
      else
        field.SetAsInteger(v.toLongLong());
    }
    table_->Post();
    out.sheetRows.push_back(e.sheetRow);
  }
  out.rows = table_.get();
  out.total = total_;
  return out;
}

}  // namespace tabulex::report
