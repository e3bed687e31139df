// The main window driven through its real widgets on the offscreen platform.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>
#include <QTimer>
#include <memory>

#include "core/ConfigSession.h"
#include "core/CurrentDirectory.h"
#include "core/Product.h"
#include "core/RuntimeError.h"
#include "support/Controls.h"
#include "support/ProtectedFile.h"
#include "support/ScriptedMessageBox.h"
#include "support/TestWindow.h"
#include "ui/Twips.h"
#include "ui/frmDiretorio.h"
#include "ui/frmVantor.h"

using vantor::frmVantor;
using vantor::MessageBox;
using vantor::test::control;
using vantor::test::ScriptedMessageBox;
using vantor::test::statusPanel;

namespace {

// Enabled flags of the controls the mode table lists, own flags (a disabled frame does not
// clear them).
struct EnabledFlags {
    // Field order matters: the braced lists in enabledFlags and in the mode tables of
    // enabledStatesPerMode fill these fields by position.
    bool ok, save, cancel, exit, test, product, connection, databaseKind, startLog, connectionBoxes,
        version, tuning, frame2;
};

EnabledFlags enabledFlags(const frmVantor& w) {
    // Qt sets WA_ForceDisabled only when setEnabled(false) is called on the widget itself, so this
    // reads the control's own flag even inside a disabled frame.
    auto own = [](const QWidget* c) { return !c->testAttribute(Qt::WA_ForceDisabled); };
    return {own(control<QPushButton>(w, "cmdOperacao(0)")),
            own(control<QPushButton>(w, "cmdOperacao(1)")),
            own(control<QPushButton>(w, "cmdOperacao(2)")),
            own(control<QPushButton>(w, "cmdOperacao(3)")),
            own(control<QPushButton>(w, "cmdOperacao(4)")),
            own(control<QComboBox>(w, "cmbProduto")),
            own(control<QComboBox>(w, "CmbBancoConexao")),
            own(control<QRadioButton>(w, "OptBanco(0)")) &&
                own(control<QRadioButton>(w, "OptBanco(1)")),
            own(control<QCheckBox>(w, "chkStartLog")),
            own(control<QLineEdit>(w, "txtDataSource")) &&
                own(control<QLineEdit>(w, "txtInitialCatalog")) &&
                own(control<QLineEdit>(w, "txtUserID")) &&
                own(control<QLineEdit>(w, "txtPassword")),
            own(control<QLineEdit>(w, "txtVersao")),
            own(control<QLineEdit>(w, "txtCache")) && own(control<QLineEdit>(w, "txtTrace")) &&
                own(control<QLineEdit>(w, "TxtQtdConexoes")) &&
                own(control<QLineEdit>(w, "txtTemplates")) &&
                own(control<QLineEdit>(w, "txtTimeProced")) &&
                own(control<QLineEdit>(w, "txtTimeConexoes")),
            control<QGroupBox>(w, "Frame2")->isEnabled()};
}

// Member-wise equality through std::tie; a field added to EnabledFlags must be added to both tie
// lists.
bool operator==(const EnabledFlags& a, const EnabledFlags& b) {
    return std::tie(a.ok, a.save, a.cancel, a.exit, a.test, a.product, a.connection, a.databaseKind,
                    a.startLog, a.connectionBoxes, a.version, a.tuning, a.frame2) ==
           std::tie(b.ok, b.save, b.cancel, b.exit, b.test, b.product, b.connection, b.databaseKind,
                    b.startLog, b.connectionBoxes, b.version, b.tuning, b.frame2);
}

// Clicks near the left edge, where an option button's indicator and caption are.
void click(QAbstractButton* button) {
    // x = 4 sits on the indicator or the start of the caption whatever the button's width; the y
    // coordinate centres the click vertically.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
}

// The next control the Tab key reaches.
QWidget* nextTab(QWidget* control) {
    QWidget* next = control->nextInFocusChain();
    // Skips widgets that take no Tab focus, those that hand focus to a proxy, and the control's
    // own children such as an editable combo box's line edit.
    while (!(next->focusPolicy() & Qt::TabFocus) || next->focusProxy() ||
           next->parentWidget() == control) {
        next = next->nextInFocusChain();
    }
    return next;
}

// The combo's entries in list order, for comparing whole lists at once.
QStringList items(const QComboBox* combo) {
    QStringList list;
    for (int i = 0; i < combo->count(); ++i) {
        list << combo->itemText(i);
    }
    return list;
}

}  // namespace

