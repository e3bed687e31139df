// The protected file on the Windows file system: replaced whole, a read-only
// file refused and left as it was, names taken in the ANSI code page.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "access_code.h"
#include "qrnsecurity/qrnsecurity.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

Bytes text_of(std::size_t length) {
    Bytes text(length);
    // Letters run A to Z and repeat, so 28 bytes end in ...ZAB, and a shorter text is always the
    // start of a longer one.
    for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<unsigned char>('A' + i % 26);
    return text;
}

Bytes file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file opens as a failed stream and gives an empty result.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class WindowsStore : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep each test's folder apart from other tests and
        // from runs happening at the same time.
        dir_ = fs::temp_directory_path() /
               ("qrnsecurity-win-" + std::to_string(GetCurrentProcessId()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // Attributes are reset first because a read-only file could otherwise stop remove_all;
        // removal errors are ignored so cleanup does not throw.
        for (const auto& entry : fs::directory_iterator(dir_))
            SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // text is taken by value, so the library gets a writable buffer of its own and the caller's
    // bytes stay as they were.
    std::int32_t write(const std::string& path, Bytes text) const {
        return set_buff_file(path.c_str(), text.data(), static_cast<std::int32_t>(text.size()),
                             code_.c_str());
    }
    Bytes read_back(const std::string& path) const {
        Bytes out(QRNSEC_MAX_TEXT);
        const std::int32_t length =
            get_buff_file(path.c_str(), out.data(), QRNSEC_MAX_TEXT, code_.c_str());
        // A result of zero or less reads as empty, so here a failed read and an empty text look
        // the same.
        out.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
        return out;
    }
    std::vector<fs::path> entries() const {
        std::vector<fs::path> names;
        // Paths come in iteration order, unsorted; the tests compare the result only with a single
        // path.
        for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path());
        return names;
    }

    fs::path dir_;
    const std::string code_ = qrn::build_access_code(2468, qrn::local_date(std::time(nullptr)));
};

}  // namespace

TEST_F(WindowsStore, RewriteReplacesTheFileWholeAndLeavesNoTemporaryFile) {
    const std::string path = (dir_ / "config.dat").string();
    ASSERT_EQ(write(path, text_of(300)), 300);
    ASSERT_EQ(write(path, text_of(16)), 16);
    EXPECT_EQ(file_bytes(path).size(), 261u);
    // text_of(16) is also the start of text_of(300), so the length alone shows that the second
    // write replaced the first.
    EXPECT_EQ(read_back(path), text_of(16));
    // A single entry shows that no temporary or backup file was left beside the target.
    EXPECT_EQ(entries(), std::vector<fs::path>{dir_ / "config.dat"});
}

TEST_F(WindowsStore, RewriteKeepsTheFilesAttributes) {
    const fs::path path = dir_ / "hidden.dat";
    ASSERT_EQ(write(path.string(), text_of(40)), 40);
    // Hidden is set after the first write, so the rewrite must keep an attribute the library did
    // not set itself.
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_EQ(write(path.string(), text_of(60)), 60);
    EXPECT_EQ(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_HIDDEN,
              DWORD{FILE_ATTRIBUTE_HIDDEN});
    EXPECT_EQ(read_back(path.string()), text_of(60));
}

TEST_F(WindowsStore, ReadOnlyFileIsRefusedAndLeftAsItWas) {
    const fs::path path = dir_ / "locked.dat";
    ASSERT_EQ(write(path.string(), text_of(40)), 40);
    const Bytes before = file_bytes(path);
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));

    Bytes text = text_of(50);
    // The call goes straight to set_buff_file with the test's own buffer, so the next check can
    // see whether a refused write changed it.
    EXPECT_EQ(set_buff_file(path.string().c_str(), text.data(), 50, code_.c_str()),
              QRNSEC_FILE_ERROR);
    EXPECT_EQ(text, text_of(50)) << "a refused write leaves the caller's text alone";
    EXPECT_EQ(file_bytes(path), before);
    EXPECT_EQ(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY,
              DWORD{FILE_ATTRIBUTE_READONLY});
    // No second file may appear, so the refusal leaves nothing behind in the folder.
    EXPECT_EQ(entries(), std::vector<fs::path>{path});
    // The earlier text must still decrypt with the same access code.
    EXPECT_EQ(read_back(path.string()), text_of(40));
}

TEST_F(WindowsStore, FoldersAndDevicesAreNeverReplaced) {
    // The folder itself and the reserved device names NUL and CON must fail both to write and to
    // read with QRNSEC_FILE_ERROR.
    for (const std::string& target : {dir_.string(), std::string("NUL"), std::string("CON")}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(write(target, text_of(16)), QRNSEC_FILE_ERROR);
        Bytes out(64);
        EXPECT_EQ(get_buff_file(target.c_str(), out.data(), 64, code_.c_str()), QRNSEC_FILE_ERROR);
    }
    // The refused write must not have removed or replaced the folder.
    EXPECT_TRUE(fs::is_directory(dir_));
}

TEST_F(WindowsStore, FileNamesAreReadInTheAnsiCodePage) {
    // On any other code page these bytes stand for different characters, so the check on the wide
    // name below could not hold.
    if (GetACP() != 1252) GTEST_SKIP() << "the names below are Windows-1252 bytes";
    // "configuração.dat" in Windows-1252: c, a with tilde = 0xE7, 0xE3.
    const std::string ansi = (dir_ / "configura").string() + "\xE7\xE3o.dat";
    ASSERT_EQ(write(ansi, text_of(20)), 20);
    // The wide name holds ç and ã only if the narrow bytes were decoded with code page 1252, not
    // read as UTF-8 or another encoding.
    EXPECT_TRUE(fs::exists(dir_ / L"configura\u00e7\u00e3o.dat"));
    EXPECT_EQ(read_back(ansi), text_of(20));
}
