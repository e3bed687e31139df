// The protected file: result codes, the format as an independent OpenSSL-based
// reader and writer sees it, and what happens to an existing file on failure.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "access_code.h"
#include "qrnsecurity/qrnsecurity.h"
#include "random/generator.h"
#include "random/seed_table.h"
#include "support/file_privileges.h"
#include "support/fixed_clock.h"
#include "support/reference_format.h"
#include "support/scratch_dir.h"

namespace qrn::store {
namespace {

using test::Bytes;

// A fixed local noon, so `code_`, `wrongCode_` and the generator reseeding in the seeding test all
// derive from one known instant rather than from the wall clock.
const std::time_t kNow = test::local_time_of(2024, 3, 9, 12, 0, 0);
// Thirty-two upper-case hex characters given to the reference writer and reader as the key text,
// and used raw as key bytes by the forwarder test.
const std::string kKeyText = "00112233445566778899AABBCCDDEEFF";

Bytes text_of(std::size_t length) {
    Bytes text(length);
    // The byte pattern is `i * 131 + 7` reduced to a byte, so i = 2 gives 269, stored as 13. Texts
    // of different lengths share a prefix, which lets the read test compare `text_of(c.result)`
    // against the front of a larger buffer.
    for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<unsigned char>(i * 131 + 7);
    return text;
}

mode_t mode_of(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    // Masking with 07777 drops the file-type bits but keeps permissions plus the setuid, setgid
    // and sticky bits. A failed stat is recorded by EXPECT and yields 0.
    return info.st_mode & 07777;
}

ino_t inode_of(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    // An unchanged inode after a save shows the file was rewritten in place rather than replaced
    // by another file under the same name.
    return info.st_ino;
}

class ProtectedFile : public ::testing::Test {
protected:
    // Takes the buffer by non-const reference because `set_buff_file` encrypts the caller's buffer
    // in place, as the first test checks.
    std::int32_t write(const std::string& path, Bytes& text, const std::string& code) {
        return set_buff_file(path.c_str(), text.data(), std::int32_t(text.size()), code.c_str());
    }
    // Takes the text by value, so the copy is encrypted and the caller's plain text survives for
    // later comparison.
    std::int32_t write(const std::string& path, Bytes text) { return write(path, text, code_); }
    std::int32_t read(const std::string& path, Bytes& out, std::int32_t capacity) {
        // Capacity is passed separately from `out.size()`, so cases can claim a smaller or
        // negative capacity than the buffer really has.
        return get_buff_file(path.c_str(), out.data(), capacity, code_.c_str());
    }
    Bytes read_back(const std::string& path) {
        Bytes out(QRNSEC_MAX_TEXT, 0);
        const std::int32_t length = read(path, out, QRNSEC_MAX_TEXT);
        EXPECT_GT(length, 0) << path;
        // A negative result code would make an invalid size, so failures shrink the buffer to
        // empty and the following comparison fails.
        out.resize(length > 0 ? length : 0);
        return out;
    }

