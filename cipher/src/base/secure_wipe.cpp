#include "base/secure_wipe.h"

#include <cstring>

namespace qrn {

// Called through a volatile pointer, the store cannot be proven dead, on any
// compiler or platform, without a library function that only some systems have.
void secureWipe(void* data, std::size_t size) {
    static void* (*const volatile zeroFill)(void*, int, std::size_t) = std::memset;
    if (data != nullptr && size != 0) {
        zeroFill(data, 0, size);
    }
}

}  // namespace qrn
