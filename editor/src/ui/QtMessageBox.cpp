#include "ui/QtMessageBox.h"

#include <QApplication>
#include <QMessageBox>

namespace vantor {

namespace {

constexpr int kButtonsMask = 0x7;
constexpr int kIconMask = 0xF0;
constexpr int kDefaultMask = 0x300;

QMessageBox::Icon icone(int style) {
    switch (style & kIconMask) {
        case MessageBox::kCritical:
        case MessageBox::kStyleCriticalInfo:  // both bits: the critical icon shows
            return QMessageBox::Critical;
        case MessageBox::kQuestion:
            return QMessageBox::Question;
        case MessageBox::kExclamation:
            return QMessageBox::Warning;
        case MessageBox::kInformation:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

QString linhas(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

}  // namespace

int QtMessageBox::show(const QString& text, int style, const QString& caption) {
    QMessageBox box(icone(style), caption.isEmpty() ? kApplicationTitle : caption, linhas(text),
                    QMessageBox::NoButton, QApplication::activeWindow());
    if ((style & kButtonsMask) == kYesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        const bool segundo = (style & kDefaultMask) == kDefaultButton2;
        box.setDefaultButton(segundo ? QMessageBox::No : QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::No ? kNo : kYes;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return kOk;
}

}  // namespace vantor
