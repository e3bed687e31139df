// File replacement on POSIX systems, with Linux's unnamed temporary files.
//
// The temporary file of a target "<name>" is called ".<name>.qrnsecurity-tmp"
// (the name cut short where it would exceed the folder's name limit) and
// lives beside the target. Where the file system offers unnamed files
// (O_TMPFILE) the content is written to one and gets that name only just
// before the rename, so a kill leaves the name behind only in that short
// window; elsewhere the named file exists for the whole save. One fixed name
// per target means that kills leave at most one such file, and the next save
// takes it over. Saves of one file take turns through a lock on the named
// file.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/file_replacement.h"

namespace qrn::store {
namespace {

constexpr const char* kTemporarySuffix = ".qrnsecurity-tmp";
constexpr mode_t kDefaultUmask = 022;
constexpr mode_t kNewFileMode = 0666;
constexpr int kLinkHops = 40;  // the kernel's own limit for one path
// Each new attempt means another save of the file has just finished.
constexpr int kNameAttempts = 64;
// A save holds the lock for milliseconds; one held far longer belongs to a
// stopped process, and the save is refused rather than kept waiting.
constexpr int kLockWaits = 1000;
constexpr long kLockPauseNanoseconds = 2'000'000;
// An attribute that keeps growing between asking its size and reading it is
// being rewritten all the time; the save gives up rather than keep asking.
constexpr int kSizeAttempts = 8;
constexpr const char* kAccessAcl = "system.posix_acl_access";

class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        reset(std::exchange(other.fd_, -1));
        return *this;
    }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void reset(int fd = -1) {
        if (fd_ >= 0) close(fd_);
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

std::string directory_of(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The kernel's rule for links in shared folders (sticky and world-writable):
// such a link is followed only by its owner or when the folder's owner made
// it, so another user's link cannot steer a save into a file of their choice.
bool may_follow(const std::string& link, const struct stat& linkInfo) {
    struct stat folder {};
    if (stat(directory_of(link).c_str(), &folder) != 0) return false;
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !shared || linkInfo.st_uid == geteuid() || linkInfo.st_uid == folder.st_uid;
}

bool read_link(const std::string& link, std::string& target) {
    char buffer[PATH_MAX];
    const ssize_t length = readlink(link.c_str(), buffer, sizeof buffer);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) return false;
    target.assign(buffer, static_cast<std::size_t>(length));
    return true;
}

// Follows links in the last part of the path as opening it would, to the
// first name that is not a link, whether it exists or not (a dangling link
// leads to the file it would create).
bool resolve(const char* path, std::string& resolved) {
    std::string current = path;
    for (int hop = 0; hop <= kLinkHops; ++hop) {
        struct stat info {};
        const bool found = lstat(current.c_str(), &info) == 0;
        if (!found || !S_ISLNK(info.st_mode)) {
            resolved = current;
            return found || errno == ENOENT;
        }
        std::string next;
        if (!may_follow(current, info) || !read_link(current, next)) return false;
        current = next.front() == '/' ? next : directory_of(current) + "/" + next;
    }
    return false;
}

// A folder the caller may write but not list is still reached by a path-only
// descriptor; only the flush of its entries is then skipped.
int open_folder(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 || errno != EACCES) return fd;
    return open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

std::string temporary_name(const std::string& name, int directory) {
    const long limit = fpathconf(directory, _PC_NAME_MAX);
    const std::size_t longest = limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
    const std::size_t suffix = std::char_traits<char>::length(kTemporarySuffix);
    return "." + name.substr(0, longest - 1 - suffix) + kTemporarySuffix;
}

// The umask without changing it: changing it, even briefly, would race with
// other threads that create files.
mode_t current_umask() {
    std::FILE* status = std::fopen("/proc/self/status", "re");
    if (status == nullptr) return kDefaultUmask;
    mode_t mask = kDefaultUmask;
    char line[128];
    while (std::fgets(line, sizeof line, status) != nullptr) {
        unsigned value = 0;
        if (std::sscanf(line, "Umask: %o", &value) == 1) {
            mask = static_cast<mode_t>(value);
            break;
        }
    }
    std::fclose(status);
    return mask;
}

bool write_all(int fd, const unsigned char* content, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t written = pwrite(fd, content + done, size - done, static_cast<off_t>(done));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

bool lock(int fd) {
    for (int wait = 0; wait < kLockWaits; ++wait) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        const timespec pause{0, kLockPauseNanoseconds};
        nanosleep(&pause, nullptr);
    }
    errno = EWOULDBLOCK;
    return false;
}

enum class Hold { held, moved, busy };

// Takes the lock on fd, then tells whether name still is fd's file: another
// save may have renamed or removed it while this one waited.
Hold hold_named(int directory, const std::string& name, int fd) {
    if (!lock(fd)) return Hold::busy;
    struct stat held {
    }, named{};
    if (fstat(fd, &held) != 0) return Hold::busy;
    if (fstatat(directory, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        !same_file(held, named))
        return Hold::moved;
    return Hold::held;
}

bool exists_at(int directory, const std::string& name) {
    struct stat info {};
    return fstatat(directory, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

// Only a plain file of our own, with no other name, may be filled: anything
// else under the temporary name is removed and made afresh.
bool is_own_temporary(int fd) {
    struct stat info {};
    return fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1 &&
           info.st_uid == geteuid();
}

// Removes a temporary left by a killed save, after any save that still uses
// it has finished with it.
bool remove_leftover(int directory, const std::string& name) {
    Descriptor fd(openat(directory, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) return errno == ENOENT;
    const Hold hold = hold_named(directory, name, fd.get());
    if (hold == Hold::busy) return false;
    return hold == Hold::moved || unlinkat(directory, name.c_str(), 0) == 0 || errno == ENOENT;
}

// Gives an unnamed file a name; 0 or the failure's errno. Without /proc, only
// a privileged caller may link a descriptor.
int link_descriptor(int fd, int directory, const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (linkat(AT_FDCWD, self.c_str(), directory, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    if (errno != ENOENT) return errno;
    return linkat(fd, "", directory, name.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
}

// Claims the blocks from the old end to the new one, so that a full disk
// refuses while the old content is still whole. glibc's fallback for file
// systems without the call may have grown the file part-way: cut back.
bool reserve(int fd, off_t oldLength, off_t newLength) {
    if (posix_fallocate(fd, oldLength, newLength - oldLength) == 0) return true;
    while (ftruncate(fd, oldLength) != 0 && errno == EINTR) {
    }
    return false;
}

// EACCES/EPERM on a new file in the folder: only the existing target itself
// may still be written. A full disk or a name too long is a refusal instead.
bool refuses_new_files(int error) {
    return error == EACCES || error == EPERM;
}

bool lacks_unnamed_files(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// ENOTSUP is the same number on Linux.
bool lacks_attributes(int error) {
    return error == EOPNOTSUPP;
}

// Asks for the size first, then reads; what grew in between is asked again.
template <typename Read>
bool read_sized(const Read& read, std::vector<char>& out) {
    for (int attempt = 0; attempt < kSizeAttempts; ++attempt) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0) return false;
        out.resize(static_cast<std::size_t>(size));
        const ssize_t got = read(out.data(), out.size());
        if (got >= 0) {
            out.resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno != ERANGE) return false;
    }
    errno = ERANGE;
    return false;
}

// The names of fd's extended attributes, each one ending in a zero byte; none
// on a file system without them.
bool list_attributes(int fd, std::vector<char>& names) {
    const auto list = [fd](char* buffer, std::size_t size) { return flistxattr(fd, buffer, size); };
    if (read_sized(list, names)) {
        if (!names.empty() && names.back() != '\0') names.push_back('\0');
        return true;
    }
    names.clear();
    return lacks_attributes(errno);
}

// Security labels and trusted attributes are the kernel's to set: for an
// unprivileged caller the new file keeps the label it was given.
bool kept_by_kernel(std::string_view name, int error) {
    const bool guarded = name.rfind("security.", 0) == 0 || name.rfind("trusted.", 0) == 0;
    return guarded && (error == EPERM || error == EACCES);
}

bool copy_attribute(int from, int to, const char* name) {
    std::vector<char> value;
    const auto get = [from, name](char* buffer, std::size_t size) {
        return fgetxattr(from, name, buffer, size);
    };
    // Removed since it was listed: nothing to copy.
    if (!read_sized(get, value)) return errno == ENODATA;
    if (fsetxattr(to, name, value.data(), value.size(), 0) == 0) return true;
    return lacks_attributes(errno) || kept_by_kernel(name, errno);
}

// A folder's default ACL gives every new file an ACL of its own; a target
// without one must not gain it through a save.
bool drop_acl(int fd) {
    return fremovexattr(fd, kAccessAcl) == 0 || errno == ENODATA || lacks_attributes(errno);
}

enum class Mode { refused, unnamed, named, in_place };

}  // namespace

struct FileReplacement::State {
    Descriptor directory;
    std::string name;
    // The existing target, opened for writing; not valid for a new file.
    Descriptor target;
    struct stat old {};
    Descriptor temporary;
    std::string temporaryName;
    // The temporary is under its name in the folder, to be removed on failure.
    bool temporaryNamed = false;
    Mode mode = Mode::refused;

    // Also when preparing throws half-way, no temporary file stays behind.
    ~State() { remove_temporary(); }

    Mode prepare(const char* path, Staging staging);
    bool open_existing_target();
    Mode choose_mode(Staging staging);
    bool open_unnamed();
    bool open_named();
    bool fill_temporary(const unsigned char* content, std::size_t size);
    bool take_over_attributes();
    bool take_over_extended_attributes();
    bool link_temporary();
    bool install(const unsigned char* content, std::size_t size);
    bool write_in_place(const unsigned char* content, std::size_t size);
    void remove_temporary();
};

Mode FileReplacement::State::prepare(const char* path, Staging staging) {
    std::string resolved;
    if (!resolve(path, resolved)) return Mode::refused;
    name = name_of(resolved);
    if (name.empty() || name == "." || name == "..") return Mode::refused;
    directory.reset(open_folder(directory_of(resolved)));
    if (!directory.valid() || !open_existing_target()) return Mode::refused;
    temporaryName = temporary_name(name, directory.get());
    return choose_mode(staging);
}

// A rename needs only the folder's permission, so without this check a save
// would replace read-only files and other users' files. Opening, rather than
// comparing permission bits, asks the kernel with the caller's own ids,
// groups, capabilities and the file system's own rules.
bool FileReplacement::State::open_existing_target() {
    struct stat info {};
    if (fstatat(directory.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    // Devices, pipes and directories are never opened, let alone replaced.
    if (!S_ISREG(info.st_mode)) return false;
    target.reset(openat(directory.get(), name.c_str(),
                        O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    return target.valid() && fstat(target.get(), &old) == 0 && S_ISREG(old.st_mode);
}

Mode FileReplacement::State::choose_mode(Staging staging) {
    int error = EOPNOTSUPP;
    if (staging == Staging::unnamed_first) {
        if (open_unnamed()) return Mode::unnamed;
        error = errno;
    }
    if (lacks_unnamed_files(error)) {
        if (open_named()) return Mode::named;
        error = errno;
    }
    return refuses_new_files(error) && target.valid() ? Mode::in_place : Mode::refused;
}

bool FileReplacement::State::open_unnamed() {
    temporary.reset(openat(directory.get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    return temporary.valid();
}

// Takes over a leftover of our own, and removes anything else under the name
// (another user's file could still be open for them to write into).
bool FileReplacement::State::open_named() {
    const char* temporaryPath = temporaryName.c_str();
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        Descriptor fd(openat(directory.get(), temporaryPath,
                             O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
        if (!fd.valid()) {
            // Someone else's leftover says nothing about the folder itself.
            if (refuses_new_files(errno) && exists_at(directory.get(), temporaryName))
                errno = EEXIST;
            return false;
        }
        const Hold hold = hold_named(directory.get(), temporaryName, fd.get());
        if (hold == Hold::busy) return false;
        if (hold == Hold::moved) continue;
        if (!is_own_temporary(fd.get())) {
            if (unlinkat(directory.get(), temporaryPath, 0) != 0) return false;
            continue;
        }
        if (ftruncate(fd.get(), 0) != 0) return false;
        temporary = std::move(fd);
        temporaryNamed = true;
        return true;
    }
    errno = EBUSY;
    return false;
}

bool FileReplacement::State::fill_temporary(const unsigned char* content, std::size_t size) {
    return write_all(temporary.get(), content, size) && take_over_attributes() &&
           fsync(temporary.get()) == 0;
}

// Makes the temporary file look like the file it replaces.
bool FileReplacement::State::take_over_attributes() {
    const int fd = temporary.get();
    if (!target.valid()) return fchmod(fd, kNewFileMode & ~current_umask()) == 0;
    // Owner first: changing it clears set-id bits that fchmod then restores.
    // Only a privileged process may give a file away, and only a member may
    // give it a group; what cannot be kept stays the caller's.
    if (fchown(fd, old.st_uid, old.st_gid) != 0 &&
        fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0 && errno != EPERM)
        return false;
    struct stat now {};
    if (fstat(fd, &now) != 0) return false;
    mode_t mode = old.st_mode & 07777;
    // A set-id bit means "run as this owner": never handed to another one.
    if (now.st_uid != old.st_uid) mode &= ~S_ISUID;
    if (now.st_gid != old.st_gid) mode &= ~S_ISGID;
    return fchmod(fd, mode) == 0 && take_over_extended_attributes();
}

// ACLs (which travel as an attribute), user attributes and labels. After
// fchmod, so that the last word on the permissions is the target's own ACL.
bool FileReplacement::State::take_over_extended_attributes() {
    std::vector<char> names;
    if (!list_attributes(target.get(), names)) return false;
    bool hasAcl = false;
    for (std::size_t at = 0; at < names.size(); at += std::strlen(names.data() + at) + 1) {
        const char* name = names.data() + at;
        if (!copy_attribute(target.get(), temporary.get(), name)) return false;
        hasAcl = hasAcl || std::strcmp(name, kAccessAcl) == 0;
    }
    return hasAcl || drop_acl(temporary.get());
}

// Names the unnamed temporary, under a lock that tells other saves of the
// same file to wait until it has been renamed.
bool FileReplacement::State::link_temporary() {
    if (!lock(temporary.get())) return false;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const int error = link_descriptor(temporary.get(), directory.get(), temporaryName);
        if (error == 0) {
            temporaryNamed = true;
            return true;
        }
        if (error != EEXIST || !remove_leftover(directory.get(), temporaryName)) return false;
    }
    return false;
}

// A shared (sticky) folder lets only a file's owner replace it; a file there
// that the caller may write but not replace is written in place.
bool FileReplacement::State::install(const unsigned char* content, std::size_t size) {
    if (renameat(directory.get(), temporaryName.c_str(), directory.get(), name.c_str()) == 0) {
        temporaryNamed = false;
        // The new content is in place: a failed flush of the folder's entry
        // cannot undo that, so it is not reported.
        fsync(directory.get());
        return true;
    }
    const bool refused = refuses_new_files(errno);
    remove_temporary();
    return refused && target.valid() && write_in_place(content, size);
}

// Rewrites the target itself, once its new size is reserved.
bool FileReplacement::State::write_in_place(const unsigned char* content, std::size_t size) {
    const int fd = target.get();
    struct stat now {};
    if (fstat(fd, &now) != 0) return false;
    const auto length = static_cast<off_t>(size);
    if (length > now.st_size && !reserve(fd, now.st_size, length)) return false;
    return write_all(fd, content, size) && ftruncate(fd, length) == 0 && fsync(fd) == 0;
}

void FileReplacement::State::remove_temporary() {
    if (temporaryNamed) unlinkat(directory.get(), temporaryName.c_str(), 0);
    temporaryNamed = false;
    temporary.reset();
}

FileReplacement::FileReplacement(const char* path, Staging staging)
    : state_(std::make_unique<State>()) {
    if (path != nullptr && *path != '\0') state_->mode = state_->prepare(path, staging);
}

FileReplacement::~FileReplacement() = default;

bool FileReplacement::opened() const {
    return state_->mode != Mode::refused;
}

bool FileReplacement::commit(const unsigned char* content, std::size_t size) {
    State& s = *state_;
    switch (std::exchange(s.mode, Mode::refused)) {
        case Mode::unnamed:
            return s.fill_temporary(content, size) && s.link_temporary() &&
                   s.install(content, size);
        case Mode::named:
            return s.fill_temporary(content, size) && s.install(content, size);
        case Mode::in_place:
            return s.write_in_place(content, size);
        case Mode::refused:
            break;
    }
    return false;
}

}  // namespace qrn::store