    test::FixedClock clock_{kNow};
    test::ScratchDir dir_;
    const std::string code_ = build_access_code(1234, local_date(kNow));
    // Built for the next day (kNow + 86400 s), so it differs from `code_` only in its date; the
    // library rejects it with the refused codes.
    const std::string wrongCode_ = build_access_code(1234, local_date(kNow + 86400));
};

TEST_F(ProtectedFile, FilesWeWriteDecodeWithTheReferenceReader) {
    // Lengths 16 and 4975 are the shortest and longest texts the writer accepts. 17 and 31 are not
    // multiples of 16, and 4096 is a round size in between.
    for (std::size_t length : {16u, 17u, 31u, 4096u, 4975u}) {
        SCOPED_TRACE(length);
        const std::string path = dir_.file("out.dat");
        const Bytes plain = text_of(length);
        Bytes buffer = plain;
        ASSERT_EQ(write(path, buffer, code_), std::int32_t(length));

        const Bytes file = test::read_file(path);
        // Each plain byte costs 8 file bytes over a fixed 133: 16 bytes give 261 and 20 bytes give
        // 293.
        EXPECT_EQ(file.size(), 133 + 8 * length);
        const auto decoded = test::reference_read(file);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->plain, plain);
        for (char c : decoded->keyText) EXPECT_TRUE(std::isdigit(c) || (c >= 'A' && c <= 'F'));

        Bytes cipher = plain;
        test::reference_encrypt(cipher, decoded->keyText);
        // Re-encrypting the plain text with the key found in the file reproduces what the library
        // left in the caller's buffer.
        EXPECT_EQ(buffer, cipher) << "the caller's buffer holds the cipher text";
        EXPECT_EQ(read_back(path), plain);
    }
}

TEST_F(ProtectedFile, FilesTheReferenceWriterMakesReadBack) {
    for (std::size_t length : {16u, 17u, 31u, 4096u, 4975u}) {
        SCOPED_TRACE(length);
        const std::string path = dir_.file("in.dat");
        const Bytes plain = text_of(length);
        test::write_file(path, test::reference_write(plain, kKeyText));
        EXPECT_EQ(read_back(path), plain);
    }
}

TEST_F(ProtectedFile, AesForwardersMatchTheReference) {
    Bytes ours = text_of(40), reference = ours;
    const auto* key = reinterpret_cast<const unsigned char*>(kKeyText.data());
    ASSERT_EQ(aes_encrypt_data(ours.data(), 40, key), 0);
    test::reference_encrypt(reference, kKeyText);
    EXPECT_EQ(ours, reference);
    ASSERT_EQ(aes_decrypt_data(ours.data(), 40, key), 0);
    EXPECT_EQ(ours, text_of(40));
    // A 15-byte length is below the 16-byte minimum, so the forwarder returns -1.
    EXPECT_EQ(aes_encrypt_data(ours.data(), 15, key), -1);
}

// Every write seeds twice from the clock and the next seed-table values: once
// for the key, once for the envelope's filler.
TEST_F(ProtectedFile, KeyAndFillerComeFromTwoFreshSeedings) {
    const auto wrapped = [](std::uint32_t position) {
        // Mirrors the seed table's wrap: a position at or past `kSeedTableSize` restarts at 0, so
        // the filler seeding after the last entry uses entry 0.
        return position >= kSeedTableSize ? 0 : position;
    };
    const std::uint32_t keyAt = wrapped(seed_position());
    const std::uint32_t fillerAt = wrapped(keyAt + 1);
    const std::string path = dir_.file("seeded.dat");
    ASSERT_EQ(write(path, text_of(16)), 16);
    // Exactly two seed-table entries are consumed per write: one for the key and one for the
    // filler.
    EXPECT_EQ(seed_position(), fillerAt + 1);

    const auto draws_as_hex = [](std::int8_t offset, std::size_t count) {
        // Reseeds the shared generator with kNow plus a signed table offset and returns `count`
        // draws as hex text. It must run after the write, because it moves the generator's state.
        seed_generator(static_cast<std::uint32_t>(kNow) + static_cast<std::uint32_t>(offset));
        Bytes bytes(count);
        for (auto& b : bytes) b = static_cast<unsigned char>(next_random());
        return test::hex_text(bytes);
    };
    const Bytes file = test::read_file(path);
    const auto decoded = test::reference_read(file);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->keyText, draws_as_hex(seed_table[keyAt], 16));

    // 16 bytes: a 64-character source in a 256-byte envelope at offset 5.
    const std::string filler = draws_as_hex(seed_table[fillerAt], 128);
    // The loop covers 256 - 9 = 247 envelope bytes starting at offset 5. The 64 source characters
    // sit at i = 0, 3, …, 189. Every other index, such as 1, 2 and 190 to 246, holds the filler
    // character of the same index.
    for (std::size_t i = 0; i < 256 - 9; ++i) {
        if (i % 3 != 0 || i / 3 >= 64) {
            EXPECT_EQ(file[5 + i], filler[i]) << i;
        }
    }
}

