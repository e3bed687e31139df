/*
 * Starts the editor. The command line is read first under a bare QCoreApplication. Only when it is
 * valid and asks for neither help nor version is a QApplication built and the main window shown,
 * opened on the --dir directory when one is given.
 */
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <optional>

#include "ui/frmVantor.h"

namespace {

// Exit status for an unknown option or a stray positional argument; --help and --version end with
// 0.
constexpr int kUsageError = 2;

QString versionText() {
    return QStringLiteral("%1.%2.%3")
        .arg(VANTOR_VERSION_MAJOR)
        .arg(VANTOR_VERSION_MINOR)
        .arg(VANTOR_VERSION_PATCH);
}

void print(FILE* stream, const QString& text) {
    // Text is converted to the locale's 8-bit encoding, the form a C stream takes.
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// What the command line asks for: an exit status when the program ends without a window,
// or the directory to open with (empty for the default).
struct Invocation {
    std::optional<int> exitStatus;
    QString directory;
};

// Read before any window exists, so --help, --version and a mistyped option work on a
// machine without a display.
Invocation parseCommandLine(int argc, char* argv[]) {
    // This application object lives only during the parse and is destroyed on return. Only one
    // application object may exist at a time, so it must be gone before main builds the
    // QApplication.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vantor"));
    QCoreApplication::setApplicationVersion(versionText());
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Editor of the protected database-connection configuration file."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption dir(QStringLiteral("dir"),
                                 QStringLiteral("Open with \"Outro:\" and <dir> chosen."),
                                 QStringLiteral("dir"));
    parser.addOption(dir);
    // parse, unlike process, does not exit on its own, so the message wording and the exit status
    // stay under this function's control.
    if (!parser.parse(QCoreApplication::arguments())) {
        print(stderr, QStringLiteral("Vantor: %1\nTry 'Vantor --help'.\n").arg(parser.errorText()));
        return {kUsageError, {}};
    }
    if (!parser.positionalArguments().isEmpty()) {
        print(stderr, QStringLiteral("Vantor: unexpected argument '%1'\nTry 'Vantor --help'.\n")
                          .arg(parser.positionalArguments().first()));
        return {kUsageError, {}};
    }
    // addHelpOption also registers help-all, which prints the same text here.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        print(stdout, parser.helpText());
        return {0, {}};
    }
    if (parser.isSet(version)) {
        print(stdout, QStringLiteral("Vantor %1\n").arg(versionText()));
        return {0, {}};
    }
    const QString chosen = parser.value(dir);
    // A relative --dir such as docs, run from /home/u, becomes /home/u/docs. No --dir leaves the
    // string empty, which main takes as the default start.
    return {std::nullopt, chosen.isEmpty() ? chosen : QFileInfo(chosen).absoluteFilePath()};
}

}  // namespace

int main(int argc, char* argv[]) {
    const Invocation invocation = parseCommandLine(argc, argv);
    if (invocation.exitStatus) {
        return *invocation.exitStatus;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantor"));
    vantor::frmVantor window;
    if (!invocation.directory.isEmpty()) {
        window.startInOtherDirectory(invocation.directory);
    }
    window.show();
    return QApplication::exec();
}
