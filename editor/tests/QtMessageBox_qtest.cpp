// The on-screen message box: numeric styles to buttons, icon and default button; captions;
// answers; carriage returns as line breaks.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ui/QtMessageBox.h"

using vantor::MessageBox;
using vantor::QtMessageBox;

namespace {

// What the timer callback reads off the live box before pressing a button. defaultButton stays
// NoButton when the box has no default, and buttonTexts keeps the order in which the box lists its
// buttons.
struct Seen {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QString title;
    QString text;
    QStringList buttonTexts;
};

// Shows one box, records what it looks like and presses the given button.
std::pair<Seen, int> showAndPress(const QString& text, int style, const QString& caption,
                                  QMessageBox::StandardButton press) {
    Seen seen;
    // A zero-delay single shot only fires once an event loop runs, which here is the modal loop
    // that show starts below. The box is therefore already the active modal widget, and seen and
    // press are still alive when the lambda writes to and reads them.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        // defaultButton() gives a push button, or null when there is none; standardButton turns it
        // back into the enum so it can be compared with QMessageBox::No.
        seen.defaultButton = box->defaultButton() ? box->standardButton(box->defaultButton())
                                                  : QMessageBox::NoButton;
        seen.title = box->windowTitle();
        seen.text = box->text();
        for (const QAbstractButton* button : box->buttons()) {
            seen.buttonTexts << button->text();
        }
        // Clicking the chosen button closes the box, which ends the modal show and sets the number
        // it returns.
        box->button(press)->click();
    });
    QtMessageBox messages;
    const int answer = messages.show(text, style, caption);
    return {seen, answer};
}

}  // namespace

class QtMessageBoxTest : public QObject {
    Q_OBJECT

private slots:
    void stylesMapToButtonsAndIcons() {
        struct Case {
            int style;
            QMessageBox::Icon icon;
        };
        // Style 80 holds both the 16 and the 64 bits, and the box then shows the Critical icon.
        // Every style in this table gives a single OK button.
        const Case cases[] = {{0, QMessageBox::NoIcon},
                              {16, QMessageBox::Critical},
                              {64, QMessageBox::Information},
                              {80, QMessageBox::Critical}};
        for (const Case& c : cases) {
            const auto [seen, answer] =
                showAndPress(QStringLiteral("t"), c.style, QStringLiteral("Erro"), QMessageBox::Ok);
            QCOMPARE(seen.icon, c.icon);
            QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
            QCOMPARE(seen.buttonTexts, QStringList({"OK"}));
            QCOMPARE(seen.title, QStringLiteral("Erro"));
            QCOMPARE(answer, MessageBox::kOk);
        }
    }

    void questionDefaultsToNoAndAnswersSevenOrSix() {
        // Style 292 gives Yes and No buttons, a Question icon, and No as the default button.
        // Pressing No must answer kNo.
        auto [seen, answer] = showAndPress(QStringLiteral("Deseja realmente fechar?"), 292,
                                           QStringLiteral("Atenção"), QMessageBox::No);
        QCOMPARE(seen.icon, QMessageBox::Question);
        QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(seen.defaultButton, QMessageBox::No);
        QCOMPARE(answer, MessageBox::kNo);
        // Portuguese whatever the locale (this test runs under LANG=C.UTF-8).
        QCOMPARE(seen.buttonTexts.size(), 2);
        QVERIFY(seen.buttonTexts.contains(QStringLiteral("&Sim")));
        QVERIFY(seen.buttonTexts.contains(QStringLiteral("&Não")));
        // A second box, answered with Yes, checks the other answer; what it looked like is not
        // needed here.
        answer = showAndPress(QStringLiteral("q"), 292, QStringLiteral("Atenção"), QMessageBox::Yes)
                     .second;
        QCOMPARE(answer, MessageBox::kYes);
    }

    // The Alt+S key must act as the "&Sim" mnemonic and answer Yes, with no button clicked.
    void altSAnswersYes() {
        QTimer::singleShot(0, [] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box);
            // Key events go to the active window, so the click waits until the box is active.
            QVERIFY(QTest::qWaitForWindowActive(box));
            QTest::keyClick(box, Qt::Key_S, Qt::AltModifier);
            // A box that ignores the key is closed, which answers No.
            if (!QTest::qWaitFor([box] { return !box->isVisible(); })) {
                box->close();
            }
        });
        QtMessageBox messages;
        QCOMPARE(messages.show(QStringLiteral("Deseja realmente salvar?"), 292,
                               QStringLiteral("Atenção")),
                 MessageBox::kYes);
    }

    // An empty caption falls back to the application title. Each carriage return in the text
    // becomes a line break, so "\r\r" shows as a blank line.
    void noCaptionShowsTheApplicationTitleAndCarriageReturnsBreakLines() {
        const auto [seen, answer] =
            showAndPress(QStringLiteral("a.\r\rErro (5): b"), 0, QString(), QMessageBox::Ok);
        QCOMPARE(seen.title, QStringLiteral("Vantor"));
        QCOMPARE(seen.text, QStringLiteral("a.\n\nErro (5): b"));
    }
};

// QTEST_MAIN builds the QApplication that the modal boxes need and runs every private slot.
QTEST_MAIN(QtMessageBoxTest)
#include "QtMessageBox_qtest.moc"
