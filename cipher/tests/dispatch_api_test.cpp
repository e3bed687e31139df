// The buffer cipher's allocating wrappers, the password type switch and the
// hexadecimal converters.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "qrncrypto/qrncrypto.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Result of one direct dispatcher call. The status starts at 0x7777 so that a call which never
// writes it shows up as a mismatch.
struct Direct {
    int16_t status = 0x7777;
    uint16_t outputLength = 0;
    Bytes output;
};

// The dispatcher called directly, as reference for the wrappers.
Direct direct(uint16_t type, const std::string& input, std::string key) {
    Direct result;
    // The key is padded into a zero-filled 64-byte buffer, the size every caller in these tests
    // passes, because a hex key may be decoded in place inside it.
    key.resize(64, '\0');
    result.output.assign(1024, 0);
    const uint16_t length = static_cast<uint16_t>(input.size());
    const uint16_t capacity = 1024;
    des_encrypt_bit_field(reinterpret_cast<const unsigned char*>(input.data()), &length,
                          result.output.data(), &capacity, &result.outputLength, key.data(), &type,
                          &result.status);
    // Trimmed to the reported length, so reference outputs compare byte for byte with the
    // wrappers' allocated buffers.
    result.output.resize(result.outputLength);
    return result;
}

// Result of one wrapper call; 0x7777 and 0xBEEF are sentinels that show whether the wrapper wrote
// its results.
struct Wrapped {
    int32_t result = 0x7777;
    uint16_t outputLength = 0xBEEF;
    Bytes output;  // the first outputLength bytes, when the call succeeded
};

using Wrapper = int32_t (*)(const unsigned char*, int32_t, char*, unsigned char**, uint16_t*,
                            int32_t);

// The length is passed apart from the text, so tests can give lengths that disagree with it,
// including values above 16 bits.
Wrapped wrapped(Wrapper wrapper, const std::string& input, int32_t length, std::string key,
                int32_t type) {
    Wrapped result;
    key.resize(64, '\0');
    unsigned char* output = nullptr;
    result.result = wrapper(reinterpret_cast<const unsigned char*>(input.c_str()), length,
                            key.data(), &output, &result.outputLength, type);
    // Every call made through this helper is expected to hand back a buffer, even one that returns
    // an error. The buffer is released with std::free either way.
    EXPECT_NE(output, nullptr);
    if (result.result == 0 && output != nullptr) {
        result.output.assign(output, output + result.outputLength);
    }
    std::free(output);
    return result;
}

class BufferCipherApi : public ::testing::Test {
protected:
    // Fixture tests start under password type 2, so hex-looking keys are used as given unless a
    // test switches. TearDown returns to type 1, the type the library starts with.
    void SetUp() override { SetPassWdType(2); }
    void TearDown() override { SetPassWdType(1); }
};

TEST_F(BufferCipherApi, WrappersRunTheDispatcherWithTheirDefaultTypes) {
    const std::string text = "Provider=SQLOLEDB;Data Source=db01;";  // 35 bytes, capacity 70
    const std::string key = "chave-de-teste-1";
    const struct {
        Wrapper wrapper;
        int32_t type;
        uint16_t effectiveType;
    } cases[] = {
        {CriptografarBuffer, 0, 0},    {CriptografarBuffer, 3, 3},   {CriptografarBuffer, 5, 5},
        {CriptografarBuffer, 7, 7},    {CriptografarBuffer, -1, 5},  {CriptografarBuffer, 13, 5},
        {DecriptografarBuffer, 1, 1},  {DecriptografarBuffer, 2, 2}, {DecriptografarBuffer, 99, 4},
        {DecriptografarBuffer, -7, 4},
    };
    // Each wrapper must produce exactly what the dispatcher gives under effectiveType. Accepted
    // types pass through unchanged. For the encrypting wrapper, -1 and 13 fall back to 5; for the
    // decrypting wrapper, 99 and -7 fall back to 4.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type);
        const Direct reference = direct(c.effectiveType, text, key);
        ASSERT_EQ(reference.status, 0);
        const Wrapped result =
            wrapped(c.wrapper, text, static_cast<int32_t>(text.size()), key, c.type);
        EXPECT_EQ(result.result, 0);
        EXPECT_EQ(result.outputLength, reference.outputLength);
        EXPECT_EQ(result.output, reference.output);
    }
}

