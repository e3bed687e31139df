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
struct Estado {
    bool ok, salvar, cancelar, sair, testar, produto, bancoConexao, optBanco, startLog, conexao,
        versao, ajustes, frame2;
};

Estado estado(const frmVantor& w) {
    auto proprio = [](const QWidget* c) { return !c->testAttribute(Qt::WA_ForceDisabled); };
    return {proprio(control<QPushButton>(w, "cmdOperacao(0)")),
            proprio(control<QPushButton>(w, "cmdOperacao(1)")),
            proprio(control<QPushButton>(w, "cmdOperacao(2)")),
            proprio(control<QPushButton>(w, "cmdOperacao(3)")),
            proprio(control<QPushButton>(w, "cmdOperacao(4)")),
            proprio(control<QComboBox>(w, "cmbProduto")),
            proprio(control<QComboBox>(w, "CmbBancoConexao")),
            proprio(control<QRadioButton>(w, "OptBanco(0)")) &&
                proprio(control<QRadioButton>(w, "OptBanco(1)")),
            proprio(control<QCheckBox>(w, "chkStartLog")),
            proprio(control<QLineEdit>(w, "txtDataSource")) &&
                proprio(control<QLineEdit>(w, "txtInitialCatalog")) &&
                proprio(control<QLineEdit>(w, "txtUserID")) &&
                proprio(control<QLineEdit>(w, "txtPassword")),
            proprio(control<QLineEdit>(w, "txtVersao")),
            proprio(control<QLineEdit>(w, "txtCache")) &&
                proprio(control<QLineEdit>(w, "txtTrace")) &&
                proprio(control<QLineEdit>(w, "TxtQtdConexoes")) &&
                proprio(control<QLineEdit>(w, "txtTemplates")) &&
                proprio(control<QLineEdit>(w, "txtTimeProced")) &&
                proprio(control<QLineEdit>(w, "txtTimeConexoes")),
            control<QGroupBox>(w, "Frame2")->isEnabled()};
}

bool operator==(const Estado& a, const Estado& b) {
    return std::tie(a.ok, a.salvar, a.cancelar, a.sair, a.testar, a.produto, a.bancoConexao,
                    a.optBanco, a.startLog, a.conexao, a.versao, a.ajustes, a.frame2) ==
           std::tie(b.ok, b.salvar, b.cancelar, b.sair, b.testar, b.produto, b.bancoConexao,
                    b.optBanco, b.startLog, b.conexao, b.versao, b.ajustes, b.frame2);
}

// Clicks near the left edge, where an option button's indicator and caption are.
void clicar(QAbstractButton* botao) {
    QTest::mouseClick(botao, Qt::LeftButton, {}, QPoint(4, botao->height() / 2));
}

// The next control the Tab key reaches.
QWidget* proximoTab(QWidget* controle) {
    QWidget* proximo = controle->nextInFocusChain();
    while (!(proximo->focusPolicy() & Qt::TabFocus) || proximo->focusProxy() ||
           proximo->parentWidget() == controle) {
        proximo = proximo->nextInFocusChain();
    }
    return proximo;
}

QStringList itens(const QComboBox* combo) {
    QStringList lista;
    for (int i = 0; i < combo->count(); ++i) {
        lista << combo->itemText(i);
    }
    return lista;
}

}  // namespace

class FrmVantorTest : public QObject {
    Q_OBJECT

    std::shared_ptr<ScriptedMessageBox> box;
    std::unique_ptr<frmVantor> w;
    std::unique_ptr<QTemporaryDir> pasta;

    // Opens the product's file from the program's folder, where there is none; a text is
    // first saved protected in a folder of the test's own, which "Outro:" then names.
    void abrir(int produto, const QString& texto = {}) {
        if (texto.isEmpty()) {
            control<QComboBox>(*w, "cmbProduto")->setCurrentIndex(produto);
            clicar(control<QPushButton>(*w, "cmdOperacao(0)"));
            return;
        }
        const QString arquivo = pasta->filePath(vantor::fileNameOf(vantor::productAt(produto)));
        QVERIFY(vantor::test::writeProtected(arquivo, texto.toLatin1()) > 0);
        vantor::test::openFile(*w, produto, pasta->path());
    }

private slots:
    void init() {
        box = std::make_shared<ScriptedMessageBox>();
        w = std::make_unique<frmVantor>(box);
        pasta = std::make_unique<QTemporaryDir>();
        QVERIFY(pasta->isValid());
    }
    void cleanup() { w.reset(); }

