// Sha1Digest: published known answers, the text report, file hashing and the
// state that final leaves behind.
#include "sha1/sha1_digest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "support/digest_checks.h"
#include "support/engine_paths.h"
#include "support/known_answers.h"

namespace {

using qrn::Sha1Digest;
using qrn::test::Bytes;
using qrn::test::fromHex;

// The pointer views the string's own characters, so it is valid only while that string lives; a
// temporary built from a literal lasts to the end of the full statement, which is why each call
// passes it straight into update.
const std::uint8_t* bytesOf(const std::string& text) {
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

// getHash reads only what final produced, so final runs first. The engine is left finalised, and
// feeding it again needs reset first.
Bytes digestOf(Sha1Digest& sha) {
    sha.final();
    Bytes digest(Sha1Digest::kDigestSize);
    sha.getHash(digest.data());
    return digest;
}

// A fresh engine per message. The size is cast to 32 bits, so a message must stay below 4 GiB.
Bytes digestOf(const std::string& message) {
    Sha1Digest sha;
    sha.update(bytesOf(message), static_cast<std::uint32_t>(message.size()));
    return digestOf(sha);
}

using Sha1DigestPaths = qrn::test::EnginePathTest;

// The known-answer file must hold at least 5 records, and each record runs once per engine path,
// Detected and Portable.
TEST_P(Sha1DigestPaths, PublishedKnownAnswersFedAtOnceAndByteByByte) {
    qrn::test::expectPublishedDigests("sha1_known_answers.txt", 5,
                                      qrn::test::feedingEachPiece<Sha1Digest>(digestOf));
}

QRN_ENGINE_PATHS(Sha1DigestPaths);

// The expected value is the published SHA-1 of "abc", so any trace of the first message left after
// reset changes it.
TEST(Sha1Digest, ResetStartsANewMessage) {
    Sha1Digest sha;
    sha.update(bytesOf("something else"), 14);
    sha.final();
    sha.reset();
    sha.update(bytesOf("abc"), 3);
    EXPECT_EQ(digestOf(sha), fromHex("A9993E364706816ABA3E25717850C26C9CD0D89D"));
}

// final wipes the running state, so a message fed afterwards without reset
// starts from a compressed zero state and gives no SHA-1 digest.
TEST(Sha1Digest, UpdateAfterFinalWithoutResetGivesNoSha1Digest) {
    Sha1Digest sha;
    sha.update(bytesOf("abc"), 3);
    sha.final();
    sha.update(bytesOf("abc"), 3);
    const Bytes afterWipe = digestOf(sha);
    EXPECT_NE(afterWipe, digestOf("abc"));

    Sha1Digest again;
    again.update(bytesOf("xyz"), 3);
    again.final();
    again.update(bytesOf("abc"), 3);
    EXPECT_EQ(digestOf(again), afterWipe) << "the wiped state must not depend on the old message";
}

// The report is appended to the buffer's existing text, so the buffer starts empty. The hex form
// is 20 bytes times 2 digits plus 19 spaces, 59 characters.
TEST(Sha1Digest, ReportHashFormats) {
    Sha1Digest sha;
    sha.update(bytesOf("abc"), 3);
    sha.final();

    char text[128] = "";
    ASSERT_TRUE(sha.reportHash(text, sizeof text, Sha1Digest::kReportHex));
    EXPECT_STREQ(text, "A9 99 3E 36 47 06 81 6A BA 3E 25 71 78 50 C2 6C 9C D0 D8 9D");
    EXPECT_EQ(std::strlen(text), 59u);

    std::strcpy(text, "digest: ");
    ASSERT_TRUE(sha.reportHash(text, sizeof text, Sha1Digest::kReportDigits));
    EXPECT_STREQ(text,
                 "digest: 169 153 62 54 71 6 129 106 186 62 37 113 120 80 194 108 156 208 216 157");

    // An unknown report type replaces whatever the buffer held with the error text and still
    // returns true.
    for (const std::uint8_t unknown : {2, 255}) {
        std::strcpy(text, "earlier text");
        ASSERT_TRUE(sha.reportHash(text, sizeof text, unknown));
        EXPECT_STREQ(text, "Error: Unknown report type!");
    }
}

// final on an empty message gives a digest to report. A null buffer is refused.
TEST(Sha1Digest, ReportHashNeverWritesPastTheBuffer) {
    Sha1Digest sha;
    sha.final();
    EXPECT_FALSE(sha.reportHash(nullptr, 100, Sha1Digest::kReportHex));

    char text[70];
    // The 12 characters already there, the 59 of the report and the terminator make 72, more than
    // 70, so the call fails and the text is kept.
    std::strcpy(text, "0123456789AB");  // 12 + 59 + 1 > 70
    EXPECT_FALSE(sha.reportHash(text, sizeof text, Sha1Digest::kReportHex));
    EXPECT_STREQ(text, "0123456789AB");
    std::strcpy(text, "0123456789");  // 10 + 59 + 1 == 70
    EXPECT_TRUE(sha.reportHash(text, sizeof text, Sha1Digest::kReportHex));
    EXPECT_EQ(std::strlen(text), 69u);

    // With no terminator inside the buffer's size, the call fails and writes nothing, even for
    // unknown type 7, which would otherwise succeed.
    char unterminated[4] = {'a', 'b', 'c', 'd'};
    EXPECT_FALSE(sha.reportHash(unterminated, sizeof unterminated, 7));
    EXPECT_EQ(std::string(unterminated, 4), "abcd");
}

// Each test gets its own randomly named directory, and TearDown removes it with every file written
// into it.
class Sha1DigestFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("sha1_digest_test_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string write(const std::string& name, const std::string& content) {
        const auto path = (dir_ / name).string();
        // Binary mode writes the bytes unchanged. The temporary stream closes at the end of this
        // statement, so the file is complete before its path is hashed.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    std::filesystem::path dir_;
};

TEST_F(Sha1DigestFile, HashesTheWholeFileAcrossReadPieces) {
    std::string content;
    // 20011 bytes is odd, so the content is no whole number of 64-byte blocks. The byte values
    // repeat with i*7 taken modulo 256.
    for (int i = 0; i < 20011; ++i) content += static_cast<char>(i * 7);
    Sha1Digest sha;
    ASSERT_TRUE(sha.hashFile(write("big.bin", content).c_str()));
    // hashFile only feeds the engine, and the digest matches hashing the same bytes directly.
    EXPECT_EQ(digestOf(sha), digestOf(content));
}

TEST_F(Sha1DigestFile, EmptyFileFeedsNothing) {
    Sha1Digest sha;
    sha.update(bytesOf("abc"), 3);
    // hashFile adds to the state already fed. The empty file and /dev/zero add nothing, so the
    // digest stays that of "abc".
    ASSERT_TRUE(sha.hashFile(write("empty.bin", "").c_str()));
    // A device measures empty too, and must not be read without end.
    ASSERT_TRUE(sha.hashFile("/dev/zero"));
    EXPECT_EQ(digestOf(sha), digestOf("abc"));
}

TEST_F(Sha1DigestFile, UnreadablePathsReturnFalseAndLeaveTheState) {
    Sha1Digest sha;
    sha.update(bytesOf("abc"), 3);
    // A missing file, a null path and a directory each return false without touching the "abc"
    // already fed.
    EXPECT_FALSE(sha.hashFile((dir_ / "missing.bin").string().c_str()));
    EXPECT_FALSE(sha.hashFile(nullptr));
    EXPECT_FALSE(sha.hashFile(dir_.string().c_str()));
    EXPECT_EQ(digestOf(sha), digestOf("abc"));
}

}  // namespace
