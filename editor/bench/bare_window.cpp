// The baseline of the start-up timing: a Qt program that shows one empty window with the
// editor's caption and size, and nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Manutenção de arquivo de conexão com banco"));
    window.setFixedSize(343, 536);
    window.show();
    return QApplication::exec();
}
