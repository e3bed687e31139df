/*
 * Converts a name from the ANSI code page to UTF-16 in two passes, sizing and then filling, and
 * refuses bytes the code page leaves undefined.
 */
#include <windows.h>

#include "platform/ansi_path.h"

namespace qrn::store {

std::optional<std::wstring> wide_path(const char* path) {
    if (path == nullptr || *path == '\0') return std::nullopt;
    const int needed = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, path, -1, nullptr, 0);
    if (needed <= 1) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, path, -1, wide.data(), needed) != needed)
        return std::nullopt;
    // The count included the terminator, which the wstring already keeps for itself.
    wide.pop_back();
    return wide;
}

}  // namespace qrn::store
