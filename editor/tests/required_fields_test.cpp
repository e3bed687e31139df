// The fields a save or a connection test requires, per product.
#include <gtest/gtest.h>

#include <functional>

#include "core/Product.h"
#include "core/RequiredFields.h"
#include "support/SuggestedRecord.h"

namespace vantor {
namespace {

// Every field filled.
ConfigRecord completo() {
    return test::suggestedRecord(true, QStringLiteral("1.09"), false);
}

TEST(RequiredFields, EachProductRequiresItsOwnFields) {
    struct Caso {
        const char* nome;
        std::optional<Product> produto;
        std::function<void(FileTarget&, ConfigRecord&)> mudar;
        bool valido;
    };
    const QString blank = QStringLiteral("   ");
    const Caso casos[] = {
        {"everything filled", Product::PLM, [](auto&, auto&) {}, true},
        {"blank file name", Product::TVD, [&](auto& d, auto&) { d.fileName = blank; }, false},
        {"blank path with Outro:", Product::PLM, [&](auto& d, auto&) { d.otherDirectory = true; },
         false},
        {"path filled with Outro:", Product::PLM,
         [](auto& d, auto&) {
             d.otherDirectory = true;
             d.directory = QStringLiteral("/srv/");
         },
         true},
        {"blank server", Product::GuiPLM, [&](auto&, auto& r) { r.dataSource = blank; }, false},
        {"SQL Server needs the database name", Product::GuiPLM,
         [&](auto&, auto& r) { r.initialCatalog = blank; }, false},
        {"Oracle does not", Product::GuiPLM,
         [&](auto&, auto& r) {
             r.initialCatalog = blank;
             r.sqlServer = false;
         },
         true},
        {"blank user id without a stored one", Product::PLM,
         [&](auto&, auto& r) { r.userId = blank; }, false},
        {"blank password without a stored one", Product::TVD,
         [&](auto&, auto& r) { r.password = {}; }, false},
        {"PLM needs the cache", Product::PLM, [&](auto&, auto& r) { r.cacheSize = blank; }, false},
        {"PLM needs the trace level", Product::PLM, [&](auto&, auto& r) { r.traceLevel = {}; },
         false},
        {"PLM needs the connections", Product::PLM, [&](auto&, auto& r) { r.connectionCount = {}; },
         false},
        {"PLM needs the template", Product::PLM, [&](auto&, auto& r) { r.templateName = {}; },
         false},
        {"PLM needs the procedure time-out", Product::PLM,
         [&](auto&, auto& r) { r.procedureTimeout = {}; }, false},
        {"PLM needs the connection time-out", Product::PLM,
         [&](auto&, auto& r) { r.connectionTimeout = {}; }, false},
        {"PLM does not need the version", Product::PLM, [&](auto&, auto& r) { r.version = {}; },
         true},
        {"GuiPLM needs the version", Product::GuiPLM, [&](auto&, auto& r) { r.version = blank; },
         false},
        {"TVD does not need the tuning values", Product::TVD,
         [](auto&, auto& r) {
             r.cacheSize = r.traceLevel = r.connectionCount = r.templateName = {};
         },
         true},
        {"no product requires nothing", std::nullopt,
         [](auto& d, auto& r) {
             d = {};
             r = {};
         },
         true},
    };
    for (const Caso& c : casos) {
        FileTarget destino{false, QString(), QStringLiteral("parambdxkq.dat")};
        ConfigRecord registro = completo();
        c.mudar(destino, registro);
        EXPECT_EQ(requiredFieldsFilled(c.produto, destino, registro, {}, {}), c.valido) << c.nome;
    }
}

TEST(RequiredFields, BlankCredentialBoxesStandForTheStoredValues) {
    ConfigRecord r = completo();
    r.userId = QStringLiteral("      ");
    r.password = QStringLiteral("      ");
    const FileTarget destino{false, QString(), QStringLiteral("wbn_config.wbn")};
    EXPECT_TRUE(requiredFieldsFilled(Product::GuiPLM, destino, r, "sa", "pw"));
    EXPECT_FALSE(requiredFieldsFilled(Product::GuiPLM, destino, r, "sa", " "));
    EXPECT_FALSE(requiredFieldsFilled(Product::GuiPLM, destino, r, {}, "pw"));
}

}  // namespace
}  // namespace vantor
