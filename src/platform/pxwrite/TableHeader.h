#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ParadoxWriter.h"

namespace tabulex::pxwrite {

// The header of a Paradox 7 table without primary key (file type 2,
// version 12), laid out the way pxlib writes it, minus what pxlib leaves to
// chance (its memory addresses and one uninitialised byte) and the time of
// writing: those bytes are zero, so that the same table gives the same file.
struct TableHeader {
  std::vector<PxField> fields;
  std::vector<std::string> fieldNames;  // in the table's code page, as `fields`
  std::string tableName;                // the file's name without extension, as given
  int codePage = 1252;
  std::uint32_t encryption = 0;         // the password's checksum; 0 when not enciphered
  int recordSize = 0;
  int blockKb = 2;
  std::uint32_t records = 0;
  int blocks = 0;

  // Header bytes before the first block (a multiple of 2 KB).
  int size() const;
  std::string bytes() const;
};

}  // namespace tabulex::pxwrite
