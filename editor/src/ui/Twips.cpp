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
    QFont fonte;
    fonte.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                       QStringLiteral("DejaVu Sans Condensed")});
    fonte.setStyleHint(QFont::SansSerif);
    fonte.setPointSizeF(kPontosFonte);
    fonte.setWeight(negrito ? QFont::Bold : QFont::Normal);
    return fonte;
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
