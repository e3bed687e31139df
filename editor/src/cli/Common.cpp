/*
 * Turns an invocation's options into a ready session and a chosen connection, and turns failures
 * into messages. prepare runs first: it sets the product, directory and file name before checking
 * them, so that even its failure can name the session's file path. openConnection then loads the
 * file read-only, refuses missing or unusable loads through unusableLoad, and leaves the choice of
 * name to chooseConnection, which relies on the product prepare set.
 */
#include "cli/Common.h"

#include <QDir>

#include "cli/Console.h"

namespace vantor::cli {

std::optional<int> prepare(ConfigSession& session, const Invocation& invocation) {
    // These run before the checks, so the missing-directory failure below can already name
    // session.filePath().
    session.setProduct(invocation.product);
    session.setDirectory(DirectoryChoice::Other, invocation.directory);
    session.setFileName(fileNameOf(invocation.product));
    if (!invocation.product) {
        return usage(QStringLiteral("o comando %1 precisa de --product PLM|GuiPLM|TVD")
                         .arg(invocation.command));
    }
    if (!QDir(invocation.directory).exists()) {
        return fail(session.filePath(), QStringLiteral("O diretório selecionado não existe"));
    }
    return std::nullopt;
}

std::optional<QString> chooseConnection(const ConfigSession& session,
                                        const Invocation& invocation) {
    const QStringList offered = session.offeredConnections();
    // With no name given, value(0) yields the first offered name, or an empty string when nothing
    // is offered.
    if (!invocation.connection) {
        return offered.value(0);
    }
    // A product that accepts new connections takes the name exactly as typed, even one that is not
    // in the list.
    if (session.acceptsNewConnections()) {
        return *invocation.connection;
    }
    // Otherwise the match ignores case but returns the list's own spelling: "producao" given
    // against "PRODUCAO" offered yields "PRODUCAO".
    for (const QString& name : offered) {
        if (name.compare(*invocation.connection, Qt::CaseInsensitive) == 0) {
            return name;
        }
    }
    // The status that fail returns is dropped here; callers see only the empty result.
    fail(session.filePath(), QStringLiteral("o produto %1 não tem a conexão \"%2\" (conexões: %3)")
                                 .arg(QLatin1String(infoOf(*session.product()).name),
                                      *invocation.connection, offered.join(QStringLiteral(", "))));
    return std::nullopt;
}

std::optional<QString> unusableLoad(const LoadResult& result) {
    using Status = LoadResult::Status;
    switch (result.status) {
        case Status::StoreRefused:
            return QStringLiteral("o arquivo protegido não pôde ser lido (código %1)")
                .arg(result.storeCode);
        case Status::ConversionNotWritten:
            return QStringLiteral("o arquivo antigo não pôde ser gravado protegido (código %1)")
                .arg(result.storeCode);
        // Every other status, Missing included, counts as usable here; whether a missing file is
        // acceptable is left to the caller.
        default:
            return std::nullopt;
    }
}

std::optional<OpenedConnection> openConnection(ConfigSession& session, const Invocation& invocation,
                                               FileNeed need) {
    const LoadResult loaded = session.load(LoadMode::ReadOnly);
    // Missing is refused only for MustExist; with MayBeMissing the load goes on and a connection
    // is still chosen.
    if (need == FileNeed::MustExist && loaded.status == LoadResult::Status::Missing) {
        fail(session.filePath(), QStringLiteral("o arquivo não existe"));
        return std::nullopt;
    }
    if (const std::optional<QString> reason = unusableLoad(loaded)) {
        fail(session.filePath(), *reason);
        return std::nullopt;
    }
    const std::optional<QString> name = chooseConnection(session, invocation);
    if (!name) {
        return std::nullopt;
    }
    return OpenedConnection{loaded, *name};
}

QString describe(const RuntimeError& error) {
    return QStringLiteral("%1 (erro %2)").arg(error.description()).arg(error.number());
}

}  // namespace vantor::cli
