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

const QString kLinhaPLM = QStringLiteral(
    "Provider=SQLOLEDB;Data Source=Servidor Banco;Initial Catalog=DBQRN_PLM;User Id=pkkz;"
    "Password=wzrk;Versao=;STARTLOG=1;Cache Size=100;Nivel de Trace=3;Quantidade de "
    "Conexoes=20;Nome do Template=..\\\\dad\\\\strsql.dat;Timeout ConExao=60;Timeout "
    "Procedures=60;");

const QString kLinhaOperacao = QStringLiteral(
    "Provider=SQLOLEDB;Data Source=Servidor Banco;Initial Catalog=DBQRN_PLM;User Id=pkkz;"
    "Password=wzrk;Versao=1.09;Cache Size=100;Nivel de Trace=3;Quantidade de Conexoes=20;"
    "Nome do Template=..\\\\dad\\\\strsql.dat;Timeout ConExao=60;Timeout Procedures=60;");

const QString kLinhaHistorico = QStringLiteral(
    "Provider=OraOLEDB.Oracle;Data Source=Servidor Banco;User Id=pkkz;Password=wzrk;"
    "Versao=1.09;Cache Size=100;Nivel de Trace=3;Quantidade de Conexoes=20;Nome do "
    "Template=..\\\\dad\\\\strsql.dat;Timeout ConExao=60;Timeout Procedures=60;");

TEST(ConfigText, TemplateValueIsNineteenCharacters) {
    EXPECT_EQ(kSuggestedTemplate.size(), 19);
}

TEST(ConfigText, ComposesTheDocumentedLines) {
    EXPECT_EQ(composeLine(Product::PLM, suggestedRecord(true, QString(), true), {}, {}), kLinhaPLM);
    EXPECT_EQ(
        composeLine(Product::GuiPLM, suggestedRecord(true, QStringLiteral("1.09"), false), {}, {}),
        kLinhaOperacao);
    EXPECT_EQ(
        composeLine(Product::GuiPLM, suggestedRecord(false, QStringLiteral("1.09"), false), {}, {}),
        kLinhaHistorico);
}

