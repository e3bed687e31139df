// The process-wide password type changed by one thread while others encrypt:
// every call runs wholly under the old or the new type, never a mix, and the
// change itself is no data race (this program runs under ThreadSanitizer too).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "qrncrypto.h"

namespace {

using Bytes = std::vector<uint8_t>;

const std::string kInput = "Provider=SQLOLEDB;Data Source=db01;";
const std::string kHexKey = "00112233445566778899AABBCCDDEEFF";

// AES-128 encryption (type 5) of the input; the key buffer is the caller's
// own for each call, as type 1 decodes it in place.
Bytes encrypt() {
    std::string key = kHexKey;
    key.resize(64, '\0');
    Bytes output(1024, 0);
    const uint16_t length = static_cast<uint16_t>(kInput.size()), capacity = 1024, type = 5;
    uint16_t outputLength = 0;
    int16_t status = -1;
    des_encrypt_bit_field(reinterpret_cast<const unsigned char*>(kInput.data()), &length,
                          output.data(), &capacity, &outputLength, key.data(), &type, &status);
    output.resize(status == 0 ? outputLength : 0);
    return output;
}

Bytes encrypt_under(int32_t passwordType) {
    SetPassWdType(passwordType);
    Bytes output = encrypt();
    SetPassWdType(1);
    return output;
}

TEST(PasswordTypeThreads, EveryCallRunsUnderOneWholeType) {
    constexpr int kWorkers = 3, kCalls = 1500;
    const Bytes underHex = encrypt_under(1), underPlain = encrypt_under(2);
    ASSERT_FALSE(underHex.empty());
    ASSERT_NE(underHex, underPlain);

    std::atomic<bool> done{false};
    std::thread flipper([&] {
        for (int32_t type = 2; !done.load(); type = 3 - type) SetPassWdType(type);
    });
    std::vector<int> mixed(kWorkers, 0);
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back([&, w] {
            for (int call = 0; call < kCalls; ++call) {
                const Bytes output = encrypt();
                if (output != underHex && output != underPlain) ++mixed[w];
            }
        });
    for (auto& worker : workers) worker.join();
    done.store(true);
    flipper.join();
    SetPassWdType(1);
    EXPECT_EQ(mixed, std::vector<int>(kWorkers, 0));
}

}  // namespace
