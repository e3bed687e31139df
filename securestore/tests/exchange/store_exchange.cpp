// Writes or reads one protected file through the library, so that a test can
// hand files between the Linux library and the Windows DLL:
//   qrnsecurity_exchange write <protected file> <plain file>
//   qrnsecurity_exchange read <protected file> <plain file>
// The exit status is 0 on success; a failure prints the library's result.
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "access_code.h"
#include "qrnsecurity/qrnsecurity.h"

namespace {

using Bytes = std::vector<unsigned char>;

int report(const char* what, std::int32_t result) {
    std::fprintf(stderr, "%s: %d\n", what, static_cast<int>(result));
    return 1;
}

int write_protected(const char* path, const char* plainFile, const std::string& code) {
    std::ifstream in(plainFile, std::ios::binary);
    Bytes text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::int32_t result =
        set_buff_file(path, text.data(), static_cast<std::int32_t>(text.size()), code.c_str());
    return result == static_cast<std::int32_t>(text.size()) ? 0 : report("set_buff_file", result);
}

int read_protected(const char* path, const char* plainFile, const std::string& code) {
    Bytes text(QRNSEC_MAX_TEXT);
    const std::int32_t result =
        get_buff_file(path, text.data(), static_cast<std::int32_t>(text.size()), code.c_str());
    if (result < 0) return report("get_buff_file", result);
    std::ofstream out(plainFile, std::ios::binary);
    out.write(reinterpret_cast<const char*>(text.data()), result);
    return out ? 0 : report("writing the plain file", result);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s write|read <protected file> <plain file>\n", argv[0]);
        return 2;
    }
    const std::string code = qrn::build_access_code(1357, qrn::local_date(std::time(nullptr)));
    const std::string command = argv[1];
    if (command == "write") return write_protected(argv[2], argv[3], code);
    if (command == "read") return read_protected(argv[2], argv[3], code);
    std::fprintf(stderr, "unknown command %s\n", argv[1]);
    return 2;
}