// Each test gets from init() a new message box, window and temporary folder; cleanup() destroys
// the window before the next one.
class FrmVantorTest : public QObject {
    Q_OBJECT

    std::shared_ptr<ScriptedMessageBox> box;
    std::unique_ptr<frmVantor> w;
    std::unique_ptr<QTemporaryDir> folder;

    // Opens the product's file from the program's folder, where there is none; a text is
    // first saved protected in a folder of the test's own, which "Outro:" then names.
    void open(int product, const QString& text = {}) {
        // With no text, the product is chosen and OK clicked, so the window reads the program's
        // folder, where the test left no file.
        if (text.isEmpty()) {
            control<QComboBox>(*w, "cmbProduto")->setCurrentIndex(product);
            click(control<QPushButton>(*w, "cmdOperacao(0)"));
            return;
        }
        // The product's default file name, in the test's own folder.
        const QString file = folder->filePath(vantor::fileNameOf(vantor::productAt(product)));
        // The text goes to the file as Latin-1 bytes, and the test stops here if the protected
        // write does not report success.
        QVERIFY(vantor::test::writeProtected(file, text.toLatin1()) > 0);
        vantor::test::openFile(*w, product, folder->path());
    }

private slots:
    void init() {
        // A new scripted box per test, so recorded calls and queued answers never carry over.
        box = std::make_shared<ScriptedMessageBox>();
        w = std::make_unique<frmVantor>(box);
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
    }
    // The window goes first; box and folder are simply replaced by the next init().
    void cleanup() { w.reset(); }

    void startsIdleWithNothingChosen() {
        QCOMPARE(w->windowTitle(), QStringLiteral("Manutenção de arquivo de conexão com banco"));
        QCOMPARE(w->modoTela, 0);
        QCOMPARE(control<QComboBox>(*w, "cmbProduto")->currentIndex(), -1);
        QCOMPARE(items(control<QComboBox>(*w, "cmbProduto")),
                 QStringList({"PLM", "GuiPLM", "TVD"}));
        QVERIFY(control<QRadioButton>(*w, "optDiretorio(0)")->isChecked());
        QVERIFY(control<QRadioButton>(*w, "OptBanco(0)")->isChecked());
        QVERIFY(!control<QCheckBox>(*w, "chkStartLog")->isChecked());
        QCOMPARE(control<QComboBox>(*w, "CmbBancoConexao")->count(), 0);
        QVERIFY(control<QLineEdit>(*w, "txtNomeArquivo")->text().isEmpty());
        QVERIFY(!control<QLineEdit>(*w, "txtPath")->isEnabled() &&
                !control<QPushButton>(*w, "cmdPath")->isEnabled());
        QCOMPARE(statusPanel(*w, 1), QString());
        QVERIFY(box->calls.empty());
    }

    // The tables give the flags of mode 0 (idle), 3 (PLM loaded) and 4 (GuiPLM or TVD loaded); PLM
    // gets the tuning boxes, the others the version and start-log boxes instead.
    void enabledStatesPerMode() {
        const EnabledFlags mode0{true,  false, false, true,  false, true, false,
                                 false, false, false, false, false, true};
        const EnabledFlags mode3{false, true,  true, true,  true, false, true,
                                 true,  false, true, false, true, false};
        const EnabledFlags mode4{false, true, true, true, true,  false, true,
                                 true,  true, true, true, false, false};
        QVERIFY(enabledFlags(*w) == mode0);

        open(0);
        QCOMPARE(w->modoTela, 3);
        QVERIFY(enabledFlags(*w) == mode3);
        QCOMPARE(control<QComboBox>(*w, "CmbBancoConexao")->currentText(),
                 QStringLiteral("Operacao"));

        // Cancel between loads must bring back the idle flags each time.
        for (int product : {1, 2}) {
            click(control<QPushButton>(*w, "cmdOperacao(2)"));
            QVERIFY(enabledFlags(*w) == mode0);
            open(product);
            QCOMPARE(w->modoTela, 4);
            QVERIFY(enabledFlags(*w) == mode4);
            QVERIFY(control<QComboBox>(*w, "CmbBancoConexao")->isEnabled());
            QCOMPARE(control<QComboBox>(*w, "CmbBancoConexao")->currentIndex(), 0);
        }
        // The disabled frame makes its members inert while they keep their own flags.
        QVERIFY(!control<QLineEdit>(*w, "txtNomeArquivo")->isEnabled());
        // isEnabledTo(Frame2) ignores Frame2 and its ancestors, so it reads whether the box would
        // be enabled in an enabled frame.
        QVERIFY(control<QLineEdit>(*w, "txtNomeArquivo")
                    ->isEnabledTo(control<QGroupBox>(*w, "Frame2")));
    }

