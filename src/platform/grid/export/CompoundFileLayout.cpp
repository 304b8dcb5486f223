#include "CompoundFileLayout.h"

#include <stdexcept>

namespace tabulex {

namespace {

constexpr std::uint32_t kFreeSect = 0xFFFFFFFF;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFatSect = 0xFFFFFFFD;
constexpr std::uint32_t kDifSect = 0xFFFFFFFC;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;
constexpr std::uint32_t kEntriesPerSector = 128;  // 4-byte sector numbers in 512 bytes
constexpr std::uint32_t kHeaderDifat = 109;
constexpr std::uint64_t kMiniSectorSize = 64;

void putU16(std::string& out, std::size_t at, std::uint16_t v) {
  out[at] = static_cast<char>(v & 0xFF);
  out[at + 1] = static_cast<char>(v >> 8);
}

void putU32(std::string& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void appendU32(std::string& out, std::uint32_t v) {
  out.resize(out.size() + 4);
  putU32(out, out.size() - 4, v);
}

std::uint32_t ceilDiv(std::uint64_t a, std::uint64_t b) { return static_cast<std::uint32_t>((a + b - 1) / b); }

// One 128-byte directory entry.
std::string entry(const std::string& name, std::uint8_t type, std::uint32_t child, std::uint32_t start,
                  std::uint64_t size) {
  std::string e(128, '\0');
  for (std::size_t i = 0; i < name.size(); ++i) putU16(e, 2 * i, static_cast<unsigned char>(name[i]));
  putU16(e, 0x40, static_cast<std::uint16_t>(name.empty() ? 0 : 2 * (name.size() + 1)));
  e[0x42] = static_cast<char>(type);
  e[0x43] = type == 0 ? 0 : 1;  // black: a tree of one node per level
  putU32(e, 0x44, kNoStream);
  putU32(e, 0x48, kNoStream);
  putU32(e, 0x4C, child);
  putU32(e, 0x74, start);
  putU32(e, 0x78, static_cast<std::uint32_t>(size));
  return e;
}

}  // namespace

CompoundFileLayout::CompoundFileLayout(const std::string& streamName, std::uint64_t streamSize)
    : name_(streamName), size_(streamSize), mini_(streamSize < kMiniStreamCutoff) {
  if (streamSize > kMaxStreamSize) throw std::length_error("compound file stream over 4 GB");
  if (name_.size() > 31) throw std::length_error("compound file stream name over 31 characters");
  miniSectors_ = mini_ ? ceilDiv(size_, kMiniSectorSize) : 0;
  dataSectors_ = ceilDiv(size_, kSectorSize);
  directory_ = dataSectors_;
  const bool hasMiniFat = miniSectors_ > 0;
  miniFat_ = hasMiniFat ? directory_ + 1 : kEndOfChain;
  firstFat_ = directory_ + 1 + (hasMiniFat ? 1 : 0);
  // The allocation table covers itself and its extension sectors too.
  fatSectors_ = 1;
  difatSectors_ = 0;
  for (;;) {
    const std::uint64_t total = std::uint64_t(firstFat_) + fatSectors_ + difatSectors_;
    const std::uint32_t fat = ceilDiv(total, kEntriesPerSector);
    const std::uint32_t difat = fat > kHeaderDifat ? ceilDiv(fat - kHeaderDifat, kEntriesPerSector - 1) : 0;
    if (fat == fatSectors_ && difat == difatSectors_) break;
    fatSectors_ = fat;
    difatSectors_ = difat;
  }
}

std::string CompoundFileLayout::header() const {
  std::string h(kSectorSize, '\0');
  const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  for (int i = 0; i < 8; ++i) h[i] = static_cast<char>(signature[i]);
  putU16(h, 0x18, 0x003E);  // minor version
  putU16(h, 0x1A, 0x0003);  // major version: 512-byte sectors
  putU16(h, 0x1C, 0xFFFE);  // little-endian
  putU16(h, 0x1E, 9);       // 2^9-byte sectors
  putU16(h, 0x20, 6);       // 2^6-byte mini sectors
  putU32(h, 0x2C, fatSectors_);
  putU32(h, 0x30, directory_);
  putU32(h, 0x38, static_cast<std::uint32_t>(kMiniStreamCutoff));
  putU32(h, 0x3C, miniFat_);
  putU32(h, 0x40, miniSectors_ > 0 ? 1 : 0);
  const std::uint32_t firstDifat = firstFat_ + fatSectors_;
  putU32(h, 0x44, difatSectors_ > 0 ? firstDifat : kEndOfChain);
  putU32(h, 0x48, difatSectors_);
  for (std::uint32_t i = 0; i < kHeaderDifat; ++i) putU32(h, 0x4C + 4 * i, i < fatSectors_ ? firstFat_ + i : kFreeSect);
  return h;
}

std::string CompoundFileLayout::directorySector() const {
  const std::uint32_t containerStart = dataSectors_ > 0 ? 0 : kEndOfChain;
  std::string d;
  if (mini_) {
    d += entry("Root Entry", 5, 1, containerStart, std::uint64_t(miniSectors_) * kMiniSectorSize);
    d += entry(name_, 2, kNoStream, miniSectors_ > 0 ? 0 : kEndOfChain, size_);
  } else {
    d += entry("Root Entry", 5, 1, kEndOfChain, 0);
    d += entry(name_, 2, kNoStream, 0, size_);
  }
  d += entry("", 0, kNoStream, 0, 0);
  d += entry("", 0, kNoStream, 0, 0);
  return d;
}

std::string CompoundFileLayout::afterStream() const {
  std::string out = directorySector();
  auto chain = [](std::string& table, std::uint32_t first, std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i) appendU32(table, i + 1 < count ? first + i + 1 : kEndOfChain);
  };
  if (miniSectors_ > 0) {
    std::string miniFat;
    chain(miniFat, 0, miniSectors_);
    while (miniFat.size() < kSectorSize) appendU32(miniFat, kFreeSect);
    out += miniFat;
  }
  std::string fat;
  chain(fat, 0, dataSectors_);
  appendU32(fat, kEndOfChain);  // the directory
  if (miniSectors_ > 0) appendU32(fat, kEndOfChain);
  for (std::uint32_t i = 0; i < fatSectors_; ++i) appendU32(fat, kFatSect);
  for (std::uint32_t i = 0; i < difatSectors_; ++i) appendU32(fat, kDifSect);
  while (fat.size() < std::uint64_t(fatSectors_) * kSectorSize) appendU32(fat, kFreeSect);
  out += fat;
  // Table sectors past the header's 109, 127 to a sector, each naming the next.
  const std::uint32_t firstDifat = firstFat_ + fatSectors_;
  std::uint32_t next = kHeaderDifat;
  for (std::uint32_t s = 0; s < difatSectors_; ++s) {
    for (std::uint32_t i = 0; i < kEntriesPerSector - 1; ++i, ++next)
      appendU32(out, next < fatSectors_ ? firstFat_ + next : kFreeSect);
    appendU32(out, s + 1 < difatSectors_ ? firstDifat + s + 1 : kEndOfChain);
  }
  return out;
}

}  // namespace tabulex
