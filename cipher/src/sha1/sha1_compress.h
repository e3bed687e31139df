// The SHA-1 compression function, one implementation per instruction set; the
// digest picks one at run time.
#ifndef QRN_SHA1_COMPRESS_H
#define QRN_SHA1_COMPRESS_H

#include <cstddef>
#include <cstdint>

namespace qrn {

// Compresses count consecutive 64-byte blocks into the five state words.
using Sha1Compress = void (*)(std::uint32_t* state, const std::uint8_t* blocks, std::size_t count);

void sha1CompressPortable(std::uint32_t* state, const std::uint8_t* blocks, std::size_t count);

#if defined(QRN_X86_PATHS)
// With the SHA extensions; only for processors that have them.
void sha1CompressShaNi(std::uint32_t* state, const std::uint8_t* blocks, std::size_t count);
#endif

// The fastest that the processor offers now.
Sha1Compress sha1Compressor();

}  // namespace qrn

#endif
