// The main window as the window tests and the benchmark drive it: opening a product's file
// from a folder as a user does, with dialogs answered by a scripted message box.
// Header only: the shared test sources that are compiled apart must not need widgets.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <memory>
#include <utility>

#include "core/ConfigSession.h"
#include "core/Product.h"
#include "support/Controls.h"
#include "support/ScriptedMessageBox.h"
#include "ui/frmVantor.h"

namespace vantor::test {

// Chooses the product, "Outro:" with the folder, and presses "&OK". A save resets the fields
// but keeps the window's mode, so an open window first returns to idle with "&Cancelar".
inline void openFile(frmVantor& janela, int produto, const QString& pasta) {
    if (janela.modoTela != 0) {
        control<QPushButton>(janela, "cmdOperacao(2)")->click();
    }
    control<QComboBox>(janela, "cmbProduto")->setCurrentIndex(produto);
    control<QRadioButton>(janela, "optDiretorio(1)")->setChecked(true);
    control<QLineEdit>(janela, "txtPath")->setText(pasta);
    control<QPushButton>(janela, "cmdOperacao(0)")->click();
}

inline void openFile(frmVantor& janela, Product produto, const QString& pasta) {
    openFile(janela, static_cast<int>(produto), pasta);
}

// A window whose dialogs go to a message box of type Caixa, kept for the test to read.
// The session, when given, binds the store library, the clock or the file system the test
// chooses.
template <typename Caixa = ScriptedMessageBox>
struct TestWindow {
    explicit TestWindow(ConfigSession session = {})
        : caixa(std::make_shared<Caixa>()), w(caixa, std::move(session)) {}

    void abrir(int produto, const QString& pasta) { openFile(w, produto, pasta); }

    std::shared_ptr<Caixa> caixa;
    frmVantor w;
};

}  // namespace vantor::test
