#include "SpanishInterface.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tabulex {

QStringList spanishTranslationFolders() {
  return {QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
          QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

QString installSpanishInterface(QCoreApplication& app, const QStringList& folders) {
  const QLocale spanish(QLocale::Spanish, QLocale::Mexico);
  QLocale::setDefault(spanish);
  for (const QString& folder : folders) {
    auto* translator = new QTranslator(&app);
    if (translator->load(spanish, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
      app.installTranslator(translator);
      return translator->filePath();
    }
    delete translator;
  }
  return QString();
}

}  // namespace tabulex
