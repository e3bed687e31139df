/*
 * Creates a uniquely named directory under a parent folder when constructed and deletes it with
 * all its contents when destroyed, giving each test a place of its own for files. The constructor
 * with no argument passes the system's temporary folder to the one that takes a parent. entries()
 * lists only the top level, sorted, so a test can compare it with a fixed list.
 */
#include "support/scratch_dir.h"

#include <algorithm>
#include <filesystem>
#include <random>
#include <stdexcept>

#if !defined(_WIN32)
#include <stdlib.h>
#endif

namespace qrn::test {
namespace {

// A new folder that only this user may enter, with a name no one else got.
std::string make_private_directory(const std::filesystem::path& parent) {
#if defined(_WIN32)
    // On Windows each try is named by a random number, and create_directory returns false when
    // that name is taken, so up to 100 names are tried before giving up.
    std::random_device seed;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto path = parent / ("qrnsecurity-test-" + std::to_string(seed()));
        if (std::filesystem::create_directory(path)) return path.string();
    }
    throw std::runtime_error("no new scratch folder");
#else
    std::string pattern = (parent / "qrnsecurity-test-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place and creates the folder with owner-only access,
    // so pattern then holds the final path.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
#endif
}

}  // namespace

ScratchDir::ScratchDir() : ScratchDir(std::filesystem::temp_directory_path().string()) {}

ScratchDir::ScratchDir(const std::string& parent) : path_(make_private_directory(parent)) {}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    // Owner rights are added back first so that remove_all can enter and empty a folder a test
    // made unreadable or unwritable; errors go to ignored instead of being thrown from the
    // destructor.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> ScratchDir::entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        names.push_back(entry.path().filename().string());
    // Directory iteration order is unspecified, so sorting makes the result comparable with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace qrn::test
