// vantor-cli run as a process, as an installer's script runs it: exit statuses, standard
// output and error, and the bytes of the files it leaves. The store library is the real one,
// bound by the program from its own folder.
//
// VANTOR_ODBC_SETUP chooses the connection tests, like the window's: "oracle" (psqlODBC
// under the Oracle provider names, against the throwaway PostgreSQL named by
// VANTOR_PG_STATE) or "freetds" (FreeTDS as "SQLOLEDB", nothing answering). Without it the
// file tests run.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "core/AccessCodeBuilder.h"
#include "core/ConfigRecord.h"
#include "core/SecureStoreLibrary.h"

namespace vantor {
namespace {

// status stays -1 when the program could not start, ran past the limit or did not exit normally,
// so it never equals the 0, 1 or 2 the tests expect.
struct Run {
    int status = -1;
    QString out;
    QString err;
};

// Runs the program built at VANTOR_CLI with the given arguments. It feeds input on standard input
// and collects both output streams, decoded as UTF-8.
Run cli(const QStringList& arguments, const QByteArray& input = {}) {
    QProcess process;
    process.start(QStringLiteral(VANTOR_CLI), arguments);
    if (!process.waitForStarted()) {
        return {};
    }
    process.write(input);
    // Closing standard input gives the program end of file after the input, so a command reading a
    // password never waits for more.
    process.closeWriteChannel();
    // Waits at most 60 seconds; past that the child is killed and reaped, and an empty Run is
    // returned.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    // The exit code counts only after a normal exit; a crash reports -1.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    // A missing or unreadable file gives an empty array. A before-and-after comparison therefore
    // also notices a file that was deleted.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A failed QVERIFY records the failure and returns from this helper only; the calling test
    // carries on.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The plain text of a protected file, read with the real library.
QByteArray plainText(const QString& path) {
    // Loads the store library from QRN_BIN_DIR and reads the file with a freshly built access code
    // into a buffer of kMaxTextLength bytes. A length of zero or less gives an empty array, which
    // differs from any expected text.
    SecureStoreLibrary library(QStringLiteral(QRN_BIN_DIR "/qrnsecurity"));
    AccessCodeBuilder codes;
    QByteArray buffer(kMaxTextLength, '\0');
    const int length = library.getBuffFile(path, buffer, codes.build());
    return length > 0 ? buffer.left(length) : QByteArray();
}

QJsonObject json(const Run& run) {
    // Output that is not a JSON object gives an empty object, whose lookups return empty strings
    // or the given default, so the comparisons fail instead of crashing.
    return QJsonDocument::fromJson(run.out.toUtf8()).object();
}

// Both tables are indexed by the same product number (0 PLM, 1 GuiPLM, 2 TVD); path(), target()
// and requiredValues rely on that pairing.
const char* const kFileNames[] = {"parambdxkq.dat", "wbn_config.wbn", "dbconfig.cfg"};
const char* const kProductNames[] = {"PLM", "GuiPLM", "TVD"};

// The values every product requires, as KEY=VALUE arguments.
QStringList requiredValues(int product) {
    // The non-ASCII Data Source and User Id come in as UTF-8 arguments; the expected file texts
    // hold their single-byte form.
    QStringList values = {"Data Source=srv-ação", "Initial Catalog=db", "User Id=usuário"};
    // Product 0 (PLM) needs the six tuning values, and the other products need Versao instead,
    // matching the rules checked in CamposObrigatorios.
    if (product == 0) {
        values << "Cache Size=100"
               << "Nivel de Trace=3"
               << "Quantidade de Conexoes=20"
               << "Nome do Template=t.dat"
               << "Timeout ConExao=60"
               << "Timeout Procedures=60";
    } else {
        values << "Versao=1.09";
    }
    return values;
}

}  // namespace

class CliFileTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function, so every test starts in a new empty directory; entries() can
    // then name exactly the files the program left.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }

