/*
 * Writes each message as UTF-8 followed by one line break: results go to standard output, and
 * failures, usage errors and notes go to standard error. fail and usage return the exit status
 * that matches their kind of message.
 */
#include "cli/Console.h"

#include <cstdio>
#include <cstdlib>

#include "cli/Invocation.h"

namespace vantor::cli {

namespace {

void write(std::FILE* stream, QString text) {
    // Carriage returns become line breaks, so a window message "a\rb" prints as two lines.
    text.replace(u'\r', u'\n');
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

}  // namespace

void printLine(const QString& text) {
    write(stdout, text);
}

int fail(const QString& file, const QString& reason) {
    // One line, whatever a driver's or the system's description holds.
    QString line = QStringLiteral("vantor-cli: %1: %2").arg(file, reason);
    // Both line-end characters become spaces before write sees them, so a failure always prints as
    // exactly one line.
    line.replace(u'\r', u' ').replace(u'\n', u' ');
    write(stderr, line);
    return kFailed;
}

int usage(const QString& reason) {
    write(stderr, QStringLiteral("vantor-cli: %1\nUse \"vantor-cli --help\" para ver os comandos e "
                                 "as opções.")
                      .arg(reason));
    return kUsage;
}

void note(const QString& file, const QString& text) {
    write(stderr, QStringLiteral("vantor-cli: %1: %2").arg(file, text));
}

void exitNow(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    // _Exit skips atexit handlers and static destructors, which is why both streams are flushed
    // just before it.
    std::_Exit(status);
}

}  // namespace vantor::cli
