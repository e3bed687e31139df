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
QString semMarca(QString texto) {
    texto.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    texto.remove(u'&');
    texto.replace(u'\x01', u'&');
    return texto;
}

int larguraTexto(const QWidget* controle, const QString& texto) {
    return QFontMetrics(controle->font()).horizontalAdvance(semMarca(texto));
}

// The room the style leaves a button's caption beside its indicator or inside its bevel.
int espacoTexto(const QAbstractButton* botao) {
    QStyleOptionButton opcao;
    opcao.initFrom(botao);
    opcao.text = botao->text();
    QStyle::SubElement area = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(botao)) {
        area = QStyle::SE_CheckBoxContents;
    } else if (qobject_cast<const QRadioButton*>(botao)) {
        area = QStyle::SE_RadioButtonContents;
    }
    return botao->style()->subElementRect(area, &opcao, botao).width();
}

// The captions of window that do not fit, with how many pixels each lacks.
QStringList cortadas(const QWidget& janela) {
    QStringList faltas;
    const auto anotar = [&](const QWidget* controle, const QString& texto, int espaco) {
        const int falta = larguraTexto(controle, texto) - espaco;
        if (!texto.isEmpty() && falta > 0) {
            faltas << QStringLiteral("\"%1\" lacks %2 px").arg(texto).arg(falta);
        }
    };
    for (const QLabel* rotulo : janela.findChildren<QLabel*>()) {
        anotar(rotulo, rotulo->text(), rotulo->contentsRect().width());
    }
    for (const QAbstractButton* botao : janela.findChildren<QAbstractButton*>()) {
        anotar(botao, botao->text(), espacoTexto(botao));
    }
    for (const QGroupBox* moldura : janela.findChildren<QGroupBox*>()) {
        QStyleOptionGroupBox opcao;
        opcao.initFrom(moldura);
        opcao.text = moldura->title();
        opcao.subControls = QStyle::SC_GroupBoxLabel;
        const QRect titulo = moldura->style()->subControlRect(QStyle::CC_GroupBox, &opcao,
                                                              QStyle::SC_GroupBoxLabel, moldura);
        anotar(moldura, moldura->title(), moldura->width() - titulo.left());
    }
    return faltas;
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
        frmVantor janela(std::make_shared<test::ScriptedMessageBox>());
        const QStringList faltas = cortadas(janela);
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(u'\n')));
    }

    void pickerCaptionsFit() {
        frmDiretorio janela(std::make_shared<test::ScriptedMessageBox>());
        const QStringList faltas = cortadas(janela);
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(u'\n')));
    }
};

}  // namespace vantor

QTEST_MAIN(vantor::CaptionsTest)
#include "frmVantor_captions_qtest.moc"
