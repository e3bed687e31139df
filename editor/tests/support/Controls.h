// A window's controls as a user meets them: by the name each control carries, not through the
// window's members. Header only, like TestWindow.h.
#pragma once

#include <QByteArray>
#include <QLabel>
#include <QObject>
#include <QStatusBar>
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

// The text of the status bar's panel at position, counted from 1 as the window counts them.
inline QString statusPanel(const QObject& window, int position) {
    const QStatusBar& bar = *control<QStatusBar>(window, "stbStatus");
    const QByteArray name = "stbStatus.Panels(" + QByteArray::number(position) + ')';
    return control<QLabel>(bar, name.constData())->text();
}

}  // namespace vantor::test
