// Replaces a file's content all at once, so a failure at any point leaves the
// old file as it was.
//
// The new content goes to a temporary file beside the target (owner-only until
// it is complete), is flushed to disk and renamed over the target; the target's
// permission bits and, where allowed, owner carry over, and a new file gets the
// usual mode under the umask. Where the directory refuses a new file but the
// existing target is writable, the target is rewritten in place; the caller has
// by then built the whole content, so nothing can refuse it half-way for want
// of data.
#ifndef QRN_STORE_FILE_REPLACEMENT_H
#define QRN_STORE_FILE_REPLACEMENT_H

#include <cstddef>
#include <string>

namespace qrn::store {

class FileReplacement {
public:
    // Opens the temporary file (or the target, for writing in place) at once,
    // without touching the target's content.
    explicit FileReplacement(const char* path);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    bool opened() const { return fd_ >= 0; }

    // Writes, syncs and installs content; false on any short write or failed
    // flush, sync, close or rename. Call at most once.
    bool commit(const unsigned char* content, std::size_t size);

private:
    bool commit_temporary(const unsigned char* content, std::size_t size);
    bool commit_in_place(const unsigned char* content, std::size_t size);

    std::string target_;
    std::string temporary_;
    int fd_ = -1;
};

}  // namespace qrn::store

#endif
