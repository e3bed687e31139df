// Sha256Digest: published known answers and the blocks that the padding takes.
#include "sha256/sha256_digest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using qrn::Sha256Digest;
using Bytes = std::vector<std::uint8_t>;

Bytes fromHex(const std::string& hex) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

struct KnownAnswer {
    std::size_t repeat;
    std::string message;
    Bytes digest;
};

std::vector<KnownAnswer> readKnownAnswers() {
    std::ifstream file(std::string(QRN_TEST_DATA_DIR) + "/sha256_known_answers.txt");
    EXPECT_TRUE(file.is_open());
    std::vector<KnownAnswer> answers;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        KnownAnswer answer;
        std::string digest;
        fields >> answer.repeat >> answer.message >> digest;
        if (answer.message == "-") answer.message.clear();
        answer.digest = fromHex(digest);
        answers.push_back(answer);
    }
    return answers;
}

const std::uint8_t* bytesOf(const std::string& text) {
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

Bytes finish(Sha256Digest& sha) {
    Bytes digest(Sha256Digest::kDigestSize);
    sha.final(digest.data());
    return digest;
}

TEST(Sha256Digest, PublishedKnownAnswersFedAtOnceAndByteByByte) {
    const auto answers = readKnownAnswers();
    ASSERT_GE(answers.size(), 5u);
    for (const auto& answer : answers) {
        std::string whole;
        for (std::size_t i = 0; i < answer.repeat; ++i) whole += answer.message;

        Sha256Digest atOnce;
        atOnce.update(bytesOf(whole), static_cast<std::uint32_t>(whole.size()));
        EXPECT_EQ(finish(atOnce), answer.digest) << answer.message << " x" << answer.repeat;

        Sha256Digest byteByByte;
        for (const char c : whole) byteByByte.update(reinterpret_cast<const std::uint8_t*>(&c), 1);
        EXPECT_EQ(finish(byteByByte), answer.digest) << answer.message << " x" << answer.repeat;
    }
}

TEST(Sha256Digest, InitStartsANewMessage) {
    Sha256Digest sha;
    sha.update(bytesOf("something else"), 14);
    finish(sha);
    sha.init();
    sha.update(bytesOf("abc"), 3);
    EXPECT_EQ(finish(sha),
              fromHex("BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"));
}

// Every block goes through the virtual transform, so a derived digest can
// count them.
class CountingDigest : public Sha256Digest {
public:
    void transform(const std::uint8_t* block) override {
        ++blocks;
        Sha256Digest::transform(block);
    }
    int blocks = 0;
};

TEST(Sha256Digest, PaddingTakesASecondBlockFrom56Bytes) {
    const struct {
        std::uint32_t length;
        int blocks;
    } cases[] = {{0, 1}, {55, 1}, {56, 2}, {63, 2}, {64, 2}, {119, 2}, {120, 3}};
    const std::string message(120, 'q');
    for (const auto& c : cases) {
        CountingDigest sha;
        sha.update(bytesOf(message), c.length);
        finish(sha);
        EXPECT_EQ(sha.blocks, c.blocks) << "length " << c.length;
    }
}

}  // namespace
