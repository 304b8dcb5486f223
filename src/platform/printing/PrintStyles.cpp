#include "PrintStyles.h"

namespace tabulex {

const QString PrintStyles::kStandard = QStringLiteral("Estándar");

PrintStyles& PrintStyles::instance() {
  static PrintStyles styles;
  return styles;
}

PrintStyles::PrintStyles() { styles_.push_back({kStandard, {}, {}}); }

QStringList PrintStyles::names() const {
  QStringList list;
  for (const PrintStyle& s : styles_) list << s.Name;
  return list;
}

const PrintStyle* PrintStyles::find(const QString& name) const {
  for (const PrintStyle& s : styles_) {
    if (s.Name.compare(name, Qt::CaseInsensitive) == 0) return &s;
  }
  return nullptr;
}

QString PrintStyles::save(const PrintStyle& style) {
  const QString name = style.Name.trimmed();
  if (name.isEmpty()) return QStringLiteral("El estilo necesita un nombre");
  if (name.compare(kStandard, Qt::CaseInsensitive) == 0)
    return QStringLiteral("El estilo Estándar no se puede cambiar");
  PrintStyle stored = style;
  stored.Name = name;
  for (PrintStyle& s : styles_) {
    if (s.Name.compare(name, Qt::CaseInsensitive) == 0) {
      s = stored;
      return {};
    }
  }
  styles_.push_back(stored);
  return {};
}

QString PrintStyles::rename(const QString& from, const QString& to) {
  const QString name = to.trimmed();
  if (from.compare(kStandard, Qt::CaseInsensitive) == 0)
    return QStringLiteral("El estilo Estándar no se puede renombrar");
  if (name.isEmpty()) return QStringLiteral("El estilo necesita un nombre");
  const PrintStyle* other = find(name);
  if (other && other->Name.compare(from, Qt::CaseInsensitive) != 0) {
    return QStringLiteral("Ya existe un estilo llamado %1").arg(other->Name);
  }
  for (PrintStyle& s : styles_) {
    if (s.Name.compare(from, Qt::CaseInsensitive) == 0) {
      s.Name = name;
      return {};
    }
  }
  return QStringLiteral("No existe el estilo %1").arg(from);
}

QString PrintStyles::remove(const QString& name) {
  if (name.compare(kStandard, Qt::CaseInsensitive) == 0)
    return QStringLiteral("El estilo Estándar no se puede eliminar");
  for (auto it = styles_.begin(); it != styles_.end(); ++it) {
    if (it->Name.compare(name, Qt::CaseInsensitive) == 0) {
      styles_.erase(it);
      return {};
    }
  }
  return QStringLiteral("No existe el estilo %1").arg(name);
}

void PrintStyles::setStandard(const PrinterPage& page, const ReportDesign& design) {
  styles_.front().Page = page;
  styles_.front().Design = design;
}

}  // namespace tabulex
