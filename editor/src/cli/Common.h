// What every command of vantor-cli does the same way: preparing the session from the
// options, choosing the connection, and putting load results and failures into words.
#pragma once

#include <QString>
#include <optional>

#include "cli/Console.h"
#include "cli/Invocation.h"
#include "core/ConfigSession.h"
#include "core/RuntimeError.h"

namespace vantor::cli {

// Points the session at the product's file in the chosen directory. The failure status
// after saying why, or nothing when the product was given and the directory exists.
std::optional<int> prepare(ConfigSession& session, const Invocation& invocation);

// The connection to work on: the one named (in the selector's own spelling where the product
// offers a fixed list) or else the first one the window would select. Nothing, after saying
// why, when the product has no connection of that name.
std::optional<QString> chooseConnection(const ConfigSession& session, const Invocation& invocation);

// A load that cannot be used for the command: the reason, with the store's code.
std::optional<QString> unusableLoad(const LoadResult& result);

// The file read without writing, and the connection chosen in it.
struct OpenedConnection {
    LoadResult loaded;
    QString name;
};

enum class FileNeed { MayBeMissing, MustExist };

// Reads the file without writing and chooses the connection; nothing, after saying why,
// when the file is missing where it must exist, cannot be used, or lacks the connection.
std::optional<OpenedConnection> openConnection(ConfigSession& session, const Invocation& invocation,
                                               FileNeed need);

// "description (erro N)": a run-time failure in words.
QString describe(const RuntimeError& error);

// Runs a command's body and turns a run-time failure into the failure line for the file.
template <typename Body>
int guarded(const ConfigSession& session, Body body) {
    try {
        return body();
    } catch (...) {
        return fail(session.filePath(), describe(currentError()));
    }
}

}  // namespace vantor::cli
