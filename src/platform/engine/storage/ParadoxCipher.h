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
// The same from `from` into `to`: the blocks of `blockSize` bytes are apart or
// the same place (a tail shorter than a chunk is copied as it is).
void decryptDbBlock(const std::uint8_t* from, std::uint8_t* to, std::uint32_t encryption, int blockSize,
                    int blockNumber);
// Deciphers memo-file (.MB) bytes in place, in 256-byte units from a chunk start.
void decryptMbBlock(std::uint8_t* data, std::uint32_t encryption, std::size_t size);
// The reverse of the two above, for the table writer.
void encryptDbBlock(std::uint8_t* block, std::uint32_t encryption, int blockSize, int blockNumber);
void encryptMbBlock(std::uint8_t* data, std::uint32_t encryption, std::size_t size);

// Deciphering uses the processor's vector byte permutes where it has them
// (the output is the same either way). Turns them off or back on, for a
// comparison of both ways; returns whether they are now in use. Call it while
// nothing is being deciphered.
bool useVectorPermutes(bool wanted);

}  // namespace tabulex::engine::pxcrypt
