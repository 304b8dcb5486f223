#include "OleStream.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <unistd.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-output.h>
#include <gsf/gsf-utils.h>

#include "FileCreationError.h"

namespace tabulex {

namespace {

void initOnce() {
  static const bool done = [] {
    gsf_init();
    return true;
  }();
  (void)done;
}

// libgsf reports a failed system call with its errno as the code and the C
// library's text, which is English here: such reasons get their Spanish name.
QString reasonOf(const GError* error) {
  if (!error) return QStringLiteral("error al escribir");
  if (error->code > 0 && qstrcmp(error->message, g_strerror(error->code)) == 0)
    return FileCreationError::systemReason(error->code);
  return QString::fromUtf8(error->message);
}

}  // namespace

OleStream::OleStream(int fd, const QString& filePath, const char* streamName, const QString& errorPath)
    : errorPath_(errorPath) {
  initOnce();
  std::FILE* file = ::fdopen(fd, "wb");
  if (!file) {
    const int err = errno;
    ::close(fd);
    throw FileCreationError(errorPath_, err);
  }
  // Given a path, libgsf would write a ".gsf-save-" file of its own and
  // rename it, which an interruption would leave behind.
  sink_ = gsf_output_stdio_new_FILE(QFile::encodeName(filePath).constData(), file, FALSE);
  if (!sink_) {
    std::fclose(file);
    throw FileCreationError(errorPath_, QStringLiteral("error al escribir"));
  }
  ole_ = gsf_outfile_msole_new(sink_);
  stream_ = gsf_outfile_new_child(ole_, streamName, FALSE);
  if (!ole_ || !stream_) fail(sink_);
}

OleStream::~OleStream() {
  if (stream_) g_object_unref(stream_);
  if (ole_) g_object_unref(ole_);
  if (sink_) g_object_unref(sink_);
}

void OleStream::write(const char* data, qsizetype size) {
  if (!gsf_output_write(stream_, static_cast<size_t>(size), reinterpret_cast<const guint8*>(data))) fail(stream_);
}

void OleStream::close() {
  if (!gsf_output_close(stream_)) fail(stream_);
  if (!gsf_output_close(GSF_OUTPUT(ole_))) fail(GSF_OUTPUT(ole_));
  if (!gsf_output_is_closed(sink_) && !gsf_output_close(sink_)) fail(sink_);
}

void OleStream::fail(GsfOutput* output) const {
  throw FileCreationError(errorPath_, reasonOf(output ? gsf_output_error(output) : nullptr));
}

}  // namespace tabulex
