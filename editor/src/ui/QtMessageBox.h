// The message box on screen: numeric styles mapped onto QMessageBox.
#pragma once

#include "core/MessageBox.h"

namespace vantor {

class QtMessageBox : public MessageBox {
public:
    int show(const QString& text, int style = kOkOnly, const QString& caption = {}) override;
};

}  // namespace vantor
