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

class SilentBox : public MessageBox {
public:
    int show(const QString&, int, const QString&) override { return kYes; }
};

// A GuiPLM file with both sections, as the window writes it; returns its path.
QString prepareFile(frmVantor& window, const QString& folder) {
    for (int connection = 0; connection < 2; ++connection) {
        test::openFile(window, Product::GuiPLM, folder);
        control<QComboBox>(window, "CmbBancoConexao")->setCurrentIndex(connection);
        control<QLineEdit>(window, "txtDataSource")
            ->setText(QStringLiteral("servidor-%1").arg(connection));
        control<QPushButton>(window, "cmdOperacao(1)")->click();
    }
    return folder + QStringLiteral("/wbn_config.wbn");
}

// The timed steps must really load the two sections, or the figures say nothing: each
// connection shows a server written for it, not the suggested one. Leaves the first
// connection shown.
bool loadedBothSections(const frmVantor& window) {
    QComboBox* connections = control<QComboBox>(window, "CmbBancoConexao");
    bool loaded = true;
    for (int connection : {1, 0}) {
        connections->setCurrentIndex(connection);
        loaded = loaded && control<QLineEdit>(window, "txtDataSource")
                               ->text()
                               .startsWith(QStringLiteral("servidor-"));
    }
    return loaded;
}

void BM_LoadThroughTheWindow(benchmark::State& state) {
    QTemporaryDir folder;
    frmVantor window(std::make_shared<SilentBox>());
    prepareFile(window, folder.path());
    for (auto _ : state) {
        test::openFile(window, Product::GuiPLM, folder.path());
        state.PauseTiming();
        if (!loadedBothSections(window)) {
            state.SkipWithError("the file was not loaded");
            break;
        }
        control<QPushButton>(window, "cmdOperacao(2)")->click();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadThroughTheWindow)->Unit(benchmark::kMillisecond);

void BM_SaveThroughTheWindow(benchmark::State& state) {
    QTemporaryDir folder;
    frmVantor window(std::make_shared<SilentBox>());
    prepareFile(window, folder.path());
    for (auto _ : state) {
        state.PauseTiming();
        test::openFile(window, Product::GuiPLM, folder.path());
        if (!loadedBothSections(window)) {
            state.SkipWithError("the file was not loaded");
            break;
        }
        control<QLineEdit>(window, "txtDataSource")->setText(QStringLiteral("servidor-novo"));
        state.ResumeTiming();
        control<QPushButton>(window, "cmdOperacao(1)")->click();
    }
}
BENCHMARK(BM_SaveThroughTheWindow)->Unit(benchmark::kMillisecond);

void BM_StoreWriteAndRead(benchmark::State& state) {
    QTemporaryDir folder;
    frmVantor window(std::make_shared<SilentBox>());
    const QString path = prepareFile(window, folder.path());
    SecureStoreLibrary library;
    AccessCodeBuilder codes;
    QByteArray text(kMaxTextLength, '\0');
    const int length = library.getBuffFile(path, text, codes.build());
    text.truncate(length);
    for (auto _ : state) {
        QByteArray copy = text;
        benchmark::DoNotOptimize(library.setBuffFile(path, copy, codes.build()));
        QByteArray readBack(kMaxTextLength, '\0');
        benchmark::DoNotOptimize(library.getBuffFile(path, readBack, codes.build()));
    }
    state.counters["bytes"] = length;
}
BENCHMARK(BM_StoreWriteAndRead)->Unit(benchmark::kMillisecond);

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
