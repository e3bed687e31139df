// Wipes secrets (keys, key schedules, working copies of plain text) in a way the
// compiler may not drop as a dead store.
#ifndef QRN_SECURE_WIPE_H
#define QRN_SECURE_WIPE_H

#include <cstddef>

namespace qrn {

void secureWipe(void* data, std::size_t size);

template <typename T>
void secureWipeObject(T& object) {
    secureWipe(&object, sizeof object);
}

}  // namespace qrn

#endif
