// What a save may replace and what a refused or failed save leaves behind:
// files the caller may not write, symbolic links, folders that refuse new
// files, full disks, leftovers of killed saves and saves of one file at once;
// and what a saved file keeps of the old one.
#include <gtest/gtest.h>
#include <linux/posix_acl.h>
#include <linux/posix_acl_xattr.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "access_code.h"
#include "qrnsecurity/qrnsecurity.h"
#include "store/file_replacement.h"
#include "support/fixed_clock.h"
#include "support/other_user.h"
#include "support/reference_format.h"
#include "support/scratch_dir.h"
#include "support/small_disk.h"

namespace qrn::store {
namespace {

using test::Bytes;

const std::time_t kNow = test::local_time_of(2024, 3, 9, 12, 0, 0);
const std::string kKeyText = "00112233445566778899AABBCCDDEEFF";
const char* const kTemporarySuffix = ".qrnsecurity-tmp";

Bytes text_of(std::size_t length, unsigned seed = 7) {
    Bytes text(length);
    for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<unsigned char>(i * 131 + seed);
    return text;
}

struct stat info_of(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
    return info;
}

// Every name under root, relative to it, sorted: a leftover anywhere shows.
std::vector<std::string> tree_of(const std::string& root) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        names.push_back(entry.path().lexically_relative(root).string());
    std::sort(names.begin(), names.end());
    return names;
}

// A file's content and the attributes a save must not change when it refuses.
struct Snapshot {
    Bytes content;
    struct stat info;
};

Snapshot snapshot_of(const std::string& path) {
    return {test::read_file(path), info_of(path)};
}

void expect_untouched(const std::string& path, const Snapshot& before) {
    const struct stat now = info_of(path);
    EXPECT_EQ(test::read_file(path), before.content) << path;
    EXPECT_EQ(now.st_ino, before.info.st_ino) << "still the same file";
    EXPECT_EQ(now.st_mode, before.info.st_mode);
    EXPECT_EQ(now.st_uid, before.info.st_uid);
    EXPECT_EQ(now.st_gid, before.info.st_gid);
}

// Every extended attribute of a file (its ACL among them), by name.
using Attributes = std::map<std::string, Bytes>;

Attributes attributes_of(const std::string& path) {
    std::vector<char> names(64 * 1024);
    const ssize_t length = llistxattr(path.c_str(), names.data(), names.size());
    EXPECT_GE(length, 0) << path << ": " << std::strerror(errno);
    Attributes attributes;
    for (ssize_t at = 0; at < length; at += std::strlen(names.data() + at) + 1) {
        const char* name = names.data() + at;
        Bytes value(64 * 1024);
        const ssize_t size = lgetxattr(path.c_str(), name, value.data(), value.size());
        EXPECT_GE(size, 0) << name;
        value.resize(size > 0 ? size : 0);
        attributes[name] = value;
    }
    return attributes;
}

void append_le(Bytes& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// An ACL in the kernel's attribute form that matches mode and also lets
// reader read: the form setfacl -m u:<reader>:r writes.
Bytes acl_of(mode_t mode, uid_t reader) {
    const std::uint32_t anyone = static_cast<std::uint32_t>(ACL_UNDEFINED_ID);
    const struct {
        std::uint16_t tag;
        mode_t permissions;
        std::uint32_t id;
    } entries[] = {
        {ACL_USER_OBJ, (mode >> 6) & 7, anyone},
        {ACL_USER, ACL_READ, reader},
        {ACL_GROUP_OBJ, (mode >> 3) & 7, anyone},
        {ACL_MASK, ((mode >> 3) & 7) | ACL_READ, anyone},
        {ACL_OTHER, mode & 7, anyone},
    };
    Bytes acl;
    append_le(acl, POSIX_ACL_XATTR_VERSION, 4);
    for (const auto& entry : entries) {
        append_le(acl, entry.tag, 2);
        append_le(acl, entry.permissions, 2);
        append_le(acl, entry.id, 4);
    }
    return acl;
}

bool set_attribute(const std::string& path, const char* name, const Bytes& value) {
    return setxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
}

bool set_mode(const std::string& path, mode_t mode) {
    return chmod(path.c_str(), mode) == 0;
}

// An installer's marks on a file: a user attribute, and an ACL that lets the
// products' service account read it.
bool mark(const std::string& path, mode_t mode) {
    const Bytes origin{'s', 'e', 't', 'u', 'p'};
    return chmod(path.c_str(), mode) == 0 && set_attribute(path, "user.qrn.origin", origin) &&
           set_attribute(path, "system.posix_acl_access", acl_of(mode, test::kOtherUser));
}

struct PlaceCase {
    const char* what;
    uid_t folderOwner;
    mode_t folderMode;
    uid_t fileOwner;
    gid_t fileGroup;
    mode_t fileMode;
    bool saved;
    bool inPlace;  // saved into the same file rather than a replacement
};

class SaveSafety : public ::testing::Test {
protected:
    void SetUp() override { chmod(dir_.path().c_str(), 0755); }

    std::int32_t write(const std::string& path, std::size_t length) {
        Bytes text = text_of(length);
        return set_buff_file(path.c_str(), text.data(), std::int32_t(length), code_.c_str());
    }
    Bytes read_back(const std::string& path) {
        Bytes out(QRNSEC_MAX_TEXT, 0);
        const std::int32_t length =
            get_buff_file(path.c_str(), out.data(), QRNSEC_MAX_TEXT, code_.c_str());
        out.resize(length > 0 ? length : 0);
        return out;
    }
    std::string folder(const std::string& name, uid_t owner, mode_t mode) {
        const std::string path = dir_.file(name);
        std::filesystem::create_directories(path);
        EXPECT_EQ(chown(path.c_str(), owner, owner), 0);
        EXPECT_EQ(chmod(path.c_str(), mode), 0);
        return path;
    }

    // Lays the case out in `place`, a folder of its own: config.dat of 100 bytes
    // with the case's owners and modes, the file's mode given by give_mode.
    void lay_out(const PlaceCase& c, const std::string& place,
                 bool (*give_mode)(const std::string&, mode_t)) {
        const std::string path = place + "/config.dat";
        ASSERT_EQ(write(path, 100), 100);
        ASSERT_EQ(chown(path.c_str(), c.fileOwner, c.fileGroup), 0);
        ASSERT_TRUE(give_mode(path, c.fileMode));
        ASSERT_EQ(chown(place.c_str(), c.folderOwner, c.folderOwner), 0);
        ASSERT_EQ(chmod(place.c_str(), c.folderMode), 0);
    }

    // The caller's save of 200 bytes over the case's file: refused with the file
    // untouched, or saved in place or by a replacement as the case says; nothing
    // else is left in the folder either way.
    void save_as_caller(const PlaceCase& c, const std::string& place, const Snapshot& before) {
        const std::string path = place + "/config.dat";
        const test::User user{test::kUser, test::kUserGroup, {test::kSharedGroup}};
        const std::int32_t result = test::run_as(user, [&] { return write(path, 200); });
        EXPECT_EQ(tree_of(place), std::vector<std::string>{"config.dat"});
        if (!c.saved) {
            EXPECT_EQ(result, QRNSEC_FILE_ERROR);
            expect_untouched(path, before);
            return;
        }
        ASSERT_EQ(result, 200);
        EXPECT_EQ(read_back(path), text_of(200));
        EXPECT_EQ(info_of(path).st_ino == before.info.st_ino, c.inPlace);
    }

    test::FixedClock clock_{kNow};
    test::ScratchDir dir_;
    const std::string code_ = build_access_code(1234, local_date(kNow));
};

// The caller (kUser, also in kSharedGroup) may replace only what it could
// open for writing itself.
TEST_F(SaveSafety, OnlyFilesTheCallerMayWriteAreSaved) {
    if (!test::can_switch_users()) GTEST_SKIP() << "switching to another user needs root";
    using test::kOtherUser, test::kSharedGroup, test::kUser, test::kUserGroup;
    const PlaceCase cases[] = {
        {"a read-only file of the caller's own", kUser, 0755, kUser, kUserGroup, 0444, false,
         false},
        {"root's 0644 file in a world-writable folder", 0, 0777, 0, 0, 0644, false, false},
        {"root's 0600 file in a shared sticky folder", 0, 01777, 0, 0, 0600, false, false},
        {"another user's file in the caller's folder", kUser, 0755, kOtherUser, kOtherUser, 0644,
         false, false},
        {"a file in a folder the caller may not list", kUser, 0333, kUser, kUserGroup, 0644, true,
         false},
        {"a group-writable file of another user", kUser, 0755, kOtherUser, kSharedGroup, 0664, true,
         false},
        {"a writable file in a folder that refuses new files", kUser, 0555, kUser, kUserGroup, 0644,
         true, true},
        {"another user's writable file in a shared sticky folder", 0, 01777, kOtherUser, kOtherUser,
         0666, true, true},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string place = folder("case" + std::to_string(index++), 0, 0755);
        const std::string path = place + "/config.dat";
        ASSERT_NO_FATAL_FAILURE(lay_out(c, place, set_mode));
        const Snapshot before = snapshot_of(path);

        ASSERT_NO_FATAL_FAILURE(save_as_caller(c, place, before));
        if (!c.saved) continue;
        const struct stat after = info_of(path);
        EXPECT_EQ(after.st_mode & 07777, c.fileMode);
        EXPECT_EQ(after.st_gid, c.fileGroup) << "the group is kept where the caller belongs to it";
    }
}

TEST_F(SaveSafety, NoFileIsCreatedWhereTheCallerMayNotCreateOne) {
    if (!test::can_switch_users()) GTEST_SKIP() << "switching to another user needs root";
    const std::string place = folder("locked", test::kUser, 0555);
    const std::int32_t result =
        test::run_as(test::User{}, [&] { return write(place + "/new.dat", 100); });
    EXPECT_EQ(result, QRNSEC_FILE_ERROR);
    EXPECT_TRUE(tree_of(place).empty());
}

// Root may write a read-only file, as it may open it for writing.
TEST_F(SaveSafety, RootSavesItsOwnReadOnlyFileAndKeepsItsMode) {
    if (geteuid() != 0) GTEST_SKIP() << "runs as root only";
    const std::string path = dir_.file("config.dat");
    ASSERT_EQ(write(path, 100), 100);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    EXPECT_EQ(write(path, 200), 200);
    EXPECT_EQ(read_back(path), text_of(200));
    EXPECT_EQ(info_of(path).st_mode & 07777, 0444u);
}

struct LinkCase {
    const char* what;
    std::vector<std::string> folders;
    std::vector<std::pair<std::string, std::string>> links;  // name, what it points to
    std::string created;                                     // empty: refused
};

// "@" at the start of a link's text stands for the scratch folder's path.
TEST_F(SaveSafety, DanglingLinksLeadToTheFileTheyNameAndStayLinks) {
    const LinkCase cases[] = {
        {"absolute link to a missing file", {}, {{"link.dat", "@/real.dat"}}, "real.dat"},
        {"relative link into a subfolder", {"sub"}, {{"link.dat", "sub/real.dat"}}, "sub/real.dat"},
        {"chain of links, each relative to its own folder",
         {"sub"},
         {{"link.dat", "sub/hop.dat"}, {"sub/hop.dat", "real.dat"}},
         "sub/real.dat"},
        {"link into a missing folder", {}, {{"link.dat", "missing/real.dat"}}, ""},
        {"links in a loop", {}, {{"link.dat", "loop.dat"}, {"loop.dat", "link.dat"}}, ""},
        {"link to a folder", {"sub"}, {{"link.dat", "sub"}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScratchDir place;
        for (const auto& name : c.folders) std::filesystem::create_directory(place.file(name));
        for (const auto& [name, text] : c.links) {
            const std::string target = text[0] == '@' ? place.path() + text.substr(1) : text;
            ASSERT_EQ(symlink(target.c_str(), place.file(name).c_str()), 0);
        }
        const auto before = tree_of(place.path());
        const std::string link = place.file("link.dat");
        const std::string linkText = std::filesystem::read_symlink(link);

        const std::int32_t result = write(link, 100);
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(std::filesystem::read_symlink(link).string(), linkText);
        auto expected = before;
        if (c.created.empty()) {
            EXPECT_EQ(result, QRNSEC_FILE_ERROR);
        } else {
            EXPECT_EQ(result, 100);
            EXPECT_EQ(read_back(place.file(c.created)), text_of(100));
            EXPECT_EQ(read_back(link), text_of(100));
            expected.push_back(c.created);
            std::sort(expected.begin(), expected.end());
        }
        EXPECT_EQ(tree_of(place.path()), expected);
    }
}

// In a shared sticky folder, another user's link is not followed, as the
// kernel does not follow it either: it could steer root's save anywhere.
TEST_F(SaveSafety, AnotherUsersLinkInASharedFolderIsNotFollowed) {
    if (geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs root";
    const std::string shared = folder("shared", 0, 01777);
    const std::string link = shared + "/link.dat", real = shared + "/real.dat";
    ASSERT_EQ(symlink("real.dat", link.c_str()), 0);
    ASSERT_EQ(lchown(link.c_str(), test::kUser, test::kUserGroup), 0);

    EXPECT_EQ(write(link, 100), QRNSEC_FILE_ERROR);
    EXPECT_EQ(tree_of(shared), std::vector<std::string>{"link.dat"});
    ASSERT_EQ(write(real, 100), 100);
    const Snapshot before = snapshot_of(real);
    EXPECT_EQ(write(link, 200), QRNSEC_FILE_ERROR);
    expect_untouched(real, before);

    ASSERT_EQ(lchown(link.c_str(), 0, 0), 0);
    EXPECT_EQ(write(link, 200), 200) << "root's own link is followed";
    EXPECT_EQ(read_back(real), text_of(200));
}

// The longest name a folder allows still gets a temporary file beside it.
TEST_F(SaveSafety, NameAtTheLengthLimitIsSavedWhole) {
    const std::string name(255, 'n');
    ASSERT_EQ(write(dir_.file(name), 100), 100);
    ASSERT_EQ(write(dir_.file(name), 200), 200);
    EXPECT_EQ(read_back(dir_.file(name)), text_of(200));
    EXPECT_EQ(dir_.entries(), std::vector<std::string>{name});
}

struct DiskCase {
    const char* what;
    std::size_t oldLength;
    std::size_t newLength;
    bool noFileSlot;     // the disk also has no room for one more file
    bool folderRefuses;  // written by a user whose folder refuses new files
    std::int32_t result;
};

// On a full disk a save is refused before any byte of the old file changes;
// only a shrinking rewrite in place needs no new room.
TEST_F(SaveSafety, FullDiskRefusesBeforeTheFileChanges) {
    const DiskCase cases[] = {
        {"no free block and no file slot", 1000, 1100, true, false, QRNSEC_FILE_ERROR},
        {"no free block", 1000, 1100, false, false, QRNSEC_FILE_ERROR},
        {"in place, growing", 100, 1000, false, true, QRNSEC_FILE_ERROR},
        {"in place, growing, no file slot", 100, 1000, true, true, QRNSEC_FILE_ERROR},
        {"in place, shrinking", 1000, 100, false, true, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::SmallDisk disk(dir_.file("disk"), 128 * 1024, 16);
        if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here: " << disk.failure();
        if (c.folderRefuses && !test::can_switch_users())
            GTEST_SKIP() << "switching to another user needs root";
        const std::string path = disk.file("config.dat");
        ASSERT_EQ(write(path, c.oldLength), std::int32_t(c.oldLength));
        disk.fill_blocks();
        if (c.noFileSlot) disk.fill_files();
        const std::string root = dir_.file("disk");
        ASSERT_EQ(chown(path.c_str(), test::kUser, test::kUserGroup), 0);
        ASSERT_EQ(chown(root.c_str(), test::kUser, test::kUserGroup), 0);
        ASSERT_EQ(chmod(root.c_str(), c.folderRefuses ? 0555 : 0755), 0);
        const Snapshot before = snapshot_of(path);
        const auto entries = tree_of(root);

        const auto save = [&] { return write(path, c.newLength); };
        EXPECT_EQ(c.folderRefuses ? test::run_as(test::User{}, save) : save(), c.result);
        EXPECT_EQ(tree_of(root), entries);
        if (c.result < 0) {
            expect_untouched(path, before);
        } else {
            EXPECT_EQ(read_back(path), text_of(c.newLength));
            EXPECT_EQ(info_of(path).st_ino, before.info.st_ino);
        }
    }
}

// The marks must survive saves by another user too: in place, where the
// folder refuses new files, the file itself is rewritten; a replacement
// carries them over. What that user may not read cannot be carried over, and
// the save is refused rather than dropping it.
TEST_F(SaveSafety, SavesKeepAclsAndExtendedAttributes) {
    const std::string probe = dir_.file("probe.dat");
    ASSERT_EQ(write(probe, 100), 100);
    if (!mark(probe, 0640))
        GTEST_SKIP() << "no ACLs or user attributes on this disk: " << std::strerror(errno);
    if (!test::can_switch_users()) GTEST_SKIP() << "switching to another user needs root";
    using test::kOtherUser, test::kSharedGroup, test::kUser, test::kUserGroup;
    const PlaceCase cases[] = {
        {"the caller's own file", kUser, 0755, kUser, kUserGroup, 0640, true, false},
        {"a set-group-id file in the caller's group", kUser, 0755, kUser, kSharedGroup, 02660, true,
         false},
        {"a file in a folder that refuses new files", kUser, 0555, kUser, kUserGroup, 0640, true,
         true},
        {"a group-writable file of another user", kUser, 0755, kOtherUser, kSharedGroup, 0664, true,
         false},
        {"a file the caller may write but not read", kUser, 0755, kOtherUser, kSharedGroup, 0620,
         false, false},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string place = folder("case" + std::to_string(index++), 0, 0755);
        const std::string path = place + "/config.dat";
        ASSERT_NO_FATAL_FAILURE(lay_out(c, place, mark));
        const Snapshot before = snapshot_of(path);
        const Attributes marks = attributes_of(path);

        ASSERT_NO_FATAL_FAILURE(save_as_caller(c, place, before));
        EXPECT_EQ(attributes_of(path), marks);
        if (!c.saved) continue;
        EXPECT_EQ(info_of(path).st_mode, before.info.st_mode);
    }
}

// Labels are the system's to give: a caller that may not set the old file's
// label saves all the same, and the new file has the label it was given.
TEST_F(SaveSafety, LabelsTheCallerMayNotSetStayBehind) {
    if (!test::can_switch_users()) GTEST_SKIP() << "switching to another user needs root";
    const std::string place = folder("labelled", test::kUser, 0755);
    const std::string path = place + "/config.dat";
    ASSERT_EQ(write(path, 100), 100);
    ASSERT_EQ(chown(path.c_str(), test::kUser, test::kUserGroup), 0);
    ASSERT_TRUE(mark(path, 0640));
    const char* const label = "security.qrn.label";
    if (!set_attribute(path, label, Bytes{'x'}))
        GTEST_SKIP() << "no security attributes on this disk: " << std::strerror(errno);
    Attributes kept = attributes_of(path);
    kept.erase(label);

    EXPECT_EQ(test::run_as(test::User{}, [&] { return write(path, 200); }), 200);
    EXPECT_EQ(attributes_of(path), kept);
    EXPECT_EQ(read_back(path), text_of(200));
}

class EachStaging : public SaveSafety, public ::testing::WithParamInterface<Staging> {
protected:
    bool replace(const std::string& path, const Bytes& content) {
        FileReplacement file(path.c_str(), GetParam());
        return file.opened() && file.commit(content.data(), content.size());
    }
};

INSTANTIATE_TEST_SUITE_P(Staging, EachStaging,
                         ::testing::Values(Staging::unnamed_first, Staging::named_only),
                         [](const auto& info) {
                             return info.param == Staging::named_only ? "Named" : "Unnamed";
                         });

TEST_P(EachStaging, ReplacementKeepsModeAndLeavesOnlyTheTarget) {
    const std::string path = dir_.file("config.dat");
    const Bytes first = test::reference_write(text_of(40), kKeyText);
    const Bytes second = test::reference_write(text_of(50), kKeyText);
    ASSERT_TRUE(replace(path, first));
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(replace(path, second));
    EXPECT_EQ(test::read_file(path), second);
    EXPECT_EQ(info_of(path).st_mode & 07777, 0640u);
    EXPECT_EQ(dir_.entries(), std::vector<std::string>{"config.dat"});
}

struct InheritCase {
    const char* what;
    bool fileAcl;
};

// A folder's default ACL gives each new file an ACL; the replacement has the
// target's ACL instead, or none where the target has none.
TEST_P(EachStaging, ReplacementKeepsTheTargetsAclNotTheFolders) {
    const InheritCase cases[] = {
        {"a file with an ACL of its own", true},
        {"a file without an ACL", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScratchDir place;
        const std::string path = place.file("config.dat");
        ASSERT_TRUE(replace(path, test::reference_write(text_of(40), kKeyText)));
        if (!mark(path, 0640))
            GTEST_SKIP() << "no ACLs or user attributes on this disk: " << std::strerror(errno);
        if (!c.fileAcl) {
            ASSERT_EQ(removexattr(path.c_str(), "system.posix_acl_access"), 0);
        }
        ASSERT_TRUE(
            set_attribute(place.path(), "system.posix_acl_default", acl_of(0775, test::kUser)));
        const Attributes marks = attributes_of(path);

        ASSERT_TRUE(replace(path, test::reference_write(text_of(50), kKeyText)));
        EXPECT_EQ(attributes_of(path), marks);
        EXPECT_EQ(info_of(path).st_mode & 07777, 0640u);
        EXPECT_EQ(place.entries(), std::vector<std::string>{"config.dat"});
    }
}

// A killed save's temporary file is taken over or removed by the next save,
// whoever left it.
TEST_P(EachStaging, NextSaveClearsALeftoverTemporaryFile) {
    const std::string path = dir_.file("config.dat");
    const std::string leftover = dir_.file(std::string(".config.dat") + kTemporarySuffix);
    const Bytes content = test::reference_write(text_of(40), kKeyText);
    for (const uid_t owner : {geteuid(), test::kOtherUser}) {
        SCOPED_TRACE(owner);
        test::write_file(leftover, Bytes(5000, 'x'));
        if (owner != geteuid() && chown(leftover.c_str(), owner, owner) != 0)
            GTEST_SKIP() << "giving a file to another user needs root";
        ASSERT_TRUE(replace(path, content));
        EXPECT_EQ(test::read_file(path), content);
        EXPECT_EQ(dir_.entries(), std::vector<std::string>{"config.dat"});
    }
}

// Saves of one file at the same time take turns: each completes, and the
// file ends as one of them wrote it.
TEST_P(EachStaging, SavesOfOneFileAtOnceEachComplete) {
    constexpr int kThreads = 4, kRounds = 10;
    const std::string path = dir_.file("config.dat");
    std::vector<Bytes> images;
    for (int t = 0; t < kThreads; ++t)
        images.push_back(test::reference_write(text_of(64, t), kKeyText));
    std::vector<int> failures(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round)
                if (!replace(path, images[t])) ++failures[t];
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
    EXPECT_NE(std::find(images.begin(), images.end(), test::read_file(path)), images.end());
    EXPECT_EQ(dir_.entries(), std::vector<std::string>{"config.dat"});
}

}  // namespace
}  // namespace qrn::store
