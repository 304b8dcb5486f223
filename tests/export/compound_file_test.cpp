// The compound file around the XLS stream, read back by xlrd's own OLE2
// reader: sizes either side of the mini-stream cutoff and of the 109
// allocation-table sectors that the header indexes by itself.
#include <gtest/gtest.h>

#include <QDir>
#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <fcntl.h>

#include "ExportTestSupport.h"
#include "FileCreationError.h"
#include "OleStream.h"

namespace tabulex {
namespace {
using testing::python;

QByteArray randomBytes(qsizetype size) {
  QByteArray bytes(size, Qt::Uninitialized);
  QRandomGenerator generator(static_cast<quint32>(size));
  for (char& b : bytes) b = static_cast<char>(generator.bounded(256));
  return bytes;
}

TEST(CompoundFileTest, OneStreamReadsBackWhole) {
  QTemporaryDir dir;
  // 0 and under 4096: the root's mini stream; 4096 and more: sectors of their
  // own; over 109 * 128 * 512 bytes the allocation table needs an extension.
  const qsizetype sizes[] = {0, 1, 63, 64, 4095, 4096, 4097, 100000, 109 * 128 * 512 + 1, 9 * 1024 * 1024};
  for (const qsizetype size : sizes) {
    SCOPED_TRACE(size);
    const QByteArray data = randomBytes(size);
    const QString path = dir.filePath(QStringLiteral("s%1.xls").arg(size));
    {
      const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
      ASSERT_GE(fd, 0);
      OleStream stream(fd, path, "Workbook", path);
      // In uneven pieces, as the sheet writer hands them over.
      qsizetype at = 0;
      for (qsizetype piece = 1; at < data.size(); piece = piece * 3 + 7) {
        const qsizetype n = std::min(piece, data.size() - at);
        stream.write(data.constData() + at, n);
        at += n;
      }
      stream.close();
    }
    const QJsonValue v = python(QStringLiteral(R"(
import hashlib, json, sys
from xlrd import compdoc
doc = compdoc.CompDoc(open(sys.argv[1], 'rb').read(), logfile=sys.stderr)
names = [d.name for d in doc.dirlist]
data = doc.get_named_stream('Workbook')
print(json.dumps({'names': names, 'size': len(data), 'sha': hashlib.sha256(data).hexdigest()}))
)"),
                                {path});
    EXPECT_EQ(v[QStringLiteral("names")].toArray().at(0).toString(), QStringLiteral("Root Entry"));
    EXPECT_EQ(v[QStringLiteral("names")].toArray().at(1).toString(), QStringLiteral("Workbook"));
    EXPECT_EQ(v[QStringLiteral("size")].toInteger(), size);
    EXPECT_EQ(v[QStringLiteral("sha")].toString(),
              QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex()));
    EXPECT_EQ(QFileInfo(path).size() % 512, 0);
  }
}

TEST(CompoundFileTest, AFileThatCannotBeWrittenIsNamedInTheError) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("libro.xls"));
  try {
    OleStream stream(-1, path, "Workbook", path);
    FAIL() << "opened";
  } catch (const FileCreationError& e) {
    EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QDir::toNativeSeparators(path)), -1) << e.what();
  }
}

}  // namespace
}  // namespace tabulex
