// Loading, converting and saving configuration files through the real window, with the
// real store library bound by name from the program's folder and real files in a
// temporary folder. Dialogs are answered by a scripted message box.
#include <access_code.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "core/ConfigSession.h"
#include "core/FileSystemObject.h"
#include "core/Messages.h"
#include "core/RuntimeError.h"
#include "core/SecureStoreLibrary.h"
#include "support/Controls.h"
#include "support/ProtectedFile.h"
#include "support/TestWindow.h"
#include "ui/frmVantor.h"

namespace vantor {

using test::control;
using test::readProtected;
using test::statusPanel;

namespace {

// The exact success text of a save, trailing blank included; every comparison against it is exact,
// so the blank matters.
const QString kSaved = QStringLiteral("Arquivo Salvo com sucesso! ");
// Status-panel text shown after an old plain file has been turned into a protected one, spelled as
// the window shows it.
const QString kConverted = QStringLiteral("Arquivo Criptgrafado com Sucesso!");
// What the user id and password boxes hold after a load from a file that stores them: six blanks,
// whatever the stored lengths.
const QString kSixBlanks = QStringLiteral("      ");

// Test window answered by a scripted message box, with a save helper and a quick look at the
// latest message.
struct Window : test::TestWindow<> {
    using TestWindow::TestWindow;

    // Presses "S&alvar"; the confirmation gets the given answer.
    void save(int answer = MessageBox::kYes) {
        // Drops answers left from earlier steps, so the save's confirmation gets this answer and
        // not an older one.
        box->answers.clear();
        box->answer(answer);
        // cmdOperacao(1) is the save button; the whole save runs inside click(), so its outcome
        // can be checked on the next line.
        control<QPushButton>(w, "cmdOperacao(1)")->click();
    }

    // Empty when no message box has been shown yet; otherwise the text of the most recent one,
    // which the tests use to tell outcomes apart.
    QString lastMessage() const { return box->calls.empty() ? QString() : box->calls.back().text; }
};

// A session that binds the named store library in place of qrnsecurity.
ConfigSession withLibrary(const QString& library) {
    // A default session, changed only in the store library it binds by name.
    ConfigSession session;
    session.setStoreLibrary(SecureStoreLibrary(library));
    return session;
}

// Raw bytes on disk, read without the store; an absent or unreadable file gives an empty array, so
// it compares the same as an empty file.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes plain bytes, replacing any earlier content; a failed QVERIFY here returns only from this
// helper, not from the calling test.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A moment on a day whose date check digit differs from today's.
std::time_t anotherDayWithAnotherDigit() {
    // The search starts at the present moment and walks back from it.
    const std::time_t now = std::time(nullptr);
    // Today's digit, the value the loop must find a different one from.
    const int today = qrn::date_check_digit(qrn::local_date(now));
    // Ends at the first earlier day with another digit: if yesterday's digit equals today's, the
    // next try is two days back.
    for (int days = 1;; ++days) {
        // Steps back whole 86400-second days; only the local date of the moment matters, not its
        // time of day.
        const std::time_t other = now - days * 24 * 3600;
        if (qrn::date_check_digit(qrn::local_date(other)) != today) {
            return other;
        }
    }
}

}  // namespace

// Every test runs against its own temporary folder, created by init() and removed when the next
// init() replaces it or the test object ends.
class FrmVantorFileTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and before each data row, so no test sees files left by
    // another.
    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
    }

    // Each *_data function fills the rows its namesake then runs once per row.
    void savesAndReloadsEachProduct_data();
    void savesAndReloadsEachProduct();
    void convertsOldFile_data();
    void convertsOldFile();
    void oldFileWithoutProviderIsLeftAlone();
    void refusedConversionShowsTheOldText();
    void requiredFields();
    void missingDirectory();
    void guiPlmWithoutALoad();
    void equalLinesRefused();
    void textSize_data();
    void textSize();
    void noAtTheConfirmation();
    void refusedValues_data();
    void refusedValues();
    void libraryResults_data();
    void libraryResults();
    void accessCodeOfAnotherDay();
    void saveAfterARefusedReadLeavesTheFile();
    void missingLibrary_data();
    void missingLibrary();

