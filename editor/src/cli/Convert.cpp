// convert: writes an old plain file back protected, as the window's load does.
#include "cli/Commands.h"
#include "cli/Common.h"
#include "cli/Console.h"
#include "core/Messages.h"

namespace vantor::cli {

namespace {

// Maps the load's status to the exit status: Converted and Read succeed, and Read means a file
// that was already protected and has been left unchanged.
int report(const QString& path, const LoadResult& loaded) {
    using Status = LoadResult::Status;
    switch (loaded.status) {
        case Status::Converted:
            printLine(messages::kConverted);
            return kSuccess;
        case Status::Read:
            printLine(QStringLiteral("O arquivo já está protegido; nada foi alterado."));
            return kSuccess;
        case Status::Missing:
            return fail(path, QStringLiteral("o arquivo não existe"));
        case Status::PlainWithoutProvider:
            return fail(path, QStringLiteral("o arquivo antigo não tem nenhum campo Provider= e "
                                             "não foi convertido"));
        // Any remaining status takes its reason from unusableLoad; a status that unusableLoad does
        // not name gives an empty reason.
        default:
            return fail(path, unusableLoad(loaded).value_or(QString()));
    }
}

}  // namespace

int runConvert(const Invocation& invocation) {
    ConfigSession session;
    if (const std::optional<int> status = prepare(session, invocation)) {
        return *status;
    }
    // load() is called with no mode here, not LoadMode::ReadOnly as in openConnection, and report
    // only reads the status it returns; guarded turns a thrown error into the failure line.
    return guarded(session, [&] { return report(session.filePath(), session.load()); });
}

}  // namespace vantor::cli
