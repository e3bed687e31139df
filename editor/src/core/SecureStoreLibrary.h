// The protected-file store, bound by name at the first call: the library is looked for in
// the program's own folder first, then through the system's loader, both times under the
// name that carries the library's ABI version. A library or entry point that cannot be
// found is a RuntimeError of the calling operation that names what was missing.
#pragma once

#include <QByteArray>
#include <QLibrary>
#include <QString>
#include <memory>
#include <string>

#include "qrnsecurity/qrnsecurity.h"

namespace vantor {

class SecureStoreLibrary {
public:
    static constexpr int kFileNotFound = 53;
    static constexpr int kEntryPointNotFound = 453;

    explicit SecureStoreLibrary(QString baseName = QStringLiteral("qrnsecurity"));
    ~SecureStoreLibrary();
    SecureStoreLibrary(SecureStoreLibrary&&) noexcept = default;
    SecureStoreLibrary& operator=(SecureStoreLibrary&&) noexcept = default;

    // Encrypts data in place and writes it to path; returns the store's result code.
    int setBuffFile(const QString& path, QByteArray& data, const std::string& accessCode);

    // Fills data (its whole size is offered) with the plain text read from path; returns
    // the store's result code (the number of bytes placed on success).
    int getBuffFile(const QString& path, QByteArray& data, const std::string& accessCode);

private:
    template <typename EntryPoint>
    EntryPoint resolve(const char* name, EntryPoint& slot);
    void load();

    QString baseName_;
    std::unique_ptr<QLibrary> library_;
    qrn_set_buff_file_VB_fn setBuffFile_ = nullptr;
    qrn_get_buff_file_VB_fn getBuffFile_ = nullptr;
};

}  // namespace vantor