    // Editable boxes get the first system colour as their base and disabled ones the second; the
    // two must differ for the check to mean anything.
    void fieldColoursFollowTheEnabledState() {
        open(0);
        const QColor background = frmVantor::systemColor(5);
        const QColor border = frmVantor::systemColor(11);
        QVERIFY(background != border);
        QCOMPARE(control<QLineEdit>(*w, "txtDataSource")->palette().color(QPalette::Base),
                 background);
        QCOMPARE(control<QLineEdit>(*w, "txtCache")->palette().color(QPalette::Base), background);
        QCOMPARE(control<QLineEdit>(*w, "txtVersao")->palette().color(QPalette::Base), border);
        QCOMPARE(control<QLineEdit>(*w, "txtPath")->palette().color(QPalette::Base), border);
    }

    void fileNameFollowsTheProduct() {
        const char* names[] = {"parambdxkq.dat", "wbn_config.wbn", "dbconfig.cfg"};
        // The order 2, 0, 1 checks that the name follows each choice, not only a choice made from
        // the empty start.
        for (int i : {2, 0, 1}) {
            control<QComboBox>(*w, "cmbProduto")->setCurrentIndex(i);
            QCOMPARE(control<QLineEdit>(*w, "txtNomeArquivo")->text(),
                     QString::fromLatin1(names[i]));
        }
    }

    // Without a product, OK only shows a notice: the mode stays 0 and the typed server is kept.
    void okWithoutProductOnlyAsks() {
        control<QLineEdit>(*w, "txtDataSource")->setText(QStringLiteral("x"));
        click(control<QPushButton>(*w, "cmdOperacao(0)"));
        QCOMPARE(box->calls.size(), size_t{1});
        QCOMPARE(box->calls[0].text, QStringLiteral("Selecione o Produto!"));
        QCOMPARE(box->calls[0].style, 64);
        QCOMPARE(box->calls[0].caption, QStringLiteral("Atenção"));
        QCOMPARE(w->modoTela, 0);
        QCOMPARE(control<QLineEdit>(*w, "txtDataSource")->text(), QStringLiteral("x"));
    }

    void aFailureInsideAnOperationIsReportedByItsButton() {
        // A file system whose drive is not ready: the load fails at its first question.
        class DriveNotReady : public vantor::FileSystemObject {
        public:
            bool FileExists(const QString&) override {
                throw vantor::RuntimeError(71, QStringLiteral("Disco não está pronto"));
            }
        };
        vantor::ConfigSession session;
        session.setFileSystemFactory([] { return std::make_unique<DriveNotReady>(); });
        // The window is rebuilt around the failing session; the one from init() is dropped.
        w = std::make_unique<frmVantor>(box, std::move(session));
        open(0);
        QCOMPARE(box->calls.size(), size_t{1});
        QCOMPARE(box->calls[0].text,
                 QStringLiteral("Ocorreu o seguinte erro ao realizar operação.\r\rErro (71): "
                                "Disco não está pronto"));
        QCOMPARE(box->calls[0].style, 16);
        QCOMPARE(box->calls[0].caption, QStringLiteral("Erro"));
        // Mode 3 is entered before the failure, but the connection list stays empty.
        QCOMPARE(w->modoTela, 3);
        QCOMPARE(control<QComboBox>(*w, "CmbBancoConexao")->count(), 0);
    }

    void accessKeyAltOClicksOk() {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // A shortcut reaches only the active window, hence the activation and the wait for it.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        // Sent to the window handle, as a real key press arrives.
        QTest::keyClick(w->windowHandle(), Qt::Key_O, Qt::AltModifier);
        // An access key animates the press before it clicks.
        QTRY_COMPARE(box->calls.size(), size_t{1});
        QCOMPARE(box->calls[0].text, QStringLiteral("Selecione o Produto!"));
    }

