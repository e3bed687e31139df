/*
 * Shows a message through QMessageBox, reading a numeric style word through masks into a button
 * set, an icon and the default button. Yes/No styles answer kYes or kNo. Every other style shows a
 * single OK and answers kOk.
 */
#include "ui/QtMessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <utility>

namespace vantor {

namespace {

constexpr int kButtonsMask = 0x7;
constexpr int kIconMask = 0xF0;
constexpr int kDefaultMask = 0x300;

QMessageBox::Icon iconOf(int style) {
    // Only the icon bits are read here; a value that matches no listed icon shows none.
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

// The program speaks Portuguese whatever the system's locale, so the buttons do too; "&Sim"
// makes Alt+S answer yes.
void portugueseButtonTexts(QMessageBox& box) {
    const std::pair<QMessageBox::StandardButton, const char*> texts[] = {
        {QMessageBox::Yes, "&Sim"},
        {QMessageBox::No, "&Não"},
        {QMessageBox::Ok, "OK"},
    };
    for (const auto& [which, text] : texts) {
        if (QAbstractButton* button = box.button(which)) {
            button->setText(QString::fromUtf8(text));
        }
    }
}

QString withLineBreaks(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // After CRLF pairs are reduced, each remaining lone CR becomes a line break, so the two CRs of
    // failureMessage make one blank line.
    text.replace(u'\r', u'\n');
    return text;
}

}  // namespace

int QtMessageBox::show(const QString& text, int style, const QString& caption) {
    // Without a caption the box is titled kApplicationTitle. It is parented to the active window
    // so it opens over it.
    QMessageBox box(iconOf(style), caption.isEmpty() ? kApplicationTitle : caption,
                    withLineBreaks(text), QMessageBox::NoButton, QApplication::activeWindow());
    if ((style & kButtonsMask) == kYesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Only kDefaultButton2 makes No the default; any other default bits leave Yes as the
        // default.
        const bool secondIsDefault = (style & kDefaultMask) == kDefaultButton2;
        box.setDefaultButton(secondIsDefault ? QMessageBox::No : QMessageBox::Yes);
        // Escape, and closing the box, answer No.
        box.setEscapeButton(QMessageBox::No);
        portugueseButtonTexts(box);
        return box.exec() == QMessageBox::No ? kNo : kYes;
    }
    box.setStandardButtons(QMessageBox::Ok);
    portugueseButtonTexts(box);
    box.exec();
    return kOk;
}

}  // namespace vantor
