#include "core/ConfigWriter.h"

#include <QStringList>
#include <optional>

#include "core/Produto.h"
#include "core/Windows1252.h"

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

// The first separator that a written value holds: ";" ends a field, and in a sectioned text
// "#" ends a section, so either would make the value read back cut short or as another field.
// A section name holding "#" would split into a name and a stray line, so it is refused too.
QString separadorEmValor(const ConfigRecord& r, const QString& usuario, const QString& senha,
                         const QString& nomeSecao, bool secoes) {
    const QString valores[] = {r.dataSource, r.sqlServer ? r.initialCatalog : QString(),
                               usuario,      senha,
                               r.versao,     r.cache,
                               r.trace,      r.qtdConexoes,
                               r.templates,  r.timeConexoes,
                               r.timeProced};
    for (const QString& valor : valores) {
        if (valor.contains(u';')) {
            return QStringLiteral(";");
        }
        if (secoes && valor.contains(u'#')) {
            return QStringLiteral("#");
        }
    }
    if (secoes && nomeSecao.contains(u'#')) {
        return QStringLiteral("#");
    }
    return {};
}

TextoGravado recusa(RecusaGravacao motivo, const QString& trecho = {}) {
    return {QString(), motivo, trecho};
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

TextoGravado montarTextoGravado(int produto, const ConfigRecord& registro,
                                const QString& textoCarregado, const QString& nomeSecao,
                                const QString& storedUserId, const QString& storedPassword) {
    const bool secoes = produtoComSecoes(produto);
    const QString separador =
        separadorEmValor(registro, textoOuGuardado(registro.userId, storedUserId),
                         textoOuGuardado(registro.password, storedPassword), nomeSecao, secoes);
    if (!separador.isEmpty()) {
        return recusa(RecusaGravacao::SeparadorEmValor, separador);
    }
    const QString linha = comporLinha(produto, registro, storedUserId, storedPassword);
    QString texto = linha;
    if (secoes) {
        texto = mesclarLinha(textoCarregado, nomeSecao, linha);
        const QStringList pecas = texto.split(u'#');
        if (pecas.size() >= 4 && pecas[1].toUpper() == pecas[3].toUpper()) {
            return recusa(RecusaGravacao::LinhasIguais);
        }
    }
    // A longer text could be written but never loaded back into the buffer.
    if (semBrancos(texto).size() > kTamanhoMaximoTexto) {
        return recusa(RecusaGravacao::TextoGrande);
    }
    if (const std::optional<QString> fora = windows1252::firstUnencodable(texto)) {
        return recusa(RecusaGravacao::ForaDaPagina, *fora);
    }
    return {texto, RecusaGravacao::Nenhuma, QString()};
}

}  // namespace vantor
