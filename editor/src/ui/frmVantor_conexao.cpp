// Testing the connection shown in the window against its database.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <utility>
#include <vector>

#include "core/ConnectionTester.h"
#include "core/RuntimeError.h"
#include "ui/WaitWithEvents.h"
#include "ui/frmVantor.h"

namespace vantor {

namespace {

const QString kTestando = QStringLiteral("Testando conexão...");

// A busy cursor for as long as the connection attempt runs.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Controls switched off for a while; each gets its own state back.
class ControlsOff {
public:
    template <typename Controls>
    explicit ControlsOff(const Controls& controls) {
        for (QWidget* control : controls) {
            saved_.emplace_back(control, control->isEnabled());
            control->setEnabled(false);
        }
    }
    ~ControlsOff() {
        for (const auto& [control, enabled] : saved_) {
            control->setEnabled(enabled);
        }
    }
    ControlsOff(const ControlsOff&) = delete;
    ControlsOff& operator=(const ControlsOff&) = delete;

private:
    std::vector<std::pair<QWidget*, bool>> saved_;
};

}  // namespace

void frmVantor::setTestOptions(const TestOptions& options) {
    testOptions_ = options;
}

void frmVantor::sbTestaConexao(const QString& sUser, const QString& strPass) {
    ConnectionValues valores;
    valores.product = cmbProduto->currentIndex();
    valores.sqlServer = OptBanco[0]->isChecked();
    valores.server = txtDataSource->text();
    valores.database = txtInitialCatalog->text();
    valores.userId = textoOuGuardado(txtUserID->text(), sUser);
    valores.password = textoOuGuardado(txtPassword->text(), strPass);
    const TestAnswer resposta = awaitTest(valores);
    if (resposta.connected) {
        mensagens_->show(QStringLiteral("O teste de conexão foi realizado com sucesso!\r"
                                        "Data/Hora atual do banco de dados: ") +
                             resposta.serverDateTime,
                         MessageBox::kInformation, MessageBox::kCaptionSuccess);
    } else {
        mensagens_->show(
            inlineFailureMessage(QStringLiteral("Não foi possível conectar no banco de dados: "),
                                 RuntimeError(resposta.errorNumber, resposta.errorDescription)),
            MessageBox::kCritical, MessageBox::kCaptionError);
    }
}

// The attempt runs off the window's thread: the window repaints and keeps its clock, shows
// that it is busy, and its buttons are off. An attempt still running at the deadline is left
// to end on its own; it only ever fills its future, never the window.
TestAnswer frmVantor::awaitTest(const ConnectionValues& values) {
    const BusyCursor cursor;
    const ControlsOff botoes(cmdOperacao);
    const QString status = painelStatus(1);
    setPainelStatus(1, kTestando);
    const auto prazo = ConnectionTester::deadline(testOptions_);
    std::future<TestAnswer> tentativa = ConnectionTester::start(values, testOptions_);
    const bool respondeu = waitWithEvents(
        [&tentativa] {
            return tentativa.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        },
        prazo);
    setPainelStatus(1, status);
    return respondeu ? tentativa.get() : ConnectionTester::deadlinePassed(testOptions_);
}

}  // namespace vantor
