// The buffer cipher's types against OpenSSL and libgcrypt, with its key-text,
// padding and capacity rules.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "qrncrypto/qrncrypto.h"
#include "support/gcrypt_oracle.h"
#include "support/openssl_oracle.h"

namespace {

using qrn::test::Bytes;
using qrn::test::gcryptIdeaEcb;
using qrn::test::opensslCipher;

// Byte that fills the output buffer before each call. A byte past the reported length that still
// holds it shows that the call wrote nothing there.
constexpr uint8_t kSentinel = 0xA5;

// Copies only the characters, with no terminator; key_text adds one.
Bytes bytes_of(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// Rounds the length up to a multiple of unit with zero bytes. For example, 17 bytes with unit 8
// give (17 + 7) / 8 * 8 = 24. A length that is already a multiple, including 0, is left unchanged.
Bytes zero_padded(Bytes data, std::size_t unit) {
    data.resize((data.size() + unit - 1) / unit * unit, 0);
    return data;
}

// ---- independent implementations ----

// What each cipher type must compute, given the key material it should use: 8
// bytes for DES, 24 (K1 K2 K3) for triple DES, 16 for AES and IDEA.
Bytes expected_output(uint16_t type, const Bytes& key, const Bytes& padded) {
    // Only the AES types use this 16-byte chaining value of filler bytes, in CBC mode. The DES and
    // IDEA types are ECB and take no chaining value.
    const Bytes chain(16, QRN_FILLER_BYTE);
    // The two halves of a pair run in opposite orders. For DES, type 0 encrypts and type 1
    // decrypts. For triple DES, AES and IDEA, the odd type encrypts and the even one decrypts.
    // Every type from 7 upward falls to IDEA encryption.
    switch (type) {
        case 0:
            return opensslCipher("DES-ECB", true, key, {}, padded);
        case 1:
            return opensslCipher("DES-ECB", false, key, {}, padded);
        case 2:
            return opensslCipher("DES-EDE3-ECB", false, key, {}, padded);
        case 3:
            return opensslCipher("DES-EDE3-ECB", true, key, {}, padded);
        case 4:
            return opensslCipher("AES-128-CBC", false, key, chain, padded);
        case 5:
            return opensslCipher("AES-128-CBC", true, key, chain, padded);
        case 6:
            return gcryptIdeaEcb(false, key, padded);
        default:
            return gcryptIdeaEcb(true, key, padded);
    }
}

// ---- the call under test ----

struct Result {
    // Both fields start at values that none of the tests expect. A field the call never writes
    // therefore cannot pass as a result.
    int16_t status = 0x7777;
    uint16_t outputLength = 0xBEEF;  // stays when nothing is reported
    Bytes output;                    // the whole output buffer, sentinel-filled before the call
    Bytes keyBuffer;                 // the key buffer after the call
};

// keyBuffer holds the key text, its terminator and whatever the caller's buffer
// holds after it; it is extended with zero bytes to 64.
Result run(uint16_t type, const Bytes& input, Bytes keyBuffer, uint16_t capacity,
           std::size_t bufferSize = 0) {
    Result result;
    // Zero bytes are added only past what the caller gave. The call can then read well beyond a
    // short key text inside the vector, while bytes after the terminator stay as supplied.
    keyBuffer.resize(std::max<std::size_t>(keyBuffer.size(), 64), 0);
    // Sized to the larger of bufferSize and capacity, plus 16 spare sentinel bytes. A write of up
    // to 16 bytes past capacity stays inside the vector and shows up as a changed sentinel.
    result.output.assign(std::max<std::size_t>(bufferSize, capacity) + 16, kSentinel);
    const uint16_t length = static_cast<uint16_t>(input.size());
    // Every argument goes by pointer. capacity is this function's own copy, so the caller's value
    // cannot change.
    des_encrypt_bit_field(input.data(), &length, result.output.data(), &capacity,
                          &result.outputLength, reinterpret_cast<char*>(keyBuffer.data()), &type,
                          &result.status);
    // Copied back after the call, so tests can see how the call rewrote the key buffer, for
    // example hex digits decoded in place.
    result.keyBuffer = keyBuffer;
    return result;
}

// For example, "abc" gives 'a', 'b', 'c', 0; run later extends it with zeros to 64 bytes.
Bytes key_text(const std::string& text) {
    Bytes buffer = bytes_of(text);
    buffer.push_back(0);
    return buffer;
}

// TearDown puts the password type back to 1, so a test that switches to type 2 does not pass it on
// to the next test.
class BufferCipher : public qrn::test::OpensslLegacyTest {
protected:
    void TearDown() override { SetPassWdType(1); }

    // With allowZero false, zero bytes are drawn again. Plaintexts need this because triple DES
    // decryption reports the length only up to the first zero byte.
    Bytes random_bytes(std::size_t size, bool allowZero = true) {
        Bytes bytes(size);
        for (auto& byte : bytes) {
            do {
                byte = static_cast<uint8_t>(random_());
            } while (!allowZero && byte == 0);
        }
        return bytes;
    }

    // A fixed seed gives every run the same keys and data.
    std::mt19937 random_{1789};
};

// Type 2 takes the key text as plain characters. Each encrypting type is checked against OpenSSL
// or libgcrypt, then decrypted back, and its decrypting type is also checked on arbitrary blocks.
TEST_F(BufferCipher, EveryTypeMatchesItsAlgorithmAndRoundTrips) {
    SetPassWdType(2);
    // 16 plain characters: no filler for either unit. The DES types use the
    // first 8; triple DES takes K1 from them with K2 zero and K3 = K1.
    const std::string key = "Kq7#vR2!pL9$wZ4&";
    // The first 8 characters are the DES key and K1 for triple DES.
    const Bytes des = bytes_of(key.substr(0, 8));
    // Builds 24 bytes of triple DES material: K1, then 8 zero bytes as K2, then K1 again as K3.
    Bytes des3 = des;
    des3.resize(16, 0);
    des3.insert(des3.end(), des.begin(), des.end());
    const Bytes wide = bytes_of(key);

    // Each case pairs an encrypting type with its decrypting type, its padding unit and the
    // material the reference must be given.
    const struct {
        uint16_t encrypt;
        uint16_t decrypt;
        std::size_t unit;
        Bytes key;
    } cases[] = {{0, 1, 8, des}, {3, 2, 8, des3}, {5, 4, 16, wide}, {7, 6, 16, wide}};

    for (const auto& c : cases) {
        // The lengths sit just below, at and just above the 8- and 16-byte boundaries, plus two
        // long ones. For example, 17 pads to 24 with unit 8 and to 32 with unit 16.
        for (std::size_t length : {1, 7, 8, 15, 16, 17, 100, 4096}) {
            SCOPED_TRACE(::testing::Message() << "type " << c.encrypt << " length " << length);
            const Bytes plain = random_bytes(length, /*allowZero=*/false);
            const Bytes padded = zero_padded(plain, c.unit);

            // Capacity 8192 exceeds every padded length here, the largest being 4096.
            const Result enc = run(c.encrypt, plain, key_text(key), 8192);
            ASSERT_EQ(enc.status, 0);
            ASSERT_EQ(enc.outputLength, padded.size());
            const Bytes cipher(enc.output.begin(), enc.output.begin() + padded.size());
            EXPECT_EQ(cipher, expected_output(c.encrypt, c.key, padded));
            // The first byte after the padded length must still be the sentinel. For example,
            // length 17 with unit 8 leaves byte 24 untouched.
            EXPECT_EQ(enc.output[padded.size()], kSentinel) << "nothing beyond the padded length";

            const Result dec = run(c.decrypt, cipher, key_text(key), 8192);
            ASSERT_EQ(dec.status, 0);
            EXPECT_EQ(Bytes(dec.output.begin(), dec.output.begin() + padded.size()), padded);
            // Triple DES decryption reports the text up to its zero padding.
            EXPECT_EQ(dec.outputLength, c.decrypt == 2 ? length : padded.size());

            // Random blocks that may contain zeros are not the output of any encryption. The
            // decrypting types must still apply the raw algorithm to them. Their length is already
            // a multiple of the unit, and their reported length is not checked.
            const Bytes noise = random_bytes(padded.size());
            const Result any = run(c.decrypt, noise, key_text(key), 8192);
            EXPECT_EQ(Bytes(any.output.begin(), any.output.begin() + padded.size()),
                      expected_output(c.decrypt, c.key, noise));
        }
    }
}

TEST_F(BufferCipher, KeyTextsBecomeTheDocumentedKeyMaterial) {
    // Builds bytes from a list of small integers, so cases can mix characters and byte values.
    const auto raw = [](std::initializer_list<int> values) {
        Bytes bytes;
        for (int v : values) bytes.push_back(static_cast<uint8_t>(v));
        return bytes;
    };
    const Bytes fill8(8, QRN_FILLER_BYTE);
    // Under password type 1, hex digits are decoded in place over the key buffer and the undecoded
    // rest of the text stays after them. For example, "A1B2C3D4" becomes four bytes followed by
    // 'C', '3', 'D', '4', and the key is those 8 bytes. A decoded zero byte ends the key text.
    // Under type 2, the characters are used as they stand. The 16- and 24-character triple DES
    // cases show the two ways K2 and K3 are formed.
    const struct {
        const char* name;
        int32_t passwordType;
        uint16_t type;
        Bytes keyBuffer;
        Bytes material;
        Bytes bufferAfter;  // first bytes of the key buffer after the call, when checked
    } cases[] = {
        {"hex, 16 digits -> 8 bytes", 1, 0, key_text("0123456789ABCDEF"),
         raw({0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}),
         raw({0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0})},
        {"hex, 8 digits keep their tail", 1, 0, key_text("A1B2C3D4"),
         raw({0xA1, 0xB2, 0xC3, 0xD4, 'C', '3', 'D', '4'}),
         raw({0xA1, 0xB2, 0xC3, 0xD4, 'C', '3', 'D', '4', 0})},
        {"hex, odd length is cut to the unit", 1, 0, key_text("ABCDEFGHIJK"), bytes_of("ABCDEFGH"),
         raw({'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 0})},
        {"hex, decoded zero byte ends the key", 1, 0, key_text("4100420000000000"),
         raw({'A', '*', '*', '*', '*', '*', '*', '*'}), raw({'A', 0, 'B', 0})},
        {"hex, 32 digits for DES are cut to 8 bytes", 1, 0,
         key_text("0123456789ABCDEF0011223344556677"),
         raw({0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}),
         raw({0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0})},
        {"hex, 16 digits for triple DES: K2 zero, K3 = K1", 1, 3, key_text("0123456789ABCDEF"),
         raw({0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0,    0,    0,    0,
              0,    0,    0,    0,    0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}),
         raw({0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0})},
        {"hex, 32 digits for IDEA", 1, 7, key_text("000102030405060708090A0B0C0D0E0F"),
         raw({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}),
         raw({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0})},
        {"hex, 4 digits for AES: bytes past the terminator stay as they were", 1, 5,
         raw({'4', '1', '4', '2', 0, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l'}),
         bytes_of("AB42************"),
         raw({'A', 'B', '4', '2', 0, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l'})},
        {"plain, 3 characters padded for AES", 2, 5, key_text("abc"), bytes_of("abc*************"),
         key_text("abc")},
        {"plain, 10 characters padded for DES", 2, 0, key_text("abcdefghij"), bytes_of("abcdefgh"),
         key_text("abcdefghij")},
        {"plain, empty key uses the buffer as it stands",
         2,
         0,
         raw({0, 'Q', 'R', 'S', 'T', 'U', 'V', 'W'}),
         raw({0, 'Q', 'R', 'S', 'T', 'U', 'V', 'W'}),
         {}},
        {"plain, 16 characters: K2 zero, K3 = K1",
         2,
         3,
         key_text("ABCDEFGHIJKLMNOP"),
         raw({'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 0,   0,   0,   0,
              0,   0,   0,   0,   'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}),
         {}},
        {"plain, 24 characters: K2 = K3 = zero",
         2,
         3,
         key_text("ABCDEFGHIJKLMNOPQRSTUVWX"),
         raw({'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 0, 0, 0, 0,
              0,   0,   0,   0,   0,   0,   0,   0,   0, 0, 0, 0}),
         {}},
        {"plain, short triple DES key takes the buffer, not the filler",
         2,
         3,
         raw({'a', 'b', 'c', 0, 'W', 'X', 'Y', 'Z'}),
         raw({'a', 'b', 'c', 0, 'W', 'X', 'Y', 'Z', 0,   0,   0,   0,
              0,   0,   0,   0, 'a', 'b', 'c', 0,   'W', 'X', 'Y', 'Z'}),
         {}},
    };
    // Pads to 40 bytes for the 8-byte unit and to 48 for the 16-byte unit.
    const Bytes plain = bytes_of("The buffer cipher, 37 bytes of text.");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The assertion requires SetPassWdType to return 1 for each type used here.
        ASSERT_EQ(SetPassWdType(c.passwordType), 1);
        // Types 4 and up are AES and IDEA, with 16-byte units; types 0 to 3 are DES and triple
        // DES, with 8-byte units.
        const std::size_t unit = c.type >= 4 ? 16 : 8;
        // The key buffer goes by value, so each case starts from its own bytes even though hex
        // decoding rewrites them.
        const Result result = run(c.type, plain, c.keyBuffer, 256);
        ASSERT_EQ(result.status, 0);
        const Bytes padded = zero_padded(plain, unit);
        EXPECT_EQ(Bytes(result.output.begin(), result.output.begin() + padded.size()),
                  expected_output(c.type, c.material, padded));
        // An empty bufferAfter means the case does not check the buffer.
        if (!c.bufferAfter.empty()) {
            EXPECT_EQ(
                Bytes(result.keyBuffer.begin(), result.keyBuffer.begin() + c.bufferAfter.size()),
                c.bufferAfter);
        }
    }
}

// A call succeeds only when capacity holds the padded length. Otherwise it returns 11 and writes
// nothing. For example, type 0 with 9 bytes pads to 16, so capacity 15 fails. 65535 bytes pad past
// what a 16-bit capacity can hold, while 65528 is already a multiple of 8 and fits exactly.
TEST_F(BufferCipher, PaddingAndCapacity) {
    SetPassWdType(2);
    const struct {
        uint16_t type;
        std::size_t inputLength;
        uint16_t capacity;
        int16_t status;
        uint16_t outputLength;
    } cases[] = {
        {0, 5, 8, 0, 8},          {0, 8, 8, 0, 8},          {0, 9, 16, 0, 16},
        {0, 9, 15, 11, 0},        {1, 0, 0, 0, 0},          {2, 0, 0, 0, 0},
        {3, 17, 24, 0, 24},       {3, 17, 23, 11, 0},       {4, 0, 0, 0, 0},
        {5, 16, 16, 0, 16},       {5, 17, 32, 0, 32},       {5, 17, 31, 11, 0},
        {6, 0, 0, 0, 0},          {7, 24, 32, 0, 32},       {7, 24, 31, 11, 0},
        {0, 65535, 65535, 11, 0}, {5, 65535, 65535, 11, 0}, {3, 65528, 65535, 0, 65528},
        {9, 17, 8, -1, 0},  // an unprovided type is refused before the capacity is looked at
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " length " << c.inputLength
                                          << " capacity " << c.capacity);
        const Bytes input = random_bytes(c.inputLength, /*allowZero=*/false);
        // Under type 2, these 16 hex-looking digits are taken as plain characters.
        const Result result = run(c.type, input, key_text("0123456789abcdef"), c.capacity);
        EXPECT_EQ(result.status, c.status);
        // written counts the bytes the call may change. From there to the end, including the 16
        // spare bytes, everything must still be the sentinel, so a refused call must leave the
        // whole buffer untouched.
        const std::size_t written = c.status == 0 ? c.outputLength : 0;
        const uint16_t expectedLength = c.status == 0 ? c.outputLength : 0xBEEF;
        EXPECT_EQ(result.outputLength, expectedLength) << "left as it was unless reported";
        for (std::size_t i = written; i < result.output.size(); ++i) {
            ASSERT_EQ(result.output[i], kSentinel) << "byte " << i << " written";
        }
    }
}

// Encrypts 11 bytes with a zero at index 2, which pads to 16. Decrypting them gives all 16 bytes
// back but reports a length of 2, the text before that zero.
TEST_F(BufferCipher, TripleDesDecryptionReportsTextUpToAnInnerZeroByte) {
    SetPassWdType(2);
    const Bytes plain = {'A', 'B', 0, 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J'};
    const Result enc = run(3, plain, key_text("secret"), 64);
    ASSERT_EQ(enc.status, 0);
    const Result dec =
        run(2, Bytes(enc.output.begin(), enc.output.begin() + 16), key_text("secret"), 64);
    ASSERT_EQ(dec.status, 0);
    EXPECT_EQ(dec.outputLength, 2);
    EXPECT_EQ(Bytes(dec.output.begin(), dec.output.begin() + 16), zero_padded(plain, 8));
}

// Sets no password type. The expected buffer is the hex-decoded form, "41424344" becoming "ABCD"
// followed by "4344", as under the type 1 that TearDown restores. The key is decoded even when the
// call is then refused for an unknown type (-1) or a capacity of 15 below the padded 16 (11).
TEST_F(BufferCipher, RefusedCallsLeaveTheOutputUntouchedAndTheKeyDecoded) {
    const Bytes input = bytes_of("some data");  // padded to 16 by either unit
    const struct {
        uint16_t type;
        uint16_t capacity;
        int16_t status;
    } cases[] = {
        {8, 64, -1},  {9, 64, -1},   {10, 64, -1},    {11, 64, -1}, {12, 64, -1},
        {13, 64, -1}, {255, 64, -1}, {65535, 64, -1}, {0, 15, 11},  {7, 15, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " capacity " << c.capacity);
        const Result result = run(c.type, input, key_text("41424344"), c.capacity);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.outputLength, 0xBEEF);
        EXPECT_EQ(result.output, Bytes(result.output.size(), kSentinel));
        EXPECT_EQ(Bytes(result.keyBuffer.begin(), result.keyBuffer.begin() + 9),
                  bytes_of(std::string("ABCD4344") + '\0'));
    }
}

// The expected bytes come first from a separate call on an unchanged copy. Then the same 48 bytes
// are passed as both input and output. 48 is a multiple of both units, so nothing is padded and
// capacity 48 is exact.
TEST_F(BufferCipher, OutputMayBeTheInputBuffer) {
    SetPassWdType(2);
    for (uint16_t type : {0, 3, 5, 7}) {
        SCOPED_TRACE(type);
        Bytes buffer = random_bytes(48);
        const Result separate = run(type, buffer, key_text("0123456789abcdef"), 48);
        // A bare 17-byte array: the 16 characters and their terminator, with no zero extension to
        // 64 bytes.
        char key[17] = "0123456789abcdef";
        const uint16_t length = 48, capacity = 48;
        uint16_t outputLength = 0;
        int16_t status = 1;
        des_encrypt_bit_field(buffer.data(), &length, buffer.data(), &capacity, &outputLength, key,
                              &type, &status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(buffer, Bytes(separate.output.begin(), separate.output.begin() + 48));
    }
}

// Each of the seven pointer arguments is set to null in turn. Every such call must report -1 and
// leave outputLength as it was.
TEST_F(BufferCipher, NullArgumentsAreRefusedWithoutCrashing) {
    uint8_t data[16] = {};
    char key[17] = "0123456789ABCDEF";
    uint16_t length = 8, capacity = 16, outputLength = 0xBEEF, type = 0;
    for (int missing = 0; missing < 7; ++missing) {
        SCOPED_TRACE(missing);
        int16_t status = 0x7777;
        des_encrypt_bit_field(missing == 0 ? nullptr : data, missing == 1 ? nullptr : &length,
                              missing == 2 ? nullptr : data, missing == 3 ? nullptr : &capacity,
                              missing == 4 ? nullptr : &outputLength, missing == 5 ? nullptr : key,
                              missing == 6 ? nullptr : &type, &status);
        EXPECT_EQ(status, -1);
        EXPECT_EQ(outputLength, 0xBEEF);
    }
    // With the status pointer null, the call has nowhere to report. Only survival and an unchanged
    // outputLength are checked.
    des_encrypt_bit_field(data, &length, data, &capacity, &outputLength, key, &type, nullptr);
    EXPECT_EQ(outputLength, 0xBEEF);
}

}  // namespace
