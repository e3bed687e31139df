// The accelerated AES paths against the table engine on the same random keys and
// buffers: the data entry points, RijndaelCipher with 16-byte blocks in every key
// size and mode, and the buffer cipher's AES types, over every length from 0 to
// 4096 bytes and a few large ones.
#include "support/aes_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <random>
#include <vector>

#include "aes/rijndael.h"
#include "qrncrypto/qrncrypto.h"
#include "support/bytes.h"

namespace {

using qrn::RijndaelCipher;
using qrn::test::AesPath;
using qrn::test::Bytes;
using qrn::test::randomBytes;

// Sanitizer builds are unoptimised, and there the table engine runs about a
// hundred times slower: they keep every length up to 300 bytes, then every
// seventh, and one large buffer.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

constexpr std::size_t kLargeLengths[] = {(1u << 20) + 7, (1u << 20) + 16, (3u << 19) + 31};

std::vector<std::size_t> lengthsFrom(std::size_t from) {
    std::vector<std::size_t> lengths;
    for (std::size_t n = from; n <= 4096; ++n) {
        if (!kSanitized || n <= 300 || n % 7 == 0 || n == 4096) lengths.push_back(n);
    }
    return lengths;
}

std::vector<std::size_t> largeLengths() {
    if (kSanitized) return {kLargeLengths[0]};
    return {std::begin(kLargeLengths), std::end(kLargeLengths)};
}

// Block counts for the engine: past eight groups of the widest loop, so every
// mix of whole groups and tails comes up; sanitizer builds stop after two.
std::vector<std::size_t> blockCounts() {
    std::vector<std::size_t> counts;
    for (std::size_t n = 1; n <= (kSanitized ? 67 : 259); ++n) counts.push_back(n);
    return counts;
}

std::vector<std::size_t> everyLength(std::size_t from) {
    std::vector<std::size_t> lengths = lengthsFrom(from);
    for (std::size_t n : largeLengths()) lengths.push_back(n);
    return lengths;
}

// What `work` leaves in a copy of `data` on the table engine and on the path
// under test.
struct Outcomes {
    Bytes portable, accelerated;
};

Outcomes onBothPaths(AesPath path, const Bytes& data, const std::function<void(Bytes&)>& work) {
    Outcomes outcomes{data, data};
    qrn::test::forceAesPath(AesPath::Portable);
    work(outcomes.portable);
    qrn::test::forceAesPath(path);
    work(outcomes.accelerated);
    return outcomes;
}

using AesPathsMatch = qrn::test::AesPathTest;

TEST_P(AesPathsMatch, DataEntryPoints) {
    std::mt19937 rng(12);
    for (auto* entry : {&AES_encrypt_data, &AES_decrypt_data}) {
        for (std::size_t length : everyLength(0)) {
            SCOPED_TRACE(testing::Message()
                         << (entry == &AES_encrypt_data ? "encrypt " : "decrypt ") << length);
            const Bytes key = randomBytes(rng, 16);
            const auto outcomes =
                onBothPaths(GetParam(), randomBytes(rng, length), [&](Bytes& buffer) {
                    entry(buffer.data(), static_cast<std::uint32_t>(length), key.data());
                });
            ASSERT_EQ(outcomes.accelerated, outcomes.portable);
        }
    }
}

// Two calls on one keyed engine, so the chain that the first leaves behind must
// also agree; the accelerated side runs in place on even lengths.
TEST_P(AesPathsMatch, RijndaelSixteenByteBlocks) {
    std::mt19937 rng(13);
    constexpr std::int32_t kModes[] = {RijndaelCipher::ECB, RijndaelCipher::CBC,
                                       RijndaelCipher::CFB, 9};
    for (int keyLength : {16, 24, 32}) {
        for (std::int32_t mode : kModes) {
            for (bool encrypt : {true, false}) {
                for (std::size_t blocks : blockCounts()) {
                    SCOPED_TRACE(testing::Message()
                                 << "key " << keyLength << " mode " << mode
                                 << (encrypt ? " encrypt " : " decrypt ") << blocks << " blocks");
                    const Bytes key = randomBytes(rng, keyLength);
                    const Bytes chain = randomBytes(rng, 16);
                    const auto split = static_cast<std::uint32_t>(16 * (blocks - blocks / 3));
                    const auto work = [&](Bytes& buffer) {
                        const bool inPlace = blocks % 2 == 0;
                        Bytes out(buffer.size());
                        std::uint8_t* target = inPlace ? buffer.data() : out.data();
                        RijndaelCipher engine;
                        engine.makeKey(key.data(), chain.data(), keyLength, 16);
                        const auto run = [&](std::uint32_t from, std::uint32_t length) {
                            if (encrypt) {
                                engine.encrypt(buffer.data() + from, target + from, length, mode);
                            } else {
                                engine.decrypt(buffer.data() + from, target + from, length, mode);
                            }
                        };
                        run(0, split);
                        if (split != buffer.size()) {
                            run(split, static_cast<std::uint32_t>(buffer.size()) - split);
                        }
                        if (!inPlace) buffer = out;
                    };
                    const auto outcomes =
                        onBothPaths(GetParam(), randomBytes(rng, 16 * blocks), work);
                    ASSERT_EQ(outcomes.accelerated, outcomes.portable);
                }
            }
        }
    }
}

TEST_P(AesPathsMatch, RijndaelLargeBuffers) {
    std::mt19937 rng(14);
    for (std::size_t length : largeLengths()) {
        for (std::int32_t mode : {RijndaelCipher::ECB, RijndaelCipher::CBC, RijndaelCipher::CFB}) {
            for (bool encrypt : {true, false}) {
                SCOPED_TRACE(testing::Message() << length << " mode " << mode << encrypt);
                const Bytes key = randomBytes(rng, 32);
                const auto whole = static_cast<std::uint32_t>(length / 16 * 16);
                const auto outcomes =
                    onBothPaths(GetParam(), randomBytes(rng, whole), [&](Bytes& buffer) {
                        RijndaelCipher engine;
                        engine.makeKey(key.data(), key.data() + 16, 32, 16);
                        if (encrypt) {
                            engine.encrypt(buffer.data(), buffer.data(), whole, mode);
                        } else {
                            engine.decrypt(buffer.data(), buffer.data(), whole, mode);
                        }
                    });
                ASSERT_EQ(outcomes.accelerated, outcomes.portable);
            }
        }
    }
}

// Plain key texts of every length up to the unit and a little past it, so the
// filler-padded keys and the cut ones both take part.
TEST_P(AesPathsMatch, BufferCipherAesTypes) {
    std::mt19937 rng(15);
    std::uniform_int_distribution<int> printable(0x21, 0x7E);
    ASSERT_EQ(SetPassWdType(2), 1);
    std::vector<std::size_t> lengths = lengthsFrom(0);
    lengths.push_back(65520);
    for (std::uint16_t type : {std::uint16_t{4}, std::uint16_t{5}}) {
        for (std::size_t length : lengths) {
            SCOPED_TRACE(testing::Message() << "type " << type << " length " << length);
            char keyText[24] = {};
            const std::size_t keyLength = length % 20;
            for (std::size_t i = 0; i < keyLength; ++i)
                keyText[i] = static_cast<char>(printable(rng));
            const auto inputLength = static_cast<std::uint16_t>(length);
            const auto outcomes =
                onBothPaths(GetParam(), randomBytes(rng, length), [&](Bytes& buffer) {
                    char key[sizeof keyText];
                    std::copy(std::begin(keyText), std::end(keyText), key);
                    Bytes output((length + 15) / 16 * 16 + 2, 0xA5);
                    const auto capacity = static_cast<std::uint16_t>(output.size());
                    std::uint16_t outputLength = 0;
                    std::int16_t status = 99;
                    des_encrypt_bit_field(buffer.data(), &inputLength, output.data(), &capacity,
                                          &outputLength, key, &type, &status);
                    output.push_back(static_cast<std::uint8_t>(status));
                    output.push_back(static_cast<std::uint8_t>(outputLength));
                    output.push_back(static_cast<std::uint8_t>(outputLength >> 8));
                    buffer = output;
                });
            ASSERT_EQ(outcomes.accelerated, outcomes.portable);
        }
    }
    SetPassWdType(1);
}

QRN_AES_PATHS(AesPathsMatch, AesPath::AesNi, AesPath::Vaes);

}  // namespace
