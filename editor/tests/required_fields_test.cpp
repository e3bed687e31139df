// The fields a save or a connection test requires, per product.
#include <gtest/gtest.h>

#include <functional>

#include "core/Product.h"
#include "core/RequiredFields.h"
#include "support/SuggestedRecord.h"

namespace vantor {
namespace {

// Every field filled.
ConfigRecord complete() {
    // SQL Server on, version "1.09", start log off; every case below starts from this full record
    // and changes it.
    return test::suggestedRecord(true, QStringLiteral("1.09"), false);
}

TEST(RequiredFields, EachProductRequiresItsOwnFields) {
    struct Case {
        const char* name;
        // Empty in the last case, where no product is chosen.
        std::optional<Product> product;
        // Edits the target and the record that the loop builds afresh for each case.
        std::function<void(FileTarget&, ConfigRecord&)> change;
        bool valid;
    };
    // Three spaces rather than an empty string, so the cases that expect false show that
    // whitespace alone counts as blank.
    const QString blank = QStringLiteral("   ");
    const Case cases[] = {
        {"everything filled", Product::PLM, [](auto&, auto&) {}, true},
        {"blank file name", Product::TVD, [&](auto& d, auto&) { d.fileName = blank; }, false},
        {"blank path with Outro:", Product::PLM, [&](auto& d, auto&) { d.otherDirectory = true; },
         false},
        {"path filled with Outro:", Product::PLM,
         [](auto& d, auto&) {
             // With otherDirectory set, a filled directory is what makes the case valid again.
             d.otherDirectory = true;
             d.directory = QStringLiteral("/srv/");
         },
         true},
        {"blank server", Product::GuiPLM, [&](auto&, auto& r) { r.dataSource = blank; }, false},
        {"SQL Server needs the database name", Product::GuiPLM,
         [&](auto&, auto& r) { r.initialCatalog = blank; }, false},
        {"Oracle does not", Product::GuiPLM,
         [&](auto&, auto& r) {
             // With sqlServer false, the same blank catalog is accepted.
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
             // Chained assignment: all four become empty, since each = yields its left side.
             r.cacheSize = r.traceLevel = r.connectionCount = r.templateName = {};
         },
         true},
        {"no product requires nothing", std::nullopt,
         [](auto& d, auto& r) {
             // Both are reset to defaults, file name included, yet with no product the result is
             // still true.
             d = {};
             r = {};
         },
         true},
    };
    for (const Case& c : cases) {
        // Rebuilt for each case, as is the record, so no change carries into the next case.
        FileTarget target{false, QString(), QStringLiteral("parambdxkq.dat")};
        ConfigRecord record = complete();
        c.change(target, record);
        // Both stored credentials are passed empty, so a blank user id or password has nothing to
        // fall back on. The case name labels any failure.
        EXPECT_EQ(requiredFieldsFilled(c.product, target, record, {}, {}), c.valid) << c.name;
    }
}

TEST(RequiredFields, BlankCredentialBoxesStandForTheStoredValues) {
    ConfigRecord r = complete();
    r.userId = QStringLiteral("      ");
    r.password = QStringLiteral("      ");
    const FileTarget target{false, QString(), QStringLiteral("wbn_config.wbn")};
    // Both boxes hold only spaces, yet the stored "sa" and "pw" fill them.
    EXPECT_TRUE(requiredFieldsFilled(Product::GuiPLM, target, r, "sa", "pw"));
    // A stored value of one space counts as missing, like a blank box.
    EXPECT_FALSE(requiredFieldsFilled(Product::GuiPLM, target, r, "sa", " "));
    // A missing stored value fails even when the other one is present.
    EXPECT_FALSE(requiredFieldsFilled(Product::GuiPLM, target, r, {}, "pw"));
}

}  // namespace
}  // namespace vantor
