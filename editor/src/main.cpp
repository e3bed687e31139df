#include <QApplication>

#include "ui/frmVantor.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantor"));
    vantor::frmVantor janela;
    janela.show();
    return QApplication::exec();
}