private:
    QString folder() const { return folder_->path(); }
    QString path(const QString& name) const { return folder_->filePath(name); }
    // Product index follows the combo order used throughout, 0 PLM, 1 GuiPLM, 2 TVD, and is valid
    // only for those three values.
    QString fileOfProduct(int product) const {
        static const QString names[] = {QStringLiteral("parambdxkq.dat"),
                                        QStringLiteral("wbn_config.wbn"),
                                        QStringLiteral("dbconfig.cfg")};
        return path(names[product]);
    }

    std::unique_ptr<QTemporaryDir> folder_;
};

// start is how the protected text must begin: PLM holds a single line, while GuiPLM and TVD open
// with their first section name and a "#" mark.
void FrmVantorFileTest::savesAndReloadsEachProduct_data() {
    QTest::addColumn<int>("product");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("suggestedUser");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("PLM") << 0 << "parambdxkq.dat"
                         << "pkkz" << QByteArray("Provider=SQLOLEDB;");
    QTest::newRow("GuiPLM") << 1 << "wbn_config.wbn"
                            << "pkkz" << QByteArray("OPERACAO#Provider=SQLOLEDB;");
    QTest::newRow("TVD") << 2 << "dbconfig.cfg"
                         << "njk_wb" << QByteArray("TVD#Provider=SQLOLEDB;");
}

void FrmVantorFileTest::savesAndReloadsEachProduct() {
    QFETCH(int, product);
    QFETCH(QString, fileName);
    QFETCH(QString, suggestedUser);
    QFETCH(QByteArray, start);
    const QString target = path(fileName);

    // A window with a default session, so the real store library is used.
    Window j;
    // With no file in the folder yet, the load fills the boxes with suggested values.
    j.open(product, folder());
    QCOMPARE(statusPanel(j.w, 1), QStringLiteral("Paramêtros Sugeridos!"));
    QCOMPARE(control<QLineEdit>(j.w, "txtDataSource")->text(), QStringLiteral("Servidor Banco"));
    QCOMPARE(control<QLineEdit>(j.w, "txtUserID")->text(), suggestedUser);

    // Letters outside ASCII and an "=" inside the password check both the stored encoding and that
    // a value is not split at "=".
    control<QLineEdit>(j.w, "txtDataSource")->setText(QStringLiteral("srv-ação"));
    control<QLineEdit>(j.w, "txtUserID")->setText(QStringLiteral("usuário"));
    control<QLineEdit>(j.w, "txtPassword")->setText(QStringLiteral("señha=1"));
    j.save();
    QCOMPARE(j.lastMessage(), kSaved);
    // A successful save leaves no product chosen.
    QCOMPARE(control<QComboBox>(j.w, "cmbProduto")->currentIndex(), -1);

    // Read back through the store, so the plain text is compared, not the protected bytes.
    const QByteArray written = readProtected(target);
    // On failure the message shows the text that was written.
    QVERIFY2(written.startsWith(start), written.constData());
    // "ç", "ã", "á" and "ñ" are single Windows-1252 bytes in the stored text.
    QVERIFY(written.contains("Data Source=srv-a\xE7\xE3o;"));
    QVERIFY(written.contains("User Id=usu\xE1rio;Password=se\xF1ha=1;"));

    // Reopening now finds the saved file, so the stored credentials come back masked.
    j.open(product, folder());
    QCOMPARE(control<QLineEdit>(j.w, "txtDataSource")->text(), QStringLiteral("srv-ação"));
    QCOMPARE(control<QLineEdit>(j.w, "txtUserID")->text(), kSixBlanks);
    // The masked user id is also hidden, not only the password.
    QCOMPARE(control<QLineEdit>(j.w, "txtUserID")->echoMode(), QLineEdit::Password);

    // Boxes holding only blanks stand for the stored user id and password.
    control<QLineEdit>(j.w, "txtDataSource")->setText(QStringLiteral("outro"));
    // Only the server changed; the six-blank boxes must not overwrite the stored user id and
    // password.
    j.save();
    QCOMPARE(j.lastMessage(), kSaved);
    const QByteArray rewritten = readProtected(target);
    QVERIFY2(rewritten.contains("User Id=usu\xE1rio;Password=se\xF1ha=1;"), rewritten.constData());
    j.open(product, folder());
    // The reload proves the second save reached the file.
    QCOMPARE(control<QLineEdit>(j.w, "txtDataSource")->text(), QStringLiteral("outro"));
}

