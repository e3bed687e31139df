// The store's side of the access code: the same rule as the editor's builder
// (access_code.h), evaluated against the store's clock.
#ifndef QRN_STORE_ACCESS_CHECK_H
#define QRN_STORE_ACCESS_CHECK_H

namespace qrn::store {

// 0 when code is accepted now, -1 when it is refused (null, not six
// characters, or a check digit that does not match).
int check_access_code(const char* code);

}  // namespace qrn::store

#endif
