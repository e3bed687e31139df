// The AES engines built on the processor's AES instructions, for 16-byte blocks:
// one set of block loops per instruction tier, chosen once per key set-up.
// Every loop reads a group of input blocks before it writes the matching output,
// so each of them works in place (in == out).
#ifndef QRN_AES_NI_AES_KERNELS_H
#define QRN_AES_NI_AES_KERNELS_H

#include <cstddef>
#include <cstdint>

namespace qrn::aes {

// Round keys in the byte order the instructions take them: enc for the cipher,
// dec for the equivalent inverse cipher (dec[r] is InvMixColumns of
// enc[rounds - r] for the inner rounds).
struct Schedule {
    static constexpr int kMaxRounds = 14;
    alignas(16) std::uint8_t enc[kMaxRounds + 1][16];
    alignas(16) std::uint8_t dec[kMaxRounds + 1][16];
    std::int32_t rounds;
};

// keyLength is 16, 24 or 32.
using ExpandKey = void (*)(const std::uint8_t* key, std::int32_t keyLength, Schedule& schedule);
// `blocks` 16-byte blocks from in to out.
using RunBlocks = void (*)(const Schedule& schedule, const std::uint8_t* in, std::uint8_t* out,
                           std::size_t blocks);
// The same, carrying the 16-byte chain block in and out.
using RunChain = void (*)(const Schedule& schedule, std::uint8_t* chain, const std::uint8_t* in,
                          std::uint8_t* out, std::size_t blocks);

struct Kernels {
    ExpandKey expandKey;
    RunBlocks encryptEcb;
    RunBlocks decryptEcb;
    RunChain encryptCbc;
    RunChain decryptCbc;
    RunChain encryptCfb;
    RunChain decryptCfb;
};

// The fastest tier that qrn::cpu::active() allows now, or null when only the
// table engine may run.
const Kernels* chooseKernels();

}  // namespace qrn::aes

#endif
