// The configuration text: composing a connection line, merging it into a sectioned text and
// reading a line back, byte for byte.
#include <gtest/gtest.h>

#include <QString>
#include <map>
#include <optional>

#include "core/ConfigReader.h"
#include "core/ConfigRecord.h"
#include "core/ConfigWriter.h"
#include "core/Product.h"
#include "support/SuggestedRecord.h"

// Lets failed comparisons print the texts.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace vantor {
namespace {

using test::kSuggestedTemplate;
using test::suggestedRecord;

// Expected PLM line for the suggested record. Each `\\\\` in the literal is two backslash
// characters in the value, so the template name reads "..\\dad\\strsql.dat", which is the 19
// characters checked below; Versao is present but empty and STARTLOG=1 sits right after it.
const QString kPlmLine = QStringLiteral(
    "Provider=SQLOLEDB;Data Source=Servidor Banco;Initial Catalog=DBQRN_PLM;User Id=pkkz;"
    "Password=wzrk;Versao=;STARTLOG=1;Cache Size=100;Nivel de Trace=3;Quantidade de "
    "Conexoes=20;Nome do Template=..\\\\dad\\\\strsql.dat;Timeout ConExao=60;Timeout "
    "Procedures=60;");

// Same SQL Server line as for PLM, but Versao carries 1.09 and there is no STARTLOG field at all.
const QString kOperacaoLine = QStringLiteral(
    "Provider=SQLOLEDB;Data Source=Servidor Banco;Initial Catalog=DBQRN_PLM;User Id=pkkz;"
    "Password=wzrk;Versao=1.09;Cache Size=100;Nivel de Trace=3;Quantidade de Conexoes=20;"
    "Nome do Template=..\\\\dad\\\\strsql.dat;Timeout ConExao=60;Timeout Procedures=60;");

// Oracle variant for GuiPLM: the provider becomes OraOLEDB.Oracle and the Initial Catalog field is
// left out entirely, not written empty.
const QString kHistoricoLine = QStringLiteral(
    "Provider=OraOLEDB.Oracle;Data Source=Servidor Banco;User Id=pkkz;Password=wzrk;"
    "Versao=1.09;Cache Size=100;Nivel de Trace=3;Quantidade de Conexoes=20;Nome do "
    "Template=..\\\\dad\\\\strsql.dat;Timeout ConExao=60;Timeout Procedures=60;");

// Counts characters, not bytes: 2 dots, 2 doubled backslashes, "dad" and "strsql.dat" make
// 2+2+3+2+10 = 19.
TEST(ConfigText, TemplateValueIsNineteenCharacters) {
    EXPECT_EQ(kSuggestedTemplate.size(), 19);
}

// The two trailing empty arguments are the stored user id and password, which only matter when the
// record's own credentials are blank.
TEST(ConfigText, ComposesTheDocumentedLines) {
    EXPECT_EQ(composeLine(Product::PLM, suggestedRecord(true, QString(), true), {}, {}), kPlmLine);
    EXPECT_EQ(
        composeLine(Product::GuiPLM, suggestedRecord(true, QStringLiteral("1.09"), false), {}, {}),
        kOperacaoLine);
    EXPECT_EQ(
        composeLine(Product::GuiPLM, suggestedRecord(false, QStringLiteral("1.09"), false), {}, {}),
        kHistoricoLine);
}

// SQL Server always gives SQLOLEDB; Oracle gives OraOLEDB.Oracle only for GuiPLM and MSDAORA for
// every other product, including no product at all.
TEST(ConfigText, ProviderFollowsProductAndKind) {
    struct Case {
        std::optional<Product> product;
        bool sqlServer;
        const char* expected;
    };
    const Case cases[] = {
        {Product::PLM, true, "Provider=SQLOLEDB"},
        {Product::PLM, false, "Provider=MSDAORA"},
        {Product::GuiPLM, true, "Provider=SQLOLEDB"},
        {Product::GuiPLM, false, "Provider=OraOLEDB.Oracle"},
        {Product::TVD, true, "Provider=SQLOLEDB"},
        {Product::TVD, false, "Provider=MSDAORA"},
        {std::nullopt, false, "Provider=MSDAORA"},
    };
    for (const Case& c : cases) {
        // Case has no name, so the product presence and kind are streamed to tell a failing row
        // apart.
        EXPECT_EQ(providerField(c.product, c.sqlServer), QString::fromLatin1(c.expected))
            << c.product.has_value() << ' ' << c.sqlServer;
    }
}

// A credential that is empty or only blanks is replaced by the stored one passed as the third and
// fourth arguments; a non-blank value is written exactly as typed, blanks and all.
TEST(ConfigText, BlankCredentialsStandForTheStoredOnesOthersAreKeptUntrimmed) {
    ConfigRecord r = suggestedRecord(true, QString(), false);
    r.userId = QStringLiteral("      ");
    r.password = QString();
    // Six blanks count as blank and a null password counts as blank, so both stored values are
    // written; the '=' inside "p=w" is written unescaped.
    const QString line = composeLine(Product::PLM, r, QStringLiteral("sa"), QStringLiteral("p=w"));
    EXPECT_TRUE(line.contains(QStringLiteral(";User Id=sa;Password=p=w;"))) << line.toStdString();

    r.userId = QStringLiteral(" ana ");
    r.password = QStringLiteral("x");
    r.dataSource = QStringLiteral(" srv ");
    // Non-blank " ana " and "x" win over the stored "sa" and "old", and the data source keeps its
    // surrounding blanks.
    const QString other = composeLine(Product::PLM, r, QStringLiteral("sa"), QStringLiteral("old"));
    EXPECT_TRUE(other.contains(QStringLiteral(";Data Source= srv ;"))) << other.toStdString();
    EXPECT_TRUE(other.contains(QStringLiteral(";User Id= ana ;Password=x;")))
        << other.toStdString();
}

// mergeLine writes each section as NAME#line#, with the name upper-cased; names and lines
// alternate, so only every other #-separated item is compared against the requested section.
TEST(ConfigText, MergeTable) {
    struct Case {
        const char* name;
        QString text;
        QString section;
        QString line;
        QString expected;
    };
    // Expected two-section GuiPLM text: OPERACAO first, HISTORICO second, each line closed by its
    // own #.
    const QString guiPLM = QStringLiteral("OPERACAO#") + kOperacaoLine +
                           QStringLiteral("#HISTORICO#") + kHistoricoLine + u'#';
    // Trailing blanks or NULs after the last # are dropped before merging. An existing name is
    // matched case-insensitively and only its line changes. A text with no # is discarded. In the
    // last row HISTORICO sits where a line belongs, so a new section is appended.
    const Case cases[] = {
        {"builds the documented GuiPLM text from nothing, then its second section",
         QStringLiteral("OPERACAO#") + kOperacaoLine + u'#', QStringLiteral("Historico"),
         kHistoricoLine, guiPLM},
        {"an empty text gets its first section", QString(), QStringLiteral("Operacao"),
         kOperacaoLine, QStringLiteral("OPERACAO#") + kOperacaoLine + u'#'},
        {"buffer padding is not text", QStringLiteral("TVD#a;#") + QString(20, u' '),
         QStringLiteral("Historico"), QStringLiteral("b;"), QStringLiteral("TVD#a;#HISTORICO#b;#")},
        {"NUL padding is not text", QStringLiteral("TVD#a;#") + QString(5, QChar(0)),
         QStringLiteral("tvd"), QStringLiteral("c;"), QStringLiteral("TVD#c;#")},
        {"case-insensitive match replaces only that line, in place",
         QStringLiteral("OPERACAO#a;#HISTORICO#b;#"), QStringLiteral("operacao"),
         QStringLiteral("z;"), QStringLiteral("OPERACAO#z;#HISTORICO#b;#")},
        {"a further TVD section is appended in upper case", QStringLiteral("TVD#a;#HISTORICO#b;#"),
         QStringLiteral("Filial2"), QStringLiteral("c;"),
         QStringLiteral("TVD#a;#HISTORICO#b;#FILIAL2#c;#")},
        {"a text without # is replaced by the new section",
         QStringLiteral("Provider=SQLOLEDB;Data Source=x;"), QStringLiteral("Operacao"),
         QStringLiteral("n;"), QStringLiteral("OPERACAO#n;#")},
        {"a line name is not a section name", QStringLiteral("OPERACAO#HISTORICO#"),
         QStringLiteral("Historico"), QStringLiteral("h;"),
         QStringLiteral("OPERACAO#HISTORICO#HISTORICO#h;#")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mergeLine(c.text, c.section, c.line), c.expected) << c.name;
    }
}

// composeTextToSave returns the refusal, the offending text and the text to write, which is empty
// whenever there is a refusal; the rows also fix which refusal wins when several apply.
TEST(ConfigText, SaveTextChecksInTheOrderTheSaveReportsThem) {
    using R = SaveRefusal;
    // This record composes exactly kOperacaoLine for GuiPLM, which makes it usable for the
    // equal-lines rows.
    const ConfigRecord base = suggestedRecord(true, QStringLiteral("1.09"), false);
    // Each variant is a copy of base with a single change, so every row tests one cause.
    auto with = [&base](auto change) {
        ConfigRecord r = base;
        change(r);
        return r;
    };
    const ConfigRecord withSemicolon = with([](ConfigRecord& r) { r.password = "a;b"; });
    const ConfigRecord withHash = with([](ConfigRecord& r) { r.cacheSize = "a#b"; });
    // An Oracle record whose catalog holds a ';'; since the Oracle line omits the database, that
    // ';' is never written and so not refused.
    const ConfigRecord oracleWithDatabase = with([](ConfigRecord& r) {
        r.sqlServer = false;
        r.initialCatalog = "a;b";
    });
    const ConfigRecord outsideThePage = with([](ConfigRecord& r) { r.password = "senha\u4E2D"; });
    const QString operacao = QStringLiteral("OPERACAO#") + kOperacaoLine + u'#';
    // Upper-casing the loaded line shows the equality test ignores letter case.
    const QString operacaoUpperCase = QStringLiteral("OPERACAO#") + kOperacaoLine.toUpper() + u'#';
    // A data source that makes the whole text exactly 4096 characters, and one more.
    const qsizetype room = 4096 - composeLine(Product::PLM, base, {}, {}).size();
    const ConfigRecord full = with([&](ConfigRecord& r) { r.dataSource += QString(room, u'x'); });
    const ConfigRecord tooLarge =
        with([&](ConfigRecord& r) { r.dataSource += QString(room + 1, u'x'); });
    struct Case {
        const char* name;
        Product product;
        ConfigRecord record;
        QString loaded;
        QString section;
        R refusal;
        QString offendingText;
    };
    // A ';' is refused in any value, but a '#' only where it could break sections: in values of a
    // sectioned product or in a typed section name. A ';' in a section name is accepted, and so is
    // a '#' in the PLM single line.
    const Case cases[] = {
        {"PLM writes the bare line", Product::PLM, base, operacao, "Operacao", R::None, {}},
        {"a ; in any value", Product::PLM, withSemicolon, {}, "Operacao", R::SeparatorInValue, ";"},
        {"a # in a sectioned text", Product::TVD, withHash, {}, "Tvd", R::SeparatorInValue, "#"},
        {"a # in the single line is kept", Product::PLM, withHash, {}, "Operacao", R::None, {}},
        {"a # in a typed section name",
         Product::TVD,
         base,
         {},
         "Norte#Sul",
         R::SeparatorInValue,
         "#"},
        {"a ; in a section name splits nothing", Product::TVD, base, {}, "Norte;Sul", R::None, {}},
        {"an Oracle line does not write the database name",
         Product::GuiPLM,
         oracleWithDatabase,
         {},
         "Operacao",
         R::None,
         {}},
        {"equal first two lines, letter case aside",
         Product::GuiPLM,
         base,
         operacaoUpperCase,
         "Historico",
         R::EqualLines,
         {}},
        {"4096 characters are saved", Product::PLM, full, {}, "Operacao", R::None, {}},
        {"4097 are refused for PLM too", Product::PLM, tooLarge, {}, "Operacao", R::TooLarge, {}},
        {"equal lines are reported before the size",
         Product::GuiPLM,
         with([&](ConfigRecord& r) { r.dataSource = tooLarge.dataSource; }),
         QStringLiteral("OPERACAO#") + composeLine(Product::GuiPLM, tooLarge, {}, {}) + u'#',
         "Historico",
         R::EqualLines,
         {}},
        {"a character outside Windows-1252, named",
         Product::PLM,
         outsideThePage,
         {},
         "Operacao",
         R::OutsideCodePage,
         QStringLiteral("\u4E2D")},
    };
    for (const Case& c : cases) {
        const TextToSave t = composeTextToSave(c.product, c.record, c.loaded, c.section, {}, {});
        EXPECT_EQ(t.refusal, c.refusal) << c.name;
        EXPECT_EQ(t.offending, c.offendingText) << c.name;
        // Ties text to refusal both ways: a refusal leaves the text empty and an accepted save
        // never yields an empty text.
        EXPECT_EQ(t.text.isEmpty(), c.refusal != R::None) << c.name;
    }
    // For PLM the loaded text is ignored: even with an OPERACAO section loaded, the saved text is
    // just the composed line, without section markers.
    EXPECT_EQ(composeTextToSave(Product::PLM, base, operacao, "Operacao", {}, {}).text,
              composeLine(Product::PLM, base, {}, {}));
    // For GuiPLM the loaded OPERACAO section is kept and the lower-case "historico" is appended
    // upper-cased after it.
    EXPECT_EQ(composeTextToSave(Product::GuiPLM, suggestedRecord(false, "1.09", false), operacao,
                                "historico", {}, {})
                  .text,
              QStringLiteral("OPERACAO#") + kOperacaoLine + QStringLiteral("#HISTORICO#") +
                  kHistoricoLine + u'#');
}

using Fields = std::vector<std::pair<Field, QString>>;

// Flattens readFields into (field, value) pairs in the order it yields them, so the comparisons
// check order as well as content.
Fields fieldsOf(const QString& line) {
    Fields result;
    for (const FieldValue& c : readFields(line)) {
        result.emplace_back(c.field, c.value);
    }
    return result;
}

// The value is everything after the field's first '=' up to the ';'. "Password=Provider=x" is
// matched by the Provider pattern, tried first, yet its value is "Provider=x", what follows that
// first '='. Text without '=' after the ';', like "c", gives nothing.
TEST(ConfigText, ReadTable) {
    struct Case {
        const char* name;
        QString line;
        Fields expected;
    };
    const Case cases[] = {
        {"the documented PLM line, every field in line order",
         kPlmLine,
         {{Field::Provider, "SQLOLEDB"},
          {Field::DataSource, "Servidor Banco"},
          {Field::InitialCatalog, "DBQRN_PLM"},
          {Field::UserId, "pkkz"},
          {Field::Password, "wzrk"},
          {Field::Version, ""},
          {Field::StartLog, "1"},
          {Field::CacheSize, "100"},
          {Field::TraceLevel, "3"},
          {Field::ConnectionCount, "20"},
          {Field::TemplateName, kSuggestedTemplate},
          {Field::ConnectionTimeout, "60"},
          {Field::ProcedureTimeout, "60"}}},
        {"lower-case provider is recognised with its own value",
         QStringLiteral("provider=sqloledb;"),
         {{Field::Provider, "sqloledb"}}},
        {"a password keeps everything after its first =",
         QStringLiteral("Password=a=b;c"),
         {{Field::Password, "a=b"}}},
        {"STARTLOG=10 still matches, STARTLOG=0 matches nothing",
         QStringLiteral("STARTLOG=10;STARTLOG=0;"),
         {{Field::StartLog, "10"}}},
        {"a blank before = hides the key; unknown fields are ignored",
         QStringLiteral("Foo=bar; Data Source = srv ;;"),
         {}},
        {"the pattern may sit anywhere in the field",
         QStringLiteral("OPERACAO#Provider=MSDAORA; Data Source= srv ;"),
         {{Field::Provider, "MSDAORA"}, {Field::DataSource, " srv "}}},
        {"patterns are tried in their fixed order: PROVIDER before PASSWORD",
         QStringLiteral("Password=Provider=x;"),
         {{Field::Provider, "Provider=x"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fieldsOf(c.line), c.expected) << c.name;
    }
}

// Exact and case-sensitive with no trimming, so a lower-case provider that readFields accepts
// still does not select SQL Server here.
TEST(ConfigText, OnlyTheExactSqlServerProviderSelectsSqlServer) {
    EXPECT_TRUE(isSqlServerProvider(QStringLiteral("SQLOLEDB")));
    for (const char* other :
         {"sqloledb", "SQLOLEDB ", " SQLOLEDB", "MSDAORA", "OraOLEDB.Oracle", ""}) {
        EXPECT_FALSE(isSqlServerProvider(QString::fromLatin1(other))) << other;
    }
}

// For TVD, Tvd and Historico always come first, then further names in order of first appearance
// with their own case. Names equal to those two in another case are not repeated, and trailing
// blanks or NULs are ignored. GuiPLM offers only its two fixed names and PLM only Operacao,
// whatever the text holds.
TEST(ConfigText, ConnectionsOfferedAfterALoad) {
    const QString tvd = QStringLiteral("TVD#a;#historico#b;#Filial2#c;#tvd#d;#");
    EXPECT_EQ(offeredConnections(Product::TVD, tvd), QStringList({"Tvd", "Historico", "Filial2"}));
    EXPECT_EQ(offeredConnections(Product::TVD, tvd + QString(30, u' ')),
              QStringList({"Tvd", "Historico", "Filial2"}));
    EXPECT_EQ(
        offeredConnections(Product::TVD, QStringLiteral("Norte#n;#Sul#s;") + QString(4, QChar(0))),
        QStringList({"Tvd", "Historico", "Norte", "Sul"}));
    EXPECT_EQ(offeredConnections(Product::TVD, QString(4096, u' ')),
              QStringList({"Tvd", "Historico"}));
    EXPECT_EQ(offeredConnections(Product::GuiPLM, QStringLiteral("OPERACAO#a;#FILIAL#f;#")),
              QStringList({"Operacao", "Historico"}));
    EXPECT_EQ(offeredConnections(Product::PLM, tvd), QStringList({"Operacao"}));
}

// findConnection reports the line of the requested section, or the whole trimmed text when the
// product is single-line or the section is missing, together with two flags. A text with no '#' in
// a sectioned product counts as the old format and as not found.
TEST(ConfigText, LocatesTheConnectionOfTheSelectedName) {
    const QString guiPLM = QStringLiteral("OPERACAO#op;#HISTORICO#hi;#");
    struct Case {
        const char* name;
        QString text;
        Product product;
        QString section;
        bool notFound;
        bool oldFormat;
        QString line;
    };
    const Case cases[] = {
        {"blank buffer", QString(4096, u' '), Product::GuiPLM, "Operacao", true, false, ""},
        {"single-line product takes the whole text", "a;b;" + QString(3, u' '), Product::PLM,
         "Operacao", false, false, "a;b;"},
        {"section found without regard to case", guiPLM, Product::GuiPLM, "Historico", false, false,
         "hi;"},
        {"missing section: suggested values over the whole text", "OPERACAO#op;#", Product::GuiPLM,
         "Historico", true, false, "OPERACAO#op;#"},
        {"an old single line in a sectioned product", "Provider=SQLOLEDB;", Product::GuiPLM,
         "Operacao", true, true, "Provider=SQLOLEDB;"},
        {"further TVD section", "TVD#t;#FILIAL#f;#", Product::TVD, "filial", false, false, "f;"},
        {"names seen only before the search stops", "FILIAL#f;#TVD#t;#", Product::TVD, "Filial",
         false, true, "f;"},
    };
    for (const Case& c : cases) {
        const FoundConnection r = findConnection(c.text, c.product, c.section);
        EXPECT_EQ(r.notFound, c.notFound) << c.name;
        EXPECT_EQ(r.oldFormat, c.oldFormat) << c.name;
        EXPECT_EQ(r.line, c.line) << c.name;
    }
}

// The suggested value of each field, or nothing where the product leaves the field as it was.
std::map<Field, QString> suggested(Product product) {
    std::map<Field, QString> values;
    for (const FieldValue& v : suggestedValues(product)) {
        // A field missing from suggestedValues never enters the map, so the map comparisons also
        // check which fields a product suggests; a repeated field would keep its last value.
        values[v.field] = v.value;
    }
    return values;
}

// PLM suggests no Version and no StartLog; GuiPLM adds only Version 1.09.
TEST(ConfigText, SuggestedValuesPerProduct) {
    const std::map<Field, QString> common = {
        {Field::Provider, "SQLOLEDB"},
        {Field::DataSource, "Servidor Banco"},
        {Field::InitialCatalog, "DBQRN_PLM"},
        {Field::UserId, "pkkz"},
        {Field::Password, "wzrk"},
        {Field::CacheSize, "100"},
        {Field::TraceLevel, "3"},
        {Field::ConnectionCount, "20"},
        {Field::TemplateName, kSuggestedTemplate},
        {Field::ConnectionTimeout, "60"},
        {Field::ProcedureTimeout, "60"},
    };
    EXPECT_EQ(suggested(Product::PLM), common);
    std::map<Field, QString> guiPlm = common;
    guiPlm[Field::Version] = "1.09";
    EXPECT_EQ(suggested(Product::GuiPLM), guiPlm);
    // TVD suggests its own catalog and credentials, Version 3.0.00 and trace level 0, and leaves
    // cache size, connection count, template and both timeouts as they were.
    const std::map<Field, QString> tvd = {
        {Field::Provider, "SQLOLEDB"},
        {Field::DataSource, "Servidor Banco"},
        {Field::InitialCatalog, "DBQRN_KBW"},
        {Field::UserId, "njk_wb"},
        {Field::Password, "vnt_qa"},
        {Field::Version, "3.0.00"},
        {Field::TraceLevel, "0"},
    };
    EXPECT_EQ(suggested(Product::TVD), tvd);
}

// productAt indexes productNames, so only 0 to 2 give a product. productNamed ignores case but not
// blanks. A missing product shares PLM's file name.
TEST(ConfigText, ProductTable) {
    EXPECT_EQ(productNames(), QStringList({"PLM", "GuiPLM", "TVD"}));
    EXPECT_EQ(fileNameOf(std::nullopt), QStringLiteral("parambdxkq.dat"));
    EXPECT_EQ(fileNameOf(Product::PLM), QStringLiteral("parambdxkq.dat"));
    EXPECT_EQ(fileNameOf(Product::GuiPLM), QStringLiteral("wbn_config.wbn"));
    EXPECT_EQ(fileNameOf(Product::TVD), QStringLiteral("dbconfig.cfg"));
    EXPECT_EQ(productAt(-1), std::nullopt);
    EXPECT_EQ(productAt(2), Product::TVD);
    EXPECT_EQ(productAt(3), std::nullopt);
    EXPECT_EQ(productNamed("guiplm"), Product::GuiPLM);
    EXPECT_EQ(productNamed("TVD "), std::nullopt);
    EXPECT_FALSE(isSectioned(Product::PLM));
    EXPECT_TRUE(isSectioned(Product::TVD));
}

// Lookup ignores case but needs the whole key: a trailing '=' makes it miss, while keyOf gives
// back the stored mixed-case spelling.
TEST(ConfigText, FieldKeysAreFoundWithoutRegardToCase) {
    ASSERT_NE(fieldWithKey("timeout conexao"), nullptr);
    EXPECT_EQ(fieldWithKey("timeout conexao")->field, Field::ConnectionTimeout);
    EXPECT_EQ(keyOf(Field::ConnectionTimeout), QStringLiteral("Timeout ConExao"));
    EXPECT_EQ(fieldWithKey("Data Source="), nullptr);
}

}  // namespace
}  // namespace vantor
