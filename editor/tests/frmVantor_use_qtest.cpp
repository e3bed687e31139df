// The main window as a field user drives it: real mouse and keyboard events on the shown
// window, real files saved with the real store library into a temporary folder.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "support/Controls.h"
#include "support/ProtectedFile.h"
#include "support/TestWindow.h"
#include "ui/frmVantor.h"

namespace vantor {

using test::control;
using test::readProtected;

namespace {

const QString kSaved = QStringLiteral("Arquivo Salvo com sucesso! ");
// A TVD connection with every field the save requires.
const QByteArray kTvdLine(
    "Provider=SQLOLEDB;Data Source=tvd;Initial Catalog=db;User Id=u;Password=p;Versao=3;");

struct Window : test::TestWindow<> {
    void showActive() {
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }

    // Presses "S&alvar" and answers yes to the confirmation.
    void save() {
        box->answers.clear();
        box->answer(MessageBox::kYes);
        QTest::mouseClick(control<QPushButton>(w, "cmdOperacao(1)"), Qt::LeftButton);
    }

    QString lastMessage() const { return box->calls.empty() ? QString() : box->calls.back().text; }
};

// How a box gets the focus in the table tests.
enum class Focus { Mouse, MouseThenEnd, Keyboard, Code };

void focus(QLineEdit* box, Focus how) {
    switch (how) {
        case Focus::Mouse:
            // Past the end of the text, where a click puts the cursor behind it.
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
            break;
        case Focus::MouseThenEnd:
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
            QTest::keyClick(box, Qt::Key_End);
            break;
        case Focus::Keyboard:
            box->previousInFocusChain()->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            break;
        case Focus::Code:
            box->setFocus();
            break;
    }
}

}  // namespace

class FrmVantorUseTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
    }

    void typedCredentialsReplaceThePlaceholder_data() {
        QTest::addColumn<Focus>("how");
        QTest::newRow("mouse") << Focus::Mouse;
        QTest::newRow("mouse, then End") << Focus::MouseThenEnd;
        QTest::newRow("keyboard") << Focus::Keyboard;
        QTest::newRow("code") << Focus::Code;
    }

    // After a load the masked boxes hold six blanks standing for the stored values; what the
    // user types there is saved alone, however the box got the focus.
    void typedCredentialsReplaceThePlaceholder() {
        QFETCH(Focus, how);
        Window j;
        j.open(0, folder_->path());
        control<QLineEdit>(j.w, "txtUserID")->setText(QStringLiteral("sa"));
        control<QLineEdit>(j.w, "txtPassword")->setText(QStringLiteral("pw"));
        j.save();
        QCOMPARE(j.lastMessage(), kSaved);

        j.open(0, folder_->path());
        j.showActive();
        const std::pair<QLineEdit*, QString> typedValues[] = {
            {control<QLineEdit>(j.w, "txtUserID"), "novo"},
            {control<QLineEdit>(j.w, "txtPassword"), "nova"}};
        for (const auto& [box, text] : typedValues) {
            QCOMPARE(box->text(), QStringLiteral("      "));
            focus(box, how);
            QVERIFY(box->hasFocus());
            if (how != Focus::MouseThenEnd) {
                QCOMPARE(box->selectedText(), box->text());
            }
            QTest::keyClicks(box, text);
            QCOMPARE(box->text(), text);
        }
        j.save();
        QCOMPARE(j.lastMessage(), kSaved);
        const QByteArray written =
            readProtected(folder_->filePath(QStringLiteral("parambdxkq.dat")));
        QVERIFY2(written.contains("User Id=novo;Password=nova;"), written.constData());
    }

    // Only the server, database, user id and password boxes select their text when entered.
    void tabSelectsOnlyInTheConnectionBoxes() {
        Window j;
        j.open(0, folder_->path());
        const QList<QLineEdit*> boxes = j.w.findChildren<QLineEdit*>();
        for (QLineEdit* box : boxes) {
            box->setText(QStringLiteral("valor"));
        }
        j.showActive();
        const QList<QLineEdit*> selecting = {
            control<QLineEdit>(j.w, "txtDataSource"), control<QLineEdit>(j.w, "txtInitialCatalog"),
            control<QLineEdit>(j.w, "txtUserID"), control<QLineEdit>(j.w, "txtPassword")};
        QSet<QLineEdit*> seen;
        control<QLineEdit>(j.w, "txtDataSource")->setFocus();
        for (int step = 0; step < 40; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            if (!box || !boxes.contains(box)) {
                continue;
            }
            seen << box;
            QCOMPARE(box->hasSelectedText(), selecting.contains(box));
        }
        QVERIFY(seen.contains(control<QLineEdit>(j.w, "txtUserID")));
        QVERIFY(seen.contains(control<QLineEdit>(j.w, "txtCache")));
        QVERIFY(seen.contains(control<QLineEdit>(j.w, "txtTimeConexoes")));
    }

    void typedConnectionNameIsANewSection_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("writtenSection");
        QTest::addColumn<bool>("historicoKept");
        QTest::newRow("start of an existing name") << "Hist" << QByteArray("#HIST#") << true;
        QTest::newRow("a new name") << "Filial" << QByteArray("#FILIAL#") << true;
        // The typed name is the section saved, as if the user had typed it without Return.
        QTest::newRow("an existing name in full")
            << "Historico" << QByteArray("#HISTORICO#") << false;
    }

    // A name typed into the TVD selector is neither completed nor looked up: Return keeps the
    // connection shown, and the save writes it under the typed name.
    void typedConnectionNameIsANewSection() {
        QFETCH(QString, typed);
        QFETCH(QByteArray, writtenSection);
        QFETCH(bool, historicoKept);
        const QString file = folder_->filePath(QStringLiteral("dbconfig.cfg"));
        const QByteArray historico("HISTORICO#Provider=SQLOLEDB;Data Source=hist;#");
        QVERIFY(test::writeProtected(file, "TVD#" + kTvdLine + "#" + historico) > 0);
        Window j;
        j.open(2, folder_->path());
        j.showActive();
        QComboBox* selector = control<QComboBox>(j.w, "CmbBancoConexao");
        QTest::mouseClick(selector->lineEdit(), Qt::LeftButton);
        selector->lineEdit()->selectAll();
        QTest::keyClicks(selector, typed);
        QCOMPARE(selector->currentText(), typed);
        QTest::keyClick(selector, Qt::Key_Return);
        QCOMPARE(selector->currentText(), typed);
        QCOMPARE(selector->currentIndex(), 0);
        QCOMPARE(control<QLineEdit>(j.w, "txtDataSource")->text(), QStringLiteral("tvd"));

        j.save();
        QCOMPARE(j.lastMessage(), kSaved);
        const QByteArray written = readProtected(file);
        QCOMPARE(written.contains(historico), historicoKept);
        QVERIFY2(written.contains(writtenSection + "Provider=SQLOLEDB;Data Source=tvd;"),
                 written.constData());
    }

    // Choosing an entry of the list shows its connection.
    void choosingAListedConnectionShowsIt() {
        const QString file = folder_->filePath(QStringLiteral("dbconfig.cfg"));
        QVERIFY(test::writeProtected(
                    file, "TVD#" + kTvdLine + "#HISTORICO#Provider=SQLOLEDB;Data Source=hist;#") >
                0);
        Window j;
        j.open(2, folder_->path());
        j.showActive();
        control<QComboBox>(j.w, "CmbBancoConexao")->setFocus();
        QTest::keyClick(control<QComboBox>(j.w, "CmbBancoConexao"), Qt::Key_Down);
        QCOMPARE(control<QComboBox>(j.w, "CmbBancoConexao")->currentText(),
                 QStringLiteral("Historico"));
        QCOMPARE(control<QLineEdit>(j.w, "txtDataSource")->text(), QStringLiteral("hist"));
    }

    // A screen reader names every control: a box by its label, a button by its caption.
    void everyControlHasAnAccessibleName() {
        Window j;
        const auto withoutAccessKey = [](QString text) { return text.remove(u'&'); };
        int labelledBoxes = 0;
        for (const QLabel* label : j.w.findChildren<QLabel*>()) {
            if (QWidget* box = label->buddy()) {
                QCOMPARE(box->accessibleName(), withoutAccessKey(label->text()));
                labelledBoxes += qobject_cast<QLineEdit*>(box) ? 1 : 0;
            }
        }
        // Every text box but the path, which the option "Outro:" names.
        QCOMPARE(labelledBoxes, 12);
        QCOMPARE(control<QLineEdit>(j.w, "txtPath")->accessibleName(), QStringLiteral("Outro:"));
        for (const QAbstractButton* button : j.w.findChildren<QAbstractButton*>()) {
            QCOMPARE(button->accessibleName(), withoutAccessKey(button->text()));
        }
        for (QWidget* control : j.w.findChildren<QWidget*>()) {
            // The lists' drop-down popups are windows of their own.
            if (control->window() == &j.w && control->focusPolicy() & Qt::TabFocus &&
                !control->focusProxy()) {
                QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(control);
                QVERIFY(reader);
                QVERIFY2(!reader->text(QAccessible::Name).isEmpty(),
                         qPrintable(control->metaObject()->className()));
            }
        }
    }

    // "&OK" lets pending events run while it applies the mode; a click on the just enabled
    // "S&alvar" then must not start a save in the middle of the load.
    void noSaveStartsWhileALoadRuns() {
        Window j;
        j.showActive();
        QTimer::singleShot(0, &j.w, [&j] {
            QTest::mouseClick(control<QPushButton>(j.w, "cmdOperacao(1)"), Qt::LeftButton);
        });
        control<QComboBox>(j.w, "cmbProduto")->setCurrentIndex(0);
        QTest::mouseClick(control<QPushButton>(j.w, "cmdOperacao(0)"), Qt::LeftButton);
        QCOMPARE(j.w.modoTela, 3);
        QVERIFY2(j.box->calls.empty(), qPrintable(j.lastMessage()));
    }

    // A second click on "S&alvar" while the first save waits for its confirmation (a modal
    // box lets events run) does not start a second save.
    void noSecondSaveDuringASave() {
        struct BoxThatClicksSave : test::ScriptedMessageBox {
            int show(const QString& text, int style, const QString& caption) override {
                if (text == QStringLiteral("Deseja realmente salvar?") && confirmations++ == 0) {
                    QTest::mouseClick(save, Qt::LeftButton);
                    QCoreApplication::processEvents();
                }
                return ScriptedMessageBox::show(text, style, caption);
            }
            QPushButton* save = nullptr;
            int confirmations = 0;
        };
        test::TestWindow<BoxThatClicksSave> j;
        j.box->save = control<QPushButton>(j.w, "cmdOperacao(1)");
        j.w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j.w));
        j.open(0, folder_->path());
        QTest::mouseClick(control<QPushButton>(j.w, "cmdOperacao(1)"), Qt::LeftButton);
        QCOMPARE(j.box->confirmations, 1);
        QCOMPARE(j.box->calls.back().text, kSaved);
    }

private:
    std::unique_ptr<QTemporaryDir> folder_;
};

}  // namespace vantor

QTEST_MAIN(vantor::FrmVantorUseTest)
#include "frmVantor_use_qtest.moc"
