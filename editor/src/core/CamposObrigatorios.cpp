/*
 * Decides whether the fields a product requires hold more than blanks. Products other than PLM
 * that have no sections need nothing. The rest share common checks on the destination, server,
 * database, user id and password; PLM then adds six tuning values, and the others add the version.
 * The user id and password fall back to the stored values when their typed text is blank.
 */
#include "core/CamposObrigatorios.h"

#include <initializer_list>

#include "core/Produto.h"

namespace vantor {

namespace {

// A text counts as filled when semBrancos leaves anything of it.
bool preenchido(const QString& texto) {
    return !semBrancos(texto).isEmpty();
}

bool todosPreenchidos(std::initializer_list<const QString*> textos) {
    for (const QString* texto : textos) {
        if (!preenchido(*texto)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool camposObrigatoriosPreenchidos(int produto, const DestinoArquivo& destino,
                                   const ConfigRecord& r, const QString& storedUserId,
                                   const QString& storedPassword) {
    // Without a PLM or sectioned product every field is optional, so the answer is true at once.
    if (produto != kPLM && !produtoComSecoes(produto)) {
        return true;
    }
    // The directory is checked only when "Outro:" is chosen, and the database name only for SQL
    // Server.
    const bool comuns = (!destino.outroDiretorio || preenchido(destino.pasta)) &&
                        todosPreenchidos({&destino.nomeArquivo, &r.dataSource}) &&
                        (!r.sqlServer || preenchido(r.initialCatalog)) &&
                        preenchido(textoOuGuardado(r.userId, storedUserId)) &&
                        preenchido(textoOuGuardado(r.password, storedPassword));
    // The common checks always apply; only the tail differs by product.
    if (produto == kPLM) {
        return comuns && todosPreenchidos({&r.cache, &r.trace, &r.qtdConexoes, &r.templates,
                                           &r.timeProced, &r.timeConexoes});
    }
    return comuns && preenchido(r.versao);
}

}  // namespace vantor