    void helpVersionAndUsage();
    void setThenShowRoundTrips_data();
    void setThenShowRoundTrips();
    void sectionedProductKeepsBothConnections();
    void passwordComesOnlyFromStandardInput();
    void refusedValuesLeaveTheFileAlone_data();
    void refusedValuesLeaveTheFileAlone();
    void missingDirectory();
    void unreadableFile();
    void wrongProduct();
    void convertsEachOldForm_data();
    void convertsEachOldForm();

private:
    QString path(int product) const { return dir_->filePath(QLatin1String(kFileNames[product])); }
    QStringList target(int product) const {
        return {"--product", QLatin1String(kProductNames[product]), "--dir", dir_->path()};
    }
    // Only regular files are listed, so any extra file left beside the product's file shows up in
    // the comparisons.
    QStringList entries() const { return QDir(dir_->path()).entryList(QDir::Files); }
    // set for the product with its required values, the password from standard input.
    Run set(int product, const QStringList& extra = {}, const QByteArray& password = "senha\n") {
        // The default password "senha\n" ends with a newline because the program takes one line
        // from standard input.
        return cli(QStringList{"set"} + target(product) + QStringList{"--password-stdin"} +
                       requiredValues(product) + extra,
                   password);
    }

    std::unique_ptr<QTemporaryDir> dir_;
};

void CliFileTest::helpVersionAndUsage() {
    struct Case {
        QStringList arguments;
        int status;
        const char* text;  // expected in standard output (status 0) or error
    };
    // Status 2 marks a usage error. Each expected text is searched in standard output for status 0
    // and in standard error otherwise. A --timeout of 0 is among the refused values.
    const Case cases[] = {
        {{"--help"}, 0, "Comandos:"},
        {{"help", "set"}, 0, "--password-stdin"},
        {{"show", "--help"}, 0, "--reveal"},
        {{"--version"}, 0, "vantor-cli 5.1.2"},
        {{}, 2, "falta o comando"},
        {{"apagar"}, 2, "comando desconhecido"},
        {{"show"}, 2, "--product"},
        {{"show", "--product", "ERP"}, 2, "produto desconhecido"},
        {{"show", "--product"}, 2, "--product espera um valor"},
        {{"test", "--product", "PLM", "--timeout", "0"}, 2, "--timeout"},
        {{"show", "--product", "PLM", "--colour"}, 2, "opção desconhecida"},
    };
    for (const Case& c : cases) {
        const Run run = cli(c.arguments);
        QCOMPARE(run.status, c.status);
        const QString& text = c.status == 0 ? run.out : run.err;
        QVERIFY2(text.contains(QString::fromUtf8(c.text)), qPrintable(text));
    }
}

void CliFileTest::setThenShowRoundTrips_data() {
    QTest::addColumn<int>("product");
    QTest::addColumn<QByteArray>("expected");
    // Values not given on the command line come from the suggested values. That is why GuiPLM gets
    // its template, TVD gets empty tuning fields and trace 0, and PLM an empty Versao. GuiPLM and
    // TVD wrap the connection in a named section between "#" marks, while PLM's text has none.
    // Each "\\\\" in the C++ literal puts two backslash bytes into the text.
    QTest::newRow("PLM") << 0
                         << QByteArray(
                                "Provider=SQLOLEDB;Data Source=srv-a\xE7\xE3o;Initial Catalog=db;"
                                "User Id=usu\xE1rio;Password=senha;Versao=;STARTLOG=1;Cache "
                                "Size=100;Nivel de Trace=3;Quantidade de Conexoes=20;Nome do "
                                "Template=t.dat;Timeout ConExao=60;Timeout Procedures=60;");
    QTest::newRow("GuiPLM") << 1
                            << QByteArray(
                                   "OPERACAO#Provider=SQLOLEDB;Data Source=srv-a\xE7\xE3o;Initial "
                                   "Catalog=db;User Id=usu\xE1rio;Password=senha;Versao=1.09;"
                                   "STARTLOG=1;Cache Size=100;Nivel de Trace=3;Quantidade de "
                                   "Conexoes=20;Nome do Template=..\\\\dad\\\\strsql.dat;Timeout "
                                   "ConExao=60;Timeout Procedures=60;#");
    QTest::newRow("TVD") << 2
                         << QByteArray(
                                "TVD#Provider=SQLOLEDB;Data Source=srv-a\xE7\xE3o;Initial "
                                "Catalog=db;User Id=usu\xE1rio;Password=senha;Versao=1.09;"
                                "STARTLOG=1;Cache Size=;Nivel de Trace=0;Quantidade de "
                                "Conexoes=;Nome do Template=;Timeout ConExao=;Timeout "
                                "Procedures=;#");
}

// A file that did not exist starts from the suggested values, as the window's does; the bytes
// are the window's, in Windows-1252.
void CliFileTest::setThenShowRoundTrips() {
    QFETCH(int, product);
    QFETCH(QByteArray, expected);
    // --start-log is why STARTLOG=1 appears in every expected text.
    const Run written = set(product, {"--start-log"});
    QCOMPARE(written.status, 0);
    QCOMPARE(written.out, QStringLiteral("Arquivo Salvo com sucesso!\n"));
    QCOMPARE(plainText(path(product)), expected);
    // Only the product's own file may be left in the directory.
    QCOMPARE(entries(), QStringList{QLatin1String(kFileNames[product])});

    // show must only read: the bytes are compared again once the JSON has been printed.
    const QByteArray before = bytesOf(path(product));
    const Run shown = cli(QStringList{"show", "--json", "--reveal"} + target(product));
    QCOMPARE(shown.status, 0);
    const QJsonObject o = json(shown);
    QCOMPARE(o["product"].toString(), QLatin1String(kProductNames[product]));
    QCOMPARE(o["connection"].toString(), product == 2 ? "Tvd" : "Operacao");
    // The default true makes a missing "suggested" key fail the comparison.
    QCOMPARE(o["suggested"].toBool(true), false);
    QCOMPARE(o["format"].toString(), "protegido");
    QCOMPARE(o["Data Source"].toString(), QStringLiteral("srv-ação"));
    QCOMPARE(o["User Id"].toString(), QStringLiteral("usuário"));
    QCOMPARE(o["Password"].toString(), "senha");
    QCOMPARE(o["STARTLOG"].toString(), "1");
    QCOMPARE(bytesOf(path(product)), before);

    // The text form: one Key=Value per line in the file's order, credentials masked.
    const Run text = cli(QStringList{"show"} + target(product));
    QCOMPARE(text.status, 0);
    // The indices follow the file order Provider, Data Source, Initial Catalog, User Id, Password;
    // without --reveal both credentials are masked.
    const QStringList lines = text.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.value(0), "Provider=SQLOLEDB");
    QCOMPARE(lines.value(3), "User Id=******");
    QCOMPARE(lines.value(4), "Password=******");
    // The file exists, so nothing is written to standard error, unlike the suggested-values notice
    // in wrongProduct.
    QVERIFY(text.err.isEmpty());
}

