#include "core/SecureStoreLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdint>

#include "core/RuntimeError.h"

namespace vantor {

namespace {

// File names reach the store as the bytes the file system uses for them.
QByteArray nativePath(const QString& path) {
    return QFile::encodeName(path);
}

// The store takes the buffer's length as a 16-bit number; the editor's buffers are far
// shorter, and a longer one is offered only up to what that number can say.
int16_t lengthOf(const QByteArray& data) {
    return static_cast<int16_t>(std::min<qsizetype>(data.size(), INT16_MAX));
}

}  // namespace

SecureStoreLibrary::SecureStoreLibrary(QString baseName) : baseName_(std::move(baseName)) {}

SecureStoreLibrary::~SecureStoreLibrary() = default;

int SecureStoreLibrary::setBuffFile(const QString& path, QByteArray& data,
                                    const std::string& accessCode) {
    const auto call = resolve("set_buff_file_VB", setBuffFile_);
    return call(nativePath(path).constData(), data.data(), lengthOf(data), accessCode.c_str());
}

int SecureStoreLibrary::getBuffFile(const QString& path, QByteArray& data,
                                    const std::string& accessCode) {
    const auto call = resolve("get_buff_file_VB", getBuffFile_);
    return call(nativePath(path).constData(), data.data(), lengthOf(data), accessCode.c_str());
}

template <typename EntryPoint>
EntryPoint SecureStoreLibrary::resolve(const char* name, EntryPoint& slot) {
    if (slot) {
        return slot;
    }
    load();
    slot = reinterpret_cast<EntryPoint>(library_->resolve(name));
    if (!slot) {
        throw RuntimeError(kEntryPointNotFound,
                           QStringLiteral("Ponto de entrada %1 não encontrado na biblioteca %2")
                               .arg(QString::fromLatin1(name), library_->fileName()));
    }
    return slot;
}

void SecureStoreLibrary::load() {
    if (library_ && library_->isLoaded()) {
        return;
    }
    // By the ABI's SONAME (lib<name>.so.<ABI>), which a runtime-only installation has,
    // rather than the development link lib<name>.so.
    const QString besideProgram = QDir(QCoreApplication::applicationDirPath()).filePath(baseName_);
    auto library = std::make_unique<QLibrary>(besideProgram, QRN_LIB_SOVERSION);
    if (!library->load()) {
        const QString besideError = library->errorString();
        library = std::make_unique<QLibrary>(baseName_, QRN_LIB_SOVERSION);
        if (!library->load()) {
            throw RuntimeError(kFileNotFound,
                               QStringLiteral("Biblioteca %1 não encontrada (%2; %3)")
                                   .arg(baseName_, besideError, library->errorString()));
        }
    }
    library_ = std::move(library);
}

}  // namespace vantor
