#pragma once
#include <QString>
#include <memory>

namespace tabulex::data {
class Session;
}

namespace tabulex::report {

// What the windowed program sets up at start-up: the engine's working folder
// (the program's folder) and the password of the source tables.
struct ReportEnvironment {
  QString programFolder;
  QString password;
  int codePage = -1;  // --codepage: one code page for every table (-1: the setting)
};

// The session "MiSesion", active while this object lives. The report opens
// one per campus: ending it drops the engine's cached tables, so memory is
// bounded by the largest campus, not by the institute.
class ReportSession {
 public:
  explicit ReportSession(const ReportEnvironment& environment);
  ~ReportSession();
  ReportSession(const ReportSession&) = delete;
  ReportSession& operator=(const ReportSession&) = delete;

  static QString name();  // "MiSesion"

  // The campus's one statement has run: the tables' columns that its result
  // does not show (join keys, filtered fields) and the join key maps go now,
  // not when the campus's files are written.
  void dropCachedTables();

 private:
  std::unique_ptr<data::Session> session_;
};

}  // namespace tabulex::report
