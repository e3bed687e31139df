// Many threads writing and reading their own files at once.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "access_code.h"
#include "qrnsecurity/qrnsecurity.h"
#include "support/scratch_dir.h"

namespace qrn::store {
namespace {

constexpr int kThreads = 8;
constexpr int kRounds = 25;

std::vector<unsigned char> text_for(int thread, int round) {
    // Lengths run from 16 to 615 bytes, so threads and rounds write files of differing sizes.
    std::vector<unsigned char> text(16 + (thread * 97 + round * 31) % 600);
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<unsigned char>(thread + round * 7 + i);
    return text;
}

// Builds the code right before the call, as the editor does; a call that
// straddles midnight is refused and simply made again.
template <typename Call>
std::int32_t with_fresh_code(std::int32_t refused, Call call) {
    // Starting at the refusal code makes the loop run at least once; a second attempt follows only
    // if the first returned exactly that code.
    std::int32_t result = refused;
    for (int attempt = 0; attempt < 2 && result == refused; ++attempt)
        result = call(build_access_code(attempt * 1111, local_date(std::time(nullptr))).c_str());
    return result;
}

TEST(Concurrency, ThreadsWritingAndReadingDistinctFilesEachGetTheirOwnText) {
    test::ScratchDir dir;
    std::vector<int> failures(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop variable moves on; dir, failures and the rest
        // are shared by reference.
        threads.emplace_back([&, t] {
            const std::string path = dir.file("file" + std::to_string(t) + ".dat");
            for (int round = 0; round < kRounds; ++round) {
                const std::vector<unsigned char> plain = text_for(t, round);
                // back starts zeroed, so a read that writes nothing fails the comparison.
                std::vector<unsigned char> buffer = plain, back(plain.size(), 0);
                const auto length = std::int32_t(plain.size());
                const std::int32_t written = with_fresh_code(QRNSEC_REFUSED, [&](const char* code) {
                    // A successful set_buff_file leaves the cipher text in buffer, so each attempt
                    // starts again from the plain text.
                    buffer = plain;
                    return set_buff_file(path.c_str(), buffer.data(), length, code);
                });
                const std::int32_t read =
                    with_fresh_code(QRNSEC_READ_REFUSED, [&](const char* code) {
                        // Capacity equals the written length, the smallest the reader accepts.
                        return get_buff_file(path.c_str(), back.data(), length, code);
                    });
                // Each thread counts failures in its own slot, so no two threads touch the same
                // counter.
                if (written != length || read != length || back != plain) ++failures[t];
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
    EXPECT_EQ(dir.entries().size(), std::size_t(kThreads)) << "no temporary file is left behind";
}

}  // namespace
}  // namespace qrn::store
