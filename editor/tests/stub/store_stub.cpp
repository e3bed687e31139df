// A stand-in for the store library that answers every call with the number written after
// "result_" in the file name ("result_-5.dat" answers -5), so the editor's reaction to
// each result can be tested, including those the real library cannot be made to give.
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

int16_t resultFromName(const char* path) {
    const char* mark = path ? std::strstr(path, "result_") : nullptr;
    if (!mark) {
        return 0;
    }
    return static_cast<int16_t>(std::strtol(mark + std::strlen("result_"), nullptr, 10));
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int16_t set_buff_file_VB(const char* path, char*,
                                                                           int16_t, const char*) {
    return resultFromName(path);
}

extern "C" __attribute__((visibility("default"))) int16_t get_buff_file_VB(const char* path, char*,
                                                                           int16_t, const char*) {
    return resultFromName(path);
}
