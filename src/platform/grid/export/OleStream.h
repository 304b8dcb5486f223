#pragma once
#include <QString>

typedef struct _GsfOutput GsfOutput;
typedef struct _GsfOutfile GsfOutfile;

namespace tabulex {

// One named stream inside a new OLE2 compound file (written by libgsf).
// close() completes the file; without it the destructor only releases.
class OleStream {
 public:
  // Writes into the open descriptor `fd` (of the file at `filePath`), which
  // the stream now owns: libgsf makes no file of its own beside it.
  // `errorPath` is the path named in errors (the file the user asked for).
  OleStream(int fd, const QString& filePath, const char* streamName, const QString& errorPath);
  ~OleStream();
  OleStream(const OleStream&) = delete;
  OleStream& operator=(const OleStream&) = delete;

  void write(const char* data, qsizetype size);
  void close();

 private:
  [[noreturn]] void fail(GsfOutput* output) const;

  QString errorPath_;
  GsfOutput* sink_ = nullptr;
  GsfOutfile* ole_ = nullptr;
  GsfOutput* stream_ = nullptr;
};

}  // namespace tabulex
