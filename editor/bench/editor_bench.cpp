// Time of one load and one save of a configuration file through the real window, with the
// real store library and a message box that answers at once. The store's own write and read
// of the same text are timed beside them, to show how much of each step is the window's.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "core/AccessCodeBuilder.h"
#include "core/SecureStoreLibrary.h"
#include "support/Controls.h"
#include "support/TestWindow.h"
#include "ui/frmVantor.h"

namespace vantor {

using test::control;

namespace {

class CaixaSilenciosa : public MessageBox {
public:
    int show(const QString&, int, const QString&) override { return kYes; }
};

// A GuiPLM file with both sections, as the window writes it; returns its path.
QString prepararArquivo(frmVantor& janela, const QString& pasta) {
    for (int conexao = 0; conexao < 2; ++conexao) {
        test::openFile(janela, Product::GuiPLM, pasta);
        control<QComboBox>(janela, "CmbBancoConexao")->setCurrentIndex(conexao);
        control<QLineEdit>(janela, "txtDataSource")
            ->setText(QStringLiteral("servidor-%1").arg(conexao));
        control<QPushButton>(janela, "cmdOperacao(1)")->click();
    }
    return pasta + QStringLiteral("/wbn_config.wbn");
}

// The timed steps must really load the two sections, or the figures say nothing: each
// connection shows a server written for it, not the suggested one. Leaves the first
// connection shown.
bool carregouAsDuasSecoes(const frmVantor& janela) {
    QComboBox* conexoes = control<QComboBox>(janela, "CmbBancoConexao");
    bool carregou = true;
    for (int conexao : {1, 0}) {
        conexoes->setCurrentIndex(conexao);
        carregou = carregou && control<QLineEdit>(janela, "txtDataSource")
                                   ->text()
                                   .startsWith(QStringLiteral("servidor-"));
    }
    return carregou;
}

void BM_CarregarPelaJanela(benchmark::State& state) {
    QTemporaryDir pasta;
    frmVantor janela(std::make_shared<CaixaSilenciosa>());
    prepararArquivo(janela, pasta.path());
    for (auto _ : state) {
        test::openFile(janela, Product::GuiPLM, pasta.path());
        state.PauseTiming();
        if (!carregouAsDuasSecoes(janela)) {
            state.SkipWithError("the file was not loaded");
            break;
        }
        control<QPushButton>(janela, "cmdOperacao(2)")->click();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CarregarPelaJanela)->Unit(benchmark::kMillisecond);

void BM_SalvarPelaJanela(benchmark::State& state) {
    QTemporaryDir pasta;
    frmVantor janela(std::make_shared<CaixaSilenciosa>());
    prepararArquivo(janela, pasta.path());
    for (auto _ : state) {
        state.PauseTiming();
        test::openFile(janela, Product::GuiPLM, pasta.path());
        if (!carregouAsDuasSecoes(janela)) {
            state.SkipWithError("the file was not loaded");
            break;
        }
        control<QLineEdit>(janela, "txtDataSource")->setText(QStringLiteral("servidor-novo"));
        state.ResumeTiming();
        control<QPushButton>(janela, "cmdOperacao(1)")->click();
    }
}
BENCHMARK(BM_SalvarPelaJanela)->Unit(benchmark::kMillisecond);

void BM_BibliotecaGravarELer(benchmark::State& state) {
    QTemporaryDir pasta;
    frmVantor janela(std::make_shared<CaixaSilenciosa>());
    const QString caminho = prepararArquivo(janela, pasta.path());
    SecureStoreLibrary biblioteca;
    AccessCodeBuilder codigo;
    QByteArray texto(kMaxTextLength, '\0');
    const int tamanho = biblioteca.getBuffFile(caminho, texto, codigo.build());
    texto.truncate(tamanho);
    for (auto _ : state) {
        QByteArray copia = texto;
        benchmark::DoNotOptimize(biblioteca.setBuffFile(caminho, copia, codigo.build()));
        QByteArray lido(kMaxTextLength, '\0');
        benchmark::DoNotOptimize(biblioteca.getBuffFile(caminho, lido, codigo.build()));
    }
    state.counters["bytes"] = tamanho;
}
BENCHMARK(BM_BibliotecaGravarELer)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantor

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
