#pragma once
#include <QObject>
#include <QString>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Engine.h"

namespace tabulex::data {

// The database session: a name that queries refer to, the engine's working
// folders, and the passwords tried on encrypted tables. One engine (and so one
// table cache) per session.
class Session : public QObject {
  Q_OBJECT
 public:
  explicit Session(QObject* parent = nullptr);
  ~Session() override;

  void setSessionName(const QString& name);
  QString sessionName() const { return name_; }
  void setNetFileDir(const QString& dir) { netFileDir_ = dir; }
  QString NetFileDir() const { return netFileDir_; }
  void setPrivateDir(const QString& dir) { privateDir_ = dir; }
  QString PrivateDir() const { return privateDir_; }

  // Activation checks that the working folders exist and applies the code
  // page setting (engine/codepage) unless setCodePage chose one; throws
  // SessionError, or std::runtime_error for a setting that names no code page.
  void setActive(bool active);
  // Forces one code page for every table (0: trust each header), over the setting.
  void setCodePage(int codePage);
  bool isActive() const { return active_; }

  void AddPassword(const QString& password);
  bool hasPasswords() const { return !passwords_.empty(); }
  const std::vector<std::string>& passwords() const { return passwords_; }

  const engine::Engine& engine() const { return engine_; }

  // The active session of that name (case-insensitive), or nullptr; the
  // calling thread's own session when more than one thread has one.
  static Session* find(const QString& name);

 private:
  QString name_;
  QString netFileDir_;
  QString privateDir_;
  bool active_ = false;
  bool codePageChosen_ = false;
  std::vector<std::string> passwords_;
  std::thread::id owner_;  // the thread that made it
  engine::Engine engine_;
};

}  // namespace tabulex::data
