/*
 * Rijndael with 16-, 24- or 32-byte keys and blocks, run as ECB, CBC or CFB over a chain block
 * kept in the object between calls. makeKey must come first: it checks the lengths, loads the
 * chain, and either hands a key for 16-byte blocks to the processor kernels from
 * aes::chooseKernels or builds the big-endian table schedules. encrypt and decrypt then require a
 * positive whole number of blocks and either pass the run to the kernels or step block by block
 * through cipherBlock and invCipherBlock, which send 24- and 32-byte blocks to the general column
 * loops. Every failed check throws std::runtime_error.
 */
#include "aes/rijndael.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

#include "aes/rijndael_tables.h"
#include "base/byte_order.h"
#include "base/secure_wipe.h"

namespace qrn {
namespace {

using rijndael::kDecTables;
using rijndael::kEncTables;
using rijndael::kInvSbox;
using rijndael::kSbox;

// Row 0 is the most significant byte, matching the big-endian loads; byteOf(0x11223344, 2) is
// 0x33.
inline std::uint8_t byteOf(std::uint32_t word, int row) {
    return static_cast<std::uint8_t>(word >> (24 - 8 * row));
}

// Rows 1..3 of the state move left by these many columns (ShiftRows), per block
// width of 4, 6 or 8 columns.
struct RowShifts {
    int row1, row2, row3;
};

// Any column count other than 8, that is 4 or 6, gets the 1, 2, 3 shifts.
RowShifts rowShifts(int columns) {
    return columns == 8 ? RowShifts{1, 3, 4} : RowShifts{1, 2, 3};
}

// S-box on each byte with byte positions kept, so any rotation is the caller's step.
inline std::uint32_t subWord(std::uint32_t w) {
    return (std::uint32_t{kSbox[byteOf(w, 0)]} << 24) | (std::uint32_t{kSbox[byteOf(w, 1)]} << 16) |
           (std::uint32_t{kSbox[byteOf(w, 2)]} << 8) | kSbox[byteOf(w, 3)];
}

// One lookup per row in the kKeyInvMix tables, XORed together; expandKey applies it only to the
// inner decryption round keys.
inline std::uint32_t invMixColumn(std::uint32_t w) {
    const auto& u = rijndael::kKeyInvMix;
    return u[0][byteOf(w, 0)] ^ u[1][byteOf(w, 1)] ^ u[2][byteOf(w, 2)] ^ u[3][byteOf(w, 3)];
}

// One table round for one output column: a, b, c, d are the columns that feed rows
// 0..3 of it after the row shift.
[[gnu::always_inline]] inline std::uint32_t encColumn(std::uint32_t a, std::uint32_t b,
                                                      std::uint32_t c, std::uint32_t d,
                                                      std::uint32_t roundKey) {
    return kEncTables[0][a >> 24] ^ kEncTables[1][(b >> 16) & 0xFF] ^
           kEncTables[2][(c >> 8) & 0xFF] ^ kEncTables[3][d & 0xFF] ^ roundKey;
}

[[gnu::always_inline]] inline std::uint32_t decColumn(std::uint32_t a, std::uint32_t b,
                                                      std::uint32_t c, std::uint32_t d,
                                                      std::uint32_t roundKey) {
    // Callers pass the columns in inverse-shift order, so t0 takes rows 1..3 from s3, s2, s1.
    return kDecTables[0][a >> 24] ^ kDecTables[1][(b >> 16) & 0xFF] ^
           kDecTables[2][(c >> 8) & 0xFF] ^ kDecTables[3][d & 0xFF] ^ roundKey;
}

// Final round: S-box and row shift without the column mix.
[[gnu::always_inline]] inline std::uint32_t lastColumn(const rijndael::ByteTable& box,
                                                       std::uint32_t a, std::uint32_t b,
                                                       std::uint32_t c, std::uint32_t d,
                                                       std::uint32_t roundKey) {
    // Row 0 comes from a's top byte and row 3 from d's low byte, each put back in its own byte
    // position; the caller picks kSbox or kInvSbox.
    return ((std::uint32_t{box[a >> 24]} << 24) | (std::uint32_t{box[(b >> 16) & 0xFF]} << 16) |
            (std::uint32_t{box[(c >> 8) & 0xFF]} << 8) | box[d & 0xFF]) ^
           roundKey;
}

// Every rejected argument or state leaves through this exception; run in aes_data.cpp catches it
// and returns -1.
[[noreturn]] void fail(const char* message) {
    throw std::runtime_error(message);
}

bool isRijndaelLength(std::int32_t length) {
    return length == 16 || length == 24 || length == 32;
}

}  // namespace

// Runs whether or not makeKey ever succeeded, so every array is wiped in full.
RijndaelCipher::~RijndaelCipher() {
    // The schedule and chain are key material; do not leave them on the stack.
    secureWipeObject(encRoundKeys);
    secureWipeObject(decRoundKeys);
    secureWipeObject(chain);
    secureWipeObject(scheduleWords);
    secureWipeObject(stateWords);
    secureWipeObject(nextStateWords);
    secureWipeObject(fastKeys);
}

// All three checks run before any member changes, so a failed call keeps the previous key and
// keyReady as they were. rounds follows the larger length: a 16-byte key with a 32-byte block
// gives 32 / 4 + 6 = 14.
void RijndaelCipher::makeKey(const std::uint8_t* key, const std::uint8_t* initialChain,
                             std::int32_t newKeyLength, std::int32_t newBlockSize) {
    if (key == nullptr) fail("Empty key");
    if (!isRijndaelLength(newKeyLength)) fail("Incorrect key length");
    if (!isRijndaelLength(newBlockSize)) fail("Incorrect block length");

    keyLength = newKeyLength;
    blockSize = newBlockSize;
    rounds = std::max(keyLength, blockSize) / 4 + 6;
    std::memset(chain, 0, sizeof chain);
    // Only blockSize bytes are copied; the rest of chain stays zero, and a null initialChain
    // leaves it all zero.
    if (initialChain != nullptr) std::memcpy(chain, initialChain, blockSize);
    std::memset(encRoundKeys, 0, sizeof encRoundKeys);
    std::memset(decRoundKeys, 0, sizeof decRoundKeys);
    // The kernels take only 16-byte blocks; when they are chosen the table schedules stay zeroed,
    // fastKeys alone holds the key, and the block and buffer calls route on fast.
    fast = blockSize == 16 ? aes::chooseKernels() : nullptr;
    if (fast != nullptr) {
        fast->expandKey(key, keyLength, fastKeys);
    } else {
        expandKey(key);
    }
    keyReady = true;
}

// FIPS-197 section 5.2 generalised to wider blocks: the schedule is produced one
// key-length group at a time in scheduleWords, and word j lands in round j / columns.
// The decryption schedule is the same words in reverse round order, with
// InvMixColumns applied to the inner rounds (equivalent inverse cipher, 5.3.5).
void RijndaelCipher::expandKey(const std::uint8_t* key) {
    const int keyWords = keyLength / 4;
    const int columns = blockSize / 4;
    // Example: a 16-byte key with a 24-byte block gives columns 6, rounds 12 and total 78 words,
    // so the second group of four lands in row 0 columns 4..5 and row 1 columns 0..1.
    const int total = (rounds + 1) * columns;

    // Key bytes load big-endian, so byte 0 of each word sits in row 0.
    for (int k = 0; k < keyWords; ++k) scheduleWords[k] = loadBe32(key + 4 * k);

    // Row and column of the next schedule word, kept as counters: dividing by the
    // run-time column count costs more than the rest of the key set-up.
    int placed = 0, row = 0, column = 0;
    for (int group = 0;; ++group) {
        for (int k = 0; k < keyWords && placed < total; ++k, ++placed) {
            encRoundKeys[row][column] = scheduleWords[k];
            decRoundKeys[rounds - row][column] = scheduleWords[k];
            if (++column == columns) {
                column = 0;
                ++row;
            }
        }
        // Leaving before the update means no group is derived once every round word is placed.
        if (placed == total) break;
        // rotl by 8 is RotWord on big-endian words, and the round constant goes into the top byte,
        // row 0.
        scheduleWords[0] ^= subWord(std::rotl(scheduleWords[keyWords - 1], 8)) ^
                            (std::uint32_t{rijndael::kRoundConstants[group]} << 24);
        for (int k = 1; k < keyWords; ++k) {
            // 256-bit keys apply SubWord alone to word 4 of each group, the extra FIPS-197 step
            // for eight-word keys.
            const bool midGroup = keyWords == 8 && k == 4;
            scheduleWords[k] ^= midGroup ? subWord(scheduleWords[k - 1]) : scheduleWords[k - 1];
        }
    }

    // Round 0 and round rounds keep their plain words: the first whitening and the last round have
    // no column mix.
    for (int r = 1; r < rounds; ++r) {
        for (int c = 0; c < columns; ++c) decRoundKeys[r][c] = invMixColumn(decRoundKeys[r][c]);
    }
}

// keyReady is set only at the end of a successful makeKey.
void RijndaelCipher::requireKey() const {
    if (!keyReady) fail("Object not Initialized");
}

// Zero length is rejected as well as a ragged one: 48 bytes passes for 16- and 24-byte blocks but
// fails for 32.
void RijndaelCipher::requireWholeBlocks(std::uint32_t length) const {
    if (length == 0 || length % static_cast<std::uint32_t>(blockSize) != 0) {
        fail("Data not multiple of Block Size");
    }
}

// One block with no chain and no length check; in and out must each hold blockSize bytes.
void RijndaelCipher::encryptBlock(const std::uint8_t* in, std::uint8_t* out) {
    requireKey();
    if (fast != nullptr) {
        fast->encryptEcb(fastKeys, in, out, 1);
    } else {
        cipherBlock(in, out);
    }
}

void RijndaelCipher::decryptBlock(const std::uint8_t* in, std::uint8_t* out) {
    requireKey();
    if (fast != nullptr) {
        fast->decryptEcb(fastKeys, in, out, 1);
    } else {
        invCipherBlock(in, out);
    }
}

// The AES block: four columns kept in registers, two rounds per loop pass so the
// state never has to be copied back. rounds - 1 table rounds is always odd.
void RijndaelCipher::cipherBlock(const std::uint8_t* in, std::uint8_t* out) {
    // The register version is fixed at four columns, so 24- and 32-byte blocks go to the general
    // loop.
    if (blockSize != 16) {
        cipherWideBlock(in, out);
        return;
    }
    const std::uint32_t* k = encRoundKeys[0];
    std::uint32_t s0 = loadBe32(in) ^ k[0];
    std::uint32_t s1 = loadBe32(in + 4) ^ k[1];
    std::uint32_t s2 = loadBe32(in + 8) ^ k[2];
    std::uint32_t s3 = loadBe32(in + 12) ^ k[3];

    k = encRoundKeys[1];
    // ShiftRows moves row n left by n, so output column j takes rows 0..3 from columns j, j+1,
    // j+2, j+3.
    std::uint32_t t0 = encColumn(s0, s1, s2, s3, k[0]);
    std::uint32_t t1 = encColumn(s1, s2, s3, s0, k[1]);
    std::uint32_t t2 = encColumn(s2, s3, s0, s1, k[2]);
    std::uint32_t t3 = encColumn(s3, s0, s1, s2, k[3]);
    // With rounds 10 the passes run at r = 2, 4, 6, 8 and cover rounds 2..9, leaving round 9's
    // output in t for the final round.
    for (int r = 2; r < rounds; r += 2) {
        k = encRoundKeys[r];
        s0 = encColumn(t0, t1, t2, t3, k[0]);
        s1 = encColumn(t1, t2, t3, t0, k[1]);
        s2 = encColumn(t2, t3, t0, t1, k[2]);
        s3 = encColumn(t3, t0, t1, t2, k[3]);
        k = encRoundKeys[r + 1];
        t0 = encColumn(s0, s1, s2, s3, k[0]);
        t1 = encColumn(s1, s2, s3, s0, k[1]);
        t2 = encColumn(s2, s3, s0, s1, k[2]);
        t3 = encColumn(s3, s0, s1, s2, k[3]);
    }

    k = encRoundKeys[rounds];
    storeBe32(out, lastColumn(kSbox, t0, t1, t2, t3, k[0]));
    storeBe32(out + 4, lastColumn(kSbox, t1, t2, t3, t0, k[1]));
    storeBe32(out + 8, lastColumn(kSbox, t2, t3, t0, t1, k[2]));
    storeBe32(out + 12, lastColumn(kSbox, t3, t0, t1, t2, k[3]));
}

// Inverse rows shift right, so column j gathers from columns j, j-1, j-2, j-3.
void RijndaelCipher::invCipherBlock(const std::uint8_t* in, std::uint8_t* out) {
    if (blockSize != 16) {
        invCipherWideBlock(in, out);
        return;
    }
    const std::uint32_t* k = decRoundKeys[0];
    std::uint32_t s0 = loadBe32(in) ^ k[0];
    std::uint32_t s1 = loadBe32(in + 4) ^ k[1];
    std::uint32_t s2 = loadBe32(in + 8) ^ k[2];
    std::uint32_t s3 = loadBe32(in + 12) ^ k[3];

    k = decRoundKeys[1];
    std::uint32_t t0 = decColumn(s0, s3, s2, s1, k[0]);
    std::uint32_t t1 = decColumn(s1, s0, s3, s2, k[1]);
    std::uint32_t t2 = decColumn(s2, s1, s0, s3, k[2]);
    std::uint32_t t3 = decColumn(s3, s2, s1, s0, k[3]);
    for (int r = 2; r < rounds; r += 2) {
        k = decRoundKeys[r];
        s0 = decColumn(t0, t3, t2, t1, k[0]);
        s1 = decColumn(t1, t0, t3, t2, k[1]);
        s2 = decColumn(t2, t1, t0, t3, k[2]);
        s3 = decColumn(t3, t2, t1, t0, k[3]);
        k = decRoundKeys[r + 1];
        t0 = decColumn(s0, s3, s2, s1, k[0]);
        t1 = decColumn(s1, s0, s3, s2, k[1]);
        t2 = decColumn(s2, s1, s0, s3, k[2]);
        t3 = decColumn(s3, s2, s1, s0, k[3]);
    }

    // decRoundKeys[rounds] holds the original key words, since expandKey fills it from round 0 of
    // the encryption schedule.
    k = decRoundKeys[rounds];
    storeBe32(out, lastColumn(kInvSbox, t0, t3, t2, t1, k[0]));
    storeBe32(out + 4, lastColumn(kInvSbox, t1, t0, t3, t2, k[1]));
    storeBe32(out + 8, lastColumn(kInvSbox, t2, t1, t0, t3, k[2]));
    storeBe32(out + 12, lastColumn(kInvSbox, t3, t2, t1, t0, k[3]));
}

// 24- and 32-byte blocks: the same round structure over 6 or 8 columns, with the
// state in the object's scratch words. Input is fully read before output is written.
void RijndaelCipher::cipherWideBlock(const std::uint8_t* in, std::uint8_t* out) {
    const int columns = blockSize / 4;
    const RowShifts shift = rowShifts(columns);
    // Example with 8 columns: column 6 takes row 3 from (6 + 4) % 8 = column 2.
    auto from = [columns](int c, int offset) { return (c + offset) % columns; };

    for (int c = 0; c < columns; ++c) stateWords[c] = loadBe32(in + 4 * c) ^ encRoundKeys[0][c];
    for (int r = 1; r < rounds; ++r) {
        for (int c = 0; c < columns; ++c) {
            nextStateWords[c] = encColumn(stateWords[c], stateWords[from(c, shift.row1)],
                                          stateWords[from(c, shift.row2)],
                                          stateWords[from(c, shift.row3)], encRoundKeys[r][c]);
        }
        // Every new column reads old columns, so the round builds into nextStateWords and copies
        // back only once complete.
        std::memcpy(stateWords, nextStateWords, sizeof stateWords);
    }
    for (int c = 0; c < columns; ++c) {
        storeBe32(out + 4 * c,
                  lastColumn(kSbox, stateWords[c], stateWords[from(c, shift.row1)],
                             stateWords[from(c, shift.row2)], stateWords[from(c, shift.row3)],
                             encRoundKeys[rounds][c]));
    }
}

void RijndaelCipher::invCipherWideBlock(const std::uint8_t* in, std::uint8_t* out) {
    const int columns = blockSize / 4;
    const RowShifts shift = rowShifts(columns);
    // Adding columns keeps the operand non-negative: with 6 columns, column 1 takes row 3 from (1
    // + 6 - 3) % 6 = 4.
    auto from = [columns](int c, int offset) { return (c + columns - offset) % columns; };

    for (int c = 0; c < columns; ++c) stateWords[c] = loadBe32(in + 4 * c) ^ decRoundKeys[0][c];
    for (int r = 1; r < rounds; ++r) {
        for (int c = 0; c < columns; ++c) {
            nextStateWords[c] = decColumn(stateWords[c], stateWords[from(c, shift.row1)],
                                          stateWords[from(c, shift.row2)],
                                          stateWords[from(c, shift.row3)], decRoundKeys[r][c]);
        }
        std::memcpy(stateWords, nextStateWords, sizeof stateWords);
    }
    for (int c = 0; c < columns; ++c) {
        storeBe32(out + 4 * c,
                  lastColumn(kInvSbox, stateWords[c], stateWords[from(c, shift.row1)],
                             stateWords[from(c, shift.row2)], stateWords[from(c, shift.row3)],
                             decRoundKeys[rounds][c]));
    }
}

// Each mode reads the whole input block before it writes the output block, so
// in-place use is safe in every mode.
void RijndaelCipher::encrypt(const std::uint8_t* in, std::uint8_t* out, std::uint32_t length,
                             std::int32_t mode) {
    requireKey();
    requireWholeBlocks(length);
    if (fast != nullptr) {
        // length / 16 is the block count because fast is set only for 16-byte blocks; the kernels
        // update chain for CBC and CFB.
        encryptFast(in, out, length / 16, mode);
        return;
    }
    const auto size = static_cast<std::uint32_t>(blockSize);
    std::uint8_t keystream[kMaxBlockSize];
    for (std::uint32_t offset = 0; offset < length; offset += size) {
        const std::uint8_t* src = in + offset;
        std::uint8_t* dst = out + offset;
        // chain persists in the object, so successive calls continue one CBC or CFB stream; any
        // mode other than CBC or CFB runs as ECB.
        switch (mode) {
            case CBC:
                // CBC XORs the plain text into chain itself, then the cipher block output replaces
                // it.
                for (std::uint32_t i = 0; i < size; ++i) chain[i] ^= src[i];
                cipherBlock(chain, dst);
                std::memcpy(chain, dst, size);
                break;
            case CFB:
                // CFB runs the forward cipher on chain; the XOR reads src[i] before writing
                // dst[i], so in-place use works.
                cipherBlock(chain, keystream);
                for (std::uint32_t i = 0; i < size; ++i) dst[i] = keystream[i] ^ src[i];
                std::memcpy(chain, dst, size);
                break;
            default:
                cipherBlock(src, dst);
                break;
        }
    }
}

void RijndaelCipher::decrypt(const std::uint8_t* in, std::uint8_t* out, std::uint32_t length,
                             std::int32_t mode) {
    requireKey();
    requireWholeBlocks(length);
    if (fast != nullptr) {
        decryptFast(in, out, length / 16, mode);
        return;
    }
    const auto size = static_cast<std::uint32_t>(blockSize);
    std::uint8_t saved[kMaxBlockSize];
    for (std::uint32_t offset = 0; offset < length; offset += size) {
        const std::uint8_t* src = in + offset;
        std::uint8_t* dst = out + offset;
        switch (mode) {
            case CBC:
                // The cipher block is saved first, as in-place decryption overwrites it before it
                // becomes the next chain.
                std::memcpy(saved, src, size);
                invCipherBlock(src, dst);
                for (std::uint32_t i = 0; i < size; ++i) dst[i] ^= chain[i];
                std::memcpy(chain, saved, size);
                break;
            case CFB:
                // CFB decryption also uses the forward cipher; the loop reads each cipher byte
                // before dst and chain overwrite it.
                cipherBlock(chain, saved);
                for (std::uint32_t i = 0; i < size; ++i) {
                    const std::uint8_t cipherByte = src[i];
                    dst[i] = saved[i] ^ cipherByte;
                    chain[i] = cipherByte;
                }
                break;
            default:
                invCipherBlock(src, dst);
                break;
        }
    }
}

void RijndaelCipher::encryptFast(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks,
                                 std::int32_t mode) {
    // Mode values follow the same rule as encrypt: anything but CBC or CFB runs ECB.
    switch (mode) {
        case CBC:
            fast->encryptCbc(fastKeys, chain, in, out, blocks);
            break;
        case CFB:
            fast->encryptCfb(fastKeys, chain, in, out, blocks);
            break;
        default:
            fast->encryptEcb(fastKeys, in, out, blocks);
            break;
    }
}

void RijndaelCipher::decryptFast(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks,
                                 std::int32_t mode) {
    switch (mode) {
        case CBC:
            fast->decryptCbc(fastKeys, chain, in, out, blocks);
            break;
        case CFB:
            fast->decryptCfb(fastKeys, chain, in, out, blocks);
            break;
        default:
            fast->decryptEcb(fastKeys, in, out, blocks);
            break;
    }
}

// Needs the key only because blockSize, the XOR length, is set by makeKey.
void RijndaelCipher::xorBlock(std::uint8_t* buffer, const std::uint8_t* other) const {
    requireKey();
    for (std::int32_t i = 0; i < blockSize; ++i) buffer[i] ^= other[i];
}

}  // namespace qrn
