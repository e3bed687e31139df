#include "store/file_replacement.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qrn::store {
namespace {

constexpr const char* kTemporaryName = ".qrnsecurity.XXXXXX";
constexpr mode_t kDefaultUmask = 022;

// A symbolic link is followed, so the link stays and its target gets the new content.
std::string resolved_target(const char* path) {
    struct stat info {};
    if (lstat(path, &info) == 0 && S_ISLNK(info.st_mode)) {
        if (char* real = realpath(path, nullptr)) {
            std::string target(real);
            std::free(real);
            return target;
        }
    }
    return path;
}

std::string directory_of(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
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

// Makes the temporary file look like the file it replaces.
bool take_over_attributes(int fd, const std::string& target) {
    struct stat old {};
    if (stat(target.c_str(), &old) != 0) return fchmod(fd, 0666 & ~current_umask()) == 0;
    // Owner first: changing it clears set-id bits that fchmod then restores.
    // Only a privileged process may give a file away; otherwise it stays ours.
    if (fchown(fd, old.st_uid, old.st_gid) != 0 && errno != EPERM) return false;
    return fchmod(fd, old.st_mode & 07777) == 0;
}

void sync_directory(const std::string& directory) {
    const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

bool is_replaceable(const std::string& target) {
    struct stat info {};
    return stat(target.c_str(), &info) != 0 ? errno == ENOENT : S_ISREG(info.st_mode);
}

}  // namespace

FileReplacement::FileReplacement(const char* path) {
    if (path == nullptr || *path == '\0') return;
    target_ = resolved_target(path);
    // Devices, directories and the like are never replaced by a regular file.
    if (!is_replaceable(target_)) return;

    std::string pattern = directory_of(target_) + "/" + kTemporaryName;
    fd_ = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ >= 0) {
        temporary_ = pattern;
        return;
    }
    fd_ = open(target_.c_str(), O_WRONLY | O_CLOEXEC);
}

FileReplacement::~FileReplacement() {
    if (fd_ >= 0) close(fd_);
    if (!temporary_.empty()) unlink(temporary_.c_str());
}

bool FileReplacement::commit(const unsigned char* content, std::size_t size) {
    if (fd_ < 0) return false;
    const bool done =
        temporary_.empty() ? commit_in_place(content, size) : commit_temporary(content, size);
    fd_ = -1;
    return done;
}

bool FileReplacement::commit_temporary(const unsigned char* content, std::size_t size) {
    const bool written =
        write_all(fd_, content, size) && take_over_attributes(fd_, target_) && fsync(fd_) == 0;
    const bool closed = close(fd_) == 0;
    if (!written || !closed) return false;
    if (rename(temporary_.c_str(), target_.c_str()) != 0) return false;
    temporary_.clear();
    sync_directory(directory_of(target_));
    return true;
}

bool FileReplacement::commit_in_place(const unsigned char* content, std::size_t size) {
    const bool written = write_all(fd_, content, size) &&
                         ftruncate(fd_, static_cast<off_t>(size)) == 0 && fsync(fd_) == 0;
    const bool closed = close(fd_) == 0;
    return written && closed;
}

}  // namespace qrn::store
