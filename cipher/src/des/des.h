// DES and triple DES table engine (FIPS 46-3, NIST SP 800-67). The round keys are
// derived once into a schedule; each round then costs two word exclusive-ors and
// eight lookups in tables that combine every S-box with the permutation P.
//
// Blocks and keys are 8 bytes, first byte most significant. The parity bits of
// the keys take no part. No function checks its arguments.
#ifndef QRN_DES_H
#define QRN_DES_H

#include <cstddef>
#include <cstdint>

namespace qrn {

// Words of one key's 16 round keys, of an encrypt/decrypt pair, and of triple DES.
inline constexpr std::size_t kDesKeyWords = 32;
inline constexpr std::size_t kDesScheduleWords = 2 * kDesKeyWords;
inline constexpr std::size_t kDes3ScheduleWords = 6 * kDesKeyWords;

// The 16 round keys of key, in encryption order, into schedule[0..31].
void des_key_schedule(uint32_t* schedule, const uint8_t* key);

// Encryption round keys into schedule[0..31], the same reversed into [32..63].
void des_single_schedule(uint32_t* schedule, const uint8_t* key);

// One block with words 0..31 (encrypt) or 32..63 (decrypt) of a single schedule.
// input and output may be the same buffer.
void des_encrypt_block(const uint32_t* schedule, const uint8_t* input, uint8_t* output);
void des_decrypt_block(const uint32_t* schedule, const uint8_t* input, uint8_t* output);

// count consecutive blocks, each by itself (electronic codebook), several in
// flight at once; the same results as one block at a time.
void des_encrypt_blocks(const uint32_t* schedule, const uint8_t* input, uint8_t* output,
                        std::size_t count);
void des_decrypt_blocks(const uint32_t* schedule, const uint8_t* input, uint8_t* output,
                        std::size_t count);

// Triple DES schedule (192 words): E(K1), D(K2), E(K3), then D(K3), E(K2), D(K1).
void des3_schedule_3key(uint32_t* schedule, const uint8_t* k1, const uint8_t* k2,
                        const uint8_t* k3);
// The same with K3 = K1.
void des3_schedule_2key(uint32_t* schedule, const uint8_t* k1, const uint8_t* k2);

// output = E(K3, D(K2, E(K1, input))) and its inverse D(K1, E(K2, D(K3, input))).
// input and output may be the same buffer.
void des3_encrypt_block(const uint32_t* schedule, const uint8_t* input, uint8_t* output);
void des3_decrypt_block(const uint32_t* schedule, const uint8_t* input, uint8_t* output);
void des3_encrypt_blocks(const uint32_t* schedule, const uint8_t* input, uint8_t* output,
                         std::size_t count);
void des3_decrypt_blocks(const uint32_t* schedule, const uint8_t* input, uint8_t* output,
                         std::size_t count);

}  // namespace qrn

#endif