// text is the protected text expected after conversion: PLM's x:key:value lines become key=value;
// pairs and its "#" comment line is dropped, GuiPLM keeps only its last line, and TVD's lines, CR
// LF included, each end with "#".
void FrmVantorFileTest::convertsOldFile_data() {
    QTest::addColumn<int>("product");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("oldBytes");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("server");
    QTest::newRow("PLM") << 0 << "parambdxkq.dat"
                         << QByteArray(
                                "# configuracao antiga\nx:Provider:SQLOLEDB\nx:Data Source:srv\n")
                         << QByteArray("Provider=SQLOLEDB;Data Source=srv;") << "srv";
    // GuiPLM's converted file keeps the second line, yet the window shows suggested values rather
    // than "novo".
    QTest::newRow("GuiPLM several lines")
        << 1 << "wbn_config.wbn"
        << QByteArray("Provider=MSDAORA;Data Source=velho;\nProvider=SQLOLEDB;Data Source=novo;\n")
        << QByteArray("Provider=SQLOLEDB;Data Source=novo;") << "Servidor Banco";
    // The byte \xE9 in the stored text appears as "é" in the server box.
    QTest::newRow("TVD with CR LF")
        << 2 << "dbconfig.cfg"
        << QByteArray(
               "TVD\r\nProvider=SQLOLEDB;Data Source=t\xE9v;\r\nHISTORICO\r\n"
               "Provider=MSDAORA;Data Source=hist;\r\n")
        << QByteArray(
               "TVD#Provider=SQLOLEDB;Data Source=t\xE9v;#HISTORICO#"
               "Provider=MSDAORA;Data Source=hist;#")
        << QStringLiteral("tév");
}

void FrmVantorFileTest::convertsOldFile() {
    QFETCH(int, product);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, oldBytes);
    QFETCH(QByteArray, text);
    QFETCH(QString, server);
    const QString target = path(fileName);
    // The old file is written in plain bytes, as an older program left it.
    writeFile(target, oldBytes);

    Window j;
    j.open(product, folder());
    QCOMPARE(control<QLineEdit>(j.w, "txtDataSource")->text(), server);
    // GuiPLM's conversion leaves suggested values on screen, so its status text is not compared.
    if (product != 1) {
        QCOMPARE(statusPanel(j.w, 1), kConverted);
    }

    // Now protected, holding the converted text padded with blanks to 4096 bytes.
    const QByteArray onDisk = contentOf(target);
    // The protected file starts with its fixed marker, unlike the plain bytes written before.
    QVERIFY(onDisk.startsWith("ABAFA"));
    // Because the text is padded to kMaxTextLength, the file size does not depend on how long the
    // converted text is.
    QCOMPARE(onDisk.size(), 133 + 8 * kMaxTextLength);
    QByteArray expected = text;
    // For PLM the text "Provider=SQLOLEDB;Data Source=srv;" is 34 bytes, so 4096 - 34 = 4062
    // blanks follow it.
    expected.append(QByteArray(kMaxTextLength - text.size(), ' '));
    // The read returns the padding too, so the comparison includes every blank.
    QCOMPARE(readProtected(target), expected);
}

