/*
 * Builds a ConfigRecord with every field set: a fixed server, catalog, credentials, tuning values
 * and kSuggestedTemplate, with sqlServer, version and startLog taken from the arguments. Each call
 * returns a new record that the caller may change freely.
 */
#include "support/SuggestedRecord.h"

namespace vantor::test {

const QString kSuggestedTemplate = QStringLiteral("..\\\\dad\\\\strsql.dat");

ConfigRecord suggestedRecord(bool sqlServer, const QString& version, bool startLog) {
    ConfigRecord r;
    r.sqlServer = sqlServer;
    r.dataSource = QStringLiteral("Servidor Banco");
    r.initialCatalog = QStringLiteral("DBQRN_PLM");
    r.userId = QStringLiteral("pkkz");
    r.password = QStringLiteral("wzrk");
    r.version = version;
    r.startLog = startLog;
    r.cacheSize = QStringLiteral("100");
    r.traceLevel = QStringLiteral("3");
    r.connectionCount = QStringLiteral("20");
    r.templateName = kSuggestedTemplate;
    r.connectionTimeout = QStringLiteral("60");
    r.procedureTimeout = QStringLiteral("60");
    return r;
}

}  // namespace vantor::test
