// set: changes one connection's values and writes the protected file, with exactly the checks
// of the window's save.
#include <cstdio>
#include <string>

#include "cli/Commands.h"
#include "cli/Common.h"
#include "cli/Console.h"
#include "core/Messages.h"

namespace vantor::cli {

namespace {

// The field a KEY=VALUE names, or nothing after saying why it is not accepted. The password
// never comes from the command line, where every user of the machine can read it; the
// database kind and the start log have options of their own.
const FieldInfo* acceptedKey(const QString& key) {
    const FieldInfo* info = fieldWithKey(key.trimmed());
    if (!info) {
        usage(QStringLiteral("chave desconhecida: \"%1\"").arg(key));
        return nullptr;
    }
    switch (info->field) {
        case Field::Password:
            usage(
                QStringLiteral("a senha não é aceita na linha de comando, onde qualquer usuário "
                               "da máquina pode lê-la: use --password-stdin"));
            return nullptr;
        case Field::Provider:
            usage(QStringLiteral("o banco de dados é escolhido com --sqlserver ou --oracle"));
            return nullptr;
        case Field::StartLog:
            usage(QStringLiteral("o log é escolhido com --start-log ou --no-start-log"));
            return nullptr;
        default:
            return info;
    }
}

// One line of standard input without its line break, or nothing at its end.
std::optional<QString> readPasswordLine() {
    std::string line;
    int c = 0;
    bool any = false;
    while ((c = std::getchar()) != EOF) {
        any = true;
        if (c == '\n') {
            break;
        }
        line.push_back(char(c));
    }
    if (!any) {
        return std::nullopt;
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return QString::fromStdString(line);
}

// Applies the options and the values to the record as the window's controls would: switching
// the database kind empties the database name.
void applyChanges(ConfigRecord& record, const Invocation& invocation,
                  const std::vector<std::pair<const FieldInfo*, QString>>& values) {
    if (invocation.sqlServer && *invocation.sqlServer != record.sqlServer) {
        record.sqlServer = *invocation.sqlServer;
        record.initialCatalog.clear();
    }
    if (invocation.startLog) {
        record.startLog = *invocation.startLog;
    }
    for (const auto& [info, value] : values) {
        record.*info->text = value;
    }
}

QString missingFieldsText(const ConfigSession& session, const ConfigRecord& record) {
    QStringList keys;
    for (const Field field : missingFields(*session.product(), record, session.storedUserId(),
                                           session.storedPassword())) {
        keys << keyOf(field);
    }
    return messages::kRequiredFields + QStringLiteral(" (vazios: %1)").arg(keys.join(u", "));
}

// The save's checks and write for the record; the status of the outcome.
int save(ConfigSession& session, const ConfigRecord& record, const QString& connection) {
    const QString path = session.filePath();
    if (!session.requiredFieldsFilled(record)) {
        return fail(path, missingFieldsText(session, record));
    }
    const SaveCheck check = session.checkSave(record, connection);
    switch (check.status) {
        case SaveCheck::Status::Ready:
            break;
        case SaveCheck::Status::MissingDirectory:
            return fail(path, describe(messages::missingDirectory()));
        case SaveCheck::Status::MustReload:
            return fail(path, messages::kMustReload);
        case SaveCheck::Status::Unread:
            return fail(path, messages::unreadFile(check.storeCode));
        case SaveCheck::Status::Refused:
            return fail(path, messages::saveRefusal(check.text));
    }
    const WriteResult written = session.write(check.text.text);
    if (!written.written) {
        return fail(
            path,
            QStringLiteral("a biblioteca não gravou o arquivo (código %1)").arg(written.storeCode));
    }
    printLine(messages::kSaved.trimmed());
    return kSuccess;
}

}  // namespace

int runSet(const Invocation& invocation) {
    ConfigSession session;
    if (const std::optional<int> status = prepare(session, invocation)) {
        return *status;
    }
    std::vector<std::pair<const FieldInfo*, QString>> values;
    for (const auto& [key, value] : invocation.values) {
        const FieldInfo* info = acceptedKey(key);
        if (!info) {
            return kUsage;
        }
        values.emplace_back(info, value);
    }
    std::optional<QString> password;
    if (invocation.passwordStdin) {
        password = readPasswordLine();
        if (!password) {
            return usage(QStringLiteral("--password-stdin: a entrada padrão terminou sem senha"));
        }
    }
    return guarded(session, [&] {
        // Nothing is written before the save: an old plain file is converted by the save itself.
        const std::optional<OpenedConnection> opened =
            openConnection(session, invocation, FileNeed::MayBeMissing);
        if (!opened) {
            return kFailed;
        }
        ConfigRecord record = session.recordOf(session.readConnection(opened->name));
        applyChanges(record, invocation, values);
        if (password) {
            record.password = *password;
        }
        return save(session, record, opened->name);
    });
}

}  // namespace vantor::cli
