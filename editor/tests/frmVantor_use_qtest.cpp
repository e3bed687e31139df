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

#include "core/AccessCodeBuilder.h"
#include "core/SecureStoreLibrary.h"
#include "support/Controls.h"
#include "support/TestWindow.h"
#include "ui/frmVantor.h"

namespace vantor {

using test::control;

namespace {

const QString kSalvo = QStringLiteral("Arquivo Salvo com sucesso! ");
// A TVD connection with every field the save requires.
const QByteArray kLinhaTvd(
    "Provider=SQLOLEDB;Data Source=tvd;Initial Catalog=db;User Id=u;Password=p;Versao=3;");

// The plain bytes of a protected file, read with the real library.
QByteArray textoGravado(const QString& caminho) {
    SecureStoreLibrary biblioteca;
    AccessCodeBuilder codigo;
    QByteArray buffer(kMaxTextLength, '\0');
    const int lidos = biblioteca.getBuffFile(caminho, buffer, codigo.build());
    return lidos > 0 ? buffer.left(lidos) : QByteArray();
}

void gravarProtegido(const QString& caminho, QByteArray texto) {
    SecureStoreLibrary biblioteca;
    AccessCodeBuilder codigo;
    QVERIFY(biblioteca.setBuffFile(caminho, texto, codigo.build()) > 0);
}

struct Janela : test::TestWindow<> {
    void mostrar() {
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }

    // Presses "S&alvar" and answers yes to the confirmation.
    void salvar() {
        caixa->answers.clear();
        caixa->answer(MessageBox::kYes);
        QTest::mouseClick(control<QPushButton>(w, "cmdOperacao(1)"), Qt::LeftButton);
    }

