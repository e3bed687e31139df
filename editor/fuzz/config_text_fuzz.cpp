// Fuzzes the configuration-text reader against the writer: the first byte picks
// the product, the rest is the text as the store hands it over (Windows-1252).
#include <cstddef>
#include <cstdint>

#include "config_checks.h"
#include "core/Windows1252.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto product = vantor::productAt(data[0] % 3);
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1),
                           static_cast<qsizetype>(size - 1));
    vantor::fuzz::checkText(*product, vantor::windows1252::decode(bytes));
    return 0;
}
