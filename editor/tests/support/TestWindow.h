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
inline void openFile(frmVantor& window, int product, const QString& folder) {
    if (window.modoTela != 0) {
        control<QPushButton>(window, "cmdOperacao(2)")->click();
    }
    control<QComboBox>(window, "cmbProduto")->setCurrentIndex(product);
    control<QRadioButton>(window, "optDiretorio(1)")->setChecked(true);
    control<QLineEdit>(window, "txtPath")->setText(folder);
    control<QPushButton>(window, "cmdOperacao(0)")->click();
}

inline void openFile(frmVantor& window, Product product, const QString& folder) {
    openFile(window, static_cast<int>(product), folder);
}

// A window whose dialogs go to a message box of type Box, kept for the test to read.
// The session, when given, binds the store library, the clock or the file system the test
// chooses.
template <typename Box = ScriptedMessageBox>
struct TestWindow {
    explicit TestWindow(ConfigSession session = {})
        : box(std::make_shared<Box>()), w(box, std::move(session)) {}

    void open(int product, const QString& folder) { openFile(w, product, folder); }

    std::shared_ptr<Box> box;
    frmVantor w;
};

}  // namespace vantor::test
