/*
 * Gives the same product facts as plain functions of Produto's integer codes, written as switches
 * rather than a table. A code other than the three products, kSemProduto included, gets the PLM
 * file name, the section mode, no sections and no connections.
 */
#include "core/Produto.h"

namespace vantor {

QStringList nomesProdutos() {
    return {QStringLiteral("PLM"), QStringLiteral("GuiPLM"), QStringLiteral("TVD")};
}

QString nomeArquivoProduto(int produto) {
    switch (produto) {
        case kTVD:
            return QStringLiteral("dbconfig.cfg");
        case kGuiPLM:
            return QStringLiteral("wbn_config.wbn");
        default:
            return QStringLiteral("parambdxkq.dat");
    }
}

int modoTelaProduto(int produto) {
    return produto == kPLM ? kModoArquivoSimples : kModoArquivoSecoes;
}

bool produtoComSecoes(int produto) {
    return produto == kGuiPLM || produto == kTVD;
}

QStringList conexoesProduto(int produto) {
    switch (produto) {
        case kPLM:
            return {QStringLiteral("Operacao")};
        case kGuiPLM:
            return {QStringLiteral("Operacao"), QStringLiteral("Historico")};
        case kTVD:
            return {QStringLiteral("Tvd"), QStringLiteral("Historico")};
        default:
            return {};
    }
}

}  // namespace vantor