void CliFileTest::sectionedProductKeepsBothConnections() {
    // The first call writes the Operacao connection. The second adds historico with the Oracle
    // provider and its own password, and must leave the first one intact.
    QCOMPARE(set(1).status, 0);
    const Run second =
        set(1, {"--connection", "historico", "--oracle", "Data Source=hist"}, "outra\n");
    QCOMPARE(second.status, 0);
    // For GuiPLM an unlisted connection name such as Filial is refused with status 1, while TVD,
    // below, accepts any name.
    QCOMPARE(cli(QStringList{"set", "--connection", "Filial"} + target(1)).status, 1);

    const QJsonObject operacao = json(cli(QStringList{"show", "--json", "--reveal"} + target(1)));
    QCOMPARE(operacao["Data Source"].toString(), QStringLiteral("srv-ação"));
    QCOMPARE(operacao["Password"].toString(), "senha");
    const QJsonObject historico = json(
        cli(QStringList{"show", "--json", "--reveal", "--connection", "HISTORICO"} + target(1)));
    QCOMPARE(historico["connection"].toString(), "Historico");
    QCOMPARE(historico["Provider"].toString(), "OraOLEDB.Oracle");
    QCOMPARE(historico["Data Source"].toString(), "hist");
    QCOMPARE(historico["Password"].toString(), "outra");
    // An Oracle connection carries no Initial Catalog.
    QVERIFY(!historico.contains("Initial Catalog"));

    // A TVD file takes a connection of any name as a new section.
    QCOMPARE(set(2).status, 0);
    QCOMPARE(set(2, {"--connection", "Filial2", "Data Source=f2"}).status, 0);
    const QJsonObject filial =
        json(cli(QStringList{"show", "--json", "--connection", "filial2"} + target(2)));
    QCOMPARE(filial["Data Source"].toString(), "f2");
    // The new section is written with its name in upper case after the TVD section's closing "#".
    QVERIFY(plainText(path(2)).contains("#FILIAL2#Provider=SQLOLEDB;Data Source=f2;"));
}

