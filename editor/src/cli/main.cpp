// vantor-cli: the configuration file without a window, on the editor's core.
#include <QCoreApplication>
#include <array>
#include <functional>

#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/Invocation.h"

namespace {

struct Command {
    const char* name;
    std::function<int(const vantor::cli::Invocation&)> run;
};

// Maps each command name to its runner. Its names are the same five that parse accepts.
const std::array<Command, 5> kCommands{{
    {"show", vantor::cli::runShow},
    {"set", vantor::cli::runSet},
    {"convert", vantor::cli::runConvert},
    {"test", vantor::cli::runTest},
    {"help", vantor::cli::runHelp},
}};

// The checks run in a fixed order: parse error, --version, --help, then the command. So "--version
// --help" prints the version, and "--help show" runs help, not show.
int dispatch(const vantor::cli::Invocation& invocation) {
    using namespace vantor::cli;
    if (!invocation.error.isEmpty()) {
        return usage(invocation.error);
    }
    if (invocation.version) {
        printLine(QStringLiteral("vantor-cli %1.%2.%3")
                      .arg(VANTOR_VERSION_MAJOR)
                      .arg(VANTOR_VERSION_MINOR)
                      .arg(VANTOR_VERSION_PATCH));
        return kSuccess;
    }
    if (invocation.help) {
        return runHelp(invocation);
    }
    if (invocation.command.isEmpty()) {
        return usage(QStringLiteral("falta o comando: show, set, convert, test ou help"));
    }
    for (const Command& command : kCommands) {
        if (invocation.command == QLatin1String(command.name)) {
            return command.run(invocation);
        }
    }
    // Since parse already rejects names outside the same five commands, this is reached only if
    // the two lists disagree.
    return usage(QStringLiteral("comando desconhecido: \"%1\"").arg(invocation.command));
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vantor-cli"));
    // mid(1) drops the program's own name before parsing.
    return dispatch(vantor::cli::parse(QCoreApplication::arguments().mid(1)));
}