TEST_F(BufferCipherApi, WrappersRoundTripAndPassTheStatusOn) {
    const std::string key = "0123456789abcdef";
    const std::string text = "Password=segredo;User ID=sa";
    unsigned char* cipher = nullptr;
    uint16_t cipherLength = 0;
    // The 16-character key is followed by 16 zero bytes, so the wrapper reads a terminated key
    // from a 32-byte buffer.
    std::string keyCopy = key + std::string(16, '\0');
    ASSERT_EQ(CriptografarBuffer(reinterpret_cast<const unsigned char*>(text.c_str()),
                                 static_cast<int32_t>(text.size()), keyCopy.data(), &cipher,
                                 &cipherLength, 3),
              0);
    // Under type 3, the 27 bytes of text come back as 32 bytes of cipher text.
    ASSERT_EQ(cipherLength, 32);
    const std::string cipherText(reinterpret_cast<char*>(cipher), cipherLength);
    std::free(cipher);

    // The wrapper sizes its output from the input's zero-free prefix, so this
    // key and text were chosen for a cipher text without zero bytes.
    ASSERT_EQ(cipherText.find('\0'), std::string::npos);
    // Decrypting under type 2 must recover the text that type 3 encrypted. wrapped pads this key
    // to 64 bytes, just as the encrypting call's key was padded.
    const Wrapped plain = wrapped(DecriptografarBuffer, cipherText, 32, key, 2);
    EXPECT_EQ(plain.result, 0);
    EXPECT_EQ(std::string(plain.output.begin(), plain.output.end()), text);

    // Each row gives the status DecriptografarBuffer must return. It is 11 where the room the
    // wrapper computes is too small, 0 where the room is enough, and -1 for type 9.
    const struct {
        const char* name;
        std::string input;
        int32_t length;
        int32_t type;
        int32_t status;
    } statuses[] = {
        // Capacity is twice the length up to the first zero byte.
        {"early zero byte leaves too little room", std::string("ab\0cdefghijklmnop", 17), 17, 4,
         11},
        {"5 bytes announce 10, AES needs 16", "hello", 5, 5, 11},
        {"5 bytes announce 10, DES needs 8", "hello", 5, 0, 0},
        {"types 8 to 12 reach the dispatcher", "hello", 5, 9, -1},
        {"input length taken to 16 bits", "hello", 0x10005, 0, 0},
        {"capacity 2 x 32768 taken to 16 bits is 0", std::string(32768, 'a'), 8, 0, 11},
        {"capacity 2 x 32772 taken to 16 bits is 8", std::string(32772, 'a'), 8, 0, 0},
    };
    // With length 0x10005 only the low 16 bits, 5, are used. A 32768-byte zero-free text gives
    // capacity 65536, which wraps to 0 and fails with 11. A 32772-byte text gives 65544, which
    // wraps to 8, enough for one DES block.
    for (const auto& s : statuses) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(wrapped(DecriptografarBuffer, s.input, s.length, key, s.type).result, s.status);
    }
}

