#include "ChartFont.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QtDebug>

namespace tabulex {

namespace {

bool known(const QString& family, bool bold, bool italic) {
  if (!QFontDatabase::hasFamily(family)) return false;
  const QStringList styles = QFontDatabase::styles(family);
  for (const QString& style : styles) {
    const int weight = QFontDatabase::weight(family, style);
    // Book is 400 and bold 700; ExtraLight (200) stands for neither.
    const bool isBold = weight >= QFont::DemiBold;
    const bool isBook = weight >= QFont::Normal && weight < QFont::DemiBold;
    if (QFontDatabase::italic(family, style) == italic && (bold ? isBold : isBook)) return true;
  }
  return false;
}

}  // namespace

const std::array<ChartFont::Face, 3>& ChartFont::faces() {
  static const std::array<Face, 3> kFaces = {{
      {"DejaVuSans.ttf", false, false},
      {"DejaVuSans-Bold.ttf", true, false},
      {"DejaVuSans-Oblique.ttf", false, true},
  }};
  return kFaces;
}

QString ChartFont::family() { return QStringLiteral("DejaVu Sans"); }

QString ChartFont::load(const QString& folder) {
  const QString name = family();
  const QDir dir(folder);
  for (const Face& face : faces()) {
    if (known(name, face.bold, face.italic)) continue;
    const QString path = dir.filePath(QString::fromLatin1(face.file));
    if (QFileInfo::exists(path) && QFontDatabase::addApplicationFont(path) < 0)
      qWarning().noquote() << QStringLiteral("No se pudo cargar el tipo de letra %1").arg(QDir::toNativeSeparators(path));
  }
  if (known(name, false, false)) return name;
  // The name the application's font resolves to ("Tahoma"), not an alias
  // such as "Sans Serif" that an SVG reader would not know.
  const QString fallback = QFontInfo(QGuiApplication::font()).family();
  qWarning().noquote() << QStringLiteral(
                              "Falta el tipo de letra %1 (ni en el sistema ni en %2): las gráficas se dibujan con «%3»")
                              .arg(name, QDir::toNativeSeparators(folder), fallback);
  return fallback;
}

QString ChartFont::resolvedFamily() {
  static const QString resolved = load(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
  return resolved;
}

QFont ChartFont::font(const QString& familyName, int pixelSize, bool bold, bool italic) {
  QFont f(familyName);
  f.setPixelSize(pixelSize);
  f.setBold(bold);
  f.setItalic(italic);
  // Unhinted outlines: advances and glyphs then come from the font file
  // alone, not from the system's hinting settings.
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

}  // namespace tabulex
