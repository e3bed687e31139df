// The fast engines against the reference ones on random keys and data: the
// digests with and without the processor's SHA extensions, and the buffer
// cipher's DES, triple DES and IDEA types against one block at a time through
// the bit engine, the single-block triple DES and the single-block IDEA. Every
// length from 0 to 4096 bytes, and the largest that a call takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "base/cpu_features.h"
#include "des/des.h"
#include "des/des_bits.h"
#include "idea/idea.h"
#include "qrncrypto/qrncrypto.h"
#include "sha1/sha1_digest.h"
#include "sha256/sha256_digest.h"
#include "support/bytes.h"
#include "support/engine_paths.h"

namespace {

using qrn::test::Bytes;
using qrn::test::PortableEngines;
using qrn::test::randomBytes;

constexpr std::size_t kLongest = 4096;

// The optimised build checks every length. Built for a sanitizer, whose
// unoptimised triple DES alone would take minutes over them all, the lengths
// go in steps of 13, which still meets every remainder of 8 and 16.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr std::size_t kLengthStep = 13;
#else
constexpr std::size_t kLengthStep = 1;
#endif

// 0 to kLongest in kLengthStep, then the given long ones.
std::vector<std::size_t> lengthsUpTo(std::initializer_list<std::size_t> longOnes) {
    std::vector<std::size_t> lengths;
    for (std::size_t length = 0; length <= kLongest; length += kLengthStep) {
        lengths.push_back(length);
    }
    lengths.insert(lengths.end(), longOnes);
    return lengths;
}

// ---- digests ----

Bytes sha1Of(const Bytes& message) {
    qrn::Sha1Digest sha;
    sha.update(message.data(), static_cast<std::uint32_t>(message.size()));
    sha.final();
    Bytes digest(qrn::Sha1Digest::kDigestSize);
    sha.getHash(digest.data());
    return digest;
}

Bytes sha256Of(const Bytes& message) {
    qrn::Sha256Digest sha;
    sha.update(message.data(), static_cast<std::uint32_t>(message.size()));
    Bytes digest(qrn::Sha256Digest::kDigestSize);
    sha.final(digest.data());
    return digest;
}

TEST(DigestPaths, ShaExtensionsAgreeWithThePortableCodeOnEveryLength) {
    if (!qrn::cpu::detected().sha) GTEST_SKIP() << "this processor has no SHA extensions";
    const struct {
        const char* name;
        Bytes (*digest)(const Bytes&);
    } digests[] = {{"SHA-1", sha1Of}, {"SHA-256", sha256Of}};
    std::mt19937 rng(180);
    for (const std::size_t length : lengthsUpTo({65536 + 13, (1u << 20) + 7})) {
        const Bytes message = randomBytes(rng, length);
        for (const auto& d : digests) {
            const Bytes fast = d.digest(message);
            PortableEngines portable;
            ASSERT_EQ(fast, d.digest(message)) << d.name << ", length " << length;
        }
    }
}

// ---- the buffer cipher ----

constexpr std::size_t kKeyBuffer = 64;

// One block of a type by the reference engines, keyed as the dispatcher keys it.
using ReferenceBlock =
    std::function<void(const std::uint8_t* key, const std::uint8_t* in, std::uint8_t* out)>;

struct TypeCase {
    std::uint16_t type;
    std::size_t unit;
    ReferenceBlock block;
};

// The dispatcher's key material from a key buffer holding a plain key text:
// its first unit bytes, filler after a text that is not a multiple of the unit.
Bytes paddedKey(const Bytes& keyBuffer, std::size_t unit) {
    const std::size_t length = std::strlen(reinterpret_cast<const char*>(keyBuffer.data()));
    Bytes key(keyBuffer.begin(), keyBuffer.begin() + unit);
    if (length % unit != 0) {
        for (std::size_t i = length; i < unit; ++i) key[i] = QRN_FILLER_BYTE;
    }
    return key;
}

void des3Block(bool encrypt, const std::uint8_t* keyBuffer, const std::uint8_t* in,
               std::uint8_t* out) {
    // K1 from the key buffer, K2 zero, K3 zero for a 24-byte key text, else K1.
    const std::uint8_t zero[8] = {};
    const bool long24 = std::strlen(reinterpret_cast<const char*>(keyBuffer)) == 24;
    std::uint32_t schedule[qrn::kDes3ScheduleWords];
    qrn::des3_schedule_3key(schedule, keyBuffer, zero, long24 ? zero : keyBuffer);
    (encrypt ? qrn::des3_encrypt_block : qrn::des3_decrypt_block)(schedule, in, out);
}

void ideaBlock(bool encrypt, const std::uint8_t* key, const std::uint8_t* in, std::uint8_t* out) {
    qrn::IdeaCipher idea;
    for (std::size_t offset = 0; offset < 16; offset += 8) {
        qrn::IdeaKeySchedule schedule{};
        idea.setKey(schedule, key, 16);
        if (encrypt) {
            idea.encryptBlock(schedule, out + offset, in + offset);
        } else {
            idea.decryptBlock(schedule, out + offset, in + offset);
        }
    }
}

const TypeCase kTypes[] = {
    {0, 8, [](auto key, auto in, auto out) { qrn::des_block_bits(0, in, key, out); }},
    {1, 8, [](auto key, auto in, auto out) { qrn::des_block_bits(1, in, key, out); }},
    {2, 8, [](auto key, auto in, auto out) { des3Block(false, key, in, out); }},
    {3, 8, [](auto key, auto in, auto out) { des3Block(true, key, in, out); }},
    {6, 16, [](auto key, auto in, auto out) { ideaBlock(false, key, in, out); }},
    {7, 16, [](auto key, auto in, auto out) { ideaBlock(true, key, in, out); }},
};

std::string typeName(const testing::TestParamInfo<TypeCase>& info) {
    return "Type" + std::to_string(info.param.type);
}

// What a call must write for `length` input bytes: `whole` holds the reference
// output of all whole units, so only the zero-padded tail is enciphered here.
Bytes expectedOutput(const TypeCase& c, const std::uint8_t* key, const Bytes& input,
                     const Bytes& whole, std::size_t length) {
    const std::size_t full = length - length % c.unit;
    Bytes expected(whole.begin(), whole.begin() + full);
    if (full < length) {
        Bytes tail(c.unit, 0), out(c.unit);
        std::copy(input.begin() + full, input.begin() + length, tail.begin());
        c.block(key, tail.data(), out.data());
        expected.insert(expected.end(), out.begin(), out.end());
    }
    return expected;
}

struct Call {
    std::int16_t status = 0x77;
    std::uint16_t outputLength = 0;
    Bytes output;
};

Call runType(std::uint16_t type, const Bytes& input, std::size_t length, Bytes keyBuffer) {
    Call call;
    call.output.assign(length + 16, 0);
    const auto inputLength = static_cast<std::uint16_t>(length);
    const auto capacity = static_cast<std::uint16_t>(std::min<std::size_t>(length + 16, 65535));
    des_encrypt_bit_field(input.data(), &inputLength, call.output.data(), &capacity,
                          &call.outputLength, reinterpret_cast<char*>(keyBuffer.data()), &type,
                          &call.status);
    call.output.resize((length + 15) / 16 * 16);
    return call;
}

// A key text of 1 to 24 printable characters, in a zero-filled buffer.
Bytes randomKeyBuffer(std::mt19937& rng) {
    Bytes buffer(kKeyBuffer, 0);
    const std::size_t length = 1 + rng() % 24;
    for (std::size_t i = 0; i < length; ++i) buffer[i] = static_cast<std::uint8_t>(33 + rng() % 94);
    return buffer;
}

class BufferCipherReference : public testing::TestWithParam<TypeCase> {
protected:
    void SetUp() override { SetPassWdType(2); }
    void TearDown() override { SetPassWdType(1); }

