#include "Session.h"

#include <QDir>
#include <QList>
#include <mutex>

#include "CodePageSetting.h"
#include "DataError.h"

namespace tabulex::data {

namespace {
// Sessions are made and ended on worker threads too (a report runs campuses
// side by side), each thread with its own.
std::mutex registryMutex;
QList<Session*>& registry() {
  static QList<Session*> sessions;
  return sessions;
}
}  // namespace

Session::Session(QObject* parent) : QObject(parent), owner_(std::this_thread::get_id()) {
  const std::lock_guard<std::mutex> lock(registryMutex);
  registry().append(this);
}

Session::~Session() {
  const std::lock_guard<std::mutex> lock(registryMutex);
  registry().removeAll(this);
}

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
  const std::lock_guard<std::mutex> lock(registryMutex);
  Session* found = nullptr;
  for (Session* s : registry()) {
    if (!s->isActive() || s->sessionName().compare(name, Qt::CaseInsensitive) != 0) continue;
    // Two threads may each have a session of the same name: each query
    // takes its own thread's.
    if (s->owner_ == std::this_thread::get_id()) return s;
    if (!found) found = s;
  }
  return found;
}

}  // namespace tabulex::data
