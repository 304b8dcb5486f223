#pragma once
#include <QHash>
#include <QString>
#include <vector>

#include "Biff8Stream.h"

namespace tabulex {

// The shared string table of a BIFF8 workbook: every distinct cell text once,
// cells refer to it by index. Written as SST with as many CONTINUE records as
// it needs (a string cut at a record boundary goes on after a fresh flag
// byte) and the EXTSST index that Excel uses to find strings quickly.
class Biff8Sst {
 public:
  // Counts one more cell with `text`, adding the text when it is new.
  quint32 add(const QString& text);
  // Index of a text added before.
  quint32 indexOf(const QString& text) const { return index_.value(text); }

  void write(Biff8Stream& stream) const;

 private:
  QHash<QString, quint32> index_;
  std::vector<QString> strings_;
  quint32 references_ = 0;
};

}  // namespace tabulex
