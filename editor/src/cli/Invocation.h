// The command line of vantor-cli taken apart: the command, its options and its KEY=VALUE
// arguments. Parsing only checks the form; each command checks what it needs.
#pragma once

#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>
#include <utility>
#include <vector>

#include "core/Product.h"

namespace vantor::cli {

// Exit statuses.
inline constexpr int kSuccess = 0;
inline constexpr int kFailed = 1;
inline constexpr int kUsage = 2;

struct Invocation {
    QString command;  // "show", "set", "convert", "test", "help"; empty for --help / --version
    bool help = false;
    bool version = false;
    std::optional<Product> product;
    QString directory;  // the current directory when not given
    std::optional<QString> connection;
    bool json = false;
    bool reveal = false;
    bool passwordStdin = false;
    std::optional<bool> sqlServer;
    std::optional<bool> startLog;
    std::chrono::seconds timeout{15};
    std::vector<std::pair<QString, QString>> values;  // KEY=VALUE in the order given
    QString helpTopic;                                // the command named after "help"
    QString error;                                    // set when the line is not understood
};

// Reads the arguments after the program's name.
Invocation parse(const QStringList& arguments);

}  // namespace vantor::cli
