#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace tabulex::engine::pxcrypt {

// Paradox's password checksum and block cipher (256-byte chunks, table-driven).
std::uint32_t passwordChecksum(const std::string& password);
// Whether `password` opens a table whose header holds `encryption`.
bool passwordMatches(const std::string& password, std::uint32_t encryption);
// Deciphers one data block in place; `blockNumber` counts from 1.
void decryptDbBlock(std::uint8_t* block, std::uint32_t encryption, int blockSize, int blockNumber);
// Deciphers memo-file (.MB) bytes in place, in 256-byte units from a chunk start.
void decryptMbBlock(std::uint8_t* data, std::uint32_t encryption, std::size_t size);
// Deciphering uses byte-wise vector permutes (AVX-512 VBMI) where the
// processor has them. `on` false forces the plain code, so tests can check
// both against the reference; returns whether the vector code is now in use.
bool useWideDecipher(bool on);
// The reverse of the two above, for the table writer.
void encryptDbBlock(std::uint8_t* block, std::uint32_t encryption, int blockSize, int blockNumber);
void encryptMbBlock(std::uint8_t* data, std::uint32_t encryption, std::size_t size);

}  // namespace tabulex::engine::pxcrypt