    // The defaults Tvd and Historico come first; file sections matching them in any letter case
    // merge into them, and others are listed as written, each once.
    void tvdOffersItsSectionsOnce() {
        open(2, QStringLiteral("TVD#a;#historico#b;#Filial2#c;#tvd#d;#"));
        QCOMPARE(items(control<QComboBox>(*w, "CmbBancoConexao")),
                 QStringList({"Tvd", "Historico", "Filial2"}));
        // TVD's list can be typed into; GuiPLM's cannot.
        QVERIFY(!control<QComboBox>(*w, "CmbBancoConexao")->lineEdit()->isReadOnly());
        click(control<QPushButton>(*w, "cmdOperacao(2)"));
        open(1);
        QCOMPARE(items(control<QComboBox>(*w, "CmbBancoConexao")),
                 QStringList({"Operacao", "Historico"}));
        QVERIFY(control<QComboBox>(*w, "CmbBancoConexao")->lineEdit()->isReadOnly());
    }

    // Before a load, changing the kind leaves the catalog alone.
    void databaseKindSwitch() {
        control<QLineEdit>(*w, "txtInitialCatalog")->setText(QStringLiteral("db"));
        control<QRadioButton>(*w, "OptBanco(1)")->setChecked(true);
        QCOMPARE(control<QLineEdit>(*w, "txtInitialCatalog")->text(), QStringLiteral("db"));
        // Restores the default so the load starts from OptBanco(0).
        control<QRadioButton>(*w, "OptBanco(0)")->setChecked(true);

        open(0);
        control<QLineEdit>(*w, "txtInitialCatalog")->setText(QStringLiteral("db"));
        // After a load, each change of kind clears the catalog, and OptBanco(1) also disables it.
        click(control<QRadioButton>(*w, "OptBanco(1)"));
        QVERIFY(control<QLineEdit>(*w, "txtInitialCatalog")->text().isEmpty());
        QVERIFY(!control<QLineEdit>(*w, "txtInitialCatalog")->isEnabled());
        control<QLineEdit>(*w, "txtInitialCatalog")->setText(QStringLiteral("db"));
        click(control<QRadioButton>(*w, "OptBanco(0)"));
        QVERIFY(control<QLineEdit>(*w, "txtInitialCatalog")->text().isEmpty());
        QVERIFY(control<QLineEdit>(*w, "txtInitialCatalog")->isEnabled());
    }

    // fnStrArquivo trims the name and joins it with "/" to the current directory under
    // optDiretorio(0), or to txtPath as typed under optDiretorio(1), which is why "/srv/conf/"
    // gives a doubled slash.
    void filePathForBothDirectoryOptions() {
        control<QLineEdit>(*w, "txtNomeArquivo")->setText(QStringLiteral("  dbconfig.cfg  "));
        control<QLineEdit>(*w, "txtPath")->setText(QStringLiteral("/srv/conf/"));
        QCOMPARE(w->fnStrArquivo(), vantor::currentDirectory() + "/dbconfig.cfg");
        click(control<QRadioButton>(*w, "optDiretorio(1)"));
        QVERIFY(control<QLineEdit>(*w, "txtPath")->isEnabled() &&
                control<QPushButton>(*w, "cmdPath")->isEnabled());
        QCOMPARE(w->fnStrArquivo(), QStringLiteral("/srv/conf//dbconfig.cfg"));
        click(control<QRadioButton>(*w, "optDiretorio(0)"));
        QVERIFY(!control<QLineEdit>(*w, "txtPath")->isEnabled() &&
                !control<QPushButton>(*w, "cmdPath")->isEnabled());
        // Going back to the program's folder disables the path box but keeps its text.
        QCOMPARE(control<QLineEdit>(*w, "txtPath")->text(), QStringLiteral("/srv/conf/"));
    }

    void opensInAnotherDirectoryChosenOnTheCommandLine() {
        // A path without a trailing slash, so the joined name has a single one.
        w->startInOtherDirectory(QStringLiteral("/srv/conf"));
        control<QLineEdit>(*w, "txtNomeArquivo")->setText(QStringLiteral("dbconfig.cfg"));
        QVERIFY(control<QRadioButton>(*w, "optDiretorio(1)")->isChecked());
        QVERIFY(control<QLineEdit>(*w, "txtPath")->isEnabled() &&
                control<QPushButton>(*w, "cmdPath")->isEnabled());
        QCOMPARE(w->fnStrArquivo(), QStringLiteral("/srv/conf/dbconfig.cfg"));
    }