struct WriteCase {
    const char* what;
    std::string name;
    std::int32_t length;
    bool rightCode;
    std::int32_t result;
};

TEST_F(ProtectedFile, WriteResultCodes) {
    // A regular file named `plain` makes `plain/c.dat` a path whose directory part is not a
    // folder.
    test::write_file(dir_.file("plain"), Bytes{'x'});
    std::filesystem::create_directory(dir_.file("folder"));
    const WriteCase cases[] = {
        {"shortest text", "a.dat", 16, true, 16},
        {"longest text", "b.dat", 4975, true, 4975},
        {"wrong access code", "c.dat", 16, false, QRNSEC_REFUSED},
        {"text of 15 bytes", "c.dat", 15, true, QRNSEC_REFUSED},
        {"negative length", "c.dat", -16, true, QRNSEC_REFUSED},
        {"text past the trailer's limit", "c.dat", 4976, true, QRNSEC_BAD_ENVELOPE},
        {"missing directory", "missing/c.dat", 16, true, QRNSEC_FILE_ERROR},
        {"missing directory wins over a short text", "missing/c.dat", 15, true, QRNSEC_FILE_ERROR},
        {"directory part is a file", "plain/c.dat", 16, true, QRNSEC_FILE_ERROR},
        {"target is a directory", "folder", 16, true, QRNSEC_FILE_ERROR},
        {"path ending in a slash", "c.dat/", 16, true, QRNSEC_FILE_ERROR},
        {"name longer than a folder allows", std::string(300, 'n'), 16, true, QRNSEC_FILE_ERROR},
        {"path longer than the system allows", std::string(5000, 'p'), 16, true, QRNSEC_FILE_ERROR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Non-positive lengths still get a 16-byte buffer, so the pointer passed is always valid
        // while the length argument is what gets rejected.
        const Bytes plain = text_of(c.length > 0 ? c.length : 16);
        Bytes buffer = plain;
        ASSERT_EQ(set_buff_file(dir_.file(c.name).c_str(), buffer.data(), c.length,
                                (c.rightCode ? code_ : wrongCode_).c_str()),
                  c.result);
        if (c.result > 0) {
            // Successful writes must decode to the same plain text. Failed writes must leave the
            // buffer unencrypted.
            EXPECT_EQ(read_back(dir_.file(c.name)), plain);
        } else {
            EXPECT_EQ(buffer, plain) << "a failed write leaves the buffer alone";
        }
    }
    // `c.dat` is absent, so none of the refused cases created the target or left a temporary file.
    EXPECT_EQ(dir_.entries(), (std::vector<std::string>{"a.dat", "b.dat", "folder", "plain"}))
        << "no refused write creates a file or leaves a temporary one";

    Bytes text = text_of(16);
    EXPECT_EQ(set_buff_file(dir_.file("d.dat").c_str(), nullptr, 16, code_.c_str()),
              QRNSEC_REFUSED);
    // A null path is reported as a file error, whereas a null buffer or a null code is reported as
    // refused.
    EXPECT_EQ(set_buff_file(nullptr, text.data(), 16, code_.c_str()), QRNSEC_FILE_ERROR);
    EXPECT_EQ(set_buff_file(dir_.file("d.dat").c_str(), text.data(), 16, nullptr), QRNSEC_REFUSED);
}

struct ReadCase {
    const char* what;
    std::function<Bytes()> content;  // empty function: no file at all
    std::int32_t capacity;
    std::int32_t result;
};

// The image of a good 20-byte file with one byte changed.
Bytes patched(std::size_t offset, unsigned char value) {
    Bytes file = test::reference_write(text_of(20), kKeyText);
    file[offset] = value;
    return file;
}

TEST_F(ProtectedFile, ReadResultCodes) {
    const Bytes good = test::reference_write(text_of(20), kKeyText);
    // Anchors the patch cases: the count field starts 8 bytes before the end of a good image.
    const std::size_t trailerCount = good.size() - 8;  // first digit of the count field
    const ReadCase cases[] = {
        {"good file", [&] { return good; }, 20, 20},
        {"capacity larger than the text", [&] { return good; }, 4096, 20},
        {"capacity one short", [&] { return good; }, 19, QRNSEC_CAPACITY},
        {"negative capacity", [&] { return good; }, -1, QRNSEC_CAPACITY},
        {"no file", {}, 4096, QRNSEC_FILE_ERROR},
        {"empty file", [] { return Bytes{}; }, 4096, QRNSEC_FILE_ERROR},
        {"magic only",
         [] {
             // A file of five bytes and nothing after them.
             return Bytes{'A', 'B', 'A', 'F', 'A'};
         },
         4096, QRNSEC_FILE_ERROR},
        {"wrong magic", [] { return patched(4, 'B'); }, 4096, QRNSEC_FILE_ERROR},
        {"count beyond the source", [&] { return patched(trailerCount, '9'); }, 4096,
         QRNSEC_FILE_ERROR},
        {"stride leading outside", [&] { return patched(good.size() - 4, '9'); }, 4096,
         QRNSEC_FILE_ERROR},
        {"no room for a key text", [] { return test::reference_wrap(std::string(31, 'A')); }, 4096,
         QRNSEC_FILE_ERROR},
        {"odd cipher length",
         [] { return test::reference_wrap(kKeyText + "ABC" + std::string(30, '0')); }, 4096,
         QRNSEC_FILE_ERROR},
        {"cipher text of 8 bytes",
         [] { return test::reference_wrap(kKeyText + std::string(16, '0')); }, 4096,
         QRNSEC_READ_REFUSED},
        {"count too long for the trailer",
         [] { return test::reference_write(text_of(4976), kKeyText); }, 8192, QRNSEC_FILE_ERROR},
        // Past our writer's limit, yet the trailer fits these key characters.
        {"5000 bytes, key character '0'",
         [] { return test::reference_write(text_of(5000), kKeyText); }, 8192, 5000},
        {"5015 bytes, key character 'F'",
         [] { return test::reference_write(text_of(5015), "F" + kKeyText.substr(1)); }, 8192, 5015},
    };
    const std::string path = dir_.file("in.dat");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The path is removed before each case, so the "no file" case really finds none, and each
        // case starts from its own image.
        std::filesystem::remove(path);
        if (c.content) test::write_file(path, c.content());
        // The 0x55 fill shows any byte the library writes, so failures can be checked for writing
        // nothing and successes for writing no terminator.
        Bytes out(8192, 0x55);
        ASSERT_EQ(read(path, out, c.capacity), c.result);
        if (c.result > 0) {
            // The longest case returns 5015, which is still inside the 8192-byte buffer, so
            // `out[c.result]` stays in range.
            EXPECT_EQ(Bytes(out.begin(), out.begin() + c.result), text_of(c.result));
            EXPECT_EQ(out[c.result], 0x55) << "no terminator";
        } else {
            EXPECT_EQ(out, Bytes(8192, 0x55)) << "a failed read writes nothing";
        }
    }
}

