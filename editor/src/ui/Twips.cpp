#include "ui/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace vantor {

namespace {
constexpr double kTwipsPorPolegada = 1440.0;
constexpr double kPontosFonte = 8.25;
}  // namespace

int twipsParaPixels(int twips) {
    const QScreen* tela = QGuiApplication::primaryScreen();
    const double dpi = tela ? tela->logicalDotsPerInch() : 96.0;
    return static_cast<int>(std::lround(twips * dpi / kTwipsPorPolegada));
}

QRect twips(int left, int top, int width, int height) {
    return {twipsParaPixels(left), twipsParaPixels(top), twipsParaPixels(width),
            twipsParaPixels(height)};
}

void posicionar(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(twips(left, top, width, height));
}

void posicionar(QWidget* widget, int left, int top) {
    widget->adjustSize();
    widget->move(twipsParaPixels(left), twipsParaPixels(top));
}

QFont fonteSistema(bool negrito) {
    // Built once: resolving the families against the installed fonts is the slow part.
    static const QFont normal = [] {
        QFont fonte;
        fonte.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                           QStringLiteral("DejaVu Sans Condensed")});
        fonte.setStyleHint(QFont::SansSerif);
        fonte.setPointSizeF(kPontosFonte);
        // Set explicitly, so a control inside a bold frame does not inherit the bold.
        fonte.setWeight(QFont::Normal);
        return fonte;
    }();
    static const QFont negrita = [] {
        QFont fonte = normal;
        fonte.setWeight(QFont::Bold);
        return fonte;
    }();
    return negrito ? negrita : normal;
}

void centralizar(QWidget* janela) {
    const QScreen* tela = janela->screen() ? janela->screen() : QGuiApplication::primaryScreen();
    if (!tela) {
        return;
    }
    QRect area = janela->frameGeometry();
    area.moveCenter(tela->availableGeometry().center());
    janela->move(area.topLeft());
}

}  // namespace vantor
