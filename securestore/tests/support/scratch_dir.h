// A private temporary directory, removed with everything in it at the end.
#ifndef QRN_TEST_SCRATCH_DIR_H
#define QRN_TEST_SCRATCH_DIR_H

#include <string>
#include <vector>

namespace qrn::test {

class ScratchDir {
public:
    ScratchDir();
    // Inside parent instead of the system's temporary folder (which may be a
    // memory file system).
    explicit ScratchDir(const std::string& parent);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Names of the directory's entries, sorted.
    std::vector<std::string> entries() const;

private:
    std::string path_;
};

}  // namespace qrn::test

#endif
