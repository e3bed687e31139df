// The configuration text: composing a connection line, merging it into a sectioned text and
// reading a line back, byte for byte.
#include <gtest/gtest.h>

#include <QString>

#include "core/ConfigReader.h"
#include "core/ConfigWriter.h"
#include "core/Produto.h"
#include "core/ValoresSugeridos.h"
#include "support/RegistroSugerido.h"

// Lets failed comparisons print the texts.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace vantor {
namespace {

using test::kTemplateSugerido;
using test::registroSugerido;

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
    EXPECT_EQ(kTemplateSugerido.size(), 19);
}

TEST(ConfigText, ComposesTheDocumentedLines) {
    EXPECT_EQ(comporLinha(kPLM, registroSugerido(true, QString(), true), {}, {}), kLinhaPLM);
    EXPECT_EQ(comporLinha(kGuiPLM, registroSugerido(true, QStringLiteral("1.09"), false), {}, {}),
              kLinhaOperacao);
    EXPECT_EQ(comporLinha(kGuiPLM, registroSugerido(false, QStringLiteral("1.09"), false), {}, {}),
              kLinhaHistorico);
}

TEST(ConfigText, ProviderFollowsProductAndKind) {
    struct Caso {
        int produto;
        bool sqlServer;
        const char* esperado;
    };
    const Caso casos[] = {
        {kPLM, true, "Provider=SQLOLEDB"},        {kPLM, false, "Provider=MSDAORA"},
        {kGuiPLM, true, "Provider=SQLOLEDB"},     {kGuiPLM, false, "Provider=OraOLEDB.Oracle"},
        {kTVD, true, "Provider=SQLOLEDB"},        {kTVD, false, "Provider=MSDAORA"},
        {kSemProduto, false, "Provider=MSDAORA"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(provedor(c.produto, c.sqlServer), QString::fromLatin1(c.esperado))
            << c.produto << ' ' << c.sqlServer;
    }
}

TEST(ConfigText, BlankCredentialsStandForTheStoredOnesOthersAreKeptUntrimmed) {
    ConfigRecord r = registroSugerido(true, QString(), false);
    r.userId = QStringLiteral("      ");
    r.password = QString();
    const QString linha = comporLinha(kPLM, r, QStringLiteral("sa"), QStringLiteral("p=w"));
    EXPECT_TRUE(linha.contains(QStringLiteral(";User Id=sa;Password=p=w;"))) << linha.toStdString();

    r.userId = QStringLiteral(" ana ");
    r.password = QStringLiteral("x");
    r.dataSource = QStringLiteral(" srv ");
    const QString outra = comporLinha(kPLM, r, QStringLiteral("sa"), QStringLiteral("old"));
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
        EXPECT_EQ(mesclarLinha(c.texto, c.secao, c.linha), c.esperado) << c.nome;
    }
}

