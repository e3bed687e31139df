// The main window as a field user drives it: real mouse and keyboard events on the shown
// window, real files saved with the real store library into a temporary folder.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "core/AccessCodeBuilder.h"
#include "core/SecureStoreLibrary.h"
#include "support/JanelaDeTeste.h"
#include "ui/frmVantor.h"

namespace vantor {
namespace {

const QString kSalvo = QStringLiteral("Arquivo Salvo com sucesso! ");

// The plain bytes of a protected file, read with the real library.
QByteArray textoGravado(const QString& caminho) {
    SecureStoreLibrary biblioteca;
    AccessCodeBuilder codigo;
    QByteArray buffer(frmVantor::kTamanhoBuffer, '\0');
    const int lidos = biblioteca.getBuffFile(caminho, buffer, codigo.build());
    return lidos > 0 ? buffer.left(lidos) : QByteArray();
}

struct Janela : test::JanelaDeTeste<> {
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
        QTest::mouseClick(w.cmdOperacao[1], Qt::LeftButton);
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
        j.w.txtUserID->setText(QStringLiteral("sa"));
        j.w.txtPassword->setText(QStringLiteral("pw"));
        j.salvar();
        QCOMPARE(j.ultimaMensagem(), kSalvo);

        j.abrir(0, pasta_->path());
        j.mostrar();
        const std::pair<QLineEdit*, QString> digitados[] = {{j.w.txtUserID, "novo"},
                                                            {j.w.txtPassword, "nova"}};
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
        const QList<QLineEdit*> selecionam = {j.w.txtDataSource, j.w.txtInitialCatalog,
                                              j.w.txtUserID, j.w.txtPassword};
        QSet<QLineEdit*> vistas;
        j.w.txtDataSource->setFocus();
        for (int passo = 0; passo < 40; ++passo) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            auto* caixa = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            if (!caixa || !caixas.contains(caixa)) {
                continue;
            }
            vistas << caixa;
            QCOMPARE(caixa->hasSelectedText(), selecionam.contains(caixa));
        }
        QVERIFY(vistas.contains(j.w.txtUserID));
        QVERIFY(vistas.contains(j.w.txtCache));
        QVERIFY(vistas.contains(j.w.txtTimeConexoes));
    }

private:
    std::unique_ptr<QTemporaryDir> pasta_;
};

}  // namespace vantor

QTEST_MAIN(vantor::FrmVantorUseTest)
#include "frmVantor_use_qtest.moc"