    std::mt19937 rng_{1977};
};

TEST_P(BufferCipherReference, EveryLengthOnBothPathsMatchesOneBlockAtATime) {
    const TypeCase& c = GetParam();
    const std::size_t largest = 65535 - 65535 % c.unit;
    const std::vector<std::size_t> lengths = lengthsUpTo({largest - 9, largest - 1, largest});

    // A fresh key for every run of 256 lengths keeps the reference affordable:
    // the whole units of a run are enciphered once, at its longest. The
    // portable path is compared on every seventh length and the largest.
    Bytes keyBuffer, key, input, whole;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        const std::size_t length = lengths[i];
        if (i % (256 / kLengthStep) == 0 || length > kLongest) {
            keyBuffer = randomKeyBuffer(rng_);
            key = c.type == 2 || c.type == 3 ? keyBuffer : paddedKey(keyBuffer, c.unit);
            input = randomBytes(rng_, std::max(length, kLongest) + c.unit);
            whole.assign(input.size() - input.size() % c.unit, 0);
            for (std::size_t offset = 0; offset < whole.size(); offset += c.unit) {
                c.block(key.data(), input.data() + offset, whole.data() + offset);
            }
        }
        const Bytes expected = expectedOutput(c, key.data(), input, whole, length);
        const Call detected = runType(c.type, input, length, keyBuffer);
        ASSERT_EQ(detected.status, QRN_BUFFER_OK) << length;
        ASSERT_EQ(Bytes(detected.output.begin(), detected.output.begin() + expected.size()),
                  expected)
            << "length " << length;
        if (i % 7 == 0 || length > kLongest) {
            PortableEngines portable;
            ASSERT_EQ(runType(c.type, input, length, keyBuffer).output, detected.output)
                << "portable, length " << length;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, BufferCipherReference, testing::ValuesIn(kTypes), typeName);

class BufferCipherOverlap : public testing::TestWithParam<std::uint16_t> {
protected:
    void SetUp() override { SetPassWdType(2); }
    void TearDown() override { SetPassWdType(1); }

    std::mt19937 rng_{1984};
};

// Whole units go straight from the input to the output: the result must not
// depend on where the output lies, in place or shifted inside the input.
TEST_P(BufferCipherOverlap, OutputInPlaceOrShiftedInsideTheInputGivesTheSameResult) {
    const std::uint16_t type = GetParam();
    const std::size_t unit = type >= 4 ? 16 : 8;
    for (int trial = 0; trial < 20; ++trial) {
        const std::size_t length = 1 + rng_() % 300;
        const std::size_t padded = (length + unit - 1) / unit * unit;
        const Bytes keyBuffer = randomKeyBuffer(rng_);
        const Bytes input = randomBytes(rng_, length);
        const Bytes expected = runType(type, input, length, keyBuffer).output;

        for (const std::ptrdiff_t shift : {0, 8, -8, 3}) {
            SCOPED_TRACE("length " + std::to_string(length) + ", shift " + std::to_string(shift));
            Bytes buffer(padded + 32, 0);
            const std::size_t inAt = 16;
            const std::size_t outAt = static_cast<std::size_t>(16 + shift);
            std::copy(input.begin(), input.end(), buffer.begin() + inAt);
            Bytes key = keyBuffer;
            const auto inputLength = static_cast<std::uint16_t>(length);
            const auto capacity = static_cast<std::uint16_t>(padded);
            std::uint16_t outputLength = 0;
            std::int16_t status = 0x77;
            des_encrypt_bit_field(buffer.data() + inAt, &inputLength, buffer.data() + outAt,
                                  &capacity, &outputLength, reinterpret_cast<char*>(key.data()),
                                  &type, &status);
            ASSERT_EQ(status, QRN_BUFFER_OK);
            EXPECT_EQ(Bytes(buffer.begin() + outAt, buffer.begin() + outAt + padded),
                      Bytes(expected.begin(), expected.begin() + padded));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, BufferCipherOverlap, testing::Range<std::uint16_t>(0, 8),
                         [](const auto& info) { return "Type" + std::to_string(info.param); });

}  // namespace