void CliFileTest::passwordComesOnlyFromStandardInput() {
    // A password given as KEY=VALUE is refused as a usage error before any file is created.
    const Run refused = cli(QStringList{"set"} + target(0) + QStringList{"password=x"});
    QCOMPARE(refused.status, 2);
    QVERIFY2(refused.err.contains("--password-stdin"), qPrintable(refused.err));
    QVERIFY(entries().isEmpty());

    // Only the first line of standard input is kept, without its "\r\n", so the stored password is
    // "linha um".
    QCOMPARE(set(0, {}, "linha um\r\nlinha dois\n").status, 0);
    const QJsonObject masked = json(cli(QStringList{"show", "--json"} + target(0)));
    // Without --reveal, show masks the user id as well as the password.
    QCOMPARE(masked["Password"].toString(), "******");
    QCOMPARE(masked["User Id"].toString(), "******");
    const QJsonObject revealed = json(cli(QStringList{"show", "--json", "--reveal"} + target(0)));
    QCOMPARE(revealed["Password"].toString(), "linha um");

    // Without --password-stdin the stored password stays.
    QCOMPARE(cli(QStringList{"set"} + target(0) + QStringList{"Data Source=outro"}).status, 0);
    const QJsonObject kept = json(cli(QStringList{"show", "--json", "--reveal"} + target(0)));
    QCOMPARE(kept["Password"].toString(), "linha um");
    QCOMPARE(kept["Data Source"].toString(), "outro");

    // --password-stdin with empty input is a usage error (status 2).
    QCOMPARE(set(0, {}, QByteArray()).status, 2);
}

void CliFileTest::refusedValuesLeaveTheFileAlone_data() {
    QTest::addColumn<int>("product");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("reason");
    // Each row gives the product, the refused arguments and a text the error must contain: the
    // character at fault, a size message, the list of blank required fields, or an unknown key.
    QTest::newRow("field separator") << 0 << QStringList{"Data Source=a;b"} << "\";\"";
    QTest::newRow("section mark in a section") << 2 << QStringList{"Versao=1#2"} << "\"#\"";
    QTest::newRow("outside Windows-1252")
        << 1 << QStringList{QStringLiteral("Data Source=srv\u4E2D")} << QStringLiteral("\u4E2D");
    QTest::newRow("more than 4096 characters")
        << 1 << QStringList{"Data Source=" + QString(4100, u'x')} << "Muito Grande";
    QTest::newRow("blank required field")
        << 0 << QStringList{"Cache Size=  "} << "preenchimento obrigatório! (vazios: Cache Size)";
    QTest::newRow("SQL Server without a database name")
        << 2 << QStringList{"--sqlserver"} << "vazios: Initial Catalog";
    QTest::newRow("unknown key") << 0 << QStringList{"Servidor=x"} << "chave desconhecida";
}

void CliFileTest::refusedValuesLeaveTheFileAlone() {
    QFETCH(int, product);
    QFETCH(QStringList, values);
    QFETCH(QString, reason);
    // The file is first stored as Oracle, which keeps no Initial Catalog. Switching to --sqlserver
    // later therefore leaves the database name blank.
    QCOMPARE(set(product, {"--oracle"}).status, 0);
    const QByteArray before = bytesOf(path(product));
    const QStringList files = entries();

    const Run refused = cli(QStringList{"set"} + target(product) + values);
    QVERIFY2(refused.status == 1 || refused.status == 2, qPrintable(refused.err));
    QVERIFY2(refused.err.contains(reason), qPrintable(refused.err));
    // A refusal with status 1 takes exactly one line of standard error and names the file; status
    // 2 takes two lines.
    QCOMPARE(refused.err.count(u'\n'), refused.status == 1 ? 1 : 2);
    if (refused.status == 1) {
        QVERIFY2(refused.err.contains(path(product)), qPrintable(refused.err));
    }
    // A refused set must leave both the bytes and the list of files unchanged, so nothing is half
    // written and no temporary file is left behind.
    QCOMPARE(bytesOf(path(product)), before);
    QCOMPARE(entries(), files);
}

