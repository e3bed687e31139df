// File replacement on Windows.
//
// The temporary file of a target "<name>" is called ".<name>.qrnsecurity-tmp"
// and lives beside the target, so that the final move stays within one
// volume. It is opened without sharing, which makes saves of one file take
// turns, and a file left by a killed save is taken over by the next one. The
// new content is flushed to disk, then takes the target's place: an existing
// target through ReplaceFileW, which keeps the target's attributes, security
// and creation time, a new one through MoveFileExW with write-through. Windows
// has no unnamed files, so the staging choice does not apply here.
#include <windows.h>

#include <string>

#include "platform/ansi_path.h"
#include "store/file_replacement.h"

namespace qrn::store {
namespace {

constexpr const wchar_t* kTemporarySuffix = L".qrnsecurity-tmp";
// A save holds the temporary file for milliseconds; one held far longer
// belongs to a stuck process, and the save is refused rather than kept waiting.
constexpr int kOpenWaits = 500;
constexpr DWORD kOpenPauseMilliseconds = 4;
constexpr DWORD kChunk = 1u << 20;

class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle(Handle&& other) noexcept : handle_(other.handle_) {
        other.handle_ = INVALID_HANDLE_VALUE;
    }
    Handle& operator=(Handle&& other) noexcept {
        close();
        handle_ = other.handle_;
        other.handle_ = INVALID_HANDLE_VALUE;
        return *this;
    }

    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    bool close() {
        if (!valid()) return true;
        const bool closed = CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

std::size_t name_start(const std::wstring& path) {
    const auto separator = path.find_last_of(L"\\/:");
    return separator == std::wstring::npos ? 0 : separator + 1;
}

std::wstring temporary_for(const std::wstring& target) {
    const std::size_t start = name_start(target);
    return target.substr(0, start) + L"." + target.substr(start) + kTemporarySuffix;
}

// A symbolic link or junction is followed, so the link stays and the file it
// leads to gets the new content.
std::wstring final_path(const std::wstring& path) {
    const Handle file(CreateFileW(path.c_str(), 0,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.valid()) return path;
    std::wstring resolved(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(file.get(), resolved.data(),
                                             static_cast<DWORD>(resolved.size()), 0);
    if (length >= resolved.size()) {
        resolved.resize(length);
        length = GetFinalPathNameByHandleW(file.get(), resolved.data(),
                                           static_cast<DWORD>(resolved.size()), 0);
    }
    if (length == 0 || length >= resolved.size()) return path;
    resolved.resize(length);
    return resolved;
}

// Whether the target may be replaced: a name that does not exist yet, or a
// regular file that the caller could open for writing. A file with the
// read-only attribute is refused, as Windows programs expect, and so are
// folders and devices.
bool may_replace(const std::wstring& target, DWORD& attributes) {
    attributes = GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return GetLastError() == ERROR_FILE_NOT_FOUND;
    if (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
        return false;
    const Handle probe(CreateFileW(target.c_str(), GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return probe.valid() && GetFileType(probe.get()) == FILE_TYPE_DISK;
}

Handle open_temporary(const std::wstring& temporary) {
    for (int attempt = 0; attempt < kOpenWaits; ++attempt) {
        Handle file(CreateFileW(temporary.c_str(), GENERIC_WRITE | DELETE, 0, nullptr,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.valid() || GetLastError() != ERROR_SHARING_VIOLATION) return file;
        Sleep(kOpenPauseMilliseconds);
    }
    return Handle();
}

bool write_all(HANDLE file, const unsigned char* content, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const DWORD chunk = size - done < kChunk ? static_cast<DWORD>(size - done) : kChunk;
        DWORD written = 0;
        if (!WriteFile(file, content + done, chunk, &written, nullptr) || written == 0)
            return false;
        done += written;
    }
    return true;
}

bool seek_to(HANDLE file, std::size_t offset) {
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(offset);
    return SetFilePointerEx(file, position, nullptr, FILE_BEGIN) != 0;
}

// The new size is reserved first, so a full disk refuses before any byte changes.
bool rewrite_in_place(Handle& file, const unsigned char* content, std::size_t size) {
    const bool written = seek_to(file.get(), size) && SetEndOfFile(file.get()) &&
                         seek_to(file.get(), 0) && write_all(file.get(), content, size) &&
                         FlushFileBuffers(file.get());
    return file.close() && written;
}

// The attributes a user gives a file, which the new content keeps. ReplaceFileW
// keeps them on Windows itself, but not every implementation of it does.
bool carry_attributes(const std::wstring& temporary, DWORD targetAttributes) {
    const DWORD kept =
        targetAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    return kept == 0 || SetFileAttributesW(temporary.c_str(), kept) != 0;
}

// Puts the complete, closed temporary file in the target's place.
bool install(const std::wstring& temporary, const std::wstring& target, DWORD targetAttributes) {
    if (targetAttributes == INVALID_FILE_ATTRIBUTES)
        return MoveFileExW(temporary.c_str(), target.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    return carry_attributes(temporary, targetAttributes) &&
           ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                        nullptr, nullptr) != 0;
}

}  // namespace

struct FileReplacement::State {
    std::wstring target;
    std::wstring temporary;  // empty when the target is rewritten in place
    DWORD targetAttributes = INVALID_FILE_ATTRIBUTES;  // that value: no target yet
    Handle file;
};

FileReplacement::FileReplacement(const char* path, Staging) {
    const auto wide = wide_path(path);
    if (!wide) return;
    auto state = std::make_unique<State>();
    state->target = final_path(*wide);
    if (!may_replace(state->target, state->targetAttributes)) return;

    state->temporary = temporary_for(state->target);
    state->file = open_temporary(state->temporary);
    if (!state->file.valid()) {
        // A folder that refuses new files: the existing target is rewritten in place.
        state->temporary.clear();
        if (state->targetAttributes == INVALID_FILE_ATTRIBUTES) return;
        state->file = Handle(CreateFileW(state->target.c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!state->file.valid()) return;
    }
    state_ = std::move(state);
}

FileReplacement::~FileReplacement() {
    if (!state_) return;
    state_->file.close();
    if (!state_->temporary.empty()) DeleteFileW(state_->temporary.c_str());
}

bool FileReplacement::opened() const {
    return state_ && state_->file.valid();
}

bool FileReplacement::commit(const unsigned char* content, std::size_t size) {
    if (!opened()) return false;
    State& s = *state_;
    if (s.temporary.empty()) return rewrite_in_place(s.file, content, size);
    const bool written = write_all(s.file.get(), content, size) && FlushFileBuffers(s.file.get());
    if (!s.file.close() || !written) return false;
    if (!install(s.temporary, s.target, s.targetAttributes)) return false;
    s.temporary.clear();
    return true;
}

}  // namespace qrn::store
