#include "Catalog.h"

#include <algorithm>
#include <filesystem>

#include "EngineError.h"
#include "SystemErrorText.h"
#include "Utf8Path.h"
#include "storage/ParadoxReader.h"

namespace tabulex::engine {

namespace fs = std::filesystem;

namespace {

struct FileStamp {
  long long size = -1;
  long long mtimeNs = 0;
};

FileStamp stampOf(const std::string& path) {
  std::error_code ec;
  FileStamp stamp;
  const auto size = fs::file_size(utf8Path(path), ec);
  if (ec) return stamp;
  const auto mtime = fs::last_write_time(utf8Path(path), ec);
  if (ec) return stamp;
  stamp.size = static_cast<long long>(size);
  stamp.mtimeNs = static_cast<long long>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(mtime.time_since_epoch()).count());
  return stamp;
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
  return utf8String(file);
}

std::shared_ptr<const Table> Catalog::open(const std::string& folder, const std::string& reference,
                                           const std::vector<std::string>& passwords) {
  const std::string path = resolve(folder, reference);
  const FileStamp before = stampOf(path);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = cache_.find(path);
    if (it != cache_.end() && it->second.size == before.size && it->second.mtimeNs == before.mtimeNs) {
      // The cached table was opened with someone's password: check this caller's.
      checkParadoxPassword(path, passwords);
      return it->second.table;
    }
  }
  // Read outside the lock: other tables stay available meanwhile.
  int codePage = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    codePage = codePage_;
  }
  std::shared_ptr<const Table> table = readParadoxTable(path, passwords, codePage);
  const FileStamp after = stampOf(path);
  if (before.size >= 0 && before.size == after.size && before.mtimeNs == after.mtimeNs) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (codePage != codePage_) return table;
    cache_[path] = Entry{after.size, after.mtimeNs, table};
  }
  return table;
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