// An old TVD file without a Provider key is read but not converted: its server shows and its bytes
// stay as they were.
void FrmVantorFileTest::oldFileWithoutProviderIsLeftAlone() {
    const QString target = path(QStringLiteral("dbconfig.cfg"));
    const QByteArray oldBytes("TVD\r\nData Source=srv;User Id=u;\r\n");
    writeFile(target, oldBytes);

    Window j;
    j.open(2, folder());
    QCOMPARE(control<QLineEdit>(j.w, "txtDataSource")->text(), QStringLiteral("srv"));
    QVERIFY(statusPanel(j.w, 1) != kConverted);
    QCOMPARE(contentOf(target), oldBytes);
}

// The store refuses to write the converted text: nothing is said, the plain text is shown
// and the file stays as it was.
void FrmVantorFileTest::refusedConversionShowsTheOldText() {
    // vantor_store_stub answers with the number in the file name, so this name makes the
    // conversion's write get -4.
    const QString name = QStringLiteral("result_-4.dat");
    const QByteArray oldBytes("x:Provider:SQLOLEDB\nx:Data Source:srv\n");
    writeFile(path(name), oldBytes);

    Window j(withLibrary(QStringLiteral("vantor_store_stub")));
    // Choosing the product fills txtNomeArquivo with its default name, so the custom name is typed
    // after it.
    control<QComboBox>(j.w, "cmbProduto")->setCurrentIndex(0);
    control<QLineEdit>(j.w, "txtNomeArquivo")->setText(name);
    j.open(0, folder());
    // No message box at all: the refused conversion is silent.
    QVERIFY(j.box->calls.empty());
    QCOMPARE(control<QLineEdit>(j.w, "txtDataSource")->text(), QStringLiteral("srv"));
    QVERIFY(statusPanel(j.w, 1) != kConverted);
    QCOMPARE(contentOf(path(name)), oldBytes);
}

// Each case blanks one required box of one product and checks that the save stops before any
// confirmation and writes nothing.
void FrmVantorFileTest::requiredFields() {
    struct Case {
        int product;
        // The captureless lambdas below convert to this plain function pointer.
        QLineEdit* (*field)(frmVantor&);
    };
    const Case cases[] = {
        {0, [](frmVantor& w) { return control<QLineEdit>(w, "txtCache"); }},
        {0, [](frmVantor& w) { return control<QLineEdit>(w, "txtInitialCatalog"); }},
        {1, [](frmVantor& w) { return control<QLineEdit>(w, "txtVersao"); }},
        {2, [](frmVantor& w) { return control<QLineEdit>(w, "txtDataSource"); }},
    };
    for (const Case& c : cases) {
        Window j;
        j.open(c.product, folder());
        // Three blanks count as an empty box.
        c.field(j.w)->setText(QStringLiteral("   "));
        // Clicked directly, with no answer queued, because the refusal must come before any
        // confirmation question.
        control<QPushButton>(j.w, "cmdOperacao(1)")->click();
        // Exactly one message: the refusal, with no confirmation after it.
        QCOMPARE(j.box->calls.size(), size_t(1));
        QCOMPARE(j.lastMessage(), QStringLiteral("Os campos são de preenchimento obrigatório!"));
        QCOMPARE(j.box->calls.back().style, MessageBox::kCritical);
        QCOMPARE(QDir(folder()).entryList(QDir::Files), QStringList());
    }
}

// The chosen folder does not exist, so the write fails after the confirmation is answered Yes.
void FrmVantorFileTest::missingDirectory() {
    Window j;
    j.open(0, path(QStringLiteral("nao/existe")));
    j.save();
    QCOMPARE(
        j.lastMessage(),
        QStringLiteral("Erro ao escrever o arquivo: 52102-O diretório selecionado não existe"));
    QCOMPARE(j.box->calls.back().caption, MessageBox::kCaptionError);
    // The window stays in PLM's editing mode with its values kept, ready for another try.
    QCOMPARE(j.w.modoTela, 3);
    QCOMPARE(control<QLineEdit>(j.w, "txtDataSource")->text(), QStringLiteral("Servidor Banco"));
}

