// What vantor-cli writes: results on standard output, failures as one line on standard
// error that names the file, the reason in words and, where there is one, the store's code.
#pragma once

#include <QString>

namespace vantor::cli {

// Writes text and a line break to standard output. The window's messages separate their
// lines with a carriage return; here they become line breaks.
void printLine(const QString& text);

// Writes "vantor-cli: <file>: <reason>" to standard error and returns the failure status.
int fail(const QString& file, const QString& reason);

// Writes "vantor-cli: <reason>" and a pointer to the help to standard error and returns the
// usage status.
int usage(const QString& reason);

// Writes "vantor-cli: <file>: <note>" to standard error without failing: what a script may
// want to know but not parse (suggested values, an old plain file).
void note(const QString& file, const QString& text);

// Writes what is pending on both streams and ends the process at once, without running the
// destructors of static objects: used when a connection attempt may still be running.
[[noreturn]] void exitNow(int status);

}  // namespace vantor::cli
