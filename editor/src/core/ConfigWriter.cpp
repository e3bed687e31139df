#include "core/ConfigWriter.h"

#include <QStringList>

#include "core/Produto.h"

namespace vantor {

namespace {

const char* chave(Campo campo) {
    for (const ChaveCampo& c : kChaves) {
        if (c.campo == campo) {
            return c.escrita;
        }
    }
    return "";
}

void anexar(QString& linha, Campo campo, const QString& valor) {
    linha += QString::fromLatin1(chave(campo)) + valor + u';';
}

}  // namespace

QString nomeProvedor(int produto, bool sqlServer) {
    if (sqlServer) {
        return QStringLiteral("SQLOLEDB");
    }
    return produto == kGuiPLM ? QStringLiteral("OraOLEDB.Oracle") : QStringLiteral("MSDAORA");
}

QString provedor(int produto, bool sqlServer) {
    return QStringLiteral("Provider=") + nomeProvedor(produto, sqlServer);
}

QString comporLinha(int produto, const ConfigRecord& r, const QString& storedUserId,
                    const QString& storedPassword) {
    QString linha = provedor(produto, r.sqlServer) + u';';
    anexar(linha, Campo::DataSource, r.dataSource);
    if (r.sqlServer) {
        anexar(linha, Campo::InitialCatalog, r.initialCatalog);
    }
    anexar(linha, Campo::UserId, textoOuGuardado(r.userId, storedUserId));
    anexar(linha, Campo::Password, textoOuGuardado(r.password, storedPassword));
    anexar(linha, Campo::Versao, r.versao);
    if (r.startLog) {
        linha += QStringLiteral("STARTLOG=1;");
    }
    anexar(linha, Campo::Cache, r.cache);
    anexar(linha, Campo::Trace, r.trace);
    anexar(linha, Campo::QtdConexoes, r.qtdConexoes);
    anexar(linha, Campo::Templates, r.templates);
    anexar(linha, Campo::TimeConexoes, r.timeConexoes);
    anexar(linha, Campo::TimeProced, r.timeProced);
    return linha;
}

QString mesclarLinha(const QString& texto, const QString& nome, const QString& linha) {
    QStringList pecas = semPreenchimento(texto).split(u'#');
    const QString nomeMaiusculo = nome.toUpper();
    for (qsizetype i = 0; i + 1 < pecas.size(); i += 2) {
        if (pecas[i].toUpper() == nomeMaiusculo) {
            pecas[i + 1] = linha;
            return pecas.join(u'#');
        }
    }
    pecas.last() = nomeMaiusculo;
    pecas << linha << QString();
    return pecas.join(u'#');
}

}  // namespace vantor
