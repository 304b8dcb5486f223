#include "Session.h"

#include <QDir>
#include <QList>

#include "CodePageSetting.h"
#include "DataError.h"

namespace tabulex::data {

namespace {
QList<Session*>& registry() {
  static QList<Session*> sessions;
  return sessions;
}
}  // namespace

Session::Session(QObject* parent) : QObject(parent) { registry().append(this); }

Session::~Session() { registry().removeAll(this); }

void Session::setSessionName(const QString& name) { name_ = name; }

void Session::setActive(bool active) {
  if (active && !active_) {
    for (const QString& dir : {netFileDir_, privateDir_}) {
      if (!dir.isEmpty() && !QDir(dir).exists())
        throw DataError(QStringLiteral("No se puede activar la sesión %1: no existe la carpeta de trabajo %2")
                            .arg(name_, dir)
                            .toStdString());
    }
  }
  if (active && !active_ && !codePageChosen_) engine_.catalog().setCodePage(CodePageSetting::codePage());
  active_ = active;
}

void Session::setCodePage(int codePage) {
  codePageChosen_ = true;
  engine_.catalog().setCodePage(codePage);
}

void Session::AddPassword(const QString& password) {
  const std::string pw = password.toStdString();
  for (const std::string& known : passwords_)
    if (known == pw) return;
  passwords_.push_back(pw);
}

Session* Session::find(const QString& name) {
  for (Session* s : registry())
    if (s->isActive() && s->sessionName().compare(name, Qt::CaseInsensitive) == 0) return s;
  return nullptr;
}

}  // namespace tabulex::data
