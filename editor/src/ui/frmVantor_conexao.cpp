// Testing the connection shown in the window against its database.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "core/ConnectionTester.h"
#include "core/RuntimeError.h"
#include "ui/frmVantor.h"

namespace vantor {

namespace {

// A busy cursor for as long as the connection attempt blocks the window.
class CursorOcupado {
public:
    CursorOcupado() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorOcupado() { liberar(); }
    CursorOcupado(const CursorOcupado&) = delete;
    CursorOcupado& operator=(const CursorOcupado&) = delete;

    void liberar() {
        if (ativo_) {
            QApplication::restoreOverrideCursor();
            ativo_ = false;
        }
    }

private:
    bool ativo_ = true;
};

}  // namespace

void frmVantor::sbTestaConexao(const QString& sUser, const QString& strPass) {
    CursorOcupado cursor;
    try {
        ConnectionValues valores;
        valores.product = cmbProduto->currentIndex();
        valores.sqlServer = OptBanco[0]->isChecked();
        valores.server = txtDataSource->text();
        valores.database = txtInitialCatalog->text();
        valores.userId = textoOuGuardado(txtUserID->text(), sUser);
        valores.password = textoOuGuardado(txtPassword->text(), strPass);
        const QString dataHora = ConnectionTester::currentDateTime(valores);
        cursor.liberar();
        mensagens_->show(QStringLiteral("O teste de conexão foi realizado com sucesso!\r"
                                        "Data/Hora atual do banco de dados: ") +
                             dataHora,
                         MessageBox::kInformation, MessageBox::kCaptionSuccess);
    } catch (...) {
        const RuntimeError erro = currentError();
        cursor.liberar();
        mensagens_->show(inlineFailureMessage(
                             QStringLiteral("Não foi possível conectar no banco de dados: "), erro),
                         MessageBox::kCritical, MessageBox::kCaptionError);
    }
}

}  // namespace vantor