    void startsIdleWithNothingChosen() {
        QCOMPARE(w->windowTitle(), QStringLiteral("Manutenção de arquivo de conexão com banco"));
        QCOMPARE(w->modoTela, 0);
        QCOMPARE(control<QComboBox>(*w, "cmbProduto")->currentIndex(), -1);
        QCOMPARE(itens(control<QComboBox>(*w, "cmbProduto")),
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

    void enabledStatesPerMode() {
        const Estado modo0{true,  false, false, true,  false, true, false,
                           false, false, false, false, false, true};
        const Estado modo3{false, true,  true, true,  true, false, true,
                           true,  false, true, false, true, false};
        const Estado modo4{false, true, true, true, true,  false, true,
                           true,  true, true, true, false, false};
        QVERIFY(estado(*w) == modo0);

        abrir(0);
        QCOMPARE(w->modoTela, 3);
        QVERIFY(estado(*w) == modo3);
        QCOMPARE(control<QComboBox>(*w, "CmbBancoConexao")->currentText(),
                 QStringLiteral("Operacao"));

        for (int produto : {1, 2}) {
            clicar(control<QPushButton>(*w, "cmdOperacao(2)"));
            QVERIFY(estado(*w) == modo0);
            abrir(produto);
            QCOMPARE(w->modoTela, 4);
            QVERIFY(estado(*w) == modo4);
            QVERIFY(control<QComboBox>(*w, "CmbBancoConexao")->isEnabled());
            QCOMPARE(control<QComboBox>(*w, "CmbBancoConexao")->currentIndex(), 0);
        }
        // The disabled frame makes its members inert while they keep their own flags.
        QVERIFY(!control<QLineEdit>(*w, "txtNomeArquivo")->isEnabled());
        QVERIFY(control<QLineEdit>(*w, "txtNomeArquivo")
                    ->isEnabledTo(control<QGroupBox>(*w, "Frame2")));
    }

    void fieldColoursFollowTheEnabledState() {
        abrir(0);
        const QColor fundo = frmVantor::systemColor(5);
        const QColor borda = frmVantor::systemColor(11);
        QVERIFY(fundo != borda);
        QCOMPARE(control<QLineEdit>(*w, "txtDataSource")->palette().color(QPalette::Base), fundo);
        QCOMPARE(control<QLineEdit>(*w, "txtCache")->palette().color(QPalette::Base), fundo);
        QCOMPARE(control<QLineEdit>(*w, "txtVersao")->palette().color(QPalette::Base), borda);
        QCOMPARE(control<QLineEdit>(*w, "txtPath")->palette().color(QPalette::Base), borda);
    }

    void fileNameFollowsTheProduct() {
        const char* nomes[] = {"parambdxkq.dat", "wbn_config.wbn", "dbconfig.cfg"};
        for (int i : {2, 0, 1}) {
            control<QComboBox>(*w, "cmbProduto")->setCurrentIndex(i);
            QCOMPARE(control<QLineEdit>(*w, "txtNomeArquivo")->text(),
                     QString::fromLatin1(nomes[i]));
        }
    }

    void okWithoutProductOnlyAsks() {
        control<QLineEdit>(*w, "txtDataSource")->setText(QStringLiteral("x"));
        clicar(control<QPushButton>(*w, "cmdOperacao(0)"));
        QCOMPARE(box->calls.size(), size_t{1});
        QCOMPARE(box->calls[0].text, QStringLiteral("Selecione o Produto!"));
        QCOMPARE(box->calls[0].style, 64);
        QCOMPARE(box->calls[0].caption, QStringLiteral("Atenção"));
        QCOMPARE(w->modoTela, 0);
        QCOMPARE(control<QLineEdit>(*w, "txtDataSource")->text(), QStringLiteral("x"));
    }

    void aFailureInsideAnOperationIsReportedByItsButton() {
        // A file system whose drive is not ready: the load fails at its first question.
        class SemDisco : public vantor::FileSystemObject {
        public:
            bool FileExists(const QString&) override {
                throw vantor::RuntimeError(71, QStringLiteral("Disco não está pronto"));
            }
        };
        vantor::ConfigSession sessao;
        sessao.setFileSystemFactory([] { return std::make_unique<SemDisco>(); });
        w = std::make_unique<frmVantor>(box, std::move(sessao));
        abrir(0);
        QCOMPARE(box->calls.size(), size_t{1});
        QCOMPARE(box->calls[0].text,
                 QStringLiteral("Ocorreu o seguinte erro ao realizar operação.\r\rErro (71): "
                                "Disco não está pronto"));
        QCOMPARE(box->calls[0].style, 16);
        QCOMPARE(box->calls[0].caption, QStringLiteral("Erro"));
        QCOMPARE(w->modoTela, 3);
        QCOMPARE(control<QComboBox>(*w, "CmbBancoConexao")->count(), 0);
    }

    void accessKeyAltOClicksOk() {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTest::keyClick(w->windowHandle(), Qt::Key_O, Qt::AltModifier);
        // An access key animates the press before it clicks.
        QTRY_COMPARE(box->calls.size(), size_t{1});
        QCOMPARE(box->calls[0].text, QStringLiteral("Selecione o Produto!"));
    }

    void tvdOffersItsSectionsOnce() {
        abrir(2, QStringLiteral("TVD#a;#historico#b;#Filial2#c;#tvd#d;#"));
        QCOMPARE(itens(control<QComboBox>(*w, "CmbBancoConexao")),
                 QStringList({"Tvd", "Historico", "Filial2"}));
        QVERIFY(!control<QComboBox>(*w, "CmbBancoConexao")->lineEdit()->isReadOnly());
        clicar(control<QPushButton>(*w, "cmdOperacao(2)"));
        abrir(1);
        QCOMPARE(itens(control<QComboBox>(*w, "CmbBancoConexao")),
                 QStringList({"Operacao", "Historico"}));
        QVERIFY(control<QComboBox>(*w, "CmbBancoConexao")->lineEdit()->isReadOnly());
    }

    void databaseKindSwitch() {
        control<QLineEdit>(*w, "txtInitialCatalog")->setText(QStringLiteral("db"));
        control<QRadioButton>(*w, "OptBanco(1)")->setChecked(true);
        QCOMPARE(control<QLineEdit>(*w, "txtInitialCatalog")->text(), QStringLiteral("db"));
        control<QRadioButton>(*w, "OptBanco(0)")->setChecked(true);

        abrir(0);
        control<QLineEdit>(*w, "txtInitialCatalog")->setText(QStringLiteral("db"));
        clicar(control<QRadioButton>(*w, "OptBanco(1)"));
        QVERIFY(control<QLineEdit>(*w, "txtInitialCatalog")->text().isEmpty());
        QVERIFY(!control<QLineEdit>(*w, "txtInitialCatalog")->isEnabled());
        control<QLineEdit>(*w, "txtInitialCatalog")->setText(QStringLiteral("db"));
        clicar(control<QRadioButton>(*w, "OptBanco(0)"));
        QVERIFY(control<QLineEdit>(*w, "txtInitialCatalog")->text().isEmpty());
        QVERIFY(control<QLineEdit>(*w, "txtInitialCatalog")->isEnabled());
    }

    void filePathForBothDirectoryOptions() {
        control<QLineEdit>(*w, "txtNomeArquivo")->setText(QStringLiteral("  dbconfig.cfg  "));
        control<QLineEdit>(*w, "txtPath")->setText(QStringLiteral("/srv/conf/"));
        QCOMPARE(w->fnStrArquivo(), vantor::currentDirectory() + "/dbconfig.cfg");
        clicar(control<QRadioButton>(*w, "optDiretorio(1)"));
        QVERIFY(control<QLineEdit>(*w, "txtPath")->isEnabled() &&
                control<QPushButton>(*w, "cmdPath")->isEnabled());
        QCOMPARE(w->fnStrArquivo(), QStringLiteral("/srv/conf//dbconfig.cfg"));
        clicar(control<QRadioButton>(*w, "optDiretorio(0)"));
        QVERIFY(!control<QLineEdit>(*w, "txtPath")->isEnabled() &&
                !control<QPushButton>(*w, "cmdPath")->isEnabled());
        QCOMPARE(control<QLineEdit>(*w, "txtPath")->text(), QStringLiteral("/srv/conf/"));
    }

    void opensInAnotherDirectoryChosenOnTheCommandLine() {
        w->startInOtherDirectory(QStringLiteral("/srv/conf"));
        control<QLineEdit>(*w, "txtNomeArquivo")->setText(QStringLiteral("dbconfig.cfg"));
        QVERIFY(control<QRadioButton>(*w, "optDiretorio(1)")->isChecked());
        QVERIFY(control<QLineEdit>(*w, "txtPath")->isEnabled() &&
                control<QPushButton>(*w, "cmdPath")->isEnabled());
        QCOMPARE(w->fnStrArquivo(), QStringLiteral("/srv/conf/dbconfig.cfg"));
    }

    void cancelReturnsToTheInitialState() {
        abrir(2, QStringLiteral("TVD#Provider=MSDAORA;User Id=sa;Password=pw;STARTLOG=1;#"
                                "Filial#Data Source=f;#"));
        QVERIFY(control<QRadioButton>(*w, "optDiretorio(1)")->isChecked());
        QVERIFY(control<QRadioButton>(*w, "OptBanco(1)")->isChecked());
        QVERIFY(control<QCheckBox>(*w, "chkStartLog")->isChecked());
        clicar(control<QPushButton>(*w, "cmdOperacao(2)"));
        QCOMPARE(w->modoTela, 0);
        QCOMPARE(control<QComboBox>(*w, "cmbProduto")->currentIndex(), -1);
        QVERIFY(control<QComboBox>(*w, "cmbProduto")->isEnabled() &&
                control<QGroupBox>(*w, "Frame2")->isEnabled());
        QVERIFY(control<QRadioButton>(*w, "optDiretorio(0)")->isChecked() &&
                control<QRadioButton>(*w, "OptBanco(0)")->isChecked());
        QVERIFY(!control<QCheckBox>(*w, "chkStartLog")->isChecked());
        QCOMPARE(control<QComboBox>(*w, "CmbBancoConexao")->count(), 0);
        QVERIFY(control<QComboBox>(*w, "CmbBancoConexao")->currentText().isEmpty());
        for (QLineEdit* campo :
             {control<QLineEdit>(*w, "txtPath"), control<QLineEdit>(*w, "txtNomeArquivo"),
              control<QLineEdit>(*w, "txtDataSource"), control<QLineEdit>(*w, "txtUserID"),
              control<QLineEdit>(*w, "txtPassword"), control<QLineEdit>(*w, "txtVersao"),
              control<QLineEdit>(*w, "txtTrace")}) {
            QVERIFY(campo->text().isEmpty());
        }
        QVERIFY(box->calls.empty());

        // Nothing read before is left: the product opened next from an empty folder offers
        // only its own connections, and no stored user id or password stands in for the
        // emptied boxes.
        QTemporaryDir vazia;
        vantor::test::openFile(*w, 2, vazia.path());
        QCOMPARE(itens(control<QComboBox>(*w, "CmbBancoConexao")),
                 QStringList({"Tvd", "Historico"}));
        control<QLineEdit>(*w, "txtUserID")->clear();
        control<QLineEdit>(*w, "txtPassword")->clear();
        clicar(control<QPushButton>(*w, "cmdOperacao(1)"));
        QCOMPARE(box->calls.size(), size_t{1});
        QCOMPARE(box->calls[0].text, QStringLiteral("Os campos são de preenchimento obrigatório!"));
        QVERIFY(QDir(vazia.path()).isEmpty());
    }

    void exitAsksAndNoKeepsTheWindow() {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        box->answer(MessageBox::kNo);
        clicar(control<QPushButton>(*w, "cmdOperacao(3)"));
        QCOMPARE(box->calls.size(), size_t{1});
        QCOMPARE(box->calls[0].text, QStringLiteral("Deseja realmente fechar?"));
        QCOMPARE(box->calls[0].style, 292);
        QCOMPARE(box->calls[0].caption, QStringLiteral("Atenção"));
        QVERIFY(w->isVisible());

        box->answer(MessageBox::kYes);
        clicar(control<QPushButton>(*w, "cmdOperacao(3)"));
        QVERIFY(!w->isVisible());
    }

    void closeBoxEndsWithoutAsking() {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QVERIFY(w->close());
        QVERIFY(box->calls.empty());
    }

    void statusBarShowsVersionAndClock() {
        const QString antes = QTime::currentTime().toString(QStringLiteral("HH:mm"));
        w->tmrHora_Timer();
        const QString depois = QTime::currentTime().toString(QStringLiteral("HH:mm"));
        QCOMPARE(statusPanel(*w, 2), QStringLiteral("V.05.01.02"));
        QVERIFY(statusPanel(*w, 3) == antes || statusPanel(*w, 3) == depois);
        QCOMPARE(control<QTimer>(*w, "tmrHora")->interval(), 60000);
        QVERIFY(control<QTimer>(*w, "tmrHora")->isActive());
    }

    void credentialsAreMaskedAndStored() {
        abrir(0, QStringLiteral("Provider=SQLOLEDB;Data Source=srv;Initial Catalog=db;"
                                "User Id=sa;Password=p=w;Versao=;Cache Size=1;"));
        QCOMPARE(control<QLineEdit>(*w, "txtUserID")->text(), QStringLiteral("      "));
        QCOMPARE(control<QLineEdit>(*w, "txtPassword")->text(), QStringLiteral("      "));
        QCOMPARE(control<QLineEdit>(*w, "txtUserID")->echoMode(), QLineEdit::Password);
        QCOMPARE(control<QLineEdit>(*w, "txtDataSource")->text(), QStringLiteral("srv"));
        QCOMPARE(control<QLineEdit>(*w, "txtInitialCatalog")->text(), QStringLiteral("db"));
        QCOMPARE(control<QLineEdit>(*w, "txtCache")->text(), QStringLiteral("1"));
        // The untouched placeholders write the stored values back.
        for (const char* ajuste :
             {"txtTrace", "TxtQtdConexoes", "txtTemplates", "txtTimeProced", "txtTimeConexoes"}) {
            control<QLineEdit>(*w, ajuste)->setText(QStringLiteral("1"));
        }
        clicar(control<QPushButton>(*w, "cmdOperacao(1)"));
        QCOMPARE(box->calls.back().text, QStringLiteral("Arquivo Salvo com sucesso! "));
        const QByteArray gravado =
            vantor::test::readProtected(pasta->filePath(QStringLiteral("parambdxkq.dat")));
        QVERIFY2(gravado.contains("User Id=sa;Password=p=w;"), gravado.constData());
    }

    void switchingConnectionsKeepsAbsentKeys() {
        abrir(1, QStringLiteral("OPERACAO#Provider=SQLOLEDB;Initial Catalog=op;STARTLOG=1;"
                                "Versao=2;#HISTORICO#Provider=SQLOLEDB;STARTLOG=0;#"));
        QVERIFY(control<QCheckBox>(*w, "chkStartLog")->isChecked());
        QCOMPARE(statusPanel(*w, 1), QString());
        control<QComboBox>(*w, "CmbBancoConexao")->setCurrentIndex(1);
        QVERIFY(control<QCheckBox>(*w, "chkStartLog")->isChecked());
        QCOMPARE(control<QLineEdit>(*w, "txtVersao")->text(), QStringLiteral("2"));
        QCOMPARE(control<QLineEdit>(*w, "txtInitialCatalog")->text(), QStringLiteral("op"));
    }

    void oldFormatAndSuggestedValues() {
        abrir(1, QStringLiteral("Provider=MSDAORA;Data Source=velho;Cache Size=7;"));
        QCOMPARE(statusPanel(*w, 1), QStringLiteral("Paramêtros Sugeridos!"));
        QCOMPARE(control<QLineEdit>(*w, "txtDataSource")->text(), QStringLiteral("Servidor Banco"));
        QCOMPARE(control<QLineEdit>(*w, "txtCache")->text(), QStringLiteral("100"));
        QCOMPARE(control<QLineEdit>(*w, "txtVersao")->text(), QStringLiteral("1.09"));
        QVERIFY(control<QRadioButton>(*w, "OptBanco(0)")->isChecked());
        QCOMPARE(control<QLineEdit>(*w, "txtUserID")->echoMode(), QLineEdit::Normal);
        QCOMPARE(control<QLineEdit>(*w, "txtUserID")->text(), QStringLiteral("pkkz"));
    }

    void oldFormatNoteWhenTheSectionIsFound() {
        abrir(2, QStringLiteral("FILIAL#Data Source=f;#"));
        control<QComboBox>(*w, "CmbBancoConexao")->setCurrentIndex(2);
        QCOMPARE(control<QComboBox>(*w, "CmbBancoConexao")->currentText(),
                 QStringLiteral("FILIAL"));
        QCOMPARE(control<QLineEdit>(*w, "txtDataSource")->text(), QStringLiteral("f"));
        QCOMPARE(statusPanel(*w, 1),
                 QStringLiteral("Arquivo no formato antigo!Selecione o Banco Conexão"));
    }

    void suggestedDatabaseNameSurvivesAnOracleConnection() {
        abrir(2, QStringLiteral("TVD#Provider=MSDAORA;Data Source=ora;#"));
        QVERIFY(control<QRadioButton>(*w, "OptBanco(1)")->isChecked());
        QVERIFY(!control<QLineEdit>(*w, "txtInitialCatalog")->isEnabled());
        control<QComboBox>(*w, "CmbBancoConexao")->setCurrentIndex(1);
        QVERIFY(control<QRadioButton>(*w, "OptBanco(0)")->isChecked());
        QCOMPARE(control<QLineEdit>(*w, "txtInitialCatalog")->text(), QStringLiteral("DBQRN_KBW"));
        QVERIFY(control<QLineEdit>(*w, "txtInitialCatalog")->isEnabled());
        QCOMPARE(control<QLineEdit>(*w, "txtVersao")->text(), QStringLiteral("3.0.00"));
        QCOMPARE(control<QLineEdit>(*w, "txtTrace")->text(), QStringLiteral("0"));
    }

    void focusSelectsTheWholeText() {
        abrir(0);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        control<QLineEdit>(*w, "txtDataSource")->setText(QStringLiteral("servidor"));
        control<QLineEdit>(*w, "txtDataSource")->setCursorPosition(3);
        control<QLineEdit>(*w, "txtDataSource")->setFocus(Qt::MouseFocusReason);
        QCOMPARE(control<QLineEdit>(*w, "txtDataSource")->selectedText(),
                 QStringLiteral("servidor"));
        control<QLineEdit>(*w, "txtCache")->setText(QStringLiteral("100"));
        control<QLineEdit>(*w, "txtCache")->setCursorPosition(1);
        control<QLineEdit>(*w, "txtCache")->setFocus(Qt::MouseFocusReason);
        QVERIFY(control<QLineEdit>(*w, "txtCache")->selectedText().isEmpty());
    }

    void layoutFollowsTheTwipBounds() {
        QCOMPARE(w->size(), QSize(vantor::twipsToPixels(5145), vantor::twipsToPixels(8040)));
        QCOMPARE(w->minimumSize(), w->maximumSize());
        QVERIFY(
            !(w->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        const QRect tela = w->screen()->availableGeometry();
        QVERIFY((w->geometry().center() - tela.center()).manhattanLength() <= 2);
        QCOMPARE(control<QComboBox>(*w, "cmbProduto")->geometry(),
                 vantor::twips(2880, 75, 1680, 315));
        QCOMPARE(control<QPushButton>(*w, "cmdOperacao(4)")->geometry(),
                 vantor::twips(250, 720, 4455, 360));
        QCOMPARE(control<QPushButton>(*w, "cmdOperacao(4)")->parentWidget(),
                 control<QGroupBox>(*w, "Frame1"));
        QCOMPARE(control<QPushButton>(*w, "cmdOperacao(0)")->parentWidget(),
                 control<QGroupBox>(*w, "Frame2"));
        QCOMPARE(control<QPushButton>(*w, "cmdOperacao(1)")->text(), QStringLiteral("S&alvar"));
        QVERIFY(control<QPushButton>(*w, "cmdOperacao(3)")->font().bold());
        QVERIFY(control<QLabel>(*w, "Label1")->font().bold() &&
                control<QGroupBox>(*w, "Frame2")->font().bold());
        QVERIFY(!control<QRadioButton>(*w, "optDiretorio(0)")->font().bold() &&
                !control<QLineEdit>(*w, "txtPath")->font().bold());
        QCOMPARE(control<QLabel>(*w, "stbStatus.Panels(1)")->width(), vantor::twipsToPixels(2700));
        QCOMPARE(control<QLabel>(*w, "stbStatus.Panels(2)")->width(), vantor::twipsToPixels(1125));
        QCOMPARE(control<QLabel>(*w, "stbStatus.Panels(3)")->width(), vantor::twipsToPixels(1000));
        QCOMPARE(control<QLineEdit>(*w, "txtPassword")->echoMode(), QLineEdit::Password);
        // Keyboard order: product, directory options, path, "...", file name, SQL, log, ...
        QCOMPARE(proximoTab(control<QComboBox>(*w, "cmbProduto")),
                 control<QRadioButton>(*w, "optDiretorio(0)"));
        QCOMPARE(proximoTab(control<QLineEdit>(*w, "txtNomeArquivo")),
                 control<QRadioButton>(*w, "OptBanco(0)"));
        QCOMPARE(proximoTab(control<QLineEdit>(*w, "txtTimeConexoes")),
                 control<QPushButton>(*w, "cmdOperacao(1)"));
        QCOMPARE(proximoTab(control<QComboBox>(*w, "CmbBancoConexao")),
                 control<QPushButton>(*w, "cmdOperacao(0)"));
    }

    void pickerCancelledBeforeAnyConfirmationGivesALoneSeparator() {
        clicar(control<QRadioButton>(*w, "optDiretorio(1)"));
        QTimer::singleShot(0, [] {
            auto* picker = qobject_cast<vantor::frmDiretorio*>(QApplication::activeModalWidget());
            QVERIFY(picker);
            QTest::mouseClick(control<QPushButton>(*picker, "cmdCancelar"), Qt::LeftButton);
        });
        clicar(control<QPushButton>(*w, "cmdPath"));
        QCOMPARE(control<QLineEdit>(*w, "txtPath")->text(), QStringLiteral("/"));
        QVERIFY(box->calls.empty());
    }

    void pickerOkReturnsTheOpenedDirectory() {
        clicar(control<QRadioButton>(*w, "optDiretorio(1)"));
        QTimer::singleShot(0, [] {
            auto* picker = qobject_cast<vantor::frmDiretorio*>(QApplication::activeModalWidget());
            QVERIFY(picker);
            QCOMPARE(control<vantor::DirectoryList>(*picker, "diretorio")->path(),
                     vantor::currentDirectory());
            QTest::mouseClick(control<QPushButton>(*picker, "cmdOK"), Qt::LeftButton);
        });
        clicar(control<QPushButton>(*w, "cmdPath"));
        QCOMPARE(control<QLineEdit>(*w, "txtPath")->text(), vantor::currentDirectory() + "/");
    }
};

QTEST_MAIN(FrmVantorTest)
#include "frmVantor_qtest.moc"
