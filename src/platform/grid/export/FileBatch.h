#pragma once
#include <QString>
#include <vector>

namespace tabulex {

// Files that appear together or not at all, such as the files of one campus
// or an XML document and its stylesheet. While a batch is current (from its
// construction to its destruction, on this thread), every AtomicFile made
// completes into its temporary file and waits; commit() puts them all in
// place, and when one cannot be put in place the ones already moved get
// their earlier files back. A batch destroyed without commit() removes the
// temporary files and leaves the targets as they were. A batch made while
// another is current hands its files to the outer one on commit(). After
// commit() the batch is no longer current: files made later are not its own.
class FileBatch {
 public:
  FileBatch();
  ~FileBatch();
  FileBatch(const FileBatch&) = delete;
  FileBatch& operator=(const FileBatch&) = delete;

  // Puts every completed file in place. Throws FileCreationError naming the
  // file that could not be put in place; the targets are then as they were.
  void commit();

  // The batch AtomicFiles join now; nullptr when none.
  static FileBatch* current();

 private:
  friend class AtomicFile;
  struct Entry {
    QString temp;
    QString target;
    int slot;  // in TemporaryFiles
  };
  // A completed temporary file for `target`; the batch now owns it.
  void adopt(const QString& temp, const QString& target, int slot);
  void renameAll();
  void discard();

  std::vector<Entry> entries_;
  FileBatch* outer_;
};

}  // namespace tabulex