TEST_F(ProtectedFile, ReadRefusalsThatNeverTouchTheFile) {
    const std::string path = dir_.file("in.dat");
    test::write_file(path, test::reference_write(text_of(20), kKeyText));
    Bytes out(64, 0x55);
    EXPECT_EQ(get_buff_file(path.c_str(), out.data(), 64, wrongCode_.c_str()), QRNSEC_READ_REFUSED);
    EXPECT_EQ(get_buff_file(path.c_str(), out.data(), 64, nullptr), QRNSEC_READ_REFUSED);
    // A null output buffer is reported as a capacity error, not a refusal.
    EXPECT_EQ(get_buff_file(path.c_str(), nullptr, 64, code_.c_str()), QRNSEC_CAPACITY);
    EXPECT_EQ(get_buff_file(nullptr, out.data(), 64, code_.c_str()), QRNSEC_FILE_ERROR);
    // A directory given as the path counts as a file error.
    EXPECT_EQ(get_buff_file(dir_.path().c_str(), out.data(), 64, code_.c_str()), QRNSEC_FILE_ERROR);
    EXPECT_EQ(out, Bytes(64, 0x55));
}

// The code is checked before the path is looked at: a refused code reports the
// refusal even where the file could not be opened at all.
TEST_F(ProtectedFile, RefusedCodeComesBeforeAnyFileAccess) {
    const std::string missing = dir_.file("missing/none.dat");
    Bytes out(64, 0x55), text = text_of(16);
    EXPECT_EQ(get_buff_file(missing.c_str(), out.data(), 64, wrongCode_.c_str()),
              QRNSEC_READ_REFUSED);
    EXPECT_EQ(write(missing, text, wrongCode_), QRNSEC_REFUSED);
    // Same path and text as the line before. Only the code changes the outcome, from refused to
    // file error.
    EXPECT_EQ(write(missing, text, code_), QRNSEC_FILE_ERROR);
}

