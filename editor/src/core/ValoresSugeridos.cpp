/*
 * Builds the proposed connection values for a product. kTVD gets one fixed set and every other
 * product another; for the other products, the version is proposed only in kModoArquivoSecoes.
 */
#include "core/ValoresSugeridos.h"

#include "core/Produto.h"

namespace vantor {

ValoresSugeridos valoresSugeridos(int produto, int modoTela) {
    ValoresSugeridos v;
    v.dataSource = QStringLiteral("Servidor Banco");
    if (produto == kTVD) {
        v.initialCatalog = QStringLiteral("DBQRN_KBW");
        v.userId = QStringLiteral("njk_wb");
        v.password = QStringLiteral("vnt_qa");
        v.versao = QStringLiteral("3.0.00");
        v.trace = QStringLiteral("0");
        // The kTVD set leaves cache, connection count, templates and both times absent, so those
        // controls keep what they showed.
        return v;
    }
    v.initialCatalog = QStringLiteral("DBQRN_PLM");
    v.userId = QStringLiteral("pkkz");
    v.password = QStringLiteral("wzrk");
    v.cache = QStringLiteral("100");
    v.trace = QStringLiteral("3");
    v.qtdConexoes = QStringLiteral("20");
    v.templates = QStringLiteral("..\\\\dad\\\\strsql.dat");
    v.timeConexoes = QStringLiteral("60");
    v.timeProced = QStringLiteral("60");
    // In any other mode versao stays absent, so its control is left as it was.
    if (modoTela == kModoArquivoSecoes) {
        v.versao = QStringLiteral("1.09");
    }
    return v;
}

}  // namespace vantor
