// Protected files written and read with the real store library, beside the window under test.
// Header only, like Controls.h.
#pragma once

#include <QByteArray>
#include <QString>

#include "core/AccessCodeBuilder.h"
#include "core/ConfigRecord.h"
#include "core/SecureStoreLibrary.h"

namespace vantor::test {

// The plain bytes of a protected file; empty when the store cannot read it.
inline QByteArray readProtected(const QString& path) {
    SecureStoreLibrary library;
    AccessCodeBuilder codes;
    QByteArray buffer(kMaxTextLength, '\0');
    const int length = library.getBuffFile(path, buffer, codes.build());
    return length > 0 ? buffer.left(length) : QByteArray();
}

// Writes text protected; the store's result, the text's length on success.
inline int writeProtected(const QString& path, QByteArray text) {
    SecureStoreLibrary library;
    AccessCodeBuilder codes;
    return library.setBuffFile(path, text, codes.build());
}

}  // namespace vantor::test
