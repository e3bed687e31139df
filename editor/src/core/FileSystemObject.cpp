/*
 * Implements the file checks and line reading over std::filesystem and std::ifstream. OpenTextFile
 * sorts out failures before opening, then hands the open stream to a FileTextStream that owns it.
 * ReadLine goes through AtEndOfStream, which refuses a closed stream, so any read after Close
 * raises kStreamClosed.
 */
#include "core/FileSystemObject.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/RuntimeError.h"

namespace vantor {

namespace {

namespace fs = std::filesystem;

// The QString reaches the path through its std::string form.
fs::path toPath(const QString& path) {
    return fs::path(path.toStdString());
}

class FileTextStream : public TextStream {
public:
    explicit FileTextStream(std::ifstream file) : file_(std::move(file)) {}

    bool AtEndOfStream() override {
        requireOpen();
        // peek tests for the end without consuming a character, so after reading "a" from "a\n"
        // the stream is at its end and no empty last line appears.
        return file_.peek() == std::ifstream::traits_type::eof();
    }

    QByteArray ReadLine() override {
        if (AtEndOfStream()) {
            throw RuntimeError(FileSystemObject::kReadPastEnd,
                               QStringLiteral("Entrada após o final do arquivo"));
        }
        std::string line;
        std::getline(file_, line);
        // The file is opened in binary mode, so getline leaves the CR of a CR LF ending in place;
        // "ab\r" becomes "ab".
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        return QByteArray::fromStdString(line);
    }

    void Close() override { file_.close(); }

private:
    void requireOpen() {
        if (!file_.is_open()) {
            throw RuntimeError(FileSystemObject::kStreamClosed,
                               QStringLiteral("O arquivo não está aberto"));
        }
    }

    std::ifstream file_;
};

}  // namespace

bool FileSystemObject::FileExists(const QString& path) {
    std::error_code error;
    // With the error_code overload a failing status check gives false instead of throwing, as an
    // empty path does.
    return !path.isEmpty() && fs::is_regular_file(toPath(path), error);
}

bool FileSystemObject::FolderExists(const QString& path) {
    std::error_code error;
    return !path.isEmpty() && fs::is_directory(toPath(path), error);
}

std::unique_ptr<TextStream> FileSystemObject::OpenTextFile(const QString& path, int mode,
                                                           bool create) {
    // Any mode but reading, or a request to create, is refused before the path is examined.
    if (mode != kForReading || create) {
        throw RuntimeError(kBadArgument,
                           QStringLiteral("Chamada de procedimento ou argumento inválido"));
    }
    const fs::path file = toPath(path);
    std::error_code error;
    if (!fs::exists(file, error)) {
        // A file whose parent folder is missing reports a missing path rather than a missing file;
        // a bare file name has no parent and gets kFileNotFound.
        const bool folderMissing = file.has_parent_path() && !fs::exists(file.parent_path(), error);
        if (folderMissing) {
            throw RuntimeError(kPathNotFound, QStringLiteral("Caminho não encontrado"));
        }
        throw RuntimeError(kFileNotFound, QStringLiteral("Arquivo não encontrado"));
    }
    // A directory given where a file is expected also counts as a path not found.
    if (fs::is_directory(file, error)) {
        throw RuntimeError(kPathNotFound, QStringLiteral("Caminho não encontrado"));
    }
    std::ifstream stream(file, std::ios::binary);
    // The file is known to exist here, so failing to open it is reported as permission denied.
    if (!stream.is_open()) {
        throw RuntimeError(kPermissionDenied, QStringLiteral("Permissão negada"));
    }
    return std::make_unique<FileTextStream>(std::move(stream));
}

}  // namespace vantor
