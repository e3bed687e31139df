// IDEA over runs of blocks, one implementation per instruction set; the engine
// picks one at run time.
#ifndef QRN_IDEA_BLOCKS_H
#define QRN_IDEA_BLOCKS_H

#include <cstddef>
#include <cstdint>

namespace qrn {

#if defined(QRN_X86_PATHS)
// Enciphers the first count - count % 16 blocks with the 52 subkeys, sixteen at
// a time in AVX2 registers, and returns how many it did. Every group of sixteen
// is read before it is written, so output and input may be the same buffer.
std::size_t ideaCryptAvx2(const std::uint16_t* keys, std::uint8_t* output,
                          const std::uint8_t* input, std::size_t count);
#endif

}  // namespace qrn

#endif
