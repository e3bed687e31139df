// A save that runs out of memory at any of its allocations either fails with
// the old file, the caller's buffer and the folder as they were, or succeeds
// with the new file in place: never a failure reported after the file was
// replaced. This program replaces the global allocation functions to make
// the n-th allocation of one call fail.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "access_code.h"
#include "qrnsecurity/qrnsecurity.h"
#include "support/fixed_clock.h"
#include "support/reference_format.h"
#include "support/scratch_dir.h"

namespace {

// Allocations left before the one that fails; negative: none fails.
thread_local long allocationsBeforeFailure = -1;
thread_local bool failureInjected = false;

void* allocate(std::size_t size) {
    if (allocationsBeforeFailure == 0) {
        allocationsBeforeFailure = -1;
        failureInjected = true;
        return nullptr;
    }
    if (allocationsBeforeFailure > 0) --allocationsBeforeFailure;
    return std::malloc(size == 0 ? 1 : size);
}

void* allocate_or_throw(std::size_t size) {
    void* memory = allocate(size);
    if (memory == nullptr) throw std::bad_alloc();
    return memory;
}

}  // namespace

void* operator new(std::size_t size) {
    return allocate_or_throw(size);
}
void* operator new[](std::size_t size) {
    return allocate_or_throw(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace qrn::store {
namespace {

using test::Bytes;

const std::time_t kNow = test::local_time_of(2024, 3, 9, 12, 0, 0);

Bytes text_of(std::size_t length, unsigned seed) {
    Bytes text(length);
    for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<unsigned char>(i * 131 + seed);
    return text;
}

TEST(AllocationFailure, SaveFailsWholeOrSucceedsWhole) {
    test::FixedClock clock{kNow};
    test::ScratchDir dir;
    const std::string code = build_access_code(1234, local_date(kNow));
    const std::string path = dir.file("config.dat");
    const Bytes oldText = text_of(100, 1), newText = text_of(200, 2);
    Bytes buffer = oldText;
    ASSERT_EQ(set_buff_file(path.c_str(), buffer.data(), 100, code.c_str()), 100);

    int failures = 0;
    for (long n = 0;; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n));
        const Bytes before = test::read_file(path);
        buffer = newText;
        failureInjected = false;
        allocationsBeforeFailure = n;
        const std::int32_t result = set_buff_file(path.c_str(), buffer.data(), 200, code.c_str());
        allocationsBeforeFailure = -1;
        if (!failureInjected) {
            EXPECT_EQ(result, 200);
            break;
        }
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"config.dat"});
        if (result < 0) {
            ++failures;
            EXPECT_EQ(result, QRNSEC_OUT_OF_MEMORY);
            EXPECT_EQ(test::read_file(path), before) << "a failure leaves the old file";
            EXPECT_EQ(buffer, newText) << "and the caller's buffer";
            continue;
        }
        EXPECT_EQ(result, 200);
        const auto decoded = test::reference_read(test::read_file(path));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->plain, newText) << "a success has the new file in place";
    }
    EXPECT_GT(failures, 0) << "some allocation of the save was made to fail";
}

}  // namespace
}  // namespace qrn::store
