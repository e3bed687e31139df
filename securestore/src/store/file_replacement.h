// Replaces a file's content all at once, so that a refused, failed or killed
// save leaves the old file as it was.
//
// Each platform has its own implementation of this interface beside it.
// Preparing refuses a target the caller could not open for writing, and
// anything but a regular file or a name that does not exist yet. A symbolic
// link is followed: the file it leads to gets the new content, or is created
// when it does not exist, and the link stays. The new content goes to a
// temporary file beside the target, is flushed to disk and then takes the
// target's name; the target's permission bits, where the platform has them
// its ACL and extended attributes, and, where allowed, owner carry over, and
// a new file gets the usual mode under the umask. Only where the
// folder refuses new files is the existing target rewritten in place: its new
// size is reserved first, so a full disk refuses before any byte changes, but
// a kill or an I/O error during that one write can tear the file.
#ifndef QRN_STORE_FILE_REPLACEMENT_H
#define QRN_STORE_FILE_REPLACEMENT_H

#include <cstddef>
#include <memory>

namespace qrn::store {

// Where the new content waits before it takes the target's place.
enum class Staging {
    // An unnamed temporary file where the file system offers one, which no kill
    // can leave behind; a named one elsewhere.
    unnamed_first,
    // Always the named temporary file, as on file systems without unnamed files.
    named_only,
};

class FileReplacement {
public:
    // Checks the target and opens the temporary file (or the target, for
    // writing in place) at once, without touching the target's content.
    explicit FileReplacement(const char* path, Staging staging = Staging::unnamed_first);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    bool opened() const;

    // Writes, flushes and installs content; false on any failure, which
    // leaves the target as it was (except where a write in place failed
    // half-way). Once the new content has taken the target's place nothing
    // can fail any more. Call at most once.
    bool commit(const unsigned char* content, std::size_t size);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace qrn::store

#endif
