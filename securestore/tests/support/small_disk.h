// A small tmpfs mounted for one test, with a given number of bytes and files,
// and unmounted with everything in it at the end. Mounting needs privileges
// that not every test machine grants: check mounted() and skip without them.
#ifndef QRN_TEST_SMALL_DISK_H
#define QRN_TEST_SMALL_DISK_H

#include <cstddef>
#include <string>

namespace qrn::test {

class SmallDisk {
public:
    SmallDisk(const std::string& mountPoint, std::size_t bytes, std::size_t files);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    // Why mounting failed, for the skip message.
    const std::string& failure() const { return failure_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    // Takes every free block, then (if asked) every free file slot.
    void fill_blocks();
    void fill_files();

private:
    std::string path_;
    bool mounted_ = false;
    std::string failure_;
};

}  // namespace qrn::test

#endif
