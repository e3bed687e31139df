/*
 * Turns the arguments after the program name into one Invocation, walking them left to right. Each
 * argument is tried first as a flag from kFlags, then as a valued option from kValued. Any other
 * word starting with "-" is rejected, and the rest are positional: the command, a help topic, or
 * KEY=VALUE. Every step writes into the same Invocation, and the first error text stops the loop,
 * so later arguments are never looked at. A later option overrides an earlier one: "--sqlserver
 * --oracle" leaves sqlServer false.
 */
#include "cli/Invocation.h"

#include <QDir>
#include <array>
#include <functional>

namespace vantor::cli {

namespace {

// Options without a value, and what each sets.
struct Flag {
    const char* name;
    std::function<void(Invocation&)> apply;
};

// The paired flags write the same member, so the last one given wins. "-h" is the only short form
// and sets the same member as --help.
const std::array<Flag, 10> kFlags{{
    {"--help", [](Invocation& i) { i.help = true; }},
    {"--version", [](Invocation& i) { i.version = true; }},
    {"--json", [](Invocation& i) { i.json = true; }},
    {"--reveal", [](Invocation& i) { i.reveal = true; }},
    {"--password-stdin", [](Invocation& i) { i.passwordStdin = true; }},
    {"--sqlserver", [](Invocation& i) { i.sqlServer = true; }},
    {"--oracle", [](Invocation& i) { i.sqlServer = false; }},
    {"--start-log", [](Invocation& i) { i.startLog = true; }},
    {"--no-start-log", [](Invocation& i) { i.startLog = false; }},
    {"-h", [](Invocation& i) { i.help = true; }},
}};

// Options that take the next argument (or "--option=value"); each returns an error text
// when the value is not acceptable.
struct Valued {
    const char* name;
    std::function<QString(Invocation&, const QString&)> apply;
};

// When productNamed yields no product, the optional stays empty and the returned text becomes the
// parse error.
QString setProduct(Invocation& i, const QString& value) {
    i.product = productNamed(value);
    return i.product
               ? QString()
               : QStringLiteral("produto desconhecido: \"%1\" (use PLM, GuiPLM ou TVD)").arg(value);
}

QString setTimeout(Invocation& i, const QString& value) {
    bool ok = false;
    const int seconds = value.toInt(&ok);
    // toInt fails on text such as "15s". Values 0 and 3601 are out of range, while 1 and 3600 are
    // accepted.
    if (!ok || seconds < 1 || seconds > 3600) {
        return QStringLiteral("--timeout espera um número de segundos entre 1 e 3600, não \"%1\"")
            .arg(value);
    }
    i.timeout = std::chrono::seconds(seconds);
    return {};
}

// --dir and --connection take any text unchecked, even an empty one: "--dir=" leaves the directory
// empty.
const std::array<Valued, 4> kValued{{
    {"--product", setProduct},
    {"--dir",
     [](Invocation& i, const QString& v) {
         i.directory = v;
         return QString();
     }},
    {"--connection",
     [](Invocation& i, const QString& v) {
         i.connection = v;
         return QString();
     }},
    {"--timeout", setTimeout},
}};

const QStringList kCommands = {QStringLiteral("show"), QStringLiteral("set"),
                               QStringLiteral("convert"), QStringLiteral("test"),
                               QStringLiteral("help")};

// Only an exact match counts, so "--json=1" is not a flag; it falls through to the valued options
// and then to "opção desconhecida".
bool applyFlag(Invocation& invocation, const QString& argument) {
    for (const Flag& flag : kFlags) {
        if (argument == QLatin1String(flag.name)) {
            flag.apply(invocation);
            return true;
        }
    }
    return false;
}

// Applies a valued option at arguments[index], moving index past its value. False when the
// argument is not a valued option.
bool applyValued(Invocation& invocation, const QStringList& arguments, qsizetype& index) {
    const QString& argument = arguments[index];
    for (const Valued& option : kValued) {
        const QLatin1String name(option.name);
        QString value;
        if (argument == name) {
            // A missing value still counts as handled: the error is set and true is returned, so
            // parse's loop stops there. The next argument is taken whatever it is, so "--product
            // --json" uses "--json" as the product name.
            if (index + 1 >= arguments.size()) {
                invocation.error = QStringLiteral("%1 espera um valor").arg(name);
                return true;
            }
            // The index moves onto the value; parse's ++i then steps past it.
            value = arguments[++index];
        } else if (argument.startsWith(name + u'=')) {
            // For "--timeout=30" the name has nine characters, so mid(10) leaves "30".
            value = argument.mid(name.size() + 1);
        } else {
            continue;
        }
        invocation.error = option.apply(invocation, value);
        return true;
    }
    return false;
}

// A positional argument: the command, the help topic or a KEY=VALUE.
void applyPositional(Invocation& invocation, const QString& argument) {
    // The first positional is the command. An unknown one is still stored, but its error stops the
    // parse.
    if (invocation.command.isEmpty()) {
        if (!kCommands.contains(argument)) {
            invocation.error = QStringLiteral("comando desconhecido: \"%1\"").arg(argument);
        }
        invocation.command = argument;
        return;
    }
    // After "help" only one topic is taken; a second positional fails below, because the command
    // is not "set".
    if (invocation.command == u"help" && invocation.helpTopic.isEmpty()) {
        invocation.helpTopic = argument;
        return;
    }
    const qsizetype equals = argument.indexOf(u'=');
    // equals is -1 when there is no "=" and 0 for an empty key such as "=x"; both are refused.
    // "A=B=C" gives key "A" and value "B=C".
    if (invocation.command != u"set" || equals <= 0) {
        invocation.error = QStringLiteral("argumento inesperado: \"%1\"").arg(argument);
        return;
    }
    // Repeated keys are all kept, in the order given.
    invocation.values.emplace_back(argument.left(equals), argument.mid(equals + 1));
}

}  // namespace

Invocation parse(const QStringList& arguments) {
    Invocation invocation;
    // The default is set before the loop, so a --dir argument replaces it.
    invocation.directory = QDir::currentPath();
    for (qsizetype i = 0; i < arguments.size() && invocation.error.isEmpty(); ++i) {
        const QString& argument = arguments[i];
        if (applyFlag(invocation, argument) || applyValued(invocation, arguments, i)) {
            continue;
        }
        // A lone "-" is not taken as an option and goes on as a positional.
        if (argument.startsWith(u'-') && argument.size() > 1) {
            invocation.error = QStringLiteral("opção desconhecida: \"%1\"").arg(argument);
            continue;
        }
        applyPositional(invocation, argument);
    }
    return invocation;
}

}  // namespace vantor::cli
