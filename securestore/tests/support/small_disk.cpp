/*
 * Mounts a tmpfs capped at a given byte size and file count, and records why mounting failed
 * instead of throwing. It unmounts the tmpfs when destroyed. fill_blocks and fill_files use up the
 * space and the file slots, so tests can watch code run out of either.
 */
#include "support/small_disk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace qrn::test {

SmallDisk::SmallDisk(const std::string& mountPoint, std::size_t bytes, std::size_t files)
    : path_(mountPoint) {
    std::filesystem::create_directories(path_);
    const std::string options =
        "size=" + std::to_string(bytes) + ",nr_inodes=" + std::to_string(files) + ",mode=0755";
    // nr_inodes caps how many files can exist, and errno is read straight after the failed mount,
    // before another call can change it.
    mounted_ = mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    if (!mounted_) failure_ = std::string("mount -t tmpfs: ") + std::strerror(errno);
}

SmallDisk::~SmallDisk() {
    // A mount that is still busy is detached lazily, so the destructor still returns.
    if (mounted_ && umount(path_.c_str()) != 0) umount2(path_.c_str(), MNT_DETACH);
}

void SmallDisk::fill_blocks() {
    const int fd = open(file("filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const std::vector<char> chunk(4096, 'f');
    // Writes whole chunks until one falls short, then halves the size (4096, 2048, ... 1), so even
    // the last few free bytes get taken.
    for (std::size_t size = chunk.size(); size > 0; size /= 2)
        while (write(fd, chunk.data(), size) == static_cast<ssize_t>(size)) {
        }
    close(fd);
}

void SmallDisk::fill_files() {
    for (int i = 0;; ++i) {
        const int fd = open(file("slot" + std::to_string(i)).c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        // Each empty file takes a file slot but no data blocks; the loop ends at the first open
        // that fails, such as when no slot is left.
        if (fd < 0) return;
        close(fd);
    }
}

}  // namespace qrn::test
