// A window's controls as a user meets them: by the name each control carries, not through the
// window's members. Header only, like TestWindow.h.
#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

namespace vantor::test {

// The control of type T named objectName ("txtUserID", "cmdOperacao(4)") among window's
// descendants. A renamed, missing or retyped control stops the test program with the name it
// looked for, rather than a null pointer crashing further on.
template <class T>
T* control(const QObject& window, const char* objectName) {
    T* found = window.findChild<T*>(QString::fromLatin1(objectName));
    if (found == nullptr) {
        qFatal("%s has no %s named \"%s\"", qPrintable(window.objectName()),
               T::staticMetaObject.className(), objectName);
    }
    return found;
}

}  // namespace vantor::test
