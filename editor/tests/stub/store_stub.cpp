// A stand-in for the store library that answers every call with the number written after
// "resultado_" in the file name ("resultado_-5.dat" answers -5), so the editor's reaction to
// each result can be tested, including those the real library cannot be made to give.
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

int16_t resultadoDoNome(const char* path) {
    const char* marca = path ? std::strstr(path, "resultado_") : nullptr;
    if (!marca) {
        return 0;
    }
    return static_cast<int16_t>(std::strtol(marca + std::strlen("resultado_"), nullptr, 10));
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int16_t set_buff_file_VB(const char* path, char*,
                                                                           int16_t, const char*) {
    return resultadoDoNome(path);
}

extern "C" __attribute__((visibility("default"))) int16_t get_buff_file_VB(const char* path, char*,
                                                                           int16_t, const char*) {
    return resultadoDoNome(path);
}
