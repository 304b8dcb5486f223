#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace tabulex::pxwrite {

struct PxDate {
  int year;
  int month;
  int day;
};

// One cell: null, text (UTF-8; converted to the table's code page), a whole
// number, a floating-point number, a date or a logical.
using PxValue = std::variant<std::monostate, std::string, std::int64_t, double, PxDate, bool>;

struct PxField {
  std::string name;
  char type;  // 'A' alpha, 'D' date, 'S' short, 'I' long, '+' autoinc, 'N' number,
              // '$' money, 'L' logical, 'T' time, '@' timestamp, '#' BCD
  int size;   // alpha: characters; BCD: digits after the point (0-32);
              // others: their fixed byte size (ignored)
};
// Values by type: 'A' text; 'D' PxDate; 'S' 'I' '+' whole numbers; 'T' whole
// milliseconds since midnight; '@' whole milliseconds since 1970-01-01 or a
// PxDate; 'N' '$' '#' numbers (BCD also as decimal text); 'L' logical.

// Writes Paradox 7 tables (no primary key): for test fixtures, the demo
// database and benchmark campuses only. The program itself never writes
// tables. Records go to the file block by block as they fill; the header is
// written by close().
class ParadoxWriter {
 public:
  // Creates (replaces) `path` (UTF-8), complete once close() or the
  // destructor has run. A non-empty password encrypts the table. Throws
  // std::runtime_error for fields, a code page or a password a table cannot
  // have, or a file that cannot be created.
  ParadoxWriter(const std::string& path, const std::vector<PxField>& fields,
                const std::string& password = std::string(), int codePage = 1252);
  ~ParadoxWriter();
  ParadoxWriter(const ParadoxWriter&) = delete;
  ParadoxWriter& operator=(const ParadoxWriter&) = delete;

  // The block size in KB (1, 2, 3, 4, 8, 16 or 32), before the first row.
  // By default it follows the record size (2 KB below 80 bytes, 3 KB below
  // 140, else 16 KB or 32 KB); a table's block count is 16 bits, so when
  // 65,535 blocks are full the table moves to the next larger size.
  void setBlockSize(int kb);  // throws std::runtime_error
  int blockSize() const;      // in KB

  void append(const std::vector<PxValue>& row);  // throws std::runtime_error
  void close();  // throws std::runtime_error when the file cannot be written

 private:
  struct Impl;
  Impl* d;
};

}  // namespace tabulex::pxwrite