// Runs a write under a file-size limit that the new file exceeds: the kernel
// refuses the write itself, even for root.
std::int32_t write_with_size_limit(const std::string& path, Bytes text, const std::string& code) {
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    // Ignoring SIGXFSZ makes an over-limit write fail with an error instead of killing the test
    // process.
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = old;
    // The existing 100-byte file is 133 + 800 = 933 bytes, within the 1000-byte limit. The
    // 4096-byte text needs 32901 bytes, so only the new content exceeds it.
    limited.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &limited);
    const std::int32_t result =
        set_buff_file(path.c_str(), text.data(), std::int32_t(text.size()), code.c_str());
    // Both the limit and the handler are restored before returning, so later writes in the same
    // process are not capped.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    return result;
}

TEST_F(ProtectedFile, FailedWriteLeavesTheExistingFileByteIdentical) {
    const std::string path = dir_.file("keep.dat");
    ASSERT_EQ(write(path, text_of(100)), 100);
    const Bytes before = test::read_file(path);
    // Entries are recorded after the first write, so each failure must leave exactly `keep.dat`
    // and nothing else.
    const auto entries = dir_.entries();

    struct Failure {
        const char* what;
        std::function<std::int32_t()> attempt;
        std::int32_t result;
    };
    const Failure failures[] = {
        {"text of 15 bytes", [&] { return write(path, text_of(15)); }, QRNSEC_REFUSED},
        {"refused code",
         [&] {
             Bytes t = text_of(200);
             return write(path, t, wrongCode_);
         },
         QRNSEC_REFUSED},
        {"text past the limit", [&] { return write(path, text_of(4976)); }, QRNSEC_BAD_ENVELOPE},
        {"short write", [&] { return write_with_size_limit(path, text_of(4096), code_); },
         QRNSEC_FILE_ERROR},
        {"read-only directory, refused text",
         [&] {
             chmod(dir_.path().c_str(), 0555);
             std::int32_t result = 0;
             test::run_without_file_privileges([&] { result = write(path, text_of(15)); });
             // Permissions are restored before returning, so later cases and the scratch folder's
             // removal can write there again.
             chmod(dir_.path().c_str(), 0700);
             return result;
         },
         QRNSEC_REFUSED},
        {"directory and file not writable",
         [&] {
             chmod(path.c_str(), 0444);
             // With neither the file nor the folder writable, there is no way to rewrite in place
             // or to place a replacement, so the save is a file error.
             chmod(dir_.path().c_str(), 0555);
             std::int32_t result = 0;
             test::run_without_file_privileges([&] { result = write(path, text_of(200)); });
             chmod(dir_.path().c_str(), 0700);
             chmod(path.c_str(), 0644);
             return result;
         },
         QRNSEC_FILE_ERROR},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.what);
        EXPECT_EQ(f.attempt(), f.result);
        EXPECT_EQ(test::read_file(path), before);
        EXPECT_EQ(dir_.entries(), entries) << "no temporary file is left behind";
    }
}

