// The version resource of each DLL as an installer reads it from the file on
// disk: the fixed and the string versions are the project's, and the names are
// the DLL's own.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// One DLL under test: its file name and the name its version strings should give as InternalName.
struct Library {
    const char* file_name;
    const char* internal_name;
};

constexpr Library kLibraries[] = {
    {"qrncrypto.dll", "qrncrypto"},
    {"qrnsecurity.dll", "qrnsecurity"},
};

// The DLLs are built beside the test programs.
std::string beside_this_program(const char* file_name) {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    // find_last_of gives npos when there is no separator, and npos + 1 wraps to 0, leaving just
    // file_name.
    return folder.substr(0, folder.find_last_of("\\/") + 1) + file_name;
}

// Holds a copy of a file's version resource and looks values up in it; empty() is true when the
// file has none or it could not be read.
class VersionBlock {
public:
    explicit VersionBlock(const std::string& path) {
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
        if (size == 0) return;
        data_.resize(size);
        // A failed read clears the buffer, so empty() reports it and no half-filled block is ever
        // queried.
        if (!GetFileVersionInfoA(path.c_str(), 0, size, data_.data())) data_.clear();
    }

    bool empty() const { return data_.empty(); }

    const VS_FIXEDFILEINFO* fixed() const {
        // The root key "\\" yields the fixed-size information block.
        return static_cast<const VS_FIXEDFILEINFO*>(query("\\"));
    }

    // The first language and code page the block announces.
    DWORD translation() const {
        const auto* pair = static_cast<const WORD*>(query("\\VarFileInfo\\Translation"));
        // Translation holds the language word, then the code page word; MAKELONG puts the language
        // in the high word, so 0x0409 and 0x04B0 give 0x040904B0, which text() prints as the table
        // name 040904b0.
        return pair ? MAKELONG(pair[1], pair[0]) : 0;
    }

    // A string of the table that translation() names; an absent one reads as empty.
    std::string text(const char* name) const {
        char key[64];
        std::snprintf(key, sizeof key, "\\StringFileInfo\\%08lx\\%s",
                      static_cast<unsigned long>(translation()), name);
        const auto* value = static_cast<const char*>(query(key));
        return value ? std::string(value) : std::string();
    }

private:
    const void* query(const char* key) const {
        void* value = nullptr;
        UINT length = 0;
        // A missing key and a value of length zero both come back as null, so callers test only
        // the pointer.
        if (!VerQueryValueA(data_.data(), key, &value, &length) || length == 0) return nullptr;
        return value;
    }

    std::vector<unsigned char> data_;
};

// The project's version as the four numbers of a fixed version.
std::string four_numbers(std::string version) {
    while (std::count(version.begin(), version.end(), '.') < 3) version += ".0";
    return version;
}

std::string dotted(DWORD most, DWORD least) {
    return std::to_string(HIWORD(most)) + "." + std::to_string(LOWORD(most)) + "." +
           std::to_string(HIWORD(least)) + "." + std::to_string(LOWORD(least));
}

// Each test runs once for every entry of kLibraries.
class VersionResource : public ::testing::TestWithParam<Library> {};

}  // namespace

TEST_P(VersionResource, FixedVersionsAreTheProjectsAndTheFileIsADll) {
    const VersionBlock block(beside_this_program(GetParam().file_name));
    ASSERT_FALSE(block.empty()) << GetParam().file_name << " has no version resource";
    const VS_FIXEDFILEINFO* fixed = block.fixed();
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    const std::string project = four_numbers(QRN_PROJECT_VERSION);
    EXPECT_EQ(dotted(fixed->dwFileVersionMS, fixed->dwFileVersionLS), project);
    EXPECT_EQ(dotted(fixed->dwProductVersionMS, fixed->dwProductVersionLS), project);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));
    // Only the flags that the mask marks as valid are counted, so any valid flag that is set fails
    // the test.
    EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u) << "marked debug or pre-release";
}

TEST_P(VersionResource, StringsNameTheProjectsVersionAndTheDll) {
    const VersionBlock block(beside_this_program(GetParam().file_name));
    ASSERT_FALSE(block.empty()) << GetParam().file_name << " has no version resource";
    // text() looks every string up under this translation, so the checks below read the table it
    // names.
    EXPECT_EQ(block.translation(), 0x040904B0u) << "not US English strings in UTF-16";
    const struct {
        const char* name;
        std::string expected;
    } strings[] = {
        {"FileVersion", QRN_PROJECT_VERSION},
        {"ProductVersion", QRN_PROJECT_VERSION},
        {"ProductName", "Vantor"},
        {"OriginalFilename", GetParam().file_name},
        {"InternalName", GetParam().internal_name},
    };
    for (const auto& string : strings)
        EXPECT_EQ(block.text(string.name), string.expected) << string.name;
    // These need only some character other than a space, so an empty or blank value fails.
    for (const char* name : {"CompanyName", "FileDescription", "LegalCopyright"})
        EXPECT_NE(block.text(name).find_first_not_of(' '), std::string::npos) << name;
}

// Each instance is named after the DLL's internal name instead of an index.
INSTANTIATE_TEST_SUITE_P(EachDll, VersionResource, ::testing::ValuesIn(kLibraries),
                         [](const auto& info) { return std::string(info.param.internal_name); });