TEST(ConfigText, SaveTextChecksInTheOrderTheSaveReportsThem) {
    using R = RecusaGravacao;
    const ConfigRecord base = registroSugerido(true, QStringLiteral("1.09"), false);
    auto com = [&base](auto mudar) {
        ConfigRecord r = base;
        mudar(r);
        return r;
    };
    const ConfigRecord comPontoEVirgula = com([](ConfigRecord& r) { r.password = "a;b"; });
    const ConfigRecord comCerquilha = com([](ConfigRecord& r) { r.cache = "a#b"; });
    const ConfigRecord oracleComBanco = com([](ConfigRecord& r) {
        r.sqlServer = false;
        r.initialCatalog = "a;b";
    });
    const ConfigRecord foraDaPagina = com([](ConfigRecord& r) { r.password = "senha\u4E2D"; });
    const QString operacao = QStringLiteral("OPERACAO#") + kLinhaOperacao + u'#';
    const QString operacaoMaiuscula = QStringLiteral("OPERACAO#") + kLinhaOperacao.toUpper() + u'#';
    // A data source that makes the whole text exactly 4096 characters, and one more.
    const qsizetype folga = 4096 - comporLinha(kPLM, base, {}, {}).size();
    const ConfigRecord cheio = com([&](ConfigRecord& r) { r.dataSource += QString(folga, u'x'); });
    const ConfigRecord grande =
        com([&](ConfigRecord& r) { r.dataSource += QString(folga + 1, u'x'); });
    struct Caso {
        const char* nome;
        int produto;
        ConfigRecord registro;
        QString carregado;
        QString secao;
        R recusa;
        QString trecho;
    };
    const Caso casos[] = {
        {"PLM writes the bare line", kPLM, base, operacao, "Operacao", R::Nenhuma, {}},
        {"a ; in any value", kPLM, comPontoEVirgula, {}, "Operacao", R::SeparadorEmValor, ";"},
        {"a # in a sectioned text", kTVD, comCerquilha, {}, "Tvd", R::SeparadorEmValor, "#"},
        {"a # in the single line is kept", kPLM, comCerquilha, {}, "Operacao", R::Nenhuma, {}},
        {"a # in a typed section name", kTVD, base, {}, "Norte#Sul", R::SeparadorEmValor, "#"},
        {"a ; in a section name splits nothing", kTVD, base, {}, "Norte;Sul", R::Nenhuma, {}},
        {"an Oracle line does not write the database name",
         kGuiPLM,
         oracleComBanco,
         {},
         "Operacao",
         R::Nenhuma,
         {}},
        {"equal first two lines, letter case aside",
         kGuiPLM,
         base,
         operacaoMaiuscula,
         "Historico",
         R::LinhasIguais,
         {}},
        {"4096 characters are saved", kPLM, cheio, {}, "Operacao", R::Nenhuma, {}},
        {"4097 are refused for PLM too", kPLM, grande, {}, "Operacao", R::TextoGrande, {}},
        {"equal lines are reported before the size",
         kGuiPLM,
         com([&](ConfigRecord& r) { r.dataSource = grande.dataSource; }),
         QStringLiteral("OPERACAO#") + comporLinha(kGuiPLM, grande, {}, {}) + u'#',
         "Historico",
         R::LinhasIguais,
         {}},
        {"a character outside Windows-1252, named",
         kPLM,
         foraDaPagina,
         {},
         "Operacao",
         R::ForaDaPagina,
         QStringLiteral("\u4E2D")},
    };
    for (const Caso& c : casos) {
        const TextoGravado t =
            montarTextoGravado(c.produto, c.registro, c.carregado, c.secao, {}, {});
        EXPECT_EQ(t.recusa, c.recusa) << c.nome;
        EXPECT_EQ(t.trecho, c.trecho) << c.nome;
        EXPECT_EQ(t.texto.isEmpty(), c.recusa != R::Nenhuma) << c.nome;
    }
    EXPECT_EQ(montarTextoGravado(kPLM, base, operacao, "Operacao", {}, {}).texto,
              comporLinha(kPLM, base, {}, {}));
    EXPECT_EQ(montarTextoGravado(kGuiPLM, registroSugerido(false, "1.09", false), operacao,
                                 "historico", {}, {})
                  .texto,
              QStringLiteral("OPERACAO#") + kLinhaOperacao + QStringLiteral("#HISTORICO#") +
                  kLinhaHistorico + u'#');
}

using Campos = std::vector<std::pair<Campo, QString>>;

Campos campos(const QString& linha) {
    Campos resultado;
    for (const CampoLido& c : lerCampos(linha)) {
        resultado.emplace_back(c.campo, c.valor);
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
         {{Campo::Provider, "SQLOLEDB"},
          {Campo::DataSource, "Servidor Banco"},
          {Campo::InitialCatalog, "DBQRN_PLM"},
          {Campo::UserId, "pkkz"},
          {Campo::Password, "wzrk"},
          {Campo::Versao, ""},
          {Campo::StartLog, "1"},
          {Campo::Cache, "100"},
          {Campo::Trace, "3"},
          {Campo::QtdConexoes, "20"},
          {Campo::Templates, kTemplateSugerido},
          {Campo::TimeConexoes, "60"},
          {Campo::TimeProced, "60"}}},
        {"lower-case provider is recognised with its own value",
         QStringLiteral("provider=sqloledb;"),
         {{Campo::Provider, "sqloledb"}}},
        {"a password keeps everything after its first =",
         QStringLiteral("Password=a=b;c"),
         {{Campo::Password, "a=b"}}},
        {"STARTLOG=10 still matches, STARTLOG=0 matches nothing",
         QStringLiteral("STARTLOG=10;STARTLOG=0;"),
         {{Campo::StartLog, "10"}}},
        {"a blank before = hides the key; unknown fields are ignored",
         QStringLiteral("Foo=bar; Data Source = srv ;;"),
         {}},
        {"the pattern may sit anywhere in the field",
         QStringLiteral("OPERACAO#Provider=MSDAORA; Data Source= srv ;"),
         {{Campo::Provider, "MSDAORA"}, {Campo::DataSource, " srv "}}},
        {"patterns are tried in their fixed order: PROVIDER before PASSWORD",
         QStringLiteral("Password=Provider=x;"),
         {{Campo::Provider, "Provider=x"}}},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(campos(c.linha), c.esperado) << c.nome;
    }
}

TEST(ConfigText, OnlyTheExactSqlServerProviderSelectsSqlServer) {
    EXPECT_TRUE(provedorSqlServer(QStringLiteral("SQLOLEDB")));
    for (const char* outro :
         {"sqloledb", "SQLOLEDB ", " SQLOLEDB", "MSDAORA", "OraOLEDB.Oracle", ""}) {
        EXPECT_FALSE(provedorSqlServer(QString::fromLatin1(outro))) << outro;
    }
}

