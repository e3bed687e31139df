// show: prints one connection's fields, never writing anything.
#include <vector>

#include "cli/Commands.h"
#include "cli/Common.h"
#include "cli/Console.h"
#include "core/ConfigReader.h"
#include "core/Messages.h"

namespace vantor::cli {

namespace {

// The mask has a fixed length, so the length of the hidden value is not shown.
const QString kMask = QStringLiteral("******");

struct Shown {
    QString product;
    QString connection;
    QString format;  // "protegido", "formato antigo" or "ausente"
    bool suggested = false;
    std::vector<FieldValue> fields;
};

// The fields as the window would show them: those of the line, or, where nothing was
// stored, the record with the suggested values as a save would write it.
std::vector<FieldValue> shownFields(const ConfigSession& session, const ConnectionView& view) {
    // A stored line's fields are returned as read, in the line's own order.
    if (!view.suggested) {
        return view.fields;
    }
    // The suggested record is passed through the line a save would compose and read back. What is
    // shown therefore matches the fields that line would hold.
    return readFields(composeLine(session.product(), session.recordOf(view), session.storedUserId(),
                                  session.storedPassword()));
}

QString valueOf(const FieldValue& field, bool reveal) {
    // Only the user id and the password are masked, and --reveal lifts the mask for both.
    const bool secret = field.field == Field::UserId || field.field == Field::Password;
    return secret && !reveal ? kMask : field.value;
}

QString jsonString(const QString& text) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\') {
            quoted += u'\\';
            quoted += c;
        } else if (c.unicode() < 0x20) {
            quoted += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
        } else {
            quoted += c;
        }
    }
    return quoted + u'"';
}

// The four fixed members come first, then one member per shown field, all on a single line.
void printJson(const Shown& shown, bool reveal) {
    QStringList members = {
        QStringLiteral("\"product\": ") + jsonString(shown.product),
        QStringLiteral("\"connection\": ") + jsonString(shown.connection),
        QStringLiteral("\"format\": ") + jsonString(shown.format),
        QStringLiteral("\"suggested\": ") +
            (shown.suggested ? QStringLiteral("true") : QStringLiteral("false")),
    };
    for (const FieldValue& field : shown.fields) {
        members << jsonString(keyOf(field.field)) + QStringLiteral(": ") +
                       jsonString(valueOf(field, reveal));
    }
    printLine(u'{' + members.join(QStringLiteral(", ")) + u'}');
}

// The text form prints only KEY=VALUE lines; the product, connection and format appear only in the
// JSON form.
void printText(const Shown& shown, bool reveal) {
    for (const FieldValue& field : shown.fields) {
        printLine(keyOf(field.field) + u'=' + valueOf(field, reveal));
    }
}

// Any status other than Missing or PlainRead is reported as "protegido".
QString formatOf(LoadResult::Status status) {
    switch (status) {
        case LoadResult::Status::Missing:
            return QStringLiteral("ausente");
        case LoadResult::Status::PlainRead:
            return QStringLiteral("formato antigo");
        default:
            return QStringLiteral("protegido");
    }
}

// What a script may want to know besides the values, on standard error.
void noteState(const QString& path, const LoadResult& loaded, const ConnectionView& view) {
    if (loaded.status == LoadResult::Status::Missing) {
        note(path, QStringLiteral("o arquivo não existe"));
    } else if (loaded.status == LoadResult::Status::PlainRead) {
        note(path, QStringLiteral("formato antigo: arquivo sem proteção (use o comando convert)"));
    }
    if (view.oldFormat) {
        note(path, messages::kOldFormat);
    }
    if (view.suggested) {
        note(path, messages::kSuggested);
    }
}

}  // namespace

int runShow(const Invocation& invocation) {
    ConfigSession session;
    if (const std::optional<int> status = prepare(session, invocation)) {
        return *status;
    }
    return guarded(session, [&] {
        // MayBeMissing lets show work without a file: the format is then "ausente" and the
        // suggested values are shown.
        const std::optional<OpenedConnection> opened =
            openConnection(session, invocation, FileNeed::MayBeMissing);
        if (!opened) {
            return kFailed;
        }
        const ConnectionView view = session.readConnection(opened->name);
        const Shown shown{QLatin1String(infoOf(*session.product()).name), opened->name,
                          formatOf(opened->loaded.status), view.suggested,
                          shownFields(session, view)};
        // The notes are issued before the values are printed.
        noteState(session.filePath(), opened->loaded, view);
        if (invocation.json) {
            printJson(shown, invocation.reveal);
        } else {
            printText(shown, invocation.reveal);
        }
        return kSuccess;
    });
}

}  // namespace vantor::cli
