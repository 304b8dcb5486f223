#pragma once
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ParadoxWriter.h"
#include "RecordEncoder.h"

namespace tabulex::sourcegen {

// Writes a large table fast. pxlib rewrites the whole header for every record
// it adds (tens of microseconds each, minutes for a million rows), so the
// header comes from ParadoxWriter (an empty table with the same fields and
// password) and the data blocks are laid out here the way pxlib lays them
// out, filled in order, and enciphered with pxlib's block cipher. The result
// is the file ParadoxWriter would write, records encoded the same way.
class BulkTableWriter {
 public:
  BulkTableWriter(std::string path, const std::vector<pxwrite::PxField>& fields, const std::string& password,
                  int codePage = 1252);
  ~BulkTableWriter();
  BulkTableWriter(const BulkTableWriter&) = delete;
  BulkTableWriter& operator=(const BulkTableWriter&) = delete;

  void append(const std::vector<pxwrite::PxValue>& row);  // throws std::runtime_error
  void close();

 private:
  [[noreturn]] void fail(const std::string& what) const;
  void writeBlock(bool last);

  std::string path_;
  std::unique_ptr<pxwrite::RecordEncoder> encoder_;
  std::fstream file_;
  int recordSize_ = 0;
  int headerSize_ = 0;
  int blockSize_ = 0;
  int recordsPerBlock_ = 0;
  unsigned long encryption_ = 0;
  std::vector<char> block_;
  int inBlock_ = 0;          // records in the block being filled
  int blocks_ = 0;           // blocks written
  std::uint32_t records_ = 0;
  bool open_ = false;
};

}  // namespace tabulex::sourcegen
