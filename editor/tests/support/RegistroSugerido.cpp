/*
 * Builds a ConfigRecord in which every field holds a fixed value, with the SQL Server flag, versao
 * and startLog taken from the caller. Tests therefore start from a record where nothing is blank.
 */
#include "support/RegistroSugerido.h"

namespace vantor::test {

const QString kTemplateSugerido = QStringLiteral("..\\\\dad\\\\strsql.dat");

ConfigRecord registroSugerido(bool sqlServer, const QString& versao, bool startLog) {
    ConfigRecord r;
    r.sqlServer = sqlServer;
    r.dataSource = QStringLiteral("Servidor Banco");
    r.initialCatalog = QStringLiteral("DBQRN_PLM");
    r.userId = QStringLiteral("pkkz");
    r.password = QStringLiteral("wzrk");
    r.versao = versao;
    r.startLog = startLog;
    r.cache = QStringLiteral("100");
    r.trace = QStringLiteral("3");
    r.qtdConexoes = QStringLiteral("20");
    r.templates = kTemplateSugerido;
    r.timeConexoes = QStringLiteral("60");
    r.timeProced = QStringLiteral("60");
    return r;
}

}  // namespace vantor::test
