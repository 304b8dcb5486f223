#include "ZipPackage.h"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <stdexcept>

#include "FileCalls.h"
#include "FileCreationError.h"
#include "LocalTime.h"

namespace tabulex {

namespace {

// Deflate's fastest level: a spreadsheet's XML repeats itself so much that
// level 1 still shrinks it about sevenfold, at three times the speed of the
// default level, which is what keeps a million-row save within seconds.
constexpr int kLevel = 1;

zip_fileinfo nowInfo() {
  zip_fileinfo info{};
  const std::tm local = localTime(std::time(nullptr));
  info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
  info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
  info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
  info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
  info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
  info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
  return info;
}

// The archive's file opened by its UTF-8 name through FileCalls (wide calls
// on Windows, where minizip's own would read the name in the ANSI code
// page); the rest of minizip's stdio functions work on the stream as it is.
voidpf ZCALLBACK openUtf8(voidpf, const void* name, int) { return filecalls::openEmptied(static_cast<const char*>(name)); }

}  // namespace

ZipPackage::ZipPackage(const QString& filePath, const QString& reportedPath, ParallelDeflate::Engine engine)
    : reported_(reportedPath), engine_(engine) {
  errno = 0;
  zlib_filefunc64_def files{};
  fill_fopen64_filefunc(&files);
  files.zopen64_file = &openUtf8;
  zip_ = zipOpen2_64(filePath.toUtf8().constData(), APPEND_STATUS_CREATE, nullptr, &files);
  if (!zip_) throw FileCreationError(reported_, errno ? errno : EIO);
}

ZipPackage::~ZipPackage() {
  deflate_.reset();
  if (!zip_) return;
  if (entryOpen_) zipCloseFileInZipRaw64(zip_, 0, 0);
  zipClose(zip_, nullptr);
}

void ZipPackage::check(int result) const {
  if (result == ZIP_OK) return;
  if (result == ZIP_ERRNO) throw FileCreationError(reported_, errno ? errno : EIO);
  throw FileCreationError(reported_, QStringLiteral("error %1 al comprimir el paquete").arg(result));
}

void ZipPackage::beginEntry(const char* name, bool large) {
  const zip_fileinfo info = nowInfo();
  errno = 0;
  // Raw: the archive stores the deflate stream ParallelDeflate makes.
  check(zipOpenNewFileInZip2_64(zip_, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, kLevel, 1,
                                large ? 1 : 0));
  entryOpen_ = true;
  deflate_ = std::make_unique<ParallelDeflate>(kLevel, [this](std::string_view bytes) { writeRaw(bytes); }, engine_);
}

void ZipPackage::write(std::string_view bytes) {
  try {
    deflate_->write(bytes);
  } catch (const FileCreationError&) {
    throw;
  } catch (const std::runtime_error& e) {
    throw FileCreationError(reported_, QString::fromUtf8(e.what()));
  }
}

void ZipPackage::writeRaw(std::string_view bytes) {
  // zipWriteInFileInZip takes an unsigned length: large buffers go in pieces.
  constexpr size_t kPiece = 1u << 30;
  while (!bytes.empty()) {
    const size_t n = std::min(bytes.size(), kPiece);
    errno = 0;
    check(zipWriteInFileInZip(zip_, bytes.data(), static_cast<unsigned>(n)));
    bytes.remove_prefix(n);
  }
}

void ZipPackage::endEntry() {
  try {
    deflate_->finish();
  } catch (const FileCreationError&) {
    throw;
  } catch (const std::runtime_error& e) {
    throw FileCreationError(reported_, QString::fromUtf8(e.what()));
  }
  const std::uint64_t size = deflate_->size();
  const std::uint32_t crc = deflate_->crc();
  deflate_.reset();
  entryOpen_ = false;
  errno = 0;
  check(zipCloseFileInZipRaw64(zip_, size, crc));
}

void ZipPackage::close() {
  void* zip = zip_;
  zip_ = nullptr;
  errno = 0;
  check(zipClose(zip, nullptr));
}

}  // namespace tabulex
