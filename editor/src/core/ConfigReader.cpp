#include "core/ConfigReader.h"

#include <QStringList>

#include "core/Produto.h"

namespace vantor {

namespace {

bool nomeConhecido(const QString& nomeMaiusculo) {
    return nomeMaiusculo == u"OPERACAO" || nomeMaiusculo == u"HISTORICO" || nomeMaiusculo == u"TVD";
}

}  // namespace

QStringList conexoesOferecidas(int produto, const QString& texto) {
    QStringList conexoes = conexoesProduto(produto);
    if (produto != kTVD) {
        return conexoes;
    }
    const QStringList pecas = texto.split(u'#');
    for (qsizetype i = 0; i + 1 < pecas.size(); i += 2) {
        const QString nome = pecas[i].toUpper();
        if (nome != u"TVD" && nome != u"HISTORICO") {
            conexoes << pecas[i];
        }
    }
    return conexoes;
}

ConexaoLocalizada localizarConexao(const QString& texto, int produto, const QString& nome) {
    ConexaoLocalizada resultado;
    const QString conteudo = semPreenchimento(texto);
    if (semBrancos(conteudo).isEmpty()) {
        resultado.naoEncontrada = true;
        return resultado;
    }
    resultado.linha = conteudo;
    if (!produtoComSecoes(produto)) {
        return resultado;
    }
    resultado.naoEncontrada = true;
    bool temNomes = false;
    const QStringList pecas = conteudo.split(u'#');
    const QString nomeMaiusculo = nome.toUpper();
    for (qsizetype i = 0; i < pecas.size(); i += 2) {
        const QString peca = pecas[i].toUpper();
        if (nomeConhecido(peca)) {
            temNomes = true;
        }
        if (i + 1 < pecas.size() && peca == nomeMaiusculo) {
            resultado.linha = pecas[i + 1];
            resultado.naoEncontrada = false;
            break;
        }
    }
    resultado.formatoAntigo = !temNomes;
    return resultado;
}

std::vector<CampoLido> lerCampos(const QString& linha) {
    std::vector<CampoLido> campos;
    for (const QString& campo : linha.split(u';')) {
        const QString maiusculo = campo.toUpper();
        for (const ChaveCampo& chave : kChaves) {
            if (maiusculo.contains(QLatin1String(chave.leitura))) {
                const qsizetype igual = campo.indexOf(u'=');
                campos.push_back({chave.campo, campo.mid(igual + 1)});
                break;
            }
        }
    }
    return campos;
}

bool provedorSqlServer(const QString& valor) {
    return valor == u"SQLOLEDB";
}

}  // namespace vantor
