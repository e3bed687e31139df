// The password type as the DLL's loader notifications leave it: hexadecimal
// keys from the moment the DLL is attached, and a thread that starts later
// does not switch a caller's choice back.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>

#include "qrncrypto/qrncrypto.h"

namespace {

constexpr char kHexKey[] = "0123456789ABCDEF";

// Runs a DES encryption with kHexKey and tells whether the key buffer was
// hex-decoded in place, which only password type 1 does.
bool keyWasDecoded() {
    char key[sizeof kHexKey];
    std::memcpy(key, kHexKey, sizeof key);
    const unsigned char input[8] = {};
    unsigned char output[8] = {};
    const std::uint16_t inputLength = 8, capacity = 8, type = QRN_DES_ENCRYPT;
    std::uint16_t outputLength = 0;
    std::int16_t status = -99;
    des_encrypt_bit_field(input, &inputLength, output, &capacity, &outputLength, key, &type,
                          &status);
    EXPECT_EQ(status, QRN_BUFFER_OK);
    const unsigned char decoded[] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0x00};
    return std::memcmp(key, decoded, sizeof decoded) == 0;
}

}  // namespace

TEST(LibraryAttach, PasswordTypeStartsAtHexadecimalKeys) {
    EXPECT_TRUE(keyWasDecoded());
}

TEST(LibraryAttach, StartingThreadsKeepsTheCallersPasswordType) {
    ASSERT_EQ(SetPassWdType(QRN_PASSWD_PLAIN), 1);
    std::thread([] {}).join();
    EXPECT_FALSE(keyWasDecoded()) << "a new thread switched plain keys back to hexadecimal";
    ASSERT_EQ(SetPassWdType(QRN_PASSWD_HEX), 1);
    std::thread([] {}).join();
    EXPECT_TRUE(keyWasDecoded());
}
