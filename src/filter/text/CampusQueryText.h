#pragma once
#include <QString>
#include <QStringList>

namespace tabulex::filter {

// The campus query: Planteles of the source folder with the municipality's
// name from Municipios of the default folder `defaultFolder` (the Default box).
QStringList campusQueryLines(const QString& defaultFolder);

// The folder of a chosen file: its full name up to and including the last
// path delimiter; empty when there is none.
QString folderOfFile(const QString& fileName);

}  // namespace tabulex::filter
