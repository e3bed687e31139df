// Several threads in the library at once: each call's engines and working
// memory are its own, and the one-time work (the IDEA self-test, the choice of
// engines by processor) is done once, safely. Meant to run under
// ThreadSanitizer too.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <latch>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "idea/idea.h"
#include "qrncrypto/qrncrypto.h"
#include "sha1/sha1_digest.h"
#include "sha256/sha256_digest.h"
#include "support/bytes.h"

namespace {

using qrn::test::Bytes;

constexpr int kThreads = 8;

// Starts kThreads threads that run work(thread index) at the same moment.
void runTogether(const std::function<void(int)>& work) {
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            work(t);
        });
    }
    for (auto& thread : threads) thread.join();
}

// First in this program, so that these threads make the process's first IDEA
// engines and race for its one self-test.
TEST(CipherConcurrency, FirstIdeaEnginesOnManyThreadsAtOnce) {
    const std::uint8_t key[16] = {0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8};
    const std::uint8_t plain[8] = {0, 0, 0, 1, 0, 2, 0, 3};
    const Bytes published = {0x11, 0xFB, 0xED, 0x2B, 0x01, 0x98, 0x6D, 0xE5};
    std::vector<Bytes> results(kThreads, Bytes(8));
    runTogether([&](int t) {
        qrn::IdeaCipher idea;
        idea.setKey(idea.schedule(), key, 16);
        idea.encryptBlock(idea.schedule(), results[t].data(), plain);
    });
    for (const Bytes& result : results) EXPECT_EQ(result, published);
}

struct Job {
    std::uint16_t type;
    Bytes input;
    Bytes key;  // hex key text and terminator, in a buffer of 64
};

Bytes callDispatcher(const Job& job) {
    Bytes output(job.input.size() + 16, 0);
    Bytes key = job.key;
    const auto length = static_cast<std::uint16_t>(job.input.size());
    const auto capacity = static_cast<std::uint16_t>(output.size());
    std::uint16_t outputLength = 0;
    std::int16_t status = 0x77;
    des_encrypt_bit_field(job.input.data(), &length, output.data(), &capacity, &outputLength,
                          reinterpret_cast<char*>(key.data()), &job.type, &status);
    output.push_back(static_cast<std::uint8_t>(status));
    return output;
}

Bytes callAesData(const Job& job) {
    Bytes data = job.input;
    AES_encrypt_data(data.data(), static_cast<std::uint32_t>(data.size()), job.key.data());
    return data;
}

Bytes digests(const Job& job) {
    qrn::Sha1Digest sha1;
    sha1.update(job.input.data(), static_cast<std::uint32_t>(job.input.size()));
    sha1.final();
    Bytes result(qrn::Sha1Digest::kDigestSize + qrn::Sha256Digest::kDigestSize);
    sha1.getHash(result.data());
    qrn::Sha256Digest sha256;
    sha256.update(job.input.data(), static_cast<std::uint32_t>(job.input.size()));
    sha256.final(result.data() + qrn::Sha1Digest::kDigestSize);
    return result;
}

// Every thread runs every dispatcher type, the AES entry point and both
// digests over its own buffers; each result must equal the one computed
// alone beforehand.
TEST(CipherConcurrency, DispatcherAesAndDigestsOnManyThreadsGiveTheResultsOfOneThread) {
    const std::function<Bytes(const Job&)> operations[] = {callDispatcher, callAesData, digests};
    std::mt19937 rng(2718);
    std::vector<Job> jobs;
    for (std::uint16_t type = 0; type <= 8; ++type) {
        for (int i = 0; i < 4; ++i) {
            Job job{type, qrn::test::randomBytes(rng, 1 + rng() % 3000), Bytes(64, 0)};
            const char* hex = "0123456789ABCDEF";
            for (int k = 0; k < 32; ++k) job.key[k] = static_cast<std::uint8_t>(hex[rng() % 16]);
            jobs.push_back(job);
        }
    }
    std::vector<Bytes> alone;
    for (const Job& job : jobs) {
        for (const auto& operation : operations) alone.push_back(operation(job));
    }

    // Each thread starts at another job, so different types run side by side.
    std::vector<int> mismatches(kThreads, 0);
    runTogether([&](int t) {
        for (std::size_t step = 0; step < 3 * jobs.size(); ++step) {
            const std::size_t j = (step + 5 * t) % jobs.size();
            for (std::size_t o = 0; o < std::size(operations); ++o) {
                if (operations[o](jobs[j]) != alone[j * std::size(operations) + o]) {
                    ++mismatches[t];
                }
            }
        }
    });
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

// One thread changes the process-wide password type while the others encrypt:
// each call reads it once, so its result is the one of the old or of the new
// type, never a mix of both.
TEST(CipherConcurrency, PasswordTypeChangedMidwayLeavesEachCallUnderOneWholeType) {
    const std::string input = "Provider=SQLOLEDB;Data Source=db01;";
    const auto encrypt = [&input] {
        std::string key = "00112233445566778899AABBCCDDEEFF";  // decoded in place under type 1
        key.resize(64, '\0');
        Bytes output(1024, 0);
        const std::uint16_t length = static_cast<std::uint16_t>(input.size()), capacity = 1024,
                            type = 5;
        std::uint16_t outputLength = 0;
        std::int16_t status = -1;
        des_encrypt_bit_field(reinterpret_cast<const unsigned char*>(input.data()), &length,
                              output.data(), &capacity, &outputLength, key.data(), &type, &status);
        output.resize(status == 0 ? outputLength : 0);
        return output;
    };
    SetPassWdType(2);
    const Bytes underPlain = encrypt();
    SetPassWdType(1);
    const Bytes underHex = encrypt();
    ASSERT_FALSE(underHex.empty());
    ASSERT_NE(underHex, underPlain);

    std::vector<int> mixed(kThreads, 0);
    runTogether([&](int t) {
        for (int call = 0; call < 500; ++call) {
            if (t == 0) {
                SetPassWdType(call % 2 + 1);
            } else if (const Bytes output = encrypt(); output != underHex && output != underPlain) {
                ++mixed[t];
            }
        }
    });
    SetPassWdType(1);
    EXPECT_EQ(mixed, std::vector<int>(kThreads, 0));
}

}  // namespace