// A load that fails leaves nothing loaded: the GuiPLM save then asks for a new start.
void FrmVantorFileTest::guiPlmWithoutALoad() {
    class DriveNotReady : public FileSystemObject {
    public:
        bool FileExists(const QString&) override {
            // Every existence check throws, so the load fails at its first question about the
            // file.
            throw RuntimeError(71, QStringLiteral("Disco não está pronto"));
        }
    };
    ConfigSession session;
    // The session makes its file system objects through this factory, so the window's checks reach
    // DriveNotReady.
    session.setFileSystemFactory([] { return std::make_unique<DriveNotReady>(); });
    Window j(std::move(session));
    j.open(1, folder());
    // Only the end is compared; the error text follows a fixed opening sentence.
    QVERIFY(j.lastMessage().endsWith(QStringLiteral("Erro (71): Disco não está pronto")));
    // GuiPLM's editing mode is entered even though nothing was loaded.
    QCOMPARE(j.w.modoTela, 4);
    // Every box is filled so the required-field check passes and the save reaches the missing-load
    // check.
    const std::pair<const char*, const char*> boxes[] = {
        {"txtDataSource", "srv"}, {"txtInitialCatalog", "db"}, {"txtUserID", "u"},
        {"txtPassword", "p"},     {"txtVersao", "1"},
    };
    for (const auto& [box, value] : boxes) {
        control<QLineEdit>(j.w, box)->setText(QString::fromLatin1(value));
    }
    j.save();
    QCOMPARE(j.lastMessage(), QStringLiteral("Você deve recomeçar a operação para configurar "
                                             "outro arquivo para GuiPLM ou Quorvel"));
    QCOMPARE(j.box->calls.back().style, MessageBox::kStyleCriticalInfo);
    // The refusal also resets the product choice, unlike the value refusals that keep the window.
    QCOMPARE(control<QComboBox>(j.w, "cmbProduto")->currentIndex(), -1);
    QVERIFY(!QFile::exists(path(QStringLiteral("wbn_config.wbn"))));
}

// The first save writes the suggested values as the operação line, giving a file to compare
// against later.
void FrmVantorFileTest::equalLinesRefused() {
    Window j;
    j.open(1, folder());
    j.save();
    QCOMPARE(j.lastMessage(), kSaved);
    const QByteArray before = contentOf(path(QStringLiteral("wbn_config.wbn")));

    // "Historico" gets the same suggested values; only the letter case differs.
    j.open(1, folder());
    // For GuiPLM, index 1 of CmbBancoConexao is Historico.
    control<QComboBox>(j.w, "CmbBancoConexao")->setCurrentIndex(1);
    // Only the letter case differs from the operação server, so the comparison ignores case.
    control<QLineEdit>(j.w, "txtDataSource")->setText(QStringLiteral("SERVIDOR BANCO"));
    j.save();
    QCOMPARE(j.lastMessage(), QStringLiteral("O banco operação não deve ser igual ao histórico"));
    QCOMPARE(j.box->calls.back().style, MessageBox::kStyleCriticalInfo);
    QCOMPARE(j.w.modoTela, 4);
    QCOMPARE(control<QLineEdit>(j.w, "txtDataSource")->text(), QStringLiteral("SERVIDOR BANCO"));
    // The refused save leaves the earlier protected bytes untouched.
    QCOMPARE(contentOf(path(QStringLiteral("wbn_config.wbn"))), before);
}

// Sizes on either side of kMaxTextLength: 4096 is still stored, 4097 is refused.
void FrmVantorFileTest::textSize_data() {
    QTest::addColumn<int>("product");
    QTest::addColumn<int>("size");
    QTest::newRow("PLM 4096") << 0 << 4096;
    QTest::newRow("PLM 4097") << 0 << 4097;
    QTest::newRow("TVD 4096") << 2 << 4096;
    QTest::newRow("TVD 4097") << 2 << 4097;
}