    void cancelReturnsToTheInitialState() {
        // The file sets non-default choices, namely the MSDAORA kind and the start log, and is
        // opened from another folder, so cancel has options to reset.
        open(2, QStringLiteral("TVD#Provider=MSDAORA;User Id=sa;Password=pw;STARTLOG=1;#"
                               "Filial#Data Source=f;#"));
        QVERIFY(control<QRadioButton>(*w, "optDiretorio(1)")->isChecked());
        QVERIFY(control<QRadioButton>(*w, "OptBanco(1)")->isChecked());
        QVERIFY(control<QCheckBox>(*w, "chkStartLog")->isChecked());
        click(control<QPushButton>(*w, "cmdOperacao(2)"));
        QCOMPARE(w->modoTela, 0);
        QCOMPARE(control<QComboBox>(*w, "cmbProduto")->currentIndex(), -1);
        QVERIFY(control<QComboBox>(*w, "cmbProduto")->isEnabled() &&
                control<QGroupBox>(*w, "Frame2")->isEnabled());
        QVERIFY(control<QRadioButton>(*w, "optDiretorio(0)")->isChecked() &&
                control<QRadioButton>(*w, "OptBanco(0)")->isChecked());
        QVERIFY(!control<QCheckBox>(*w, "chkStartLog")->isChecked());
        QCOMPARE(control<QComboBox>(*w, "CmbBancoConexao")->count(), 0);
        QVERIFY(control<QComboBox>(*w, "CmbBancoConexao")->currentText().isEmpty());
        for (QLineEdit* field :
             {control<QLineEdit>(*w, "txtPath"), control<QLineEdit>(*w, "txtNomeArquivo"),
              control<QLineEdit>(*w, "txtDataSource"), control<QLineEdit>(*w, "txtUserID"),
              control<QLineEdit>(*w, "txtPassword"), control<QLineEdit>(*w, "txtVersao"),
              control<QLineEdit>(*w, "txtTrace")}) {
            QVERIFY(field->text().isEmpty());
        }
        QVERIFY(box->calls.empty());

        // Nothing read before is left: the product opened next from an empty folder offers
        // only its own connections, and no stored user id or password stands in for the
        // emptied boxes.
        QTemporaryDir empty;
        // The folder holds no file, so the window falls back to the product's default sections.
        vantor::test::openFile(*w, 2, empty.path());
        QCOMPARE(items(control<QComboBox>(*w, "CmbBancoConexao")),
                 QStringList({"Tvd", "Historico"}));
        control<QLineEdit>(*w, "txtUserID")->clear();
        control<QLineEdit>(*w, "txtPassword")->clear();
        // Clicked with no answer queued, since the refusal must be the only message.
        click(control<QPushButton>(*w, "cmdOperacao(1)"));
        QCOMPARE(box->calls.size(), size_t{1});
        QCOMPARE(box->calls[0].text, QStringLiteral("Os campos são de preenchimento obrigatório!"));
        // Nothing is written into the empty folder.
        QVERIFY(QDir(empty.path()).isEmpty());
    }

    void exitAsksAndNoKeepsTheWindow() {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // The first question is answered No, so the window stays shown.
        box->answer(MessageBox::kNo);
        click(control<QPushButton>(*w, "cmdOperacao(3)"));
        QCOMPARE(box->calls.size(), size_t{1});
        QCOMPARE(box->calls[0].text, QStringLiteral("Deseja realmente fechar?"));
        QCOMPARE(box->calls[0].style, 292);
        QCOMPARE(box->calls[0].caption, QStringLiteral("Atenção"));
        QVERIFY(w->isVisible());

        box->answer(MessageBox::kYes);
        click(control<QPushButton>(*w, "cmdOperacao(3)"));
        // The second one, answered Yes, hides the window.
        QVERIFY(!w->isVisible());
    }

    // Closing from the window frame, here close(), skips the question the exit button asks.
    void closeBoxEndsWithoutAsking() {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QVERIFY(w->close());
        QVERIFY(box->calls.empty());
    }

