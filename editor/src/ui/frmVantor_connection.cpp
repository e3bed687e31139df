// Testing the connection shown in the window against its database.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <optional>
#include <utility>
#include <vector>

#include "core/ConnectionTester.h"
#include "core/Messages.h"
#include "core/RuntimeError.h"
#include "ui/WaitWithEvents.h"
#include "ui/frmVantor.h"

namespace vantor {

namespace {

const QString kTesting = QStringLiteral("Testando conexão...");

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

// The stored user id and password that stand for blank boxes are the session's own.
void frmVantor::sbTestaConexao(const QString&, const QString&) {
    syncSession();
    const TestAnswer answer = awaitTest(session_.connectionValues(shownRecord()));
    if (answer.connected) {
        messages_->show(messages::testSucceeded(answer.serverDateTime), MessageBox::kInformation,
                        MessageBox::kCaptionSuccess);
    } else {
        messages_->show(
            inlineFailureMessage(messages::kConnectFailure,
                                 RuntimeError(answer.errorNumber, answer.errorDescription)),
            MessageBox::kCritical, MessageBox::kCaptionError);
    }
}

// The attempt runs off the window's thread: the window repaints and keeps its clock, shows
// that it is busy, and its buttons are off. An attempt still running at the deadline is left
// to end on its own; it only ever fills its own answer, never the window.
TestAnswer frmVantor::awaitTest(const ConnectionValues& values) {
    const BusyCursor cursor;
    const ControlsOff buttons(cmdOperacao);
    const QString status = statusPanel(1);
    setStatusPanel(1, kTesting);
    const auto deadline = ConnectionTester::deadline(testOptions_);
    ConnectionAttempt attempt(values, testOptions_);
    std::optional<TestAnswer> answer;
    waitWithEvents(
        [&] {
            if (!answer) {
                answer = attempt.poll();
            }
            return answer.has_value();
        },
        deadline);
    setStatusPanel(1, status);
    return answer.value_or(ConnectionTester::deadlinePassed(testOptions_));
}

}  // namespace vantor
