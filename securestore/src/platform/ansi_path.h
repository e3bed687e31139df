// File names reach the library as bytes in the system's ANSI code page; the
// wide-character file functions need them in UTF-16.
#ifndef QRN_STORE_ANSI_PATH_H
#define QRN_STORE_ANSI_PATH_H

#include <optional>
#include <string>

namespace qrn::store {

// nullopt for a null or empty name, or bytes the code page does not define.
std::optional<std::wstring> wide_path(const char* path);

}  // namespace qrn::store

#endif
