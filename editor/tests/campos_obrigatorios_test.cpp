// The fields a save or a connection test requires, per product.
#include <gtest/gtest.h>

#include <functional>

#include "core/CamposObrigatorios.h"
#include "core/Produto.h"
#include "support/RegistroSugerido.h"

namespace vantor {
namespace {

// Every field filled.
ConfigRecord completo() {
    // The baseline every case starts from, so that each case's one change alone decides whether
    // the check passes.
    return test::registroSugerido(true, QStringLiteral("1.09"), false);
}

// Each case builds a fresh destination and record, applies its one change, and checks the result
// for its own product. The product column matters: clearing versao still passes under kPLM, while
// blanking it fails under kGuiPLM, and TVD passes with all four tuning fields cleared.
TEST(CamposObrigatorios, EachProductRequiresItsOwnFields) {
    struct Caso {
        const char* nome;
        int produto;
        std::function<void(DestinoArquivo&, ConfigRecord&)> mudar;
        bool valido;
    };
    // The blank values are three spaces rather than an empty string, so these cases show that text
    // of only whitespace counts as not filled.
    const QString blank = QStringLiteral("   ");
    const Caso casos[] = {
        {"everything filled", kPLM, [](auto&, auto&) {}, true},
        {"blank file name", kTVD, [&](auto& d, auto&) { d.nomeArquivo = blank; }, false},
        {"blank path with Outro:", kPLM, [&](auto& d, auto&) { d.outroDiretorio = true; }, false},
        {"path filled with Outro:", kPLM,
         [](auto& d, auto&) {
             // With outroDiretorio set, the folder becomes required. The case before leaves pasta
             // empty and fails; this one fills it and passes.
             d.outroDiretorio = true;
             d.pasta = QStringLiteral("/srv/");
         },
         true},
        {"blank server", kGuiPLM, [&](auto&, auto& r) { r.dataSource = blank; }, false},
        {"SQL Server needs the database name", kGuiPLM,
         [&](auto&, auto& r) { r.initialCatalog = blank; }, false},
        {"Oracle does not", kGuiPLM,
         [&](auto&, auto& r) {
             r.initialCatalog = blank;
             // With sqlServer false the connection is Oracle, and the blank initialCatalog no
             // longer makes the check fail.
             r.sqlServer = false;
         },
         true},
        {"blank user id without a stored one", kPLM, [&](auto&, auto& r) { r.userId = blank; },
         false},
        {"blank password without a stored one", kTVD, [&](auto&, auto& r) { r.password = {}; },
         false},
        {"PLM needs the cache", kPLM, [&](auto&, auto& r) { r.cache = blank; }, false},
        {"PLM needs the trace level", kPLM, [&](auto&, auto& r) { r.trace = {}; }, false},
        {"PLM needs the connections", kPLM, [&](auto&, auto& r) { r.qtdConexoes = {}; }, false},
        {"PLM needs the template", kPLM, [&](auto&, auto& r) { r.templates = {}; }, false},
        {"PLM needs the procedure time-out", kPLM, [&](auto&, auto& r) { r.timeProced = {}; },
         false},
        {"PLM needs the connection time-out", kPLM, [&](auto&, auto& r) { r.timeConexoes = {}; },
         false},
        {"PLM does not need the version", kPLM, [&](auto&, auto& r) { r.versao = {}; }, true},
        {"GuiPLM needs the version", kGuiPLM, [&](auto&, auto& r) { r.versao = blank; }, false},
        {"TVD does not need the tuning values", kTVD,
         [](auto&, auto& r) { r.cache = r.trace = r.qtdConexoes = r.templates = {}; }, true},
        {"no product requires nothing", kSemProduto,
         [](auto& d, auto& r) {
             // Everything is reset to its default, and the check still passes, because kSemProduto
             // requires no field.
             d = {};
             r = {};
         },
         true},
    };
    for (const Caso& c : casos) {
        // Rebuilt on each pass so that one case's change never carries into the next. It starts
        // with outroDiretorio false, no folder and a file name.
        DestinoArquivo destino{false, QString(), QStringLiteral("parambdxkq.dat")};
        ConfigRecord registro = completo();
        c.mudar(destino, registro);
        // The two trailing empty arguments mean no stored credentials, so a blank user id or
        // password box has nothing to fall back on and fails.
        EXPECT_EQ(camposObrigatoriosPreenchidos(c.produto, destino, registro, {}, {}), c.valido)
            << c.nome;
    }
}

// A box of only spaces passes only when the matching stored value is itself filled. A stored
// password of one space fails, and so does an empty stored user id.
TEST(CamposObrigatorios, BlankCredentialBoxesStandForTheStoredValues) {
    ConfigRecord r = completo();
    r.userId = QStringLiteral("      ");
    r.password = QStringLiteral("      ");
    const DestinoArquivo destino{false, QString(), QStringLiteral("wbn_config.wbn")};
    EXPECT_TRUE(camposObrigatoriosPreenchidos(kGuiPLM, destino, r, "sa", "pw"));
    EXPECT_FALSE(camposObrigatoriosPreenchidos(kGuiPLM, destino, r, "sa", " "));
    EXPECT_FALSE(camposObrigatoriosPreenchidos(kGuiPLM, destino, r, {}, "pw"));
}

}  // namespace
}  // namespace vantor