TEST(ConfigText, ConnectionsOfferedAfterALoad) {
    const QString tvd = QStringLiteral("TVD#a;#historico#b;#Filial2#c;#tvd#d;#");
    EXPECT_EQ(conexoesOferecidas(kTVD, tvd), QStringList({"Tvd", "Historico", "Filial2"}));
    EXPECT_EQ(conexoesOferecidas(kTVD, tvd + QString(30, u' ')),
              QStringList({"Tvd", "Historico", "Filial2"}));
    EXPECT_EQ(conexoesOferecidas(kTVD, QStringLiteral("Norte#n;#Sul#s;") + QString(4, QChar(0))),
              QStringList({"Tvd", "Historico", "Norte", "Sul"}));
    EXPECT_EQ(conexoesOferecidas(kTVD, QString(4096, u' ')), QStringList({"Tvd", "Historico"}));
    EXPECT_EQ(conexoesOferecidas(kGuiPLM, QStringLiteral("OPERACAO#a;#FILIAL#f;#")),
              QStringList({"Operacao", "Historico"}));
    EXPECT_EQ(conexoesOferecidas(kPLM, tvd), QStringList({"Operacao"}));
}

TEST(ConfigText, LocatesTheConnectionOfTheSelectedName) {
    const QString guiPLM = QStringLiteral("OPERACAO#op;#HISTORICO#hi;#");
    struct Caso {
        const char* nome;
        QString texto;
        int produto;
        QString secao;
        bool naoEncontrada;
        bool formatoAntigo;
        QString linha;
    };
    const Caso casos[] = {
        {"blank buffer", QString(4096, u' '), kGuiPLM, "Operacao", true, false, ""},
        {"single-line product takes the whole text", "a;b;" + QString(3, u' '), kPLM, "Operacao",
         false, false, "a;b;"},
        {"section found without regard to case", guiPLM, kGuiPLM, "Historico", false, false, "hi;"},
        {"missing section: suggested values over the whole text", "OPERACAO#op;#", kGuiPLM,
         "Historico", true, false, "OPERACAO#op;#"},
        {"an old single line in a sectioned product", "Provider=SQLOLEDB;", kGuiPLM, "Operacao",
         true, true, "Provider=SQLOLEDB;"},
        {"further TVD section", "TVD#t;#FILIAL#f;#", kTVD, "filial", false, false, "f;"},
        {"names seen only before the search stops", "FILIAL#f;#TVD#t;#", kTVD, "Filial", false,
         true, "f;"},
    };
    for (const Caso& c : casos) {
        const ConexaoLocalizada r = localizarConexao(c.texto, c.produto, c.secao);
        EXPECT_EQ(r.naoEncontrada, c.naoEncontrada) << c.nome;
        EXPECT_EQ(r.formatoAntigo, c.formatoAntigo) << c.nome;
        EXPECT_EQ(r.linha, c.linha) << c.nome;
    }
}

TEST(ConfigText, SuggestedValuesPerProduct) {
    const ValoresSugeridos plm = valoresSugeridos(kPLM, kModoArquivoSimples);
    EXPECT_EQ(plm.initialCatalog, QStringLiteral("DBQRN_PLM"));
    EXPECT_EQ(plm.templates.value_or(QString()), kTemplateSugerido);
    EXPECT_FALSE(plm.versao.has_value());
    EXPECT_EQ(valoresSugeridos(kGuiPLM, kModoArquivoSecoes).versao.value_or(QString()),
              QStringLiteral("1.09"));
    const ValoresSugeridos tvd = valoresSugeridos(kTVD, kModoArquivoSecoes);
    EXPECT_EQ(tvd.initialCatalog, QStringLiteral("DBQRN_KBW"));
    EXPECT_EQ(tvd.userId, QStringLiteral("njk_wb"));
    EXPECT_EQ(tvd.password, QStringLiteral("vnt_qa"));
    EXPECT_EQ(tvd.versao.value_or(QString()), QStringLiteral("3.0.00"));
    EXPECT_EQ(tvd.trace.value_or(QString()), QStringLiteral("0"));
    EXPECT_FALSE(tvd.cache || tvd.qtdConexoes || tvd.templates || tvd.timeConexoes ||
                 tvd.timeProced);
}

TEST(ConfigText, ProductTable) {
    EXPECT_EQ(nomesProdutos(), QStringList({"PLM", "GuiPLM", "TVD"}));
    EXPECT_EQ(nomeArquivoProduto(kSemProduto), QStringLiteral("parambdxkq.dat"));
    EXPECT_EQ(nomeArquivoProduto(kPLM), QStringLiteral("parambdxkq.dat"));
    EXPECT_EQ(nomeArquivoProduto(kGuiPLM), QStringLiteral("wbn_config.wbn"));
    EXPECT_EQ(nomeArquivoProduto(kTVD), QStringLiteral("dbconfig.cfg"));
    EXPECT_EQ(modoTelaProduto(kPLM), kModoArquivoSimples);
    EXPECT_EQ(modoTelaProduto(kTVD), kModoArquivoSecoes);
}

}  // namespace
}  // namespace vantor
