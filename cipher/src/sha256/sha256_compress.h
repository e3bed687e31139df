// The SHA-256 compression function, one implementation per instruction set;
// the digest picks one at run time.
#ifndef QRN_SHA256_COMPRESS_H
#define QRN_SHA256_COMPRESS_H

#include <cstddef>
#include <cstdint>

namespace qrn {

// Compresses count consecutive 64-byte blocks into the eight state words.
using Sha256Compress = void (*)(std::uint32_t* state, const std::uint8_t* blocks,
                                std::size_t count);

void sha256CompressPortable(std::uint32_t* state, const std::uint8_t* blocks, std::size_t count);

#if defined(QRN_X86_PATHS)
// With the SHA extensions; only for processors that have them.
void sha256CompressShaNi(std::uint32_t* state, const std::uint8_t* blocks, std::size_t count);
#endif

// The fastest that the processor offers now.
Sha256Compress sha256Compressor();

// The 64 round constants, shared by every implementation.
extern const std::uint32_t kSha256RoundConstants[64];

}  // namespace qrn

#endif