TEST_F(ProtectedFile, SuccessfulWriteReplacesTheFileWholeAndKeepsItsMode) {
    const std::string path = dir_.file("config.dat");
    ASSERT_EQ(write(path, text_of(4975)), 4975);
    chmod(path.c_str(), 0640);
    ASSERT_EQ(write(path, text_of(16)), 16);
    // 261 bytes is the size of a 16-byte text's file. Nothing of the earlier 4975-byte content
    // (39933 bytes) remains past it.
    EXPECT_EQ(test::read_file(path).size(), 261u);
    EXPECT_EQ(read_back(path), text_of(16));
    EXPECT_EQ(mode_of(path), 0640u);
    EXPECT_EQ(dir_.entries(), std::vector<std::string>{"config.dat"});
}

TEST_F(ProtectedFile, NewFileGetsTheUsualModeUnderTheUmask) {
    const mode_t old = umask(027);
    const std::int32_t result = write(dir_.file("new.dat"), text_of(16));
    // The umask is restored before the assertion, so a failure cannot leave it changed for later
    // tests. Under umask 027, a mode of 0666 gives 0640.
    umask(old);
    ASSERT_EQ(result, 16);
    EXPECT_EQ(mode_of(dir_.file("new.dat")), 0640u);
}

TEST_F(ProtectedFile, WriteThroughASymbolicLinkKeepsTheLink) {
    const std::string target = dir_.file("real.dat"), link = dir_.file("link.dat");
    ASSERT_EQ(write(target, text_of(40)), 40);
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    ASSERT_EQ(write(link, text_of(50)), 50);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    // The link stays a link, and the new content lands in the file it names.
    EXPECT_EQ(read_back(target), text_of(50));
}

// A directory that refuses new files, with a writable target: the file is
// rewritten in place once the whole new content exists.
TEST_F(ProtectedFile, WritableFileInAReadOnlyDirectoryIsRewrittenInPlace) {
    const std::string path = dir_.file("config.dat");
    ASSERT_EQ(write(path, text_of(300)), 300);
    const ino_t inode = inode_of(path);
    chmod(dir_.path().c_str(), 0555);
    std::int32_t result = 0;
    // The folder refuses new files, but the file itself is writable, so only a rewrite of the same
    // inode can succeed.
    test::run_without_file_privileges([&] { result = write(path, text_of(20)); });
    chmod(dir_.path().c_str(), 0700);
    ASSERT_EQ(result, 20);
    EXPECT_EQ(inode_of(path), inode) << "the same file, not a replacement";
    // The 300-byte text's file was 2533 bytes. A size of 293 shows the rewrite also truncated the
    // file.
    EXPECT_EQ(test::read_file(path).size(), 133u + 8 * 20);
    EXPECT_EQ(read_back(path), text_of(20));
}

TEST_F(ProtectedFile, BindByNameEntryPointsUseSixteenBitLengths) {
    const std::string path = dir_.file("vb.dat");
    std::string text(4096, 'x');
    EXPECT_EQ(set_buff_file_VB(path.c_str(), text.data(), 4096, code_.c_str()), 4096);
    std::string out(4096, '\0');
    // A capacity one byte short of the stored 4096-byte text is reported as a capacity error, as
    // with the plain entry points.
    EXPECT_EQ(get_buff_file_VB(path.c_str(), out.data(), 4095, code_.c_str()), QRNSEC_CAPACITY);
    EXPECT_EQ(get_buff_file_VB(path.c_str(), out.data(), 4096, code_.c_str()), 4096);
    EXPECT_EQ(out, std::string(4096, 'x'));
    // A negative length is refused here too, and the earlier file stays readable for the next
    // check.
    EXPECT_EQ(set_buff_file_VB(path.c_str(), out.data(), -1, code_.c_str()), QRNSEC_REFUSED);
    EXPECT_EQ(get_buff_file_VB(path.c_str(), out.data(), 4096, wrongCode_.c_str()),
              QRNSEC_READ_REFUSED);
}

}  // namespace
}  // namespace qrn::store
