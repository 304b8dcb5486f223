#include "Catalog.h"

#include <algorithm>
#include <filesystem>

#include "EngineError.h"
#include "SystemErrorText.h"
#include "Utf8Path.h"
#include "storage/ParadoxReader.h"
#include "storage/SystemFile.h"

namespace tabulex::engine {

namespace fs = std::filesystem;

namespace {

systemfile::Stamp stampOf(const std::string& path) {
  systemfile::Stamp stamp;
  if (!systemfile::stampOf(path, stamp)) stamp.size = -1;
  return stamp;
}

bool sameFields(const Table& a, const Table& b) {
  if (a.fields.size() != b.fields.size() || a.rowCount != b.rowCount) return false;
  for (std::size_t i = 0; i < a.fields.size(); ++i)
    if (a.fields[i].name != b.fields[i].name || a.fields[i].type != b.fields[i].type || a.fields[i].size != b.fields[i].size)
      return false;
  return true;
}

// `base` with the columns of `added` it lacks (the same version of one file).
std::shared_ptr<const Table> merged(const Table& base, const Table& added) {
  auto table = std::make_shared<Table>(added);
  table->noteParts.perField.resize(table->fields.size());
  for (std::size_t i = 0; i < table->fields.size(); ++i) {
    if (!base.columns.loaded(i)) continue;
    table->columns.set(i, base.columns.shared(i));
    table->noteParts.perField[i] = i < base.noteParts.perField.size() ? base.noteParts.perField[i] : std::string();
  }
  table->assembleNotes();
  return table;
}

bool covers(const Table& table, const std::vector<bool>& fields) {
  for (std::size_t i = 0; i < fields.size() && i < table.columns.size(); ++i)
    if (fields[i] && !table.columns.loaded(i)) return false;
  return table.columns.size() == table.fields.size();
}

std::vector<std::string> splitReference(const std::string& reference) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : reference) {
    if (c == '\\' || c == '/') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

bool endsWithDb(const std::string& name) {
  return name.size() > 3 && equalsNoCase(std::string_view(name).substr(name.size() - 3), ".db");
}

[[noreturn]] void throwUnreadable(const fs::path& dir, const std::error_code& ec) {
  const bool denied = ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted;
  throw EngineError("No se puede leer la carpeta " + utf8String(dir) + ": " +
                    (denied ? std::string("sin permiso de lectura") : systemErrorText(ec.value())));
}

// The entry of `dir` named `name` without regard to case (an exact match
// first), of the wanted kind; empty when there is none. A folder that cannot
// be searched or listed is an error of its own, never "no such table".
fs::path findEntry(const fs::path& dir, const std::string& name, bool wantDirectory) {
  std::error_code ec;
  const auto kindOk = [&](const fs::path& p) {
    std::error_code e;
    const fs::file_status st = fs::status(p, e);
    if (e && e != std::errc::no_such_file_or_directory && e != std::errc::not_a_directory) throwUnreadable(dir, e);
    return wantDirectory ? fs::is_directory(st) : fs::is_regular_file(st);
  };
#ifndef _WIN32
  // Windows finds any spelling directly; the scan below gives the name as it is on disk, which
  // the table's name and the cache key need.
  const fs::path exact = dir / utf8Path(name);
  if (kindOk(exact)) return exact;
#endif
  std::vector<fs::path> matches;
  fs::directory_iterator it(dir, ec);
  if (ec) throwUnreadable(dir, ec);
  for (fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) throwUnreadable(dir, ec);
    if (equalsNoCase(utf8String(it->path().filename()), name) && kindOk(it->path())) matches.push_back(it->path());
  }
  if (ec) throwUnreadable(dir, ec);
  if (matches.empty()) return {};
  return *std::min_element(matches.begin(), matches.end());
}

}  // namespace