void CliFileTest::missingDirectory() {
    const QString missing = dir_->filePath("nao/existe");
    // Every command fails with status 1, naming the product's file inside the missing directory.
    for (const char* command : {"show", "set", "convert", "test"}) {
        const Run run = cli({QLatin1String(command), "--product", "TVD", "--dir", missing});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(missing + "/dbconfig.cfg: O diretório selecionado não existe"),
                 qPrintable(run.err));
    }
    // No command creates the directory.
    QVERIFY(!QDir(missing).exists());
}

// A file the store cannot read back, and (for a user other than root, whom permissions do not
// stop) one that cannot be opened: every command fails on it and leaves it as it was.
void CliFileTest::unreadableFile() {
    QCOMPARE(set(0).status, 0);
    QByteArray damaged = bytesOf(path(0));
    // Every seventh byte from offset 5 is changed: 'A' becomes 'B' and any other byte becomes 'A'.
    // Each touched byte differs, and the size stays the same.
    for (qsizetype i = 5; i < damaged.size(); i += 7) {
        damaged[i] = damaged[i] == 'A' ? 'B' : 'A';
    }
    writeFile(path(0), damaged);
    for (const char* command : {"show", "set", "test"}) {
        const Run run = cli(QStringList{QLatin1String(command)} + target(0));
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.startsWith("vantor-cli: " + path(0) + ": "), qPrintable(run.err));
        // The error ends with a numeric code in parentheses, after "código" or "erro".
        QVERIFY2(run.err.contains(QRegularExpression("\\((código|erro) -?\\d+\\)")),
                 qPrintable(run.err));
        QCOMPARE(bytesOf(path(0)), damaged);
    }
    // Root ignores permission bits, so the unopenable-file case cannot happen and is skipped.
    if (geteuid() == 0) {
        return;
    }
    // An empty permission set clears every bit, so the file cannot be opened for reading.
    QFile::setPermissions(path(0), {});
    const Run run = cli(QStringList{"show"} + target(0));
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(path(0)), qPrintable(run.err));
    // The failed show creates no other file.
    QCOMPARE(entries(), QStringList{"parambdxkq.dat"});
}

// Only PLM's file is there: TVD's is missing, so show offers the suggested values and says
// so, while convert and test have nothing to work on.
void CliFileTest::wrongProduct() {
    QCOMPARE(set(0).status, 0);
    const Run shown = cli(QStringList{"show", "--json"} + target(2));
    QCOMPARE(shown.status, 0);
    QCOMPARE(json(shown)["suggested"].toBool(), true);
    QCOMPARE(json(shown)["format"].toString(), "ausente");
    // DBQRN_KBW is the suggested database name that show offers when the file is missing.
    QCOMPARE(json(shown)["Initial Catalog"].toString(), "DBQRN_KBW");
    QVERIFY2(shown.err.contains(QStringLiteral("Paramêtros Sugeridos!")), qPrintable(shown.err));
    for (const char* command : {"convert", "test"}) {
        const Run run = cli(QStringList{QLatin1String(command)} + target(2));
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(path(2) + ": o arquivo não existe"), qPrintable(run.err));
    }
    QCOMPARE(entries(), QStringList{"parambdxkq.dat"});
}