    QString ultimaMensagem() const {
        return caixa->calls.empty() ? QString() : caixa->calls.back().text;
    }
};

// How a box gets the focus in the table tests.
enum class Foco { Mouse, MouseThenEnd, Teclado, Codigo };

void focar(QLineEdit* caixa, Foco como) {
    switch (como) {
        case Foco::Mouse:
            // Past the end of the text, where a click puts the cursor behind it.
            QTest::mouseClick(caixa, Qt::LeftButton, {},
                              QPoint(caixa->width() - 4, caixa->height() / 2));
            break;
        case Foco::MouseThenEnd:
            QTest::mouseClick(caixa, Qt::LeftButton, {}, QPoint(4, caixa->height() / 2));
            QTest::keyClick(caixa, Qt::Key_End);
            break;
        case Foco::Teclado:
            caixa->previousInFocusChain()->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            break;
        case Foco::Codigo:
            caixa->setFocus();
            break;
    }
}

}  // namespace

class FrmVantorUseTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        pasta_ = std::make_unique<QTemporaryDir>();
        QVERIFY(pasta_->isValid());
    }

    void typedCredentialsReplaceThePlaceholder_data() {
        QTest::addColumn<Foco>("como");
        QTest::newRow("mouse") << Foco::Mouse;
        QTest::newRow("mouse, then End") << Foco::MouseThenEnd;
        QTest::newRow("keyboard") << Foco::Teclado;
        QTest::newRow("code") << Foco::Codigo;
    }

    // After a load the masked boxes hold six blanks standing for the stored values; what the
    // user types there is saved alone, however the box got the focus.
    void typedCredentialsReplaceThePlaceholder() {
        QFETCH(Foco, como);
        Janela j;
        j.abrir(0, pasta_->path());
        control<QLineEdit>(j.w, "txtUserID")->setText(QStringLiteral("sa"));
        control<QLineEdit>(j.w, "txtPassword")->setText(QStringLiteral("pw"));
        j.salvar();
        QCOMPARE(j.ultimaMensagem(), kSalvo);

        j.abrir(0, pasta_->path());
        j.mostrar();
        const std::pair<QLineEdit*, QString> digitados[] = {
            {control<QLineEdit>(j.w, "txtUserID"), "novo"},
            {control<QLineEdit>(j.w, "txtPassword"), "nova"}};
        for (const auto& [caixa, texto] : digitados) {
            QCOMPARE(caixa->text(), QStringLiteral("      "));
            focar(caixa, como);
            QVERIFY(caixa->hasFocus());
            if (como != Foco::MouseThenEnd) {
                QCOMPARE(caixa->selectedText(), caixa->text());
            }
            QTest::keyClicks(caixa, texto);
            QCOMPARE(caixa->text(), texto);
        }
        j.salvar();
        QCOMPARE(j.ultimaMensagem(), kSalvo);
        const QByteArray gravado = textoGravado(pasta_->filePath(QStringLiteral("parambdxkq.dat")));
        QVERIFY2(gravado.contains("User Id=novo;Password=nova;"), gravado.constData());
    }

    // Only the server, database, user id and password boxes select their text when entered.
    void tabSelectsOnlyInTheConnectionBoxes() {
        Janela j;
        j.abrir(0, pasta_->path());
        const QList<QLineEdit*> caixas = j.w.findChildren<QLineEdit*>();
        for (QLineEdit* caixa : caixas) {
            caixa->setText(QStringLiteral("valor"));
        }
        j.mostrar();
        const QList<QLineEdit*> selecionam = {
            control<QLineEdit>(j.w, "txtDataSource"), control<QLineEdit>(j.w, "txtInitialCatalog"),
            control<QLineEdit>(j.w, "txtUserID"), control<QLineEdit>(j.w, "txtPassword")};
        QSet<QLineEdit*> vistas;
        control<QLineEdit>(j.w, "txtDataSource")->setFocus();
        for (int passo = 0; passo < 40; ++passo) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            auto* caixa = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            if (!caixa || !caixas.contains(caixa)) {
                continue;
            }
            vistas << caixa;
            QCOMPARE(caixa->hasSelectedText(), selecionam.contains(caixa));
        }
        QVERIFY(vistas.contains(control<QLineEdit>(j.w, "txtUserID")));
        QVERIFY(vistas.contains(control<QLineEdit>(j.w, "txtCache")));
        QVERIFY(vistas.contains(control<QLineEdit>(j.w, "txtTimeConexoes")));
    }

    void typedConnectionNameIsANewSection_data() {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QByteArray>("secaoGravada");
        QTest::addColumn<bool>("historicoFica");
        QTest::newRow("start of an existing name") << "Hist" << QByteArray("#HIST#") << true;
        QTest::newRow("a new name") << "Filial" << QByteArray("#FILIAL#") << true;
        // The typed name is the section saved, as if the user had typed it without Return.
        QTest::newRow("an existing name in full")
            << "Historico" << QByteArray("#HISTORICO#") << false;
    }

    // A name typed into the TVD selector is neither completed nor looked up: Return keeps the
    // connection shown, and the save writes it under the typed name.
    void typedConnectionNameIsANewSection() {
        QFETCH(QString, digitado);
        QFETCH(QByteArray, secaoGravada);
        QFETCH(bool, historicoFica);
        const QString arquivo = pasta_->filePath(QStringLiteral("dbconfig.cfg"));
        const QByteArray historico("HISTORICO#Provider=SQLOLEDB;Data Source=hist;#");
        gravarProtegido(arquivo, "TVD#" + kLinhaTvd + "#" + historico);
        Janela j;
        j.abrir(2, pasta_->path());
        j.mostrar();
        QComboBox* seletor = control<QComboBox>(j.w, "CmbBancoConexao");
        QTest::mouseClick(seletor->lineEdit(), Qt::LeftButton);
        seletor->lineEdit()->selectAll();
        QTest::keyClicks(seletor, digitado);
        QCOMPARE(seletor->currentText(), digitado);
        QTest::keyClick(seletor, Qt::Key_Return);
        QCOMPARE(seletor->currentText(), digitado);
        QCOMPARE(seletor->currentIndex(), 0);
        QCOMPARE(control<QLineEdit>(j.w, "txtDataSource")->text(), QStringLiteral("tvd"));

        j.salvar();
        QCOMPARE(j.ultimaMensagem(), kSalvo);
        const QByteArray gravado = textoGravado(arquivo);
        QCOMPARE(gravado.contains(historico), historicoFica);
        QVERIFY2(gravado.contains(secaoGravada + "Provider=SQLOLEDB;Data Source=tvd;"),
                 gravado.constData());
    }

    // Choosing an entry of the list shows its connection.
    void choosingAListedConnectionShowsIt() {
        const QString arquivo = pasta_->filePath(QStringLiteral("dbconfig.cfg"));
        gravarProtegido(arquivo,
                        "TVD#" + kLinhaTvd + "#HISTORICO#Provider=SQLOLEDB;Data Source=hist;#");
        Janela j;
        j.abrir(2, pasta_->path());
        j.mostrar();
        control<QComboBox>(j.w, "CmbBancoConexao")->setFocus();
        QTest::keyClick(control<QComboBox>(j.w, "CmbBancoConexao"), Qt::Key_Down);
        QCOMPARE(control<QComboBox>(j.w, "CmbBancoConexao")->currentText(),
                 QStringLiteral("Historico"));
        QCOMPARE(control<QLineEdit>(j.w, "txtDataSource")->text(), QStringLiteral("hist"));
    }

    // A screen reader names every control: a box by its label, a button by its caption.
    void everyControlHasAnAccessibleName() {
        Janela j;
        const auto semMarca = [](QString texto) { return texto.remove(u'&'); };
        int caixasRotuladas = 0;
        for (const QLabel* rotulo : j.w.findChildren<QLabel*>()) {
            if (QWidget* caixa = rotulo->buddy()) {
                QCOMPARE(caixa->accessibleName(), semMarca(rotulo->text()));
                caixasRotuladas += qobject_cast<QLineEdit*>(caixa) ? 1 : 0;
            }
        }
        // Every text box but the path, which the option "Outro:" names.
        QCOMPARE(caixasRotuladas, 12);
        QCOMPARE(control<QLineEdit>(j.w, "txtPath")->accessibleName(), QStringLiteral("Outro:"));
        for (const QAbstractButton* botao : j.w.findChildren<QAbstractButton*>()) {
            QCOMPARE(botao->accessibleName(), semMarca(botao->text()));
        }
        for (QWidget* controle : j.w.findChildren<QWidget*>()) {
            // The lists' drop-down popups are windows of their own.
            if (controle->window() == &j.w && controle->focusPolicy() & Qt::TabFocus &&
                !controle->focusProxy()) {
                QAccessibleInterface* leitor = QAccessible::queryAccessibleInterface(controle);
                QVERIFY(leitor);
                QVERIFY2(!leitor->text(QAccessible::Name).isEmpty(),
                         qPrintable(controle->metaObject()->className()));
            }
        }
    }

    // "&OK" lets pending events run while it applies the mode; a click on the just enabled
    // "S&alvar" then must not start a save in the middle of the load.
    void noSaveStartsWhileALoadRuns() {
        Janela j;
        j.mostrar();
        QTimer::singleShot(0, &j.w, [&j] {
            QTest::mouseClick(control<QPushButton>(j.w, "cmdOperacao(1)"), Qt::LeftButton);
        });
        control<QComboBox>(j.w, "cmbProduto")->setCurrentIndex(0);
        QTest::mouseClick(control<QPushButton>(j.w, "cmdOperacao(0)"), Qt::LeftButton);
        QCOMPARE(j.w.modoTela, 3);
        QVERIFY2(j.caixa->calls.empty(), qPrintable(j.ultimaMensagem()));
    }

    // A second click on "S&alvar" while the first save waits for its confirmation (a modal
    // box lets events run) does not start a second save.
    void noSecondSaveDuringASave() {
        struct CaixaComCliques : test::ScriptedMessageBox {
            int show(const QString& text, int style, const QString& caption) override {
                if (text == QStringLiteral("Deseja realmente salvar?") && confirmacoes++ == 0) {
                    QTest::mouseClick(salvar, Qt::LeftButton);
                    QCoreApplication::processEvents();
                }
                return ScriptedMessageBox::show(text, style, caption);
            }
            QPushButton* salvar = nullptr;
            int confirmacoes = 0;
        };
        test::TestWindow<CaixaComCliques> j;
        j.caixa->salvar = control<QPushButton>(j.w, "cmdOperacao(1)");
        j.w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j.w));
        j.abrir(0, pasta_->path());
        QTest::mouseClick(control<QPushButton>(j.w, "cmdOperacao(1)"), Qt::LeftButton);
        QCOMPARE(j.caixa->confirmacoes, 1);
        QCOMPARE(j.caixa->calls.back().text, kSalvo);
    }

private:
    std::unique_ptr<QTemporaryDir> pasta_;
};

}  // namespace vantor

QTEST_MAIN(vantor::FrmVantorUseTest)
#include "frmVantor_use_qtest.moc"