void FrmVantorFileTest::textSize() {
    QFETCH(int, product);
    QFETCH(int, size);
    // A first save with a one-character server, into a folder apart, gives the size of the
    // rest of the text.
    QTemporaryDir measure;
    // The measuring save goes to a separate folder, so the real folder stays empty until the sized
    // save.
    Window j;
    j.open(product, measure.path());
    control<QLineEdit>(j.w, "txtDataSource")->setText(QStringLiteral("x"));
    j.save();
    // rest is the stored length minus the one server character; if that text is 300 bytes, rest is
    // 299 and the 4097 row types 3798 x's.
    const qsizetype rest =
        readProtected(measure.filePath(fileNameOf(productAt(product)))).size() - 1;
    QVERIFY(rest > 0);

    j.open(product, folder());
    // Server length chosen so the whole text comes out at exactly size bytes.
    control<QLineEdit>(j.w, "txtDataSource")->setText(QString(size - rest, u'x'));
    j.save();

    const QString target = fileOfProduct(product);
    if (size <= kMaxTextLength) {
        QCOMPARE(j.lastMessage(), kSaved);
        QCOMPARE(readProtected(target).size(), size);
    } else {
        QCOMPARE(j.lastMessage(), QStringLiteral("ERRO! Tamanho do Arquivo Muito Grande"));
        QCOMPARE(j.box->calls.back().style, MessageBox::kOkOnly);
        // The refused text stays in the box at its full length.
        QCOMPARE(control<QLineEdit>(j.w, "txtDataSource")->text().size(), size - rest);
        QVERIFY(!QFile::exists(target));
    }
}

// Answering No writes nothing and still resets the product choice, as a successful save does.
void FrmVantorFileTest::noAtTheConfirmation() {
    Window j;
    j.open(0, folder());
    j.save(MessageBox::kNo);
    QCOMPARE(j.lastMessage(), QStringLiteral("Deseja realmente salvar?"));
    QCOMPARE(j.box->calls.back().style, MessageBox::kStyleConfirm);
    QVERIFY(!QFile::exists(path(QStringLiteral("parambdxkq.dat"))));
    QCOMPARE(control<QComboBox>(j.w, "cmbProduto")->currentIndex(), -1);
}

// An empty refusal means the value must be accepted: "#" is refused in TVD, which has sections,
// but PLM's single line can hold it.
void FrmVantorFileTest::refusedValues_data() {
    QTest::addColumn<int>("product");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("outside Windows-1252")
        << 0 << QStringLiteral("senha\u4E2D") << QStringLiteral("\"\u4E2D\" não pode ser gravado");
    QTest::newRow("field separator") << 0 << "a;b"
                                     << "não podem conter \";\"";
    QTest::newRow("section mark in a section") << 2 << "a#b"
                                               << "não podem conter \"#\"";
    QTest::newRow("section mark in a single line") << 0 << "a#b" << QString();
}

// A value the file cannot hold is refused before the confirmation; nothing is written and
// the window keeps its values.
void FrmVantorFileTest::refusedValues() {
    QFETCH(int, product);
    QFETCH(QString, password);
    QFETCH(QString, refusal);
    Window j;
    j.open(product, folder());
    control<QLineEdit>(j.w, "txtPassword")->setText(password);
    j.save();
    const QString target = fileOfProduct(product);
    // Accepted row: the password must be stored exactly as typed.
    if (refusal.isEmpty()) {
        QCOMPARE(j.lastMessage(), kSaved);
        QVERIFY(readProtected(target).contains("Password=" + password.toLatin1() + ';'));
        return;
    }
    QVERIFY2(j.lastMessage().contains(refusal), qPrintable(j.lastMessage()));
    // Only one message: the refusal precedes the confirmation.
    QCOMPARE(j.box->calls.size(), size_t(1));
    QVERIFY(!QFile::exists(target));
    // The mode stays as loaded: 3 for PLM, 4 for the products with sections.
    QCOMPARE(j.w.modoTela, product == 0 ? 3 : 4);
    QCOMPARE(control<QLineEdit>(j.w, "txtPassword")->text(), password);
}

