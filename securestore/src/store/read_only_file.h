// A regular file opened for reading, closed when it goes out of scope.
#ifndef QRN_STORE_READ_ONLY_FILE_H
#define QRN_STORE_READ_ONLY_FILE_H

#include <cstddef>
#include <cstdint>

namespace qrn::store {

class ReadOnlyFile {
public:
    // Anything but a regular file (a directory, a pipe, a device) stays unopened.
    explicit ReadOnlyFile(const char* path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool opened() const { return fd_ >= 0; }
    std::int64_t size() const { return size_; }

    // Reads exactly size bytes from the start; false on any error or short read.
    bool read_exactly(unsigned char* out, std::size_t size) const;

private:
    int fd_ = -1;
    std::int64_t size_ = 0;
};

}  // namespace qrn::store

#endif
