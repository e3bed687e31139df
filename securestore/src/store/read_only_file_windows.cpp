/*
 * Windows counterpart of the POSIX reader: the narrow path is widened first, then opened binary,
 * not inherited and shared with other openers, and closed again unless its mode is a regular file.
 */
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>

#include "platform/ansi_path.h"
#include "store/read_only_file.h"

namespace qrn::store {

ReadOnlyFile::ReadOnlyFile(const char* path) {
    const auto wide = wide_path(path);
    // A path that cannot be widened leaves fd_ at -1, so the file reports unopened.
    if (!wide) return;
    if (_wsopen_s(&fd_, wide->c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT, _SH_DENYNO, 0) != 0) {
        fd_ = -1;
        return;
    }
    // Devices such as CON or NUL open like files; only a regular file is read.
    struct _stat64 info {};
    if (_fstat64(fd_, &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG) {
        _close(fd_);
        fd_ = -1;
        return;
    }
    size_ = info.st_size;
}

ReadOnlyFile::~ReadOnlyFile() {
    if (fd_ >= 0) _close(fd_);
}

bool ReadOnlyFile::read_exactly(unsigned char* out, std::size_t size) const {
    // _read moves the file position, so each call rewinds to the start before reading.
    if (_lseeki64(fd_, 0, SEEK_SET) != 0) return false;
    std::size_t done = 0;
    while (done < size) {
        // _read takes an unsigned count and returns an int, so each request is capped at INT_MAX
        // to keep the return positive.
        const std::size_t chunk = std::min<std::size_t>(size - done, INT_MAX);
        const int got = _read(fd_, out + done, static_cast<unsigned>(chunk));
        if (got <= 0) return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace qrn::store