    void statusBarShowsVersionAndClock() {
        // Time read before and after the tick, so a minute change in between still passes.
        const QString before = QTime::currentTime().toString(QStringLiteral("HH:mm"));
        // Called directly instead of waiting for the timer, which fires only once every 60000 ms.
        w->tmrHora_Timer();
        const QString after = QTime::currentTime().toString(QStringLiteral("HH:mm"));
        QCOMPARE(statusPanel(*w, 2), QStringLiteral("V.05.01.02"));
        QVERIFY(statusPanel(*w, 3) == before || statusPanel(*w, 3) == after);
        QCOMPARE(control<QTimer>(*w, "tmrHora")->interval(), 60000);
        QVERIFY(control<QTimer>(*w, "tmrHora")->isActive());
    }

    void credentialsAreMaskedAndStored() {
        // "p=w" checks that a value holding "=" survives both the read and the write; Versao is
        // stored empty.
        open(0, QStringLiteral("Provider=SQLOLEDB;Data Source=srv;Initial Catalog=db;"
                               "User Id=sa;Password=p=w;Versao=;Cache Size=1;"));
        QCOMPARE(control<QLineEdit>(*w, "txtUserID")->text(), QStringLiteral("      "));
        QCOMPARE(control<QLineEdit>(*w, "txtPassword")->text(), QStringLiteral("      "));
        QCOMPARE(control<QLineEdit>(*w, "txtUserID")->echoMode(), QLineEdit::Password);
        QCOMPARE(control<QLineEdit>(*w, "txtDataSource")->text(), QStringLiteral("srv"));
        QCOMPARE(control<QLineEdit>(*w, "txtInitialCatalog")->text(), QStringLiteral("db"));
        QCOMPARE(control<QLineEdit>(*w, "txtCache")->text(), QStringLiteral("1"));
        // The untouched placeholders write the stored values back.
        for (const char* tuningBox :
             {"txtTrace", "TxtQtdConexoes", "txtTemplates", "txtTimeProced", "txtTimeConexoes"}) {
            // Each tuning box gets a value so none is left empty when saving.
            control<QLineEdit>(*w, tuningBox)->setText(QStringLiteral("1"));
        }
        click(control<QPushButton>(*w, "cmdOperacao(1)"));
        QCOMPARE(box->calls.back().text, QStringLiteral("Arquivo Salvo com sucesso! "));
        const QByteArray written =
            vantor::test::readProtected(folder->filePath(QStringLiteral("parambdxkq.dat")));
        // The six-blank boxes wrote the stored credentials back unchanged.
        QVERIFY2(written.contains("User Id=sa;Password=p=w;"), written.constData());
    }

    void switchingConnectionsKeepsAbsentKeys() {
        open(1, QStringLiteral("OPERACAO#Provider=SQLOLEDB;Initial Catalog=op;STARTLOG=1;"
                               "Versao=2;#HISTORICO#Provider=SQLOLEDB;STARTLOG=0;#"));
        QVERIFY(control<QCheckBox>(*w, "chkStartLog")->isChecked());
        // A file in the section format shows no status note.
        QCOMPARE(statusPanel(*w, 1), QString());
        // Historico lacks Initial Catalog and Versao, so those keep Operacao's values after the
        // switch, and the start-log box stays checked as well.
        control<QComboBox>(*w, "CmbBancoConexao")->setCurrentIndex(1);
        QVERIFY(control<QCheckBox>(*w, "chkStartLog")->isChecked());
        QCOMPARE(control<QLineEdit>(*w, "txtVersao")->text(), QStringLiteral("2"));
        QCOMPARE(control<QLineEdit>(*w, "txtInitialCatalog")->text(), QStringLiteral("op"));
    }

    void oldFormatAndSuggestedValues() {
        // A GuiPLM file without sections counts as old: its values are set aside and suggested
        // ones shown, Cache Size 7 becoming 100.
        open(1, QStringLiteral("Provider=MSDAORA;Data Source=velho;Cache Size=7;"));
        QCOMPARE(statusPanel(*w, 1), QStringLiteral("Paramêtros Sugeridos!"));
        QCOMPARE(control<QLineEdit>(*w, "txtDataSource")->text(), QStringLiteral("Servidor Banco"));
        QCOMPARE(control<QLineEdit>(*w, "txtCache")->text(), QStringLiteral("100"));
        QCOMPARE(control<QLineEdit>(*w, "txtVersao")->text(), QStringLiteral("1.09"));
        QVERIFY(control<QRadioButton>(*w, "OptBanco(0)")->isChecked());
        // Suggested credentials are shown in the clear, unlike the stored ones.
        QCOMPARE(control<QLineEdit>(*w, "txtUserID")->echoMode(), QLineEdit::Normal);
        QCOMPARE(control<QLineEdit>(*w, "txtUserID")->text(), QStringLiteral("pkkz"));
    }

