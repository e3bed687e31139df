// The block loops behind the AES kernel table, one namespace per instruction
// tier. Only callable once qrn::cpu::active() reports the tier's features.
#ifndef QRN_AES_NI_AES_NI_H
#define QRN_AES_NI_AES_NI_H

#include "aes/ni/aes_kernels.h"

#if defined(QRN_X86_PATHS)

namespace qrn::aes::ni {

// Fills enc and dec and sets rounds to keyLength / 4 + 6, so 24 bytes gives 12; 16-byte keys take
// a separate shorter schedule path.
void expandKey(const std::uint8_t* key, std::int32_t keyLength, Schedule& schedule);
// Eight blocks per group with the remainder one at a time: 19 blocks run as two groups of eight,
// then three singles.
void encryptEcb(const Schedule& schedule, const std::uint8_t* in, std::uint8_t* out,
                std::size_t blocks);
void decryptEcb(const Schedule& schedule, const std::uint8_t* in, std::uint8_t* out,
                std::size_t blocks);
// Zero blocks returns at once and leaves chain untouched; otherwise chain ends as the last cipher
// block.
void encryptCbc(const Schedule& schedule, std::uint8_t* chain, const std::uint8_t* in,
                std::uint8_t* out, std::size_t blocks);
void decryptCbc(const Schedule& schedule, std::uint8_t* chain, const std::uint8_t* in,
                std::uint8_t* out, std::size_t blocks);
void encryptCfb(const Schedule& schedule, std::uint8_t* chain, const std::uint8_t* in,
                std::uint8_t* out, std::size_t blocks);
void decryptCfb(const Schedule& schedule, std::uint8_t* chain, const std::uint8_t* in,
                std::uint8_t* out, std::size_t blocks);

}  // namespace qrn::aes::ni

// Four blocks per 512-bit register (VAES with AVX-512F).
namespace qrn::aes::vaes {

// A tail of one to four blocks runs under a lane mask: 6 blocks is one full register, then a mask
// for two.
void encryptEcb(const Schedule& schedule, const std::uint8_t* in, std::uint8_t* out,
                std::size_t blocks);
void decryptEcb(const Schedule& schedule, const std::uint8_t* in, std::uint8_t* out,
                std::size_t blocks);
void decryptCbc(const Schedule& schedule, std::uint8_t* chain, const std::uint8_t* in,
                std::uint8_t* out, std::size_t blocks);
void decryptCfb(const Schedule& schedule, std::uint8_t* chain, const std::uint8_t* in,
                std::uint8_t* out, std::size_t blocks);

}  // namespace qrn::aes::vaes

#endif

#endif
