// test: the window's connection test on the stored connection.
#include <optional>

#include "cli/Commands.h"
#include "cli/Common.h"
#include "cli/Console.h"
#include "core/Messages.h"

namespace vantor::cli {

namespace {

// A connection prints the server's date and time and succeeds. Any failure goes through fail with
// the driver's error number and description.
int report(const QString& path, const TestAnswer& answer) {
    if (answer.connected) {
        printLine(messages::testSucceeded(answer.serverDateTime));
        return kSuccess;
    }
    return fail(path,
                inlineFailureMessage(messages::kConnectFailure,
                                     RuntimeError(answer.errorNumber, answer.errorDescription)));
}

}  // namespace

int runTest(const Invocation& invocation) {
    ConfigSession session;
    if (const std::optional<int> status = prepare(session, invocation)) {
        return *status;
    }
    return guarded(session, [&] {
        const std::optional<OpenedConnection> opened =
            openConnection(session, invocation, FileNeed::MustExist);
        if (!opened) {
            return kFailed;
        }
        const ConnectionView view = session.readConnection(opened->name);
        // A suggested view means no line is stored for this name, so there is nothing to test.
        if (view.suggested) {
            return fail(
                session.filePath(),
                QStringLiteral("a conexão \"%1\" não está gravada no arquivo").arg(opened->name));
        }
        const ConfigRecord record = session.recordOf(view);
        if (!session.requiredFieldsFilled(record)) {
            return fail(session.filePath(), messages::kRequiredFields);
        }
        TestOptions options;
        options.loginTimeout = invocation.timeout;
        // The deadline is taken before the attempt starts. waitUntil yields nothing when the
        // deadline passes without an answer.
        const auto deadline = ConnectionTester::deadline(options);
        ConnectionAttempt attempt(session.connectionValues(record), options);
        const std::optional<TestAnswer> answer = attempt.waitUntil(deadline);
        if (!answer) {
            // The attempt may still hold the driver: end without unloading anything under it.
            exitNow(report(session.filePath(), ConnectionTester::deadlinePassed(options)));
        }
        return report(session.filePath(), *answer);
    });
}

}  // namespace vantor::cli
