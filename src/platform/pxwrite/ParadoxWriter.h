#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace tabulex::pxwrite {

// Writes Paradox tables through pxlib: for test fixtures, the demo database
// and benchmark campuses only. The program itself never writes tables.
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

class ParadoxWriter {
 public:
  // Creates (replaces) `path`, written whole by close() or the destructor.
  // A non-empty password encrypts the table.
  ParadoxWriter(const std::string& path, const std::vector<PxField>& fields,
                const std::string& password = std::string(), int codePage = 1252);
  ~ParadoxWriter();
  ParadoxWriter(const ParadoxWriter&) = delete;
  ParadoxWriter& operator=(const ParadoxWriter&) = delete;

  void append(const std::vector<PxValue>& row);  // throws std::runtime_error
  void close();  // throws std::runtime_error when the file cannot be written

 private:
  struct Impl;
  Impl* d;
};

}  // namespace tabulex::pxwrite
