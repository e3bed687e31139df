// Loading, validating and saving the configuration file.
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "core/Messages.h"
#include "core/RuntimeError.h"
#include "ui/frmVantor.h"

namespace vantor {

void frmVantor::CarregaArquivo() {
    syncSession();
    if (session_.load().status == LoadResult::Status::Converted) {
        setStatusPanel(1, messages::kConverted);
    }
}

bool frmVantor::fnValidaCampos(int sProduto) {
    syncSession();
    session_.setProduct(productAt(sProduto));
    const bool valid = session_.requiredFieldsFilled(shownRecord());
    if (!valid) {
        messages_->show(messages::kRequiredFields, MessageBox::kCritical,
                        MessageBox::kCaptionAttention);
    }
    return valid;
}

// The stored user id and password that the save writes for blank boxes are the session's own.
void frmVantor::sbGeraArquivo(const QString&, const QString&) {
    try {
        syncSession();
        const SaveCheck check = session_.checkSave(shownRecord(), CmbBancoConexao->currentText());
        if (!saveCheckPassed(check)) {
            return;
        }
        if (messages_->show(messages::kConfirmSave, MessageBox::kStyleConfirm,
                            MessageBox::kCaptionAttention) != MessageBox::kNo) {
            if (session_.write(check.text.text).written) {
                messages_->show(messages::kSaved, MessageBox::kInformation,
                                MessageBox::kCaptionAttention);
            }
        }
        // A save that ends normally, written or not, leaves nothing loaded and no stored
        // credentials (the reset clears both), so the next save starts from a fresh load.
        sbLimpaTela();
    } catch (...) {
        messages_->show(inlineFailureMessage(messages::kWriteFailure, currentError()),
                        MessageBox::kCritical, MessageBox::kCaptionError);
    }
}

// Shows why the save cannot go on, if it cannot; a missing directory is a numbered failure.
bool frmVantor::saveCheckPassed(const SaveCheck& check) {
    switch (check.status) {
        case SaveCheck::Status::Ready:
            return true;
        case SaveCheck::Status::MissingDirectory:
            throw messages::missingDirectory();
        case SaveCheck::Status::MustReload:
            messages_->show(messages::kMustReload, MessageBox::kStyleCriticalInfo,
                            MessageBox::kCaptionAttention);
            sbLimpaTela();
            return false;
        case SaveCheck::Status::Unread:
            // The window keeps its values: a new load brings the file's own back.
            messages_->show(messages::unreadFile(check.storeCode), MessageBox::kCritical,
                            MessageBox::kCaptionAttention);
            return false;
        case SaveCheck::Status::Refused:
            break;
    }
    // The equal-lines refusal carries both icon bits, the size refusal no icon and the
    // application's title; the others are plain failures.
    int style = MessageBox::kCritical;
    QString caption = MessageBox::kCaptionAttention;
    if (check.text.refusal == SaveRefusal::EqualLines) {
        style = MessageBox::kStyleCriticalInfo;
    } else if (check.text.refusal == SaveRefusal::TooLarge) {
        style = MessageBox::kOkOnly;
        caption = MessageBox::kApplicationTitle;
    }
    messages_->show(messages::saveRefusal(check.text), style, caption);
    return false;
}

}  // namespace vantor