// In the failing rows the number after the prefix is 52102 plus the result's magnitude: -4 gives
// 52106 and 10 gives 52112; 300 gives the success text.
void FrmVantorFileTest::libraryResults_data() {
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message");
    const QString failure = QStringLiteral("Erro ao escrever o arquivo: ");
    QTest::newRow("written") << 300 << kSaved;
    QTest::newRow("-1") << -1 << failure + "52103-Erro Interno da DLL (-1)";
    QTest::newRow("-2") << -2 << failure + "52104-Erro Interno da DLL (-2)";
    QTest::newRow("-4") << -4 << failure + "52106-O arquivo selecionado não existe (-4)";
    QTest::newRow("-5") << -5 << failure + "52107-Erro Interno da DLL (-5)";
    QTest::newRow("10 no key") << 10 << failure + "52112-Erro Interno da DLL (10)";
    // Results 0, -3 and -6 show nothing after the confirmation, so the confirmation question is
    // the last message recorded.
    QTest::newRow("0") << 0 << QString();
    QTest::newRow("-3") << -3 << QString();
    QTest::newRow("-6") << -6 << QString();
}

// A stand-in library answers with the number in the file name.
void FrmVantorFileTest::libraryResults() {
    QFETCH(int, result);
    QFETCH(QString, message);
    Window j(withLibrary(QStringLiteral("vantor_store_stub")));
    control<QComboBox>(j.w, "cmbProduto")->setCurrentIndex(0);
    // The file name carries the answer the library gives, for example result_-4.dat.
    control<QLineEdit>(j.w, "txtNomeArquivo")->setText(QStringLiteral("result_%1.dat").arg(result));
    j.open(0, folder());
    j.save();

    const bool failed = message.startsWith(QStringLiteral("Erro"));
    const QString last = j.lastMessage();
    QCOMPARE(last, message.isEmpty() ? QStringLiteral("Deseja realmente salvar?") : message);
    if (failed) {
        QCOMPARE(j.box->calls.back().style, MessageBox::kCritical);
        QCOMPARE(j.box->calls.back().caption, MessageBox::kCaptionError);
        QCOMPARE(j.w.modoTela, 3);
        // A failed write keeps the product chosen; a success or a silent result resets it.
        QCOMPARE(control<QComboBox>(j.w, "cmbProduto")->currentIndex(), 0);
    } else {
        QCOMPARE(control<QComboBox>(j.w, "cmbProduto")->currentIndex(), -1);
    }
}

// A code built for a day whose check digit differs, as one built just before midnight and
// checked just after it: the save reports the store's -1, the load shows suggested values.
void FrmVantorFileTest::accessCodeOfAnotherDay() {
    const std::time_t otherDay = anotherDayWithAnotherDigit();
    const QString target = path(QStringLiteral("parambdxkq.dat"));
    // Each call builds a fresh session whose access-code clock always reads the other day.
    const auto onAnotherDay = [otherDay] {
        ConfigSession session;
        session.accessCodes().setClock([otherDay] { return otherDay; });
        return session;
    };
    // Its save is refused, and no file appears.
    Window j(onAnotherDay());
    j.open(0, folder());
    j.save();
    QCOMPARE(j.lastMessage(),
             QStringLiteral("Erro ao escrever o arquivo: 52103-Erro Interno da DLL (-1)"));
    QVERIFY(!QFile::exists(target));

    // Today's window writes the file that the third window then fails to read.
    Window today;
    today.open(0, folder());
    control<QLineEdit>(today.w, "txtDataSource")->setText(QStringLiteral("gravado hoje"));
    today.save();
    QCOMPARE(today.lastMessage(), kSaved);
    const QByteArray protectedBytes = contentOf(target);

    // Reading with the other day's code is silent: no message, suggested values, and the file
    // unchanged.
    Window k(onAnotherDay());
    k.open(0, folder());
    QVERIFY(k.box->calls.empty());
    QCOMPARE(statusPanel(k.w, 1), QStringLiteral("Paramêtros Sugeridos!"));
    QCOMPARE(control<QLineEdit>(k.w, "txtDataSource")->text(), QStringLiteral("Servidor Banco"));
    QCOMPARE(contentOf(target), protectedBytes);
}

