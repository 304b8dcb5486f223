#include "ParadoxCipher.h"

// pxlib exports these without declaring them in its header.
extern "C" {
long px_passwd_checksum(const char* password);
void px_decrypt_db_block(unsigned char* src, unsigned char* dest, unsigned long encryption,
                         unsigned long blocksize, unsigned long blockno);
void px_decrypt_mb_block(unsigned char* src, unsigned char* dest, unsigned long encryption, unsigned long size);
void px_encrypt_db_block(unsigned char* src, unsigned char* dest, unsigned long encryption,
                         unsigned long blocksize, unsigned long blockno);
void px_encrypt_mb_block(unsigned char* src, unsigned char* dest, unsigned long encryption, unsigned long size);
}

namespace tabulex::engine::pxcrypt {

std::uint32_t passwordChecksum(const std::string& password) {
  // pxlib overruns a 256-byte buffer on longer passwords (and aborts);
  // Paradox's own are far shorter, so such a text can open nothing.
  constexpr std::size_t kLongest = 256;
  if (password.empty() || password.size() > kLongest) return 0;
  return static_cast<std::uint32_t>(px_passwd_checksum(password.c_str()));
}

bool passwordMatches(const std::string& password, std::uint32_t encryption) {
  // pxlib leaves the third byte of the checksum to chance for some password
  // lengths, and the cipher never uses it: compare the other three.
  constexpr std::uint32_t kMask = 0xFF00FFFFu;
  const std::uint32_t sum = passwordChecksum(password);
  return sum != 0 && (sum & kMask) == (encryption & kMask);
}

void decryptDbBlock(std::uint8_t* block, std::uint32_t encryption, int blockSize, int blockNumber) {
  px_decrypt_db_block(block, block, encryption, static_cast<unsigned long>(blockSize),
                      static_cast<unsigned long>(blockNumber));
}

void decryptMbBlock(std::uint8_t* data, std::uint32_t encryption, std::size_t size) {
  px_decrypt_mb_block(data, data, encryption, static_cast<unsigned long>(size));
}

void encryptDbBlock(std::uint8_t* block, std::uint32_t encryption, int blockSize, int blockNumber) {
  px_encrypt_db_block(block, block, encryption, static_cast<unsigned long>(blockSize),
                      static_cast<unsigned long>(blockNumber));
}

void encryptMbBlock(std::uint8_t* data, std::uint32_t encryption, std::size_t size) {
  px_encrypt_mb_block(data, data, encryption, static_cast<unsigned long>(size));
}

}  // namespace tabulex::engine::pxcrypt
