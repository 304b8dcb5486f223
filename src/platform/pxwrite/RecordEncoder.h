#pragma once
#include <string>
#include <vector>

#include "CodePageEncoder.h"
#include "ParadoxWriter.h"

namespace tabulex::pxwrite {

// A Paradox record as the table stores it: each field at its offset, each
// value in its field's bytes (texts in the table's code page; numbers, dates
// and times big-endian with the sign bit flipped, so that zero bytes stay
// free for the null). Faults throw std::runtime_error giving the reason
// only; the writer names its table.
class RecordEncoder {
 public:
  // Throws for a field type or size a table cannot have, or a code page
  // without a table.
  RecordEncoder(const std::vector<PxField>& fields, int codePage);

  int recordSize() const { return recordSize_; }
  const std::vector<PxField>& fields() const { return fields_; }
  // Bytes the field takes in a record.
  static int fieldBytes(const PxField& field);

  // Writes `row` over the recordSize() bytes at `record`; on a fault the
  // record is left all zero.
  void encode(const std::vector<PxValue>& row, char* record);

 private:
  void encodeField(const PxField& field, const PxValue& value, char* data);

  std::vector<PxField> fields_;
  std::vector<int> offsets_;
  int recordSize_ = 0;
  CodePageEncoder codePage_;
  std::string text_;  // reused for each text's code-page bytes
};

}  // namespace tabulex::pxwrite
