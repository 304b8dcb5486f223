#pragma once
#include <QString>
#include <QStringList>

namespace tabulex {

// A type list in the "Label|*.ext|Label|*.ext" form, as Qt name filters
// ("Label (*.ext)"), one per type, in order. A trailing label without a
// pattern is dropped.
QStringList qtNameFilters(const QString& typeList);

}  // namespace tabulex