TEST(ConfigText, ProviderFollowsProductAndKind) {
    struct Caso {
        std::optional<Product> produto;
        bool sqlServer;
        const char* esperado;
    };
    const Caso casos[] = {
        {Product::PLM, true, "Provider=SQLOLEDB"},
        {Product::PLM, false, "Provider=MSDAORA"},
        {Product::GuiPLM, true, "Provider=SQLOLEDB"},
        {Product::GuiPLM, false, "Provider=OraOLEDB.Oracle"},
        {Product::TVD, true, "Provider=SQLOLEDB"},
        {Product::TVD, false, "Provider=MSDAORA"},
        {std::nullopt, false, "Provider=MSDAORA"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(providerField(c.produto, c.sqlServer), QString::fromLatin1(c.esperado))
            << c.produto.has_value() << ' ' << c.sqlServer;
    }
}

TEST(ConfigText, BlankCredentialsStandForTheStoredOnesOthersAreKeptUntrimmed) {
    ConfigRecord r = suggestedRecord(true, QString(), false);
    r.userId = QStringLiteral("      ");
    r.password = QString();
    const QString linha = composeLine(Product::PLM, r, QStringLiteral("sa"), QStringLiteral("p=w"));
    EXPECT_TRUE(linha.contains(QStringLiteral(";User Id=sa;Password=p=w;"))) << linha.toStdString();

    r.userId = QStringLiteral(" ana ");
    r.password = QStringLiteral("x");
    r.dataSource = QStringLiteral(" srv ");
    const QString outra = composeLine(Product::PLM, r, QStringLiteral("sa"), QStringLiteral("old"));
    EXPECT_TRUE(outra.contains(QStringLiteral(";Data Source= srv ;"))) << outra.toStdString();
    EXPECT_TRUE(outra.contains(QStringLiteral(";User Id= ana ;Password=x;")))
        << outra.toStdString();
}

TEST(ConfigText, MergeTable) {
    struct Caso {
        const char* nome;
        QString texto;
        QString secao;
        QString linha;
        QString esperado;
    };
    const QString guiPLM = QStringLiteral("OPERACAO#") + kLinhaOperacao +
                           QStringLiteral("#HISTORICO#") + kLinhaHistorico + u'#';
    const Caso casos[] = {
        {"builds the documented GuiPLM text from nothing, then its second section",
         QStringLiteral("OPERACAO#") + kLinhaOperacao + u'#', QStringLiteral("Historico"),
         kLinhaHistorico, guiPLM},
        {"an empty text gets its first section", QString(), QStringLiteral("Operacao"),
         kLinhaOperacao, QStringLiteral("OPERACAO#") + kLinhaOperacao + u'#'},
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
    for (const Caso& c : casos) {
        EXPECT_EQ(mergeLine(c.texto, c.secao, c.linha), c.esperado) << c.nome;
    }
}

TEST(ConfigText, SaveTextChecksInTheOrderTheSaveReportsThem) {
    using R = SaveRefusal;
    const ConfigRecord base = suggestedRecord(true, QStringLiteral("1.09"), false);
    auto com = [&base](auto mudar) {
        ConfigRecord r = base;
        mudar(r);
        return r;
    };
    const ConfigRecord comPontoEVirgula = com([](ConfigRecord& r) { r.password = "a;b"; });
    const ConfigRecord comCerquilha = com([](ConfigRecord& r) { r.cacheSize = "a#b"; });
    const ConfigRecord oracleComBanco = com([](ConfigRecord& r) {
        r.sqlServer = false;
        r.initialCatalog = "a;b";
    });
    const ConfigRecord foraDaPagina = com([](ConfigRecord& r) { r.password = "senha\u4E2D"; });
    const QString operacao = QStringLiteral("OPERACAO#") + kLinhaOperacao + u'#';
    const QString operacaoMaiuscula = QStringLiteral("OPERACAO#") + kLinhaOperacao.toUpper() + u'#';
    // A data source that makes the whole text exactly 4096 characters, and one more.
    const qsizetype folga = 4096 - composeLine(Product::PLM, base, {}, {}).size();
    const ConfigRecord cheio = com([&](ConfigRecord& r) { r.dataSource += QString(folga, u'x'); });
    const ConfigRecord grande =
        com([&](ConfigRecord& r) { r.dataSource += QString(folga + 1, u'x'); });
    struct Caso {
        const char* nome;
        Product produto;
        ConfigRecord registro;
        QString carregado;
        QString secao;
        R recusa;
        QString trecho;
    };
    const Caso casos[] = {
        {"PLM writes the bare line", Product::PLM, base, operacao, "Operacao", R::None, {}},
        {"a ; in any value",
         Product::PLM,
         comPontoEVirgula,
         {},
         "Operacao",
         R::SeparatorInValue,
         ";"},
        {"a # in a sectioned text",
         Product::TVD,
         comCerquilha,
         {},
         "Tvd",
         R::SeparatorInValue,
         "#"},
        {"a # in the single line is kept", Product::PLM, comCerquilha, {}, "Operacao", R::None, {}},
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
         oracleComBanco,
         {},
         "Operacao",
         R::None,
         {}},
        {"equal first two lines, letter case aside",
         Product::GuiPLM,
         base,
         operacaoMaiuscula,
         "Historico",
         R::EqualLines,
         {}},
        {"4096 characters are saved", Product::PLM, cheio, {}, "Operacao", R::None, {}},
        {"4097 are refused for PLM too", Product::PLM, grande, {}, "Operacao", R::TooLarge, {}},
        {"equal lines are reported before the size",
         Product::GuiPLM,
         com([&](ConfigRecord& r) { r.dataSource = grande.dataSource; }),
         QStringLiteral("OPERACAO#") + composeLine(Product::GuiPLM, grande, {}, {}) + u'#',
         "Historico",
         R::EqualLines,
         {}},
        {"a character outside Windows-1252, named",
         Product::PLM,
         foraDaPagina,
         {},
         "Operacao",
         R::OutsideCodePage,
         QStringLiteral("\u4E2D")},
    };
    for (const Caso& c : casos) {
        const TextToSave t = composeTextToSave(c.produto, c.registro, c.carregado, c.secao, {}, {});
        EXPECT_EQ(t.refusal, c.recusa) << c.nome;
        EXPECT_EQ(t.offending, c.trecho) << c.nome;
        EXPECT_EQ(t.text.isEmpty(), c.recusa != R::None) << c.nome;
    }
    EXPECT_EQ(composeTextToSave(Product::PLM, base, operacao, "Operacao", {}, {}).text,
              composeLine(Product::PLM, base, {}, {}));
    EXPECT_EQ(composeTextToSave(Product::GuiPLM, suggestedRecord(false, "1.09", false), operacao,
                                "historico", {}, {})
                  .text,
              QStringLiteral("OPERACAO#") + kLinhaOperacao + QStringLiteral("#HISTORICO#") +
                  kLinhaHistorico + u'#');
}

using Campos = std::vector<std::pair<Field, QString>>;

Campos campos(const QString& linha) {
    Campos resultado;
    for (const FieldValue& c : readFields(linha)) {
        resultado.emplace_back(c.field, c.value);
    }
    return resultado;
}

TEST(ConfigText, ReadTable) {
    struct Caso {
        const char* nome;
        QString linha;
        Campos esperado;
    };
    const Caso casos[] = {
        {"the documented PLM line, every field in line order",
         kLinhaPLM,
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
    for (const Caso& c : casos) {
        EXPECT_EQ(campos(c.linha), c.esperado) << c.nome;
    }
}

TEST(ConfigText, OnlyTheExactSqlServerProviderSelectsSqlServer) {
    EXPECT_TRUE(isSqlServerProvider(QStringLiteral("SQLOLEDB")));
    for (const char* outro :
         {"sqloledb", "SQLOLEDB ", " SQLOLEDB", "MSDAORA", "OraOLEDB.Oracle", ""}) {
        EXPECT_FALSE(isSqlServerProvider(QString::fromLatin1(outro))) << outro;
    }
}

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

TEST(ConfigText, LocatesTheConnectionOfTheSelectedName) {
    const QString guiPLM = QStringLiteral("OPERACAO#op;#HISTORICO#hi;#");
    struct Caso {
        const char* nome;
        QString texto;
        Product produto;
        QString secao;
        bool naoEncontrada;
        bool formatoAntigo;
        QString linha;
    };
    const Caso casos[] = {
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
    for (const Caso& c : casos) {
        const FoundConnection r = findConnection(c.texto, c.produto, c.secao);
        EXPECT_EQ(r.notFound, c.naoEncontrada) << c.nome;
        EXPECT_EQ(r.oldFormat, c.formatoAntigo) << c.nome;
        EXPECT_EQ(r.line, c.linha) << c.nome;
    }
}

// The suggested value of each field, or nothing where the product leaves the field as it was.
std::map<Field, QString> sugeridos(Product produto) {
    std::map<Field, QString> valores;
    for (const FieldValue& v : suggestedValues(produto)) {
        valores[v.field] = v.value;
    }
    return valores;
}

TEST(ConfigText, SuggestedValuesPerProduct) {
    const std::map<Field, QString> comuns = {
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
    EXPECT_EQ(sugeridos(Product::PLM), comuns);
    std::map<Field, QString> guiPlm = comuns;
    guiPlm[Field::Version] = "1.09";
    EXPECT_EQ(sugeridos(Product::GuiPLM), guiPlm);
    const std::map<Field, QString> tvd = {
        {Field::Provider, "SQLOLEDB"},
        {Field::DataSource, "Servidor Banco"},
        {Field::InitialCatalog, "DBQRN_KBW"},
        {Field::UserId, "njk_wb"},
        {Field::Password, "vnt_qa"},
        {Field::Version, "3.0.00"},
        {Field::TraceLevel, "0"},
    };
    EXPECT_EQ(sugeridos(Product::TVD), tvd);
}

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

TEST(ConfigText, FieldKeysAreFoundWithoutRegardToCase) {
    ASSERT_NE(fieldWithKey("timeout conexao"), nullptr);
    EXPECT_EQ(fieldWithKey("timeout conexao")->field, Field::ConnectionTimeout);
    EXPECT_EQ(keyOf(Field::ConnectionTimeout), QStringLiteral("Timeout ConExao"));
    EXPECT_EQ(fieldWithKey("Data Source="), nullptr);
}

}  // namespace
}  // namespace vantor