// Callers that pass strings by value hand over buffers that end at the key
// text's terminator; short keys must be read and decoded inside them.
TEST_F(BufferCipherApi, ShortKeyInABufferEndingAtItsTerminator) {
    // Each type is checked under both password types, so the short key is exercised both decoded
    // and used as plain text.
    const std::string text = "Provider=SQLOLEDB;Data Source=db01;";
    for (int32_t passwordType : {1, 2}) {
        for (uint16_t type : {0, 1, 4, 5, 6, 7}) {
            SCOPED_TRACE(::testing::Message()
                         << "password type " << passwordType << " type " << type);
            SetPassWdType(passwordType);
            // The reference call runs under the same password type, so the two calls treat 4142
            // the same way.
            const Direct reference = direct(type, text, "4142");
            ASSERT_EQ(reference.status, 0);

            // The key sits in a heap block of exactly five bytes, its text and terminator. The
            // wrapper's output must still match the dispatcher given the same key padded to 64
            // bytes.
            auto key = std::make_unique<char[]>(5);
            std::memcpy(key.get(), "4142", 5);
            unsigned char* output = nullptr;
            uint16_t outputLength = 0;
            EXPECT_EQ(CriptografarBuffer(reinterpret_cast<const unsigned char*>(text.c_str()),
                                         static_cast<int32_t>(text.size()), key.get(), &output,
                                         &outputLength, type),
                      0);
            ASSERT_NE(output, nullptr);
            EXPECT_EQ(Bytes(output, output + outputLength), reference.output);
            std::free(output);
        }
    }
}

// Each of the four pointer arguments is made null in turn. Both wrappers must return 0 without
// setting the output pointer or the length, as the unchanged sentinels after the loop confirm.
TEST_F(BufferCipherApi, WrappersDoNothingForNullArguments) {
    char key[17] = "0123456789abcdef";
    const unsigned char input[] = "data";
    unsigned char* output = nullptr;
    uint16_t outputLength = 0xBEEF;
    for (Wrapper wrapper : {CriptografarBuffer, DecriptografarBuffer}) {
        EXPECT_EQ(wrapper(nullptr, 4, key, &output, &outputLength, 0), 0);
        EXPECT_EQ(wrapper(input, 4, nullptr, &output, &outputLength, 0), 0);
        EXPECT_EQ(wrapper(input, 4, key, nullptr, &outputLength, 0), 0);
        EXPECT_EQ(wrapper(input, 4, key, &output, nullptr, 0), 0);
    }
    EXPECT_EQ(output, nullptr);
    EXPECT_EQ(outputLength, 0xBEEF);
}

// SetPassWdType returns 1 and switches only for 1 or 2. For 0, 3 and -1 it returns 0 and keeps the
// previous type, so decoding follows whatever the row before set.
TEST_F(BufferCipherApi, PasswordTypeChangesOnlyToOneOrTwo) {
    // Password type 1 decodes "4142434445464748" to the key "ABCDEFGH".
    const std::string hexKey = "4142434445464748";
    // Reference made with the already-decoded key under type 0; the hex key must give the same
    // output whenever type 1 is in force.
    const Direct plainKey = direct(0, "payload", "ABCDEFGH");
    const struct {
        int32_t value;
        int32_t result;
        bool decodes;  // whether a hex key is decoded afterwards
    } cases[] = {{1, 1, true},  {0, 0, true},   {3, 0, true},
                 {2, 1, false}, {-1, 0, false}, {1, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(SetPassWdType(c.value), c.result);
        const Direct viaHex = direct(0, "payload", hexKey);
        // Equal outputs are the observable sign that the hex key was decoded before use.
        EXPECT_EQ(viaHex.output == plainKey.output, c.decodes);
    }
}

// No fixture and no SetPassWdType call here, so the type in force must already be 1 for the hex
// key to come back decoded.
TEST(BufferCipherLoad, PasswordTypeIsOneWhenTheLibraryStarts) {
    char key[17] = "4142434445464748";
    const unsigned char input[8] = {'x'};
    unsigned char output[8];
    const uint16_t length = 8, capacity = 8, type = 0;
    uint16_t outputLength = 0;
    int16_t status = 1;
    des_encrypt_bit_field(input, &length, output, &capacity, &outputLength, key, &type, &status);
    EXPECT_EQ(status, 0);
    // Afterwards the caller's key buffer reads exactly ABCDEFGH, so the dispatcher decodes in
    // place and the text ends after the eight decoded bytes.
    EXPECT_EQ(std::string(key), "ABCDEFGH");
}

TEST(HexText, DecodesLikeTheStoredKeysWereMade) {
    const struct {
        const char* text;
        std::vector<int> bytes;  // empty with null: refused
        bool refused;
    } cases[] = {
        {"", {}, false},
        {"0A", {0x0A}, false},
        {"00FF7f", {0x00, 0xFF, 0x9F}, false},  // lower-case f counts as 47, not 15
        {"ff", {0x1F}, false},
        {"(0", {0x80}, false},
        {"0/", {0xFF}, false},
        {"ABC", {}, true},
        {"1", {}, true},
    };
    // Each pair of characters becomes 16 times the first value plus the second, kept to 8 bits.
    // Lower-case f counts as 47, so ff gives 799, kept as 0x1F. The character ( counts as -8 and /
    // as -1, so (0 gives -128, kept as 0x80, and 0/ gives 0xFF. Odd lengths are refused.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        char destination[8];
        // Filled with # so that any byte written past the decoded ones, a terminator included,
        // shows up.
        std::memset(destination, '#', sizeof destination);
        char* result = ConvertHexa2Char(destination, c.text);
        if (c.refused) {
            EXPECT_EQ(result, nullptr);
            EXPECT_EQ(destination[0], '#');
            continue;
        }
        EXPECT_EQ(result, destination);
        for (std::size_t i = 0; i < c.bytes.size(); ++i) {
            EXPECT_EQ(static_cast<uint8_t>(destination[i]), c.bytes[i]) << i;
        }
        EXPECT_EQ(destination[c.bytes.size()], '#') << "no terminator written";
    }
    // A null destination or null text also gives nullptr.
    EXPECT_EQ(ConvertHexa2Char(nullptr, "00"), nullptr);
    char destination[2];
    EXPECT_EQ(ConvertHexa2Char(destination, nullptr), nullptr);
}

