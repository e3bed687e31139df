// Fuzzes the reader of protected files: any file content must give a result
// code and never a read or write outside the caller's buffer.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "access_code.h"
#include "platform/clock.h"
#include "qrnsecurity/qrnsecurity.h"

namespace {

constexpr std::time_t kFixedNow = 1'700'000'000;

std::time_t fixed_now() {
    return kFixedNow;
}

std::string scratch_path() {
    std::string path = "/tmp/qrnsecurity-fuzz-" + std::to_string(getpid()) + ".dat";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = scratch_path();
    static const std::string code = [] {
        qrn::store::set_time_source(&fixed_now);
        return qrn::build_access_code(1234, qrn::local_date(kFixedNow));
    }();

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    // Exactly sized, so that one byte too many is caught.
    for (std::int32_t capacity : {QRNSEC_MAX_TEXT, 20}) {
        auto out = std::make_unique<unsigned char[]>(capacity);
        const std::int32_t result = get_buff_file(path.c_str(), out.get(), capacity, code.c_str());
        if (result > capacity) __builtin_trap();
    }
    std::remove(path.c_str());
    return 0;
}
