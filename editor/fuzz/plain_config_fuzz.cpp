// Fuzzes the reader of old plain configuration files through the real file
// system object: the first byte picks the product, the rest is the file. A file
// either converts or, for PLM only, is refused as a malformed line; the
// converted text fits the code page the store writes, holds no line break, and
// reads and writes back like any configuration text.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "config_checks.h"
#include "core/FileSystemObject.h"
#include "core/PlainConfigReader.h"
#include "core/RuntimeError.h"
#include "core/Windows1252.h"

namespace {

const std::string& scratchPath() {
    static const std::string path = "/tmp/vantor-fuzz-" + std::to_string(getpid()) + ".txt";
    return path;
}

bool writeFile(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(scratchPath().c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using vantor::fuzz::require;
    if (size == 0 || !writeFile(data + 1, size - 1)) return 0;
    const vantor::Product product = *vantor::productAt(data[0] % 3);
    vantor::FileSystemObject files;
    vantor::PlainConfigReader reader(files);
    QString text;
    try {
        text = reader.read(QString::fromStdString(scratchPath()), product);
    } catch (const vantor::RuntimeError& error) {
        require(product == vantor::Product::PLM &&
                error.number() == vantor::PlainConfigReader::kMalformedLine);
        return 0;
    }
    require(vantor::windows1252::encode(text).has_value());
    require(!text.contains(u'\n'));
    vantor::fuzz::checkText(product, text);
    return 0;
}
