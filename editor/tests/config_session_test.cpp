// ConfigSession on its own, as the window and vantor-cli drive it: the real store library from
// the build and real files in a temporary folder. What is checked is the session's part: the
// order of the steps, the result each one names, what reaches the disk and what is merged
// into a file that already holds other connections.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <ctime>
#include <ostream>

#include "core/ConfigSession.h"
#include "core/PlainConfigReader.h"
#include "core/RuntimeError.h"
#include "core/Windows1252.h"

// These printers sit in the namespace Qt's types are declared in, so gtest's lookup finds them and
// a failed comparison shows QString and QByteArray values as quoted text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
// The bytes go out as they are, so Windows-1252 bytes in a failure message are printed unchanged
// and are not converted.
inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << '"' << bytes.toStdString() << '"';
}
QT_END_NAMESPACE

namespace vantor {
namespace {

using Status = LoadResult::Status;

// The library of this build, not one installed on the machine.
const QString kStoreLibrary = QStringLiteral(QRN_BIN_DIR "/qrnsecurity");

// The six tuning keys with empty values. They are appended to every fixture line except the PLM
// one, whose tuning values are filled in.
const QString kTuningBlank = QStringLiteral(
    "Cache Size=;Nivel de Trace=;Quantidade de Conexoes=;Nome do Template=;Timeout ConExao=;"
    "Timeout Procedures=;");

// Lines in the form a save composes them, so that saving a record read from one gives the
// same line back.
const QString kPlmLine = QStringLiteral(
    "Provider=SQLOLEDB;Data Source=srv;Initial Catalog=plm;User Id=ana;Password=pw;Versao=;"
    "Cache Size=100;Nivel de Trace=3;Quantidade de Conexoes=20;Nome do Template=t.dat;"
    "Timeout ConExao=60;Timeout Procedures=60;");
const QString kOperacaoLine =
    QStringLiteral(
        "Provider=SQLOLEDB;Data Source=op;Initial Catalog=db;User Id=ana;Password=pw;"
        "Versao=1.09;") +
    kTuningBlank;
// The historico lines have no Initial Catalog and carry STARTLOG=1. Their password "x=y" holds an
// "=", so a reader must split each pair at its first "=" only, as the check of storedPassword
// against "x=y" requires.
const QString kGuiHistoricoLine =
    QStringLiteral(
        "Provider=OraOLEDB.Oracle;Data Source=hist;User Id=bia;Password=x=y;Versao=1.09;"
        "STARTLOG=1;") +
    kTuningBlank;
const QString kTvdLine =
    QStringLiteral(
        "Provider=SQLOLEDB;Data Source=tvd;Initial Catalog=kbw;User Id=ana;Password=pw;"
        "Versao=3.0.00;") +
    kTuningBlank;
// This TVD historico line uses a different Oracle provider from the GuiPLM one. It still reads
// back with sqlServer false, as the sectioned test checks.
const QString kTvdHistoricoLine =
    QStringLiteral(
        "Provider=MSDAORA;Data Source=hist;User Id=bia;Password=x=y;Versao=3.0.00;STARTLOG=1;") +
    kTuningBlank;
const QString kFilialLine =
    QStringLiteral(
        "Provider=SQLOLEDB;Data Source=fil;Initial Catalog=f;User Id=caio;Password=z;"
        "Versao=3.0.00;") +
    kTuningBlank;

// One stored file per product: a single line, two sections, three sections.
const QString kStoredTexts[] = {
    kPlmLine,
    QStringLiteral("OPERACAO#") + kOperacaoLine + QStringLiteral("#HISTORICO#") +
        kGuiHistoricoLine + u'#',
    QStringLiteral("TVD#") + kTvdLine + QStringLiteral("#HISTORICO#") + kTvdHistoricoLine +
        QStringLiteral("#FILIAL#") + kFilialLine + u'#',
};

// Every text passed here holds only characters the code page has, so value() is always taken from
// a successful encoding.
QByteArray bytesOf(const QString& text) {
    return windows1252::encode(text).value();
}

// A moment of a day whose access code differs from today's in its date check digit, so that
// the store refuses a code built for it, as one built just before midnight and checked after.
std::time_t dayWithAnotherCheckDigit() {
    // The default builder takes its time from the clock, so today's code is built from now.
    const std::time_t now = std::time(nullptr);
    AccessCodeBuilder probe;
    // Index 5 of a built code is the date check digit that gets compared.
    const char today = probe.build()[5];
    // The loop walks back one day at a time, up to 99 days, and returns the first day whose digit
    // differs. For example, if today and yesterday both give the same digit, two days ago is tried
    // next.
    for (int days = 1; days < 100; ++days) {
        const std::time_t day = now - days * 24 * 3600;
        probe.setClock([day] { return day; });
        if (probe.build()[5] != today) {
            return day;
        }
    }
    // When no earlier day differs, the test is marked failed but keeps running with today's time.
    ADD_FAILURE() << "every day gives today's check digit";
    return now;
}

// What the caller of a save ends with: the required fields first, then the session's checks.
struct SaveOutcome {
    // The defaults describe a save that went through: fields filled, Ready, no refusal, no
    // offending text, store code 0.
    bool filled = true;
    SaveCheck::Status status = SaveCheck::Status::Ready;
    SaveRefusal refusal = SaveRefusal::None;
    QString offending;
    int storeCode = 0;
    // The defaulted equality compares all five fields, so one ASSERT_EQ checks a whole outcome,
    // and the PrintTo below names each field when it fails.
    bool operator==(const SaveOutcome&) const = default;
};

void PrintTo(const SaveOutcome& outcome, std::ostream* out) {
    *out << "{filled " << outcome.filled << ", status " << int(outcome.status) << ", refusal "
         << int(outcome.refusal) << ", \"" << outcome.offending.toStdString() << "\", code "
         << outcome.storeCode << '}';
}

// A saved outcome is simply the value-initialized one.
const SaveOutcome kSaved{};
// Only filled differs from a saved outcome, because save() returns before any check when a
// required field is blank.
const SaveOutcome kFieldMissing{false, SaveCheck::Status::Ready, SaveRefusal::None, {}};

// A refusal names the character that caused it, such as ";" or "Ω", or nothing when the text is
// only too long.
SaveOutcome refused(SaveRefusal refusal, const QString& offending = {}) {
    return {true, SaveCheck::Status::Refused, refusal, offending};
}

// For statuses that stop a save without a refusal, such as MustReload, Unread or MissingDirectory.
SaveOutcome stopped(SaveCheck::Status status) {
    return {true, status, SaveRefusal::None, {}};
}

// The two flags are compared first, then each text field listed in kFields through its member
// pointer. Entries with no text member are skipped, and the key names the field that failed.
void expectSameRecord(const ConfigRecord& actual, const ConfigRecord& expected) {
    EXPECT_EQ(actual.sqlServer, expected.sqlServer);
    EXPECT_EQ(actual.startLog, expected.startLog);
    for (const FieldInfo& info : kFields) {
        if (info.text) {
            EXPECT_EQ(actual.*info.text, expected.*info.text) << info.key;
        }
    }
}

class ConfigSessionTest : public ::testing::Test {
protected:
    // The store binding asks for the program's folder, which only an application object knows.
    static void SetUpTestSuite() {
        // argc and argv are static because QCoreApplication keeps references to them for its whole
        // life. The application object is made once per process and never deleted.
        static int argc = 1;
        static char name[] = "config_session_test";
        static char* argv[] = {name, nullptr};
        static QCoreApplication* const application = new QCoreApplication(argc, argv);
        (void)application;
    }

