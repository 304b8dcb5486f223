/*
 * Sets up the engine session that a report runs in. It points the session's net-file and private
 * folders at the program folder and adds the source tables' password before activating it.
 */
#include "ReportSession.h"

#include "Session.h"

namespace tabulex::report {

QString ReportSession::name() { return QStringLiteral("MiSesion"); }

ReportSession::ReportSession(const ReportEnvironment& environment) : session_(std::make_unique<data::Session>()) {
  session_->setSessionName(name());
  session_->setNetFileDir(environment.programFolder);
  session_->setPrivateDir(environment.programFolder);
  if (environment.codePage >= 0) session_->setCodePage(environment.codePage);
  session_->setActive(true);
  session_->AddPassword(environment.password);
}

// Defined here rather than in the header because data::Session is complete only here, and the
// unique_ptr needs that to delete it.
ReportSession::~ReportSession() = default;

void ReportSession::dropCachedTables() { session_->engine().dropCachedTables(); }

}  // namespace tabulex::report
