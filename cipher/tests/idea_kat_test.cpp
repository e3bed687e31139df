// IDEA against its published worked example, its own self-test, and its refusal
// of a key that is not 16 bytes long.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "idea/idea.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes from_hex(const std::string& text) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        bytes.push_back(static_cast<uint8_t>(std::stoul(text.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

TEST(IdeaKnownAnswer, PublishedExampleBothDirectionsAndInPlace) {
    std::ifstream file(std::string(QRN_TEST_DATA_DIR) + "/idea_kat.txt");
    ASSERT_TRUE(file.is_open());
    int records = 0;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string key, plain, cipher;
        fields >> key >> plain >> cipher;
        const Bytes k = from_hex(key), p = from_hex(plain), c = from_hex(cipher);

        qrn::IdeaCipher idea;
        qrn::IdeaKeySchedule schedule{};
        ASSERT_EQ(idea.setKey(schedule, k.data(), 16), 0);
        Bytes block = p;
        idea.encryptBlock(schedule, block.data(), block.data());
        EXPECT_EQ(block, c);
        idea.decryptBlock(schedule, block.data(), block.data());
        EXPECT_EQ(block, p);
        ++records;
    }
    EXPECT_GT(records, 0);
}

TEST(IdeaKnownAnswer, SelfTestPassesInBothDirections) {
    qrn::IdeaCipher idea;
    EXPECT_EQ(idea.selfTest(0), 0);
    EXPECT_EQ(idea.selfTest(1), 0);
}

TEST(IdeaKeyLengthDeathTest, AnyLengthButSixteenStopsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::array<uint8_t, 32> key{};
    for (int length : {0, 8, 15, 17, 32}) {
        EXPECT_DEATH(
            {
                qrn::IdeaCipher idea;
                qrn::IdeaKeySchedule schedule{};
                idea.setKey(schedule, key.data(), length);
            },
            "keylen == 16")
            << length;
    }
}

}  // namespace