    // Each test gets its own empty temporary folder, which is removed with the fixture.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // Each session points at the test's folder and the product's own file name, so pathOf names
    // the very file the session loads and writes.
    ConfigSession sessionFor(Product product) const {
        ConfigSession session;
        session.setStoreLibrary(SecureStoreLibrary(kStoreLibrary));
        session.setProduct(product);
        session.setDirectory(DirectoryChoice::Other, dir_.path());
        session.setFileName(fileNameOf(product));
        return session;
    }

    QString pathOf(Product product) const { return dir_.filePath(fileNameOf(product)); }

    // Only files are listed, so a test can check that nothing was left beside the configuration
    // file.
    QStringList entries() const { return QDir(dir_.path()).entryList(QDir::Files); }

    // A loop over cases uses this so that each case starts from an empty folder.
    void clearFolder() const {
        for (const QString& name : entries()) {
            QFile::remove(dir_.filePath(name));
        }
    }

    // Raw bytes are written with no store involved, which places old plain forms or damaged files
    // on disk. An ASSERT here ends only this helper, not the test.
    void writeFile(Product product, const QByteArray& bytes) const {
        QFile file(pathOf(product));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // An absent file reads as empty, so "still absent" compares equal to an empty snapshot taken
    // before.
    QByteArray fileBytes(Product product) const {
        QFile file(pathOf(product));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The text is written through the store with the fixture's own access code built for now. The
    // store returns the number of bytes it took, which must be the whole text. A copy is passed so
    // the caller's text stays as it was.
    void protect(Product product, const QByteArray& text) {
        QByteArray buffer = text;
        ASSERT_EQ(store_.setBuffFile(pathOf(product), buffer, codes_.build()), text.size());
    }

    void protectStoredText(Product product) {
        // int(product) indexes kStoredTexts, so PLM, GuiPLM and TVD must be products 0, 1 and 2 in
        // that order.
        protect(product, bytesOf(kStoredTexts[int(product)]));
    }

    // The plain text of the product's protected file, read back through the store.
    QByteArray storedText(Product product) {
        // The buffer has room for twice the session's limit, so a text stored past that limit
        // would still come back whole.
        QByteArray buffer(2 * kMaxTextLength, '\0');
        // A negative length is a store error code, like the -3, -4 and -6 the tests expect. It is
        // clamped to 0 before left() is called.
        const int length = store_.getBuffFile(pathOf(product), buffer, codes_.build());
        EXPECT_GT(length, 0) << "the store did not read " << pathOf(product).toStdString();
        return buffer.left(std::max(length, 0));
    }

    // Everything a caller does for a save, writing only when nothing stopped it.
    static SaveOutcome save(ConfigSession& session, const ConfigRecord& record,
                            const QString& connection) {
        // The steps follow a caller's order: required fields, then the session's checks, then a
        // write only when the status is Ready.
        if (!session.requiredFieldsFilled(record)) {
            return kFieldMissing;
        }
        const SaveCheck check = session.checkSave(record, connection);
        if (check.status == SaveCheck::Status::Ready) {
            const WriteResult written = session.write(check.text.text);
            EXPECT_TRUE(written.written);
            // A successful write reports as its store code the number of bytes written, which is
            // the length of the composed text.
            EXPECT_EQ(written.storeCode, check.text.text.size());
        }
        // The refusal and offending text are taken from the check even when it did not refuse, so
        // stopped outcomes expect None and an empty string.
        return {true, check.status, check.text.refusal, check.text.offending, check.storeCode};
    }

    // The fixture's own store and code builder stay on the current time, so a session whose clock
    // is moved cannot change how the test reads or writes files.
    QTemporaryDir dir_;
    SecureStoreLibrary store_{kStoreLibrary};
    AccessCodeBuilder codes_;
};

TEST_F(ConfigSessionTest, LoadNamesWhatItFoundAndConvertsOldFormsInPlace) {
    enum class OnDisk { Nothing, Plain, Protected };
    struct Case {
        const char* name;
        Product product;
        LoadMode mode;
        OnDisk onDisk;
        QByteArray bytes;
        Status status;
        int storeCode;
        QString loaded;  // the text before the buffer's padding
        bool rewritten;  // else the file keeps its bytes (or stays absent)
    };
    const QByteArray oldTvd =
        "TVD\r\nProvider=SQLOLEDB;Data Source=a\xE7\xE3o;\r\nHISTORICO\r\nProvider=MSDAORA;\r\n";
    const QString oldTvdText =
        QStringLiteral("TVD#Provider=SQLOLEDB;Data Source=ação;#HISTORICO#Provider=MSDAORA;#");
    // Stored reads report the text length as their code. Conversions rewrite the whole padded
    // buffer, so they report kMaxTextLength. Read-only and unrecognized plain files report -4, and
    // a text longer than the buffer is refused with -6. The old PLM form keeps "x:key:value" lines
    // and skips the "#" line, while the old GuiPLM form keeps only its last line.
    const Case cases[] = {
        {"no file", Product::PLM, LoadMode::Convert, OnDisk::Nothing, QByteArray(), Status::Missing,
         0, QString(), false},
        {"protected file", Product::GuiPLM, LoadMode::Convert, OnDisk::Protected,
         bytesOf(kStoredTexts[1]), Status::Read, int(kStoredTexts[1].size()), kStoredTexts[1],
         false},
        {"old PLM form", Product::PLM, LoadMode::Convert, OnDisk::Plain,
         "# old\nx:Provider:SQLOLEDB\nx:Data Source:srv\n", Status::Converted, kMaxTextLength,
         QStringLiteral("Provider=SQLOLEDB;Data Source=srv;"), true},
        {"old GuiPLM form", Product::GuiPLM, LoadMode::Convert, OnDisk::Plain,
         "Provider=MSDAORA;Data Source=old;\nProvider=SQLOLEDB;Data Source=new;\n",
         Status::Converted, kMaxTextLength, QStringLiteral("Provider=SQLOLEDB;Data Source=new;"),
         true},
        {"old TVD form", Product::TVD, LoadMode::Convert, OnDisk::Plain, oldTvd, Status::Converted,
         kMaxTextLength, oldTvdText, true},
        {"old form, read only", Product::TVD, LoadMode::ReadOnly, OnDisk::Plain, oldTvd,
         Status::PlainRead, -4, oldTvdText, false},
        {"damaged protected file, taken for an old one without a provider", Product::GuiPLM,
         LoadMode::Convert, OnDisk::Plain, "ABAFA0123", Status::PlainWithoutProvider, -4,
         QStringLiteral("ABAFA0123"), false},
        {"protected text longer than the buffer", Product::TVD, LoadMode::Convert,
         OnDisk::Protected, QByteArray(4500, 'x'), Status::StoreRefused, -6, QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without clearing, the previous case's file would still be there and would be loaded, or
        // would be counted at the end.
        clearFolder();
        if (c.onDisk == OnDisk::Plain) {
            writeFile(c.product, c.bytes);
        } else if (c.onDisk == OnDisk::Protected) {
            protect(c.product, c.bytes);
        }
        // The snapshot is empty when nothing is on disk, so the unchanged check also covers a file
        // that must stay absent.
        const QByteArray before = fileBytes(c.product);

        ConfigSession session = sessionFor(c.product);
        const LoadResult result = session.load(c.mode);

        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.storeCode, c.storeCode);
        // In every case, even a missing file or a refusal by the store, the session counts as
        // having loaded.
        EXPECT_TRUE(session.fileLoaded());
        EXPECT_EQ(withoutPadding(session.loadBuffer()), c.loaded);
        if (c.rewritten) {
            // The whole buffer is written, its blank padding included.
            EXPECT_EQ(storedText(c.product), bytesOf(c.loaded).leftJustified(kMaxTextLength, ' '));
        } else {
            EXPECT_TRUE(fileBytes(c.product) == before) << "the file changed";
        }
        // A conversion rewrites the file in place, so exactly one file remains and no copy is left
        // beside it.
        EXPECT_EQ(entries().size(), c.onDisk == OnDisk::Nothing ? 0 : 1);
    }
}

TEST_F(ConfigSessionTest, MissingFileOffersEachProductsSuggestedValues) {
    struct Case {
        Product product;
        QString connection;
        QString catalog;
        QString userId;
        QString version;
        QString cacheSize;  // TVD suggests none
    };
    const Case cases[] = {
        {Product::PLM, QStringLiteral("Operacao"), QStringLiteral("DBQRN_PLM"),
         QStringLiteral("pkkz"), QString(), QStringLiteral("100")},
        {Product::GuiPLM, QStringLiteral("Operacao"), QStringLiteral("DBQRN_PLM"),
         QStringLiteral("pkkz"), QStringLiteral("1.09"), QStringLiteral("100")},
        {Product::TVD, QStringLiteral("Tvd"), QStringLiteral("DBQRN_KBW"), QStringLiteral("njk_wb"),
         QStringLiteral("3.0.00"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(infoOf(c.product).name);
        ConfigSession session = sessionFor(c.product);
        ASSERT_EQ(session.load().status, Status::Missing);
        // The first offered connection is the product's default one, the one whose suggestions are
        // checked here.
        ASSERT_EQ(session.offeredConnections().value(0), c.connection);

        const ConnectionView view = session.readConnection(c.connection);
        const ConfigRecord record = session.recordOf(view);

        EXPECT_TRUE(view.suggested);
        EXPECT_TRUE(record.sqlServer);
        EXPECT_EQ(record.dataSource, QStringLiteral("Servidor Banco"));
        EXPECT_EQ(record.initialCatalog, c.catalog);
        EXPECT_EQ(record.userId, c.userId);
        EXPECT_EQ(record.version, c.version);
        EXPECT_EQ(record.cacheSize, c.cacheSize);
        // Suggested credentials are shown, not stored.
        EXPECT_TRUE(session.storedUserId().isEmpty());
        // Neither load nor readConnection writes anything for a missing file.
        EXPECT_TRUE(entries().isEmpty());
    }
}

TEST_F(ConfigSessionTest, RefusedOrUnreadableFileIsNamedAndLeftAlone) {
    protectStoredText(Product::TVD);
    const QByteArray protectedBytes = fileBytes(Product::TVD);
    ConfigSession stale = sessionFor(Product::TVD);
    // Only this session's clock moves, so its code fails the date check and the store refuses the
    // load with -3.
    stale.accessCodes().setClock([day = dayWithAnotherCheckDigit()] { return day; });
    const LoadResult refusal = stale.load();
    EXPECT_EQ(refusal.status, Status::StoreRefused);
    EXPECT_EQ(refusal.storeCode, -3);
    EXPECT_TRUE(fileBytes(Product::TVD) == protectedBytes) << "the file changed";

    // A damaged protected file is taken for an old PLM file, whose lines it does not have.
    writeFile(Product::PLM, "ABAFA0123");
    // For PLM, unreadable plain text raises a RuntimeError numbered as a malformed line rather
    // than returning a status. The session then stays unloaded.
    ConfigSession damaged = sessionFor(Product::PLM);
    try {
        damaged.load();
        // This line is reached only if the load returned instead of throwing.
        ADD_FAILURE() << "a damaged file loaded";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number(), PlainConfigReader::kMalformedLine);
    }
    EXPECT_FALSE(damaged.fileLoaded());
    EXPECT_EQ(fileBytes(Product::PLM), QByteArray("ABAFA0123"));
}

TEST_F(ConfigSessionTest, SingleLineProductReadsItsLineAndWritesTheStoredCredentials) {
    protectStoredText(Product::PLM);
    ConfigSession session = sessionFor(Product::PLM);
    ASSERT_EQ(session.load().status, Status::Read);
    EXPECT_EQ(session.offeredConnections(), QStringList{QStringLiteral("Operacao")});
    // A single-line product offers only its one connection and accepts no new names.
    EXPECT_FALSE(session.acceptsNewConnections());

    const ConnectionView view = session.readConnection(QStringLiteral("Operacao"));
    ConfigRecord record = session.recordOf(view);
    EXPECT_FALSE(view.suggested);
    EXPECT_EQ(record.dataSource, QStringLiteral("srv"));
    EXPECT_EQ(record.initialCatalog, QStringLiteral("plm"));
    EXPECT_EQ(record.templateName, QStringLiteral("t.dat"));
    // The session keeps the credentials of the connection it read last, for use when a save leaves
    // them blank.
    EXPECT_EQ(session.storedUserId(), QStringLiteral("ana"));
    EXPECT_EQ(session.storedPassword(), QStringLiteral("pw"));

    // The window shows blank boxes for the credentials: they stand for the stored ones.
    record.userId = QStringLiteral("      ");
    record.password.clear();
    // Only the data source changes. Because the expected line is kPlmLine with that one pair
    // swapped, the blank user and password must have been written as the stored "ana" and "pw".
    record.dataSource = QStringLiteral("srv2");
    ASSERT_EQ(save(session, record, QStringLiteral("Operacao")), kSaved);
    QString expected = kPlmLine;
    expected.replace(QStringLiteral("Data Source=srv;"), QStringLiteral("Data Source=srv2;"));
    EXPECT_EQ(storedText(Product::PLM), bytesOf(expected));
}

TEST_F(ConfigSessionTest, SectionedProductReplacesOneSectionAndKeepsTheOthers) {
    protectStoredText(Product::TVD);
    ConfigSession session = sessionFor(Product::TVD);
    ASSERT_EQ(session.load().status, Status::Read);
    // The known sections are offered as "Tvd" and "Historico", and any other section keeps its
    // name as the file writes it.
    EXPECT_EQ(session.offeredConnections(),
              (QStringList{QStringLiteral("Tvd"), QStringLiteral("Historico"),
                           QStringLiteral("FILIAL")}));
    EXPECT_TRUE(session.acceptsNewConnections());

    // The lowercase name still finds the HISTORICO section, so the lookup ignores case.
    const ConfigRecord historico =
        session.recordOf(session.readConnection(QStringLiteral("historico")));
    EXPECT_FALSE(historico.sqlServer);
    EXPECT_TRUE(historico.startLog);
    EXPECT_EQ(historico.dataSource, QStringLiteral("hist"));
    EXPECT_EQ(session.storedPassword(), QStringLiteral("x=y"));

    ConfigRecord tvd = session.recordOf(session.readConnection(QStringLiteral("Tvd")));
    EXPECT_TRUE(tvd.sqlServer);
    EXPECT_EQ(tvd.initialCatalog, QStringLiteral("kbw"));
    // Reading Tvd after historico replaces the stored password, from "x=y" to "pw".
    EXPECT_EQ(session.storedPassword(), QStringLiteral("pw"));

    tvd.dataSource = QStringLiteral("tvd2");
    ASSERT_EQ(save(session, tvd, QStringLiteral("Tvd")), kSaved);
    QString expected = kStoredTexts[int(Product::TVD)];
    expected.replace(QStringLiteral("Data Source=tvd;"), QStringLiteral("Data Source=tvd2;"));
    // Only the Tvd section changes, and the HISTORICO and FILIAL sections come back byte for byte.
    EXPECT_EQ(storedText(Product::TVD), bytesOf(expected));
}

TEST_F(ConfigSessionTest, ConnectionWithoutASectionIsSuggestedAndAppendedOnSave) {
    protect(Product::GuiPLM, bytesOf(QStringLiteral("OPERACAO#") + kOperacaoLine + u'#'));
    ConfigSession session = sessionFor(Product::GuiPLM);
    ASSERT_EQ(session.load().status, Status::Read);

    // A known connection with no section in the file gets suggested values, and the view is not in
    // the old format.
    const ConnectionView view = session.readConnection(QStringLiteral("Historico"));
    EXPECT_TRUE(view.suggested);
    EXPECT_FALSE(view.oldFormat);
    ConfigRecord record = session.recordOf(view);
    record.dataSource = QStringLiteral("hist");

    ASSERT_EQ(save(session, record, QStringLiteral("Historico")), kSaved);
    // The new section is appended after the existing one with "#" separators. The suggested user
    // and password are written because the record carries them.
    EXPECT_EQ(storedText(Product::GuiPLM),
              bytesOf(QStringLiteral("OPERACAO#") + kOperacaoLine +
                      QStringLiteral("#HISTORICO#Provider=SQLOLEDB;Data Source=hist;Initial "
                                     "Catalog=DBQRN_PLM;User Id=pkkz;Password=wzrk;Versao=1.09;"
                                     "Cache Size=100;Nivel de Trace=3;Quantidade de Conexoes=20;"
                                     "Nome do Template=..\\\\dad\\\\strsql.dat;Timeout "
                                     "ConExao=60;Timeout Procedures=60;#")));
}

TEST_F(ConfigSessionTest, EveryGuardOfTheSaveLeavesTheFileAsItWas) {
    using Edit = void (*)(ConfigSession&, ConfigRecord&, QString&);
    struct Case {
        const char* name;
        Product product;
        Edit edit;
        SaveOutcome outcome;
    };
    // The first three cases stop at the required fields, where values made only of blanks count as
    // missing. The separator cases name ";" or "#". The code-page case names only "Ω", as the
    // accented letters beside it are in the code page. The PLM case is over 4096 with its line
    // alone, while 3850 characters fit in one TVD line but not beside the other two sections.
    const Case cases[] = {
        {"PLM: a tuning value blank", Product::PLM,
         [](ConfigSession&, ConfigRecord& r, QString&) { r.cacheSize = QStringLiteral("   "); },
         kFieldMissing},
        {"GuiPLM: the version blank", Product::GuiPLM,
         [](ConfigSession&, ConfigRecord& r, QString&) { r.version.clear(); }, kFieldMissing},
        {"TVD: the server blank", Product::TVD,
         [](ConfigSession&, ConfigRecord& r, QString&) { r.dataSource = QStringLiteral(" "); },
         kFieldMissing},
        {"PLM: \";\" in a value", Product::PLM,
         [](ConfigSession&, ConfigRecord& r, QString&) { r.templateName = QStringLiteral("a;b"); },
         refused(SaveRefusal::SeparatorInValue, QStringLiteral(";"))},
        {"TVD: \"#\" in a value", Product::TVD,
         [](ConfigSession&, ConfigRecord& r, QString&) { r.password = QStringLiteral("p#w"); },
         refused(SaveRefusal::SeparatorInValue, QStringLiteral("#"))},
        {"TVD: \"#\" in a new connection's name", Product::TVD,
         [](ConfigSession&, ConfigRecord&, QString& connection) {
             // The session refuses a "#" in a new connection's name as well as in a value.
             connection = QStringLiteral("NOVA#1");
         },
         refused(SaveRefusal::SeparatorInValue, QStringLiteral("#"))},
        {"GuiPLM: a character outside Windows-1252", Product::GuiPLM,
         [](ConfigSession&, ConfigRecord& r, QString&) { r.dataSource = QStringLiteral("ação-Ω"); },
         refused(SaveRefusal::OutsideCodePage, QStringLiteral("Ω"))},
        {"PLM: a line longer than 4096", Product::PLM,
         [](ConfigSession&, ConfigRecord& r, QString&) { r.templateName = QString(4096, u't'); },
         refused(SaveRefusal::TooLarge)},
        {"TVD: longer than 4096 only with the sections beside it", Product::TVD,
         [](ConfigSession&, ConfigRecord& r, QString&) { r.templateName = QString(3850, u't'); },
         refused(SaveRefusal::TooLarge)},
        {"GuiPLM: the second section equal to the first but for case", Product::GuiPLM,
         [](ConfigSession&, ConfigRecord& r, QString& connection) {
             // The record still comes from OPERACAO, whose data source is "op". Saving it as
             // Historico with "OP" makes the two lines differ only in case.
             connection = QStringLiteral("Historico");
             r.dataSource = QStringLiteral("OP");
         },
         refused(SaveRefusal::EqualLines)},
        {"GuiPLM: saved again without a new load", Product::GuiPLM,
         [](ConfigSession& s, ConfigRecord&, QString&) { s.reset(); },
         stopped(SaveCheck::Status::MustReload)},
        {"TVD: the last load could not read the file",
         Product::TVD,
         [](ConfigSession& s, ConfigRecord&, QString&) {
             // Refused just after midnight; the save's code, a moment later, is accepted.
             s.accessCodes().setClock([day = dayWithAnotherCheckDigit()] { return day; });
             // This load is refused, so the session holds no readable text while its clock goes
             // back to now for the save. The check then reports Unread with the refusal code -3.
             s.load();
             s.accessCodes().setClock([] { return std::time(nullptr); });
         },
         {true, SaveCheck::Status::Unread, SaveRefusal::None, QString(), -3}},
        {"the folder gone", Product::PLM,
         [](ConfigSession& s, ConfigRecord&, QString&) {
             // A path inside the temporary folder that was never created.
             s.setDirectory(DirectoryChoice::Other,
                            QFileInfo(s.filePath()).path() + QStringLiteral("/gone"));
         },
         stopped(SaveCheck::Status::MissingDirectory)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearFolder();
        // Every case starts from a fresh protected file and takes a snapshot of its bytes before
        // anything runs.
        protectStoredText(c.product);
        const QByteArray before = fileBytes(c.product);
        ConfigSession session = sessionFor(c.product);
        ASSERT_EQ(session.load().status, Status::Read);
        // Each case edits the product's first offered connection unless its edit renames it.
        QString connection = session.offeredConnections().value(0);
        ConfigRecord record = session.recordOf(session.readConnection(connection));
        c.edit(session, record, connection);

        EXPECT_EQ(save(session, record, connection), c.outcome);
        // A guarded save must leave the file's bytes unchanged and leave no other file in the
        // folder.
        EXPECT_TRUE(fileBytes(c.product) == before) << "the file changed";
        EXPECT_EQ(entries(), QStringList{fileNameOf(c.product)});
    }
}

TEST_F(ConfigSessionTest, SavedRecordLoadsBackInANewSession) {
    using Edit = void (*)(ConfigRecord&);
    struct Case {
        Product product;
        const char* connection;
        Edit edit;
    };
    const Case cases[] = {
        {Product::PLM, "Operacao",
         [](ConfigRecord& r) {
             // An accented letter, a password with spaces and an "=", and the log flag all have to
             // survive the save and a new read.
             r.dataSource = QStringLiteral("srv-ação");
             r.password = QStringLiteral(" p=w ");
             r.startLog = true;
         }},
        {Product::GuiPLM, "Historico",
         [](ConfigRecord& r) {
             // A connection that is not SQL Server, with an empty catalog and a new version.
             r.sqlServer = false;
             r.initialCatalog.clear();
             r.version = QStringLiteral("2.0");
         }},
        {Product::TVD, "Filial",
         [](ConfigRecord& r) {
             r.userId = QStringLiteral("usuário");
             r.cacheSize = QStringLiteral("50");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(infoOf(c.product).name);
        // The connection names are plain ASCII, so fromLatin1 gives them exactly.
        const QString connection = QString::fromLatin1(c.connection);
        ConfigSession first = sessionFor(c.product);
        // The load's status is not checked. The record read next, suggested or stored, is only the
        // starting point for the edit.
        first.load();
        ConfigRecord saved = first.recordOf(first.readConnection(connection));
        c.edit(saved);
        ASSERT_EQ(save(first, saved, connection), kSaved);

        ConfigSession second = sessionFor(c.product);
        // A new session reads the file the first one wrote, so nothing held in memory can pass for
        // the saved values.
        ASSERT_EQ(second.load().status, Status::Read);
        const ConnectionView view = second.readConnection(connection);
        // The saved section now exists, so its values come from the file and are not suggested.
        EXPECT_FALSE(view.suggested);
        expectSameRecord(second.recordOf(view), saved);
    }
}

}  // namespace
}  // namespace vantor
