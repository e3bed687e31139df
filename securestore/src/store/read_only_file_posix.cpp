/*
 * Opens a path read-only and keeps the descriptor only when fstat reports a regular file,
 * recording the size seen at that moment; read_exactly then fills a buffer from offset zero with
 * pread, so the file position never matters.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "store/read_only_file.h"

namespace qrn::store {

ReadOnlyFile::ReadOnlyFile(const char* path) {
    if (path == nullptr) return;
    // Non-blocking, so that opening a pipe cannot hang before it is refused.
    fd_ = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) return;
    struct stat info {};
    if (fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd_);
        fd_ = -1;
        return;
    }
    size_ = info.st_size;
}

ReadOnlyFile::~ReadOnlyFile() {
    if (fd_ >= 0) close(fd_);
}

bool ReadOnlyFile::read_exactly(unsigned char* out, std::size_t size) const {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = pread(fd_, out + done, size - done, static_cast<off_t>(done));
        // A read cut short by a signal is retried; a zero return before size is reached means the
        // file shrank, and the read fails.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace qrn::store