// A load that the store refused shows suggested values; saving them would replace the file's
// sections unseen, so the save stops, says why and keeps the window for a new load.
void FrmVantorFileTest::saveAfterARefusedReadLeavesTheFile() {
    const QString target = fileOfProduct(1);
    // The test needs a positive result from the protected write before going on.
    QVERIFY(test::writeProtected(target,
                                 "OPERACAO#Provider=SQLOLEDB;Data Source=a;#HISTORICO#"
                                 "Provider=MSDAORA;#") > 0);
    const QByteArray protectedBytes = contentOf(target);

    // The load's code is built just before midnight, the save's a moment after it.
    auto clock = std::make_shared<std::time_t>(anotherDayWithAnotherDigit());
    ConfigSession session;
    session.accessCodes().setClock([clock] { return *clock; });
    Window j(std::move(session));
    // The load runs with the other day's code and is refused, so suggested values show.
    j.open(1, folder());
    QCOMPARE(statusPanel(j.w, 1), QStringLiteral("Paramêtros Sugeridos!"));
    *clock = std::time(nullptr);
    j.save();
    // The save is stopped with the unread-file message for -3, although its own clock now reads
    // today.
    QCOMPARE(j.lastMessage(), messages::unreadFile(-3));
    QCOMPARE(j.box->calls.back().style, MessageBox::kCritical);
    QCOMPARE(j.w.modoTela, 4);
    QCOMPARE(contentOf(target), protectedBytes);
}

// Two ways binding can fail: no library by that name, or a library without set_buff_file_VB.
void FrmVantorFileTest::missingLibrary_data() {
    QTest::addColumn<QString>("library");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("missing");
    QTest::newRow("library") << "vantor_missing_library" << SecureStoreLibrary::kFileNotFound
                             << "vantor_missing_library";
    QTest::newRow("entry point") << "qrncrypto" << SecureStoreLibrary::kEntryPointNotFound
                                 << "set_buff_file_VB";
}

void FrmVantorFileTest::missingLibrary() {
    QFETCH(QString, library);
    QFETCH(int, number);
    QFETCH(QString, missing);
    Window j(withLibrary(library));
    j.open(0, folder());
    j.save();
    const QString save = j.lastMessage();
    // A save error puts the binding failure's number right after the prefix.
    QVERIFY2(save.startsWith(QStringLiteral("Erro ao escrever o arquivo: %1-").arg(number)),
             qPrintable(save));
    QVERIFY2(save.contains(missing), qPrintable(save));

    // Loading an existing file needs the library too: the load button reports the failure.
    writeFile(path(QStringLiteral("parambdxkq.dat")), "x:Provider:SQLOLEDB\n");
    Window k(withLibrary(library));
    k.open(0, folder());
    const QString load = k.lastMessage();
    // Lines of this message are separated by two carriage returns, not CR LF.
    QVERIFY2(load.startsWith(
                 QStringLiteral("Ocorreu o seguinte erro ao realizar operação.\r\rErro (%1): ")
                     .arg(number)),
             qPrintable(load));
}

}  // namespace vantor

// Builds the application object and runs every private slot in declaration order.
QTEST_MAIN(vantor::FrmVantorFileTest)
#include "frmVantor_file_qtest.moc"
