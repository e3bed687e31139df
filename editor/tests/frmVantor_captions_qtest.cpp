// No caption is cut: every label, check box, option button, button and frame title of both
// windows fits the room its control gives it, measured with the control's own font. The
// program runs once per screen in tests/dpi (96 and 120 DPI, with and without Qt's scaling).
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QtTest>

#include "support/ScriptedMessageBox.h"
#include "ui/frmDiretorio.h"
#include "ui/frmVantor.h"

namespace vantor {
namespace {

// The caption as drawn: an access key's "&" takes no room, "&&" shows one "&".
QString withoutAccessKey(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

int textWidth(const QWidget* control, const QString& text) {
    return QFontMetrics(control->font()).horizontalAdvance(withoutAccessKey(text));
}

// The room the style leaves a button's caption beside its indicator or inside its bevel.
int captionRoom(const QAbstractButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    QStyle::SubElement area = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(button)) {
        area = QStyle::SE_CheckBoxContents;
    } else if (qobject_cast<const QRadioButton*>(button)) {
        area = QStyle::SE_RadioButtonContents;
    }
    return button->style()->subElementRect(area, &option, button).width();
}

// The captions of window that do not fit, with how many pixels each lacks.
QStringList cutCaptions(const QWidget& window) {
    QStringList shortfalls;
    const auto note = [&](const QWidget* control, const QString& text, int room) {
        const int lack = textWidth(control, text) - room;
        if (!text.isEmpty() && lack > 0) {
            shortfalls << QStringLiteral("\"%1\" lacks %2 px").arg(text).arg(lack);
        }
    };
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        note(label, label->text(), label->contentsRect().width());
    }
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        note(button, button->text(), captionRoom(button));
    }
    for (const QGroupBox* frame : window.findChildren<QGroupBox*>()) {
        QStyleOptionGroupBox option;
        option.initFrom(frame);
        option.text = frame->title();
        option.subControls = QStyle::SC_GroupBoxLabel;
        const QRect title = frame->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                           QStyle::SC_GroupBoxLabel, frame);
        note(frame, frame->title(), frame->width() - title.left());
    }
    return shortfalls;
}

}  // namespace

class CaptionsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        qInfo("logical DPI %g, device pixel ratio %g",
              QGuiApplication::primaryScreen()->logicalDotsPerInch(),
              QGuiApplication::primaryScreen()->devicePixelRatio());
    }

    void mainWindowCaptionsFit() {
        frmVantor window(std::make_shared<test::ScriptedMessageBox>());
        const QStringList shortfalls = cutCaptions(window);
        QVERIFY2(shortfalls.isEmpty(), qPrintable(shortfalls.join(u'\n')));
    }

    void pickerCaptionsFit() {
        frmDiretorio window(std::make_shared<test::ScriptedMessageBox>());
        const QStringList shortfalls = cutCaptions(window);
        QVERIFY2(shortfalls.isEmpty(), qPrintable(shortfalls.join(u'\n')));
    }
};

}  // namespace vantor

QTEST_MAIN(vantor::CaptionsTest)
#include "frmVantor_captions_qtest.moc"
