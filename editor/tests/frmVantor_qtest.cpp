// The main window driven through its real widgets on the offscreen platform.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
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

#include "core/ConfigWriter.h"
#include "core/CurrentDirectory.h"
#include "core/RuntimeError.h"
#include "support/ScriptedMessageBox.h"
#include "ui/Twips.h"
#include "ui/frmDiretorio.h"
#include "ui/frmVantor.h"

using vantor::frmVantor;
using vantor::MessageBox;
using vantor::test::ScriptedMessageBox;

namespace {

// Enabled flags of the controls the mode table lists, own flags (a disabled frame does not
// clear them).
struct Estado {
    bool ok, salvar, cancelar, sair, testar, produto, bancoConexao, optBanco, startLog, conexao,
        versao, ajustes, frame2;
};

Estado estado(const frmVantor& w) {
    auto proprio = [](const QWidget* c) { return !c->testAttribute(Qt::WA_ForceDisabled); };
    return {proprio(w.cmdOperacao[0]),
            proprio(w.cmdOperacao[1]),
            proprio(w.cmdOperacao[2]),
            proprio(w.cmdOperacao[3]),
            proprio(w.cmdOperacao[4]),
            proprio(w.cmbProduto),
            proprio(w.CmbBancoConexao),
            proprio(w.OptBanco[0]) && proprio(w.OptBanco[1]),
            proprio(w.chkStartLog),
            proprio(w.txtDataSource) && proprio(w.txtInitialCatalog) && proprio(w.txtUserID) &&
                proprio(w.txtPassword),
            proprio(w.txtVersao),
            proprio(w.txtCache) && proprio(w.txtTrace) && proprio(w.TxtQtdConexoes) &&
                proprio(w.txtTemplates) && proprio(w.txtTimeProced) && proprio(w.txtTimeConexoes),
            w.Frame2->isEnabled()};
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

    void abrir(int produto, const QString& texto = {}) {
        w->cmbProduto->setCurrentIndex(produto);
        w->session().setLoadBuffer(texto);
        clicar(w->cmdOperacao[0]);
    }

private slots:
    void init() {
        box = std::make_shared<ScriptedMessageBox>();
        w = std::make_unique<frmVantor>(box);
    }
    void cleanup() { w.reset(); }

    void startsIdleWithNothingChosen() {
        QCOMPARE(w->windowTitle(), QStringLiteral("Manutenção de arquivo de conexão com banco"));
        QCOMPARE(w->modoTela, 0);
        QCOMPARE(w->cmbProduto->currentIndex(), -1);
        QCOMPARE(itens(w->cmbProduto), QStringList({"PLM", "GuiPLM", "TVD"}));
        QVERIFY(w->optDiretorio[0]->isChecked());
        QVERIFY(w->OptBanco[0]->isChecked());
        QVERIFY(!w->chkStartLog->isChecked());
        QCOMPARE(w->CmbBancoConexao->count(), 0);
        QVERIFY(w->txtNomeArquivo->text().isEmpty());
        QCOMPARE(w->session().loadBuffer(), QString(4096, u' '));
        QVERIFY(!w->session().fileLoaded());
        QVERIFY(!w->txtPath->isEnabled() && !w->cmdPath->isEnabled());
        QCOMPARE(w->statusPanel(1), QString());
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
        QCOMPARE(w->CmbBancoConexao->currentText(), QStringLiteral("Operacao"));

        for (int produto : {1, 2}) {
            clicar(w->cmdOperacao[2]);
            QVERIFY(estado(*w) == modo0);
            abrir(produto);
            QCOMPARE(w->modoTela, 4);
            QVERIFY(estado(*w) == modo4);
            QVERIFY(w->CmbBancoConexao->isEnabled());
            QCOMPARE(w->CmbBancoConexao->currentIndex(), 0);
        }
        // The disabled frame makes its members inert while they keep their own flags.
        QVERIFY(!w->txtNomeArquivo->isEnabled());
        QVERIFY(w->txtNomeArquivo->isEnabledTo(w->Frame2));
    }

    void fieldColoursFollowTheEnabledState() {
        abrir(0);
        const QColor fundo = frmVantor::systemColor(5);
        const QColor borda = frmVantor::systemColor(11);
        QVERIFY(fundo != borda);
        QCOMPARE(w->txtDataSource->palette().color(QPalette::Base), fundo);
        QCOMPARE(w->txtCache->palette().color(QPalette::Base), fundo);
        QCOMPARE(w->txtVersao->palette().color(QPalette::Base), borda);
        QCOMPARE(w->txtPath->palette().color(QPalette::Base), borda);
    }

    void fileNameFollowsTheProduct() {
        const char* nomes[] = {"parambdxkq.dat", "wbn_config.wbn", "dbconfig.cfg"};
        for (int i : {2, 0, 1}) {
            w->cmbProduto->setCurrentIndex(i);
            QCOMPARE(w->txtNomeArquivo->text(), QString::fromLatin1(nomes[i]));
        }
    }

    void okWithoutProductOnlyAsks() {
        w->txtDataSource->setText(QStringLiteral("x"));
        clicar(w->cmdOperacao[0]);
        QCOMPARE(box->calls.size(), size_t{1});
        QCOMPARE(box->calls[0].text, QStringLiteral("Selecione o Produto!"));
        QCOMPARE(box->calls[0].style, 64);
        QCOMPARE(box->calls[0].caption, QStringLiteral("Atenção"));
        QCOMPARE(w->modoTela, 0);
        QCOMPARE(w->txtDataSource->text(), QStringLiteral("x"));
    }

    void aFailureInsideAnOperationIsReportedByItsButton() {
        // A file system whose drive is not ready: the load fails at its first question.
        class SemDisco : public vantor::FileSystemObject {
        public:
            bool FileExists(const QString&) override {
                throw vantor::RuntimeError(71, QStringLiteral("Disco não está pronto"));
            }
        };
        w->session().setFileSystemFactory([] { return std::make_unique<SemDisco>(); });
        abrir(0);
        QCOMPARE(box->calls.size(), size_t{1});
        QCOMPARE(box->calls[0].text,
                 QStringLiteral("Ocorreu o seguinte erro ao realizar operação.\r\rErro (71): "
                                "Disco não está pronto"));
        QCOMPARE(box->calls[0].style, 16);
        QCOMPARE(box->calls[0].caption, QStringLiteral("Erro"));
        QVERIFY(!w->session().fileLoaded());
        QCOMPARE(w->modoTela, 3);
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
        QCOMPARE(itens(w->CmbBancoConexao), QStringList({"Tvd", "Historico", "Filial2"}));
        QVERIFY(!w->CmbBancoConexao->lineEdit()->isReadOnly());
        clicar(w->cmdOperacao[2]);
        abrir(1);
        QCOMPARE(itens(w->CmbBancoConexao), QStringList({"Operacao", "Historico"}));
        QVERIFY(w->CmbBancoConexao->lineEdit()->isReadOnly());
    }

    void databaseKindSwitch() {
        w->txtInitialCatalog->setText(QStringLiteral("db"));
        w->OptBanco[1]->setChecked(true);
        QCOMPARE(w->txtInitialCatalog->text(), QStringLiteral("db"));
        w->OptBanco[0]->setChecked(true);

        abrir(0);
        w->txtInitialCatalog->setText(QStringLiteral("db"));
        clicar(w->OptBanco[1]);
        QVERIFY(w->txtInitialCatalog->text().isEmpty());
        QVERIFY(!w->txtInitialCatalog->isEnabled());
        w->txtInitialCatalog->setText(QStringLiteral("db"));
        clicar(w->OptBanco[0]);
        QVERIFY(w->txtInitialCatalog->text().isEmpty());
        QVERIFY(w->txtInitialCatalog->isEnabled());
    }

    void filePathForBothDirectoryOptions() {
        w->txtNomeArquivo->setText(QStringLiteral("  dbconfig.cfg  "));
        w->txtPath->setText(QStringLiteral("/srv/conf/"));
        QCOMPARE(w->fnStrArquivo(), vantor::currentDirectory() + "/dbconfig.cfg");
        clicar(w->optDiretorio[1]);
        QVERIFY(w->txtPath->isEnabled() && w->cmdPath->isEnabled());
        QCOMPARE(w->fnStrArquivo(), QStringLiteral("/srv/conf//dbconfig.cfg"));
        clicar(w->optDiretorio[0]);
        QVERIFY(!w->txtPath->isEnabled() && !w->cmdPath->isEnabled());
        QCOMPARE(w->txtPath->text(), QStringLiteral("/srv/conf/"));
    }

    void opensInAnotherDirectoryChosenOnTheCommandLine() {
        w->startInOtherDirectory(QStringLiteral("/srv/conf"));
        w->txtNomeArquivo->setText(QStringLiteral("dbconfig.cfg"));
        QVERIFY(w->optDiretorio[1]->isChecked());
        QVERIFY(w->txtPath->isEnabled() && w->cmdPath->isEnabled());
        QCOMPARE(w->fnStrArquivo(), QStringLiteral("/srv/conf/dbconfig.cfg"));
    }

    void cancelReturnsToTheInitialState() {
        clicar(w->optDiretorio[1]);
        w->txtPath->setText(QStringLiteral("/tmp/"));
        abrir(2, QStringLiteral("TVD#Provider=MSDAORA;STARTLOG=1;#"));
        QVERIFY(w->OptBanco[1]->isChecked());
        QVERIFY(w->chkStartLog->isChecked());
        clicar(w->cmdOperacao[2]);
        QCOMPARE(w->modoTela, 0);
        QCOMPARE(w->cmbProduto->currentIndex(), -1);
        QVERIFY(w->cmbProduto->isEnabled() && w->Frame2->isEnabled());
        QVERIFY(w->optDiretorio[0]->isChecked() && w->OptBanco[0]->isChecked());
        QVERIFY(!w->chkStartLog->isChecked());
        QCOMPARE(w->CmbBancoConexao->count(), 0);
        QVERIFY(w->CmbBancoConexao->currentText().isEmpty());
        for (QLineEdit* campo : {w->txtPath, w->txtNomeArquivo, w->txtDataSource, w->txtUserID,
                                 w->txtPassword, w->txtVersao, w->txtTrace}) {
            QVERIFY(campo->text().isEmpty());
        }
        QVERIFY(w->session().storedUserId().isEmpty() && w->session().storedPassword().isEmpty());
        QCOMPARE(w->session().loadBuffer(), QString(4096, u' '));
        QVERIFY(box->calls.empty());
    }

    void exitAsksAndNoKeepsTheWindow() {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        box->answer(MessageBox::kNo);
        clicar(w->cmdOperacao[3]);
        QCOMPARE(box->calls.size(), size_t{1});
        QCOMPARE(box->calls[0].text, QStringLiteral("Deseja realmente fechar?"));
        QCOMPARE(box->calls[0].style, 292);
        QCOMPARE(box->calls[0].caption, QStringLiteral("Atenção"));
        QVERIFY(w->isVisible());

        box->answer(MessageBox::kYes);
        clicar(w->cmdOperacao[3]);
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
        QCOMPARE(w->statusPanel(2), QStringLiteral("V.05.01.02"));
        QVERIFY(w->statusPanel(3) == antes || w->statusPanel(3) == depois);
        QCOMPARE(w->tmrHora->interval(), 60000);
        QVERIFY(w->tmrHora->isActive());
    }

    void credentialsAreMaskedAndStored() {
        abrir(0, QStringLiteral("Provider=SQLOLEDB;Data Source=srv;Initial Catalog=db;"
                                "User Id=sa;Password=p=w;Versao=;Cache Size=1;"));
        QCOMPARE(w->session().storedUserId(), QStringLiteral("sa"));
        QCOMPARE(w->session().storedPassword(), QStringLiteral("p=w"));
        QCOMPARE(w->txtUserID->text(), QStringLiteral("      "));
        QCOMPARE(w->txtPassword->text(), QStringLiteral("      "));
        QCOMPARE(w->txtUserID->echoMode(), QLineEdit::Password);
        QCOMPARE(w->txtDataSource->text(), QStringLiteral("srv"));
        QCOMPARE(w->txtInitialCatalog->text(), QStringLiteral("db"));
        QCOMPARE(w->txtCache->text(), QStringLiteral("1"));
        // The untouched placeholders write the stored values back.
        const QString linha =
            vantor::composeLine(vantor::Product::PLM, w->shownRecord(), w->session().storedUserId(),
                                w->session().storedPassword());
        QVERIFY(linha.contains(QStringLiteral("User Id=sa;Password=p=w;")));
    }

    void switchingConnectionsKeepsAbsentKeys() {
        abrir(1, QStringLiteral("OPERACAO#Provider=SQLOLEDB;Initial Catalog=op;STARTLOG=1;"
                                "Versao=2;#HISTORICO#Provider=SQLOLEDB;STARTLOG=0;#"));
        QVERIFY(w->chkStartLog->isChecked());
        QCOMPARE(w->statusPanel(1), QString());
        w->CmbBancoConexao->setCurrentIndex(1);
        QVERIFY(w->chkStartLog->isChecked());
        QCOMPARE(w->txtVersao->text(), QStringLiteral("2"));
        QCOMPARE(w->txtInitialCatalog->text(), QStringLiteral("op"));
    }

    void oldFormatAndSuggestedValues() {
        abrir(1, QStringLiteral("Provider=MSDAORA;Data Source=velho;Cache Size=7;"));
        QCOMPARE(w->statusPanel(1), QStringLiteral("Paramêtros Sugeridos!"));
        QCOMPARE(w->txtDataSource->text(), QStringLiteral("Servidor Banco"));
        QCOMPARE(w->txtCache->text(), QStringLiteral("100"));
        QCOMPARE(w->txtVersao->text(), QStringLiteral("1.09"));
        QVERIFY(w->OptBanco[0]->isChecked());
        QCOMPARE(w->txtUserID->echoMode(), QLineEdit::Normal);
        QCOMPARE(w->txtUserID->text(), QStringLiteral("pkkz"));
    }

    void oldFormatNoteWhenTheSectionIsFound() {
        abrir(2, QStringLiteral("FILIAL#Data Source=f;#"));
        w->CmbBancoConexao->setCurrentIndex(2);
        QCOMPARE(w->CmbBancoConexao->currentText(), QStringLiteral("FILIAL"));
        QCOMPARE(w->txtDataSource->text(), QStringLiteral("f"));
        QCOMPARE(w->statusPanel(1),
                 QStringLiteral("Arquivo no formato antigo!Selecione o Banco Conexão"));
    }

    void suggestedDatabaseNameSurvivesAnOracleConnection() {
        abrir(2, QStringLiteral("TVD#Provider=MSDAORA;Data Source=ora;#"));
        QVERIFY(w->OptBanco[1]->isChecked());
        QVERIFY(!w->txtInitialCatalog->isEnabled());
        w->CmbBancoConexao->setCurrentIndex(1);
        QVERIFY(w->OptBanco[0]->isChecked());
        QCOMPARE(w->txtInitialCatalog->text(), QStringLiteral("DBQRN_KBW"));
        QVERIFY(w->txtInitialCatalog->isEnabled());
        QCOMPARE(w->txtVersao->text(), QStringLiteral("3.0.00"));
        QCOMPARE(w->txtTrace->text(), QStringLiteral("0"));
    }

    void focusSelectsTheWholeText() {
        abrir(0);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->txtDataSource->setText(QStringLiteral("servidor"));
        w->txtDataSource->setCursorPosition(3);
        w->txtDataSource->setFocus(Qt::MouseFocusReason);
        QCOMPARE(w->txtDataSource->selectedText(), QStringLiteral("servidor"));
        w->txtCache->setText(QStringLiteral("100"));
        w->txtCache->setCursorPosition(1);
        w->txtCache->setFocus(Qt::MouseFocusReason);
        QVERIFY(w->txtCache->selectedText().isEmpty());
    }

    void layoutFollowsTheTwipBounds() {
        QCOMPARE(w->size(), QSize(vantor::twipsToPixels(5145), vantor::twipsToPixels(8040)));
        QCOMPARE(w->minimumSize(), w->maximumSize());
        QVERIFY(
            !(w->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        const QRect tela = w->screen()->availableGeometry();
        QVERIFY((w->geometry().center() - tela.center()).manhattanLength() <= 2);
        QCOMPARE(w->cmbProduto->geometry(), vantor::twips(2880, 75, 1680, 315));
        QCOMPARE(w->cmdOperacao[4]->geometry(), vantor::twips(250, 720, 4455, 360));
        QCOMPARE(w->cmdOperacao[4]->parentWidget(), w->Frame1);
        QCOMPARE(w->cmdOperacao[0]->parentWidget(), w->Frame2);
        QCOMPARE(w->cmdOperacao[1]->text(), QStringLiteral("S&alvar"));
        QVERIFY(w->cmdOperacao[3]->font().bold());
        QVERIFY(w->Label1->font().bold() && w->Frame2->font().bold());
        QVERIFY(!w->optDiretorio[0]->font().bold() && !w->txtPath->font().bold());
        QCOMPARE(w->stbPaineis[0]->width(), vantor::twipsToPixels(2700));
        QCOMPARE(w->stbPaineis[1]->width(), vantor::twipsToPixels(1125));
        QCOMPARE(w->stbPaineis[2]->width(), vantor::twipsToPixels(1000));
        QCOMPARE(w->txtPassword->echoMode(), QLineEdit::Password);
        // Keyboard order: product, directory options, path, "...", file name, SQL, log, ...
        QCOMPARE(proximoTab(w->cmbProduto), w->optDiretorio[0]);
        QCOMPARE(proximoTab(w->txtNomeArquivo), w->OptBanco[0]);
        QCOMPARE(proximoTab(w->txtTimeConexoes), w->cmdOperacao[1]);
        QCOMPARE(proximoTab(w->CmbBancoConexao), w->cmdOperacao[0]);
    }

    void pickerCancelledBeforeAnyConfirmationGivesALoneSeparator() {
        clicar(w->optDiretorio[1]);
        QTimer::singleShot(0, [] {
            auto* picker = qobject_cast<vantor::frmDiretorio*>(QApplication::activeModalWidget());
            QVERIFY(picker);
            QTest::mouseClick(picker->cmdCancelar, Qt::LeftButton);
        });
        clicar(w->cmdPath);
        QCOMPARE(w->txtPath->text(), QStringLiteral("/"));
        QVERIFY(box->calls.empty());
    }

    void pickerOkReturnsTheOpenedDirectory() {
        clicar(w->optDiretorio[1]);
        QTimer::singleShot(0, [] {
            auto* picker = qobject_cast<vantor::frmDiretorio*>(QApplication::activeModalWidget());
            QVERIFY(picker);
            QCOMPARE(picker->diretorio->path(), vantor::currentDirectory());
            QTest::mouseClick(picker->cmdOK, Qt::LeftButton);
        });
        clicar(w->cmdPath);
        QCOMPARE(w->txtPath->text(), vantor::currentDirectory() + "/");
    }
};

QTEST_MAIN(FrmVantorTest)
#include "frmVantor_qtest.moc"
