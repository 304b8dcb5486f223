#pragma once
#include <string>
#include <vector>

#include "ParadoxWriter.h"

namespace tabulex::pxwrite {

// A Paradox record as the table stores it: each field at its offset, each
// value in its field's bytes (texts in the table's code page, numbers and
// dates as pxlib encodes them, a null as zero bytes). Shared by the writers
// so that every table is encoded one way. Faults throw std::runtime_error
// giving the reason only; the writer names its table.
class RecordEncoder {
 public:
  // Throws for a field type or size a table cannot have.
  RecordEncoder(const std::vector<PxField>& fields, int codePage);
  ~RecordEncoder();
  RecordEncoder(const RecordEncoder&) = delete;
  RecordEncoder& operator=(const RecordEncoder&) = delete;

  int recordSize() const { return recordSize_; }
  // Bytes the field takes in a record.
  static int fieldBytes(const PxField& field);

  // Writes `row` over the recordSize() bytes at `record`.
  void encode(const std::vector<PxValue>& row, char* record);

 private:
  void encodeField(const PxField& field, const PxValue& value, char* data);
  std::string toCodePage(const std::string& text);

  std::vector<PxField> fields_;
  std::vector<int> offsets_;
  int recordSize_ = 0;
  void* doc_ = nullptr;    // pxlib document, for its field encoders
  void* iconv_ = nullptr;  // UTF-8 to the table's code page
};

}  // namespace tabulex::pxwrite