    void oldFormatNoteWhenTheSectionIsFound() {
        open(2, QStringLiteral("FILIAL#Data Source=f;#"));
        // FILIAL comes after the two default sections; choosing it reads its line and notes the
        // old format.
        control<QComboBox>(*w, "CmbBancoConexao")->setCurrentIndex(2);
        QCOMPARE(control<QComboBox>(*w, "CmbBancoConexao")->currentText(),
                 QStringLiteral("FILIAL"));
        QCOMPARE(control<QLineEdit>(*w, "txtDataSource")->text(), QStringLiteral("f"));
        QCOMPARE(statusPanel(*w, 1),
                 QStringLiteral("Arquivo no formato antigo!Selecione o Banco Conexão"));
    }

    void suggestedDatabaseNameSurvivesAnOracleConnection() {
        // The first TVD section uses MSDAORA, so the second kind is chosen and the catalog
        // disabled.
        open(2, QStringLiteral("TVD#Provider=MSDAORA;Data Source=ora;#"));
        QVERIFY(control<QRadioButton>(*w, "OptBanco(1)")->isChecked());
        QVERIFY(!control<QLineEdit>(*w, "txtInitialCatalog")->isEnabled());
        // Historico is absent from the file, so switching to it brings back the suggested values,
        // catalog included, and the first kind.
        control<QComboBox>(*w, "CmbBancoConexao")->setCurrentIndex(1);
        QVERIFY(control<QRadioButton>(*w, "OptBanco(0)")->isChecked());
        QCOMPARE(control<QLineEdit>(*w, "txtInitialCatalog")->text(), QStringLiteral("DBQRN_KBW"));
        QVERIFY(control<QLineEdit>(*w, "txtInitialCatalog")->isEnabled());
        QCOMPARE(control<QLineEdit>(*w, "txtVersao")->text(), QStringLiteral("3.0.00"));
        QCOMPARE(control<QLineEdit>(*w, "txtTrace")->text(), QStringLiteral("0"));
    }

    void focusSelectsTheWholeText() {
        open(0);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        control<QLineEdit>(*w, "txtDataSource")->setText(QStringLiteral("servidor"));
        control<QLineEdit>(*w, "txtDataSource")->setCursorPosition(3);
        // A mouse focus selects all of txtDataSource, while txtCache keeps no selection: not every
        // box selects its text on focus.
        control<QLineEdit>(*w, "txtDataSource")->setFocus(Qt::MouseFocusReason);
        QCOMPARE(control<QLineEdit>(*w, "txtDataSource")->selectedText(),
                 QStringLiteral("servidor"));
        control<QLineEdit>(*w, "txtCache")->setText(QStringLiteral("100"));
        control<QLineEdit>(*w, "txtCache")->setCursorPosition(1);
        control<QLineEdit>(*w, "txtCache")->setFocus(Qt::MouseFocusReason);
        QVERIFY(control<QLineEdit>(*w, "txtCache")->selectedText().isEmpty());
    }