// Each row gives an old plain-text file, the text expected after protection, and the Data Source
// that show reports afterwards for the first connection. The old forms differ: PLM has a comment
// line and "x:Key:Value" lines, GuiPLM has one connection per line, and TVD has names and
// connections on alternating CRLF lines.
void CliFileTest::convertsEachOldForm_data() {
    QTest::addColumn<int>("product");
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("dataSource");  // shown for the first connection
    QTest::newRow("PLM") << 0 << QByteArray("# antigo\nx:Provider:SQLOLEDB\nx:Data Source:srv\n")
                         << QByteArray("Provider=SQLOLEDB;Data Source=srv;") << "srv";
    QTest::newRow("GuiPLM") << 1
                            << QByteArray(
                                   "Provider=MSDAORA;Data Source=velho;\n"
                                   "Provider=SQLOLEDB;Data Source=srv;\n")
                            << QByteArray("Provider=SQLOLEDB;Data Source=srv;") << "Servidor Banco";
    QTest::newRow("TVD") << 2
                         << QByteArray(
                                "TVD\r\nProvider=SQLOLEDB;Data Source=srv;\r\n"
                                "HISTORICO\r\nProvider=MSDAORA;Data Source=h;\r\n")
                         << QByteArray(
                                "TVD#Provider=SQLOLEDB;Data Source=srv;#HISTORICO#"
                                "Provider=MSDAORA;Data Source=h;#")
                         << "srv";
}

void CliFileTest::convertsEachOldForm() {
    QFETCH(int, product);
    QFETCH(QByteArray, old);
    QFETCH(QByteArray, text);
    QFETCH(QString, dataSource);
    writeFile(path(product), old);

    const Run shown = cli(QStringList{"show", "--json"} + target(product));
    QCOMPARE(shown.status, 0);
    // show recognises the old form, says so on standard error as well, and leaves the file
    // unchanged.
    QCOMPARE(json(shown)["format"].toString(), "formato antigo");
    QVERIFY2(shown.err.contains("formato antigo"), qPrintable(shown.err));
    QCOMPARE(bytesOf(path(product)), old);

    const Run converted = cli(QStringList{"convert"} + target(product));
    QCOMPARE(converted.status, 0);
    QCOMPARE(converted.out, QStringLiteral("Arquivo Criptgrafado com Sucesso!\n"));
    const QByteArray protectedFile = bytesOf(path(product));
    QVERIFY(protectedFile.startsWith("ABAFA"));
    // The protected size depends only on kMaxTextLength, whatever the length of the text.
    QCOMPARE(protectedFile.size(), 133 + 8 * kMaxTextLength);
    // The plain text is padded with spaces up to kMaxTextLength.
    QCOMPARE(plainText(path(product)), text + QByteArray(kMaxTextLength - text.size(), ' '));
    QCOMPARE(json(cli(QStringList{"show", "--json"} + target(product)))["Data Source"].toString(),
             dataSource);

    // Converting a file that is already protected succeeds with a notice and leaves its bytes
    // exactly as they were.
    const Run again = cli(QStringList{"convert"} + target(product));
    QCOMPARE(again.status, 0);
    QVERIFY2(again.out.contains(QStringLiteral("já está protegido")), qPrintable(again.out));
    QCOMPARE(bytesOf(path(product)), protectedFile);
}

// The connection test of a stored connection against real drivers.
class CliConnectionTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }

    void succeedsAgainstTheServer();
    void refusedLogin();
    void closedPort();
    void silentServerGivesUpAtTheTimeOut();

private:
    // Every connection test stores and tests a PLM file.
    QStringList target() const { return {"--product", "PLM", "--dir", dir_->path()}; }
    Run store(bool sqlServer, const QString& server, const QString& user,
              const QByteArray& password) {
        // Only the password travels on standard input, followed by the newline that ends it.
        return cli(QStringList{"set", sqlServer ? "--sqlserver" : "--oracle", "--password-stdin",
                               "Data Source=" + server, "Initial Catalog=db", "User Id=" + user} +
                       target(),
                   password + '\n');
    }
    // Reads the key=value lines of the file named by VANTOR_PG_STATE. section(u'=', 1) keeps
    // everything after the first "=", so a value containing "=" stays whole. A missing file gives
    // an empty map, whose lookups return empty strings.
    QMap<QString, QString> server() const {
        QMap<QString, QString> values;
        QFile file(QString::fromLocal8Bit(qgetenv("VANTOR_PG_STATE")));
        if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
                values[line.section(u'=', 0, 0)] = line.section(u'=', 1);
            }
        }
        return values;
    }

    std::unique_ptr<QTemporaryDir> dir_;
};

