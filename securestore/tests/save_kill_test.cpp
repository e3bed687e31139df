// Saves killed at random moments: the file stays readable as the old or the
// new text, and at most one temporary file, under its known name, is left.
// Runs on the build folder's disk, where writes and renames really reach a
// file system's journal, not on a memory file system.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "access_code.h"
#include "qrnsecurity/qrnsecurity.h"
#include "store/file_replacement.h"
#include "support/fixed_clock.h"
#include "support/reference_format.h"
#include "support/scratch_dir.h"

namespace qrn::store {
namespace {

using test::Bytes;
using Clock = std::chrono::steady_clock;

const std::time_t kNow = test::local_time_of(2024, 3, 9, 12, 0, 0);
const std::string kKeyText = "00112233445566778899AABBCCDDEEFF";

Bytes text_of(std::size_t length, unsigned seed) {
    Bytes text(length);
    for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<unsigned char>(i * 131 + seed);
    return text;
}

class KilledSave : public ::testing::Test {
protected:
    using Save = std::function<void(const Bytes& text)>;

    std::int32_t read(Bytes& out) {
        out.assign(QRNSEC_MAX_TEXT, 0);
        const std::int32_t length =
            get_buff_file(path_.c_str(), out.data(), QRNSEC_MAX_TEXT, code_.c_str());
        out.resize(length > 0 ? length : 0);
        return length;
    }

    // A writer process saving the two texts in turn until it is killed; it
    // says when it starts, so that the kill falls among its saves.
    pid_t start_writer(const Save& save) {
        int ready[2];
        if (pipe(ready) != 0) return -1;
        const pid_t child = fork();
        if (child == 0) {
            close(ready[0]);
            const char started = 1;
            if (::write(ready[1], &started, 1) != 1) _exit(1);
            for (unsigned round = 0;; ++round) save(round % 2 == 0 ? second_ : first_);
        }
        close(ready[1]);
        char started = 0;
        const bool running = child > 0 && ::read(ready[0], &started, 1) == 1;
        close(ready[0]);
        return running ? child : -1;
    }

    std::chrono::microseconds time_of_one_save(const Save& save) {
        constexpr int kSamples = 5;
        const auto start = Clock::now();
        for (int i = 0; i < kSamples; ++i) save(i % 2 == 0 ? second_ : first_);
        return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start) /
               kSamples;
    }

    // Kills writers at random moments within their first few saves and checks
    // the file after each kill.
    void kill_writers(int kills, const Save& save) {
        save(first_);
        const auto span = 3 * time_of_one_save(save);
        const unsigned seed = std::random_device{}();
        std::mt19937 random(seed);
        std::uniform_int_distribution<long> moment(0, span.count());
        const std::string temporary = "." + name_ + ".qrnsecurity-tmp";
        int leftovers = 0;
        for (int kill = 0; kill < kills; ++kill) {
            SCOPED_TRACE("kill " + std::to_string(kill) + " of seed " + std::to_string(seed));
            const pid_t writer = start_writer(save);
            ASSERT_GT(writer, 0);
            std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
            ::kill(writer, SIGKILL);
            int status = 0;
            ASSERT_EQ(waitpid(writer, &status, 0), writer);

            Bytes text;
            ASSERT_GT(read(text), 0) << "the file is whole";
            EXPECT_TRUE(text == first_ || text == second_) << "the file holds one of the texts";
            const auto entries = dir_.entries();
            if (entries.size() == 2) ++leftovers;
            EXPECT_TRUE(entries == std::vector<std::string>{name_} ||
                        entries == (std::vector<std::string>{temporary, name_}))
                << "at most one temporary file, under its known name";
        }
        std::cout << kills << " kills left " << leftovers << " temporary files\n";
        save(second_);
        EXPECT_EQ(dir_.entries(), std::vector<std::string>{name_}) << "the next save clears it";
    }

    test::FixedClock clock_{kNow};
    test::ScratchDir dir_{std::filesystem::path(QRN_BIN_DIR).parent_path().string()};
    const std::string name_ = "config.dat";
    const std::string path_ = dir_.file(name_);
    const std::string code_ = build_access_code(1234, local_date(kNow));
    const Bytes first_ = text_of(4000, 1);
    const Bytes second_ = text_of(3000, 2);
};

TEST_F(KilledSave, ProtectedFileSavesLeaveTheOldOrTheNewFile) {
    kill_writers(120, [&](const Bytes& text) {
        Bytes buffer = text;
        set_buff_file(path_.c_str(), buffer.data(), std::int32_t(buffer.size()), code_.c_str());
    });
}

// File systems without unnamed files get the named temporary for the whole save.
TEST_F(KilledSave, NamedTemporarySavesLeaveTheOldOrTheNewFile) {
    const Bytes firstImage = test::reference_write(first_, kKeyText);
    const Bytes secondImage = test::reference_write(second_, kKeyText);
    kill_writers(60, [&](const Bytes& text) {
        const Bytes& image = text == first_ ? firstImage : secondImage;
        FileReplacement file(path_.c_str(), Staging::named_only);
        file.commit(image.data(), image.size());
    });
}

}  // namespace
}  // namespace qrn::store