    void layoutFollowsTheTwipBounds() {
        // Window bounds are given in twips and converted by the ui/Twips helpers.
        QCOMPARE(w->size(), QSize(vantor::twipsToPixels(5145), vantor::twipsToPixels(8040)));
        // Equal minimum and maximum sizes make the window fixed in size.
        QCOMPARE(w->minimumSize(), w->maximumSize());
        QVERIFY(
            !(w->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        const QRect screen = w->screen()->availableGeometry();
        // Centred on the available screen area, within 2 pixels of rounding.
        QVERIFY((w->geometry().center() - screen.center()).manhattanLength() <= 2);
        QCOMPARE(control<QComboBox>(*w, "cmbProduto")->geometry(),
                 vantor::twips(2880, 75, 1680, 315));
        QCOMPARE(control<QPushButton>(*w, "cmdOperacao(4)")->geometry(),
                 vantor::twips(250, 720, 4455, 360));
        QCOMPARE(control<QPushButton>(*w, "cmdOperacao(4)")->parentWidget(),
                 control<QGroupBox>(*w, "Frame1"));
        QCOMPARE(control<QPushButton>(*w, "cmdOperacao(0)")->parentWidget(),
                 control<QGroupBox>(*w, "Frame2"));
        // The "&" marks A as the save button's access key.
        QCOMPARE(control<QPushButton>(*w, "cmdOperacao(1)")->text(), QStringLiteral("S&alvar"));
        QVERIFY(control<QPushButton>(*w, "cmdOperacao(3)")->font().bold());
        QVERIFY(control<QLabel>(*w, "Label1")->font().bold() &&
                control<QGroupBox>(*w, "Frame2")->font().bold());
        QVERIFY(!control<QRadioButton>(*w, "optDiretorio(0)")->font().bold() &&
                !control<QLineEdit>(*w, "txtPath")->font().bold());
        // Each status panel keeps its own fixed width.
        QCOMPARE(control<QLabel>(*w, "stbStatus.Panels(1)")->width(), vantor::twipsToPixels(2700));
        QCOMPARE(control<QLabel>(*w, "stbStatus.Panels(2)")->width(), vantor::twipsToPixels(1125));
        QCOMPARE(control<QLabel>(*w, "stbStatus.Panels(3)")->width(), vantor::twipsToPixels(1000));
        QCOMPARE(control<QLineEdit>(*w, "txtPassword")->echoMode(), QLineEdit::Password);
        // Keyboard order: product, directory options, path, "...", file name, SQL, log, ...
        QCOMPARE(nextTab(control<QComboBox>(*w, "cmbProduto")),
                 control<QRadioButton>(*w, "optDiretorio(0)"));
        // After the file name, Tab goes to the database kind options rather than to the next box
        // on screen.
        QCOMPARE(nextTab(control<QLineEdit>(*w, "txtNomeArquivo")),
                 control<QRadioButton>(*w, "OptBanco(0)"));
        QCOMPARE(nextTab(control<QLineEdit>(*w, "txtTimeConexoes")),
                 control<QPushButton>(*w, "cmdOperacao(1)"));
        // The connection list is followed by the OK button in the Tab order.
        QCOMPARE(nextTab(control<QComboBox>(*w, "CmbBancoConexao")),
                 control<QPushButton>(*w, "cmdOperacao(0)"));
    }

    void pickerCancelledBeforeAnyConfirmationGivesALoneSeparator() {
        click(control<QRadioButton>(*w, "optDiretorio(1)"));
        // Runs once the picker's modal loop has started; the click on cmdPath below does not
        // return until the picker closes.
        QTimer::singleShot(0, [] {
            auto* picker = qobject_cast<vantor::frmDiretorio*>(QApplication::activeModalWidget());
            QVERIFY(picker);
            QTest::mouseClick(control<QPushButton>(*picker, "cmdCancelar"), Qt::LeftButton);
        });
        click(control<QPushButton>(*w, "cmdPath"));
        // Cancelling before any choice leaves a lone "/", with nothing before the separator.
        QCOMPARE(control<QLineEdit>(*w, "txtPath")->text(), QStringLiteral("/"));
        QVERIFY(box->calls.empty());
    }

    void pickerOkReturnsTheOpenedDirectory() {
        click(control<QRadioButton>(*w, "optDiretorio(1)"));
        QTimer::singleShot(0, [] {
            auto* picker = qobject_cast<vantor::frmDiretorio*>(QApplication::activeModalWidget());
            QVERIFY(picker);
            // The picker opens on the current directory.
            QCOMPARE(control<vantor::DirectoryList>(*picker, "diretorio")->path(),
                     vantor::currentDirectory());
            QTest::mouseClick(control<QPushButton>(*picker, "cmdOK"), Qt::LeftButton);
        });
        click(control<QPushButton>(*w, "cmdPath"));
        // OK hands back the opened directory with "/" appended.
        QCOMPARE(control<QLineEdit>(*w, "txtPath")->text(), vantor::currentDirectory() + "/");
    }
};

// Builds the application object and runs every private slot, with init() and cleanup() around
// each.
QTEST_MAIN(FrmVantorTest)
#include "frmVantor_qtest.moc"