void CliConnectionTest::succeedsAgainstTheServer() {
    if (qgetenv("VANTOR_ODBC_SETUP") != "oracle") {
        QSKIP("needs the PostgreSQL server under the Oracle provider names");
    }
    const QMap<QString, QString> pg = server();
    // Set in this process's environment, which the program started by QProcess inherits, so its
    // connection reaches the port of the throwaway server.
    qputenv("PGPORT", pg["port"].toUtf8());
    // false selects --oracle, the provider names the psqlODBC setup answers to.
    QCOMPARE(store(false, pg["host"], pg["role"], pg["password"].toUtf8()).status, 0);
    const Run run = cli(QStringList{"test"} + target());
    QCOMPARE(run.status, 0);
    // The pattern is anchored at both ends: the success line and a timestamp line of two-digit
    // fields with a four-digit year, and nothing else.
    QVERIFY2(run.out.contains(QRegularExpression(
                 "^O teste de conexão foi realizado com sucesso!\nData/Hora atual do banco de "
                 "dados: \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d\n$")),
             qPrintable(run.out + run.err));
}

void CliConnectionTest::refusedLogin() {
    if (qgetenv("VANTOR_ODBC_SETUP") != "oracle") {
        QSKIP("needs the PostgreSQL server under the Oracle provider names");
    }
    const QMap<QString, QString> pg = server();
    qputenv("PGPORT", pg["port"].toUtf8());
    // set does not connect, so a wrong password is stored; only test fails, and it passes on the
    // server's own message.
    QCOMPARE(store(false, pg["host"], pg["role"], "errada").status, 0);
    const Run run = cli(QStringList{"test"} + target());
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(": Não foi possível conectar no banco de dados: ") &&
                 run.err.contains("password authentication failed"),
             qPrintable(run.err));
}

void CliConnectionTest::closedPort() {
    if (qgetenv("VANTOR_ODBC_SETUP") != "freetds") {
        QSKIP("needs FreeTDS under the SQL Server provider name");
    }
    // Host and port are written as "host,port"; nothing listens on port 1, so the connection is
    // refused.
    QCOMPARE(store(true, "127.0.0.1,1", "sa", "x").status, 0);
    const Run run = cli(QStringList{"test", "--timeout", "5"} + target());
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(": Não foi possível conectar no banco de dados: ") &&
                 run.err.contains("[FreeTDS]"),
             qPrintable(run.err));
    // The driver's failure must fit on one line of standard error.
    QCOMPARE(run.err.count(u'\n'), 1);
}

// A server that takes the connection and never answers: the login time-out, or failing that
// the deadline after it, ends the test with a failure instead of waiting for ever.
void CliConnectionTest::silentServerGivesUpAtTheTimeOut() {
    if (qgetenv("VANTOR_ODBC_SETUP") != "freetds") {
        QSKIP("needs FreeTDS under the SQL Server provider name");
    }
    // The address is zeroed, so binding asks for port 0 and the kernel picks a free loopback port,
    // which getsockname reads back. listen lets the kernel accept connections without any accept
    // call, so the driver connects but never gets a reply.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    QVERIFY(listener >= 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    QVERIFY(::bind(listener, reinterpret_cast<sockaddr*>(&address), length) == 0);
    QVERIFY(::listen(listener, 4) == 0);
    QVERIFY(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0);
    const QString port = QString::number(ntohs(address.sin_port));

    QCOMPARE(store(true, "127.0.0.1," + port, "sa", "x").status, 0);
    QElapsedTimer clock;
    clock.start();
    // A one-second login time-out keeps the wait short.
    const Run run = cli(QStringList{"test", "--timeout", "1"} + target());
    const qint64 elapsed = clock.elapsed();
    ::close(listener);
    // The listener is closed only after the program has exited, so the server stays silent for the
    // whole run.
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(": Não foi possível conectar no banco de dados: "),
             qPrintable(run.err));
    // Far below the driver's own default wait; the bound leaves room for a busy machine.
    QVERIFY2(elapsed < 30000, qPrintable(QString::number(elapsed)));
}

}  // namespace vantor

// With VANTOR_ODBC_SETUP set, only the connection tests run, and each skips unless the setup
// matches; without it, only the file tests run.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("VANTOR_ODBC_SETUP")) {
        vantor::CliConnectionTest test;
        return QTest::qExec(&test, argc, argv);
    }
    vantor::CliFileTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "cli_qtest.moc"