std::string Catalog::resolve(const std::string& folder, const std::string& reference) {
  std::error_code ec;
  const fs::file_status status = fs::status(utf8Path(folder), ec);
  if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
    throwUnreadable(utf8Path(folder), ec);
  if (folder.empty() || !fs::is_directory(status)) throw EngineError("No existe la carpeta " + folder);
  const std::vector<std::string> parts = splitReference(reference);
  const auto missing = [&] {
    return EngineError("No existe la tabla \"" + reference + "\" en " + folder);
  };
  if (parts.empty()) throw missing();
  // Every component names an entry inside the folder: no way up or around.
  for (const std::string& part : parts)
    if (part == "." || part == "..") throw missing();
  fs::path current = utf8Path(folder);
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    current = findEntry(current, parts[i], true);
    if (current.empty()) throw missing();
  }
  const std::string& last = parts.back();
  fs::path file = findEntry(current, endsWithDb(last) ? last : last + ".DB", false);
  if (file.empty()) throw missing();
  // The folder may come with '/' on Windows: messages and the cache name the file one way.
  return utf8String(file.make_preferred());
}

std::shared_ptr<const Table> Catalog::open(const std::string& folder, const std::string& reference,
                                           const std::vector<std::string>& passwords) {
  const std::shared_ptr<const Table> shape = describe(folder, reference, passwords);
  return load(shape, passwords, std::vector<bool>(shape->fields.size(), true));
}

std::shared_ptr<const Table> Catalog::describe(const std::string& folder, const std::string& reference,
                                               const std::vector<std::string>& passwords) {
  const std::string path = resolve(folder, reference);
  const systemfile::Stamp before = stampOf(path);
  int codePage = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = cache_.find(path);
    if (before.size >= 0 && it != cache_.end() && it->second.stamp == before) {
      // The cached table was opened with someone's password: check this caller's.
      checkParadoxPassword(path, passwords);
      return it->second.table;
    }
    codePage = codePage_;
  }
  systemfile::Stamp read;
  ReadScope scope;
  scope.headerOnly = true;
  scope.stamp = &read;
  std::shared_ptr<const Table> table = readParadoxTable(path, passwords, codePage, scope);
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = cache_.find(path);
  // Columns read meanwhile by another caller, of this very version, stay.
  if (it != cache_.end() && it->second.stamp == read) return it->second.table;
  if (codePage == codePage_) cache_[path] = Entry{read, table};
  return table;
}

std::shared_ptr<const Table> Catalog::load(const std::shared_ptr<const Table>& table,
                                           const std::vector<std::string>& passwords,
                                           const std::vector<bool>& fields, WorkerPool* pool) {
  if (covers(*table, fields)) return table;
  const std::string& path = table->path;
  std::shared_ptr<const Table> fresh;
  // A second try reads every column asked for: the first found another
  // version of the file than the one its columns were chosen on.
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::shared_ptr<const Table> base = table;
    int codePage = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      const auto it = cache_.find(path);
      if (it != cache_.end()) {
        if (covers(*it->second.table, fields) && it->second.stamp == stampOf(path)) return it->second.table;
        base = it->second.table;
      }
      codePage = codePage_;
    }
    std::vector<bool> missing(fields.size(), false);
    for (std::size_t i = 0; i < fields.size(); ++i)
      missing[i] = fields[i] && (attempt > 0 || i >= base->columns.size() || !base->columns.loaded(i));
    systemfile::Stamp read;
    ReadScope scope;
    scope.fields = &missing;
    scope.pool = pool;
    scope.stamp = &read;
    fresh = readParadoxTable(path, passwords, codePage, scope);
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = cache_.find(path);
    if (it != cache_.end() && it->second.stamp == read && sameFields(*it->second.table, *fresh))
      fresh = merged(*it->second.table, *fresh);
    if (!covers(*fresh, fields) && attempt == 0) continue;
    if (codePage == codePage_) cache_[path] = Entry{read, fresh};
    break;
  }
  return fresh;
}

void Catalog::setCodePage(int codePage) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (codePage == codePage_) return;
  codePage_ = codePage;
  cache_.clear();
}

int Catalog::codePage() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return codePage_;
}

std::size_t Catalog::cachedTables() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return cache_.size();
}

void Catalog::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  cache_.clear();
}

}  // namespace tabulex::engine