TEST(HexText, EncodesHighBytesAsSignedDigitsAndRoundTrips) {
    // Each byte is read as a signed char and split by truncating division and remainder by 16. A
    // part under 10 is written as '0' plus its value, and 10 to 15 as A to F. So 0xFF, which is
    // -1, gives parts 0 and -1, written 0 and /; 0xC3, which is -61, gives -3 and -13, written -
    // and #.
    const struct {
        std::string text;
        std::string hex;
    } cases[] = {
        {"\x0A", "0A"},       {"\xFF", "0/"}, {"\x80", "(0"}, {"\x7F", "7F"},
        {"\xC3\xA9", "-#+)"}, {"Az", "417A"}, {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex);
        // Room for two characters per byte plus spare, all set to #, so the check after the hex
        // text catches any written terminator.
        std::string destination(2 * c.text.size() + 2, '#');
        EXPECT_EQ(ConvertChar2Hexa(destination.data(), c.text.c_str()), destination.data());
        EXPECT_EQ(destination.substr(0, c.hex.size()), c.hex);
        EXPECT_EQ(destination[c.hex.size()], '#') << "no terminator written";
    }

    // Every byte value except zero, which would end the C string early, must survive encoding
    // followed by decoding.
    std::string every;
    for (int byte = 1; byte < 256; ++byte) every.push_back(static_cast<char>(byte));
    // Zero-filled and one longer than twice the text, so the encoded string ends in a terminator
    // even though the encoder writes none.
    std::string hex(2 * every.size() + 1, '\0');
    ConvertChar2Hexa(hex.data(), every.c_str());
    std::string back(every.size() + 1, '\0');
    ASSERT_NE(ConvertHexa2Char(back.data(), hex.c_str()), nullptr);
    EXPECT_EQ(back.substr(0, every.size()), every);
    // Decoding in place, as the dispatcher does with hex keys.
    ASSERT_NE(ConvertHexa2Char(hex.data(), hex.c_str()), nullptr);
    // In-place decoding works because each output byte lands at or before the two characters it
    // was read from.
    EXPECT_EQ(hex.substr(0, every.size()), every);
}

}  // namespace
