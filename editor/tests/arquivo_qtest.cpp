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

// The trailing blank is part of the message that the window shows, so comparisons match it
// exactly.
const QString kSalvo = QStringLiteral("Arquivo Salvo com sucesso! ");
const QString kConvertido = QStringLiteral("Arquivo Criptgrafado com Sucesso!");
// A reloaded window shows the stored user id as six blanks, not as its value.
const QString kSeisBrancos = QStringLiteral("      ");

// A test window holding the real window w and the scripted message box caixa, which records each
// call and gives queued answers.
struct Janela : test::TestWindow<> {
    using TestWindow::TestWindow;

    // Presses "S&alvar"; the confirmation gets the given answer.
    void salvar(int resposta = MessageBox::kYes) {
        // Queued answers are cleared and then one is queued, so only the confirmation box takes
        // it.
        caixa->answers.clear();
        caixa->answer(resposta);
        control<QPushButton>(w, "cmdOperacao(1)")->click();
    }

    QString ultimaMensagem() const {
        // Gives an empty string when no box was shown, so a comparison fails cleanly instead of
        // touching an empty list.
        return caixa->calls.empty() ? QString() : caixa->calls.back().text;
    }
};

// A session that binds the named store library in place of qrnsecurity.
ConfigSession comBiblioteca(const QString& biblioteca) {
    // The session is returned by value and moved into a Janela, whose window then uses that
    // library for every read and write.
    ConfigSession sessao;
    sessao.setStoreLibrary(SecureStoreLibrary(biblioteca));
    return sessao;
}

QByteArray conteudo(const QString& caminho) {
    QFile arquivo(caminho);
    // A file that is missing or cannot be opened reads as an empty array, so comparing it with the
    // expected content fails instead of stopping the run.
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

void escrever(const QString& caminho, const QByteArray& bytes) {
    QFile arquivo(caminho);
    // QVERIFY here returns only from this helper. A failed open marks the test as failed, but the
    // calling test goes on.
    QVERIFY(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    arquivo.write(bytes);
}

// A moment on a day whose date check digit differs from today's.
std::time_t outroDiaComOutroDigito() {
    const std::time_t agora = std::time(nullptr);
    const int hoje = qrn::date_check_digit(qrn::local_date(agora));
    // Steps back one day at a time, 86400 seconds each, until the check digit of the local date
    // differs from today's.
    for (int dias = 1;; ++dias) {
        const std::time_t outro = agora - dias * 24 * 3600;
        if (qrn::date_check_digit(qrn::local_date(outro)) != hoje) {
            return outro;
        }
    }
}

}  // namespace

class ArquivoTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and before each of its data rows. Every row therefore gets an
    // empty temporary folder, and the previous one is removed when pasta_ is replaced.
    void init() {
        pasta_ = std::make_unique<QTemporaryDir>();
        QVERIFY(pasta_->isValid());
    }

    void salvaERecarregaCadaProduto_data();
    void salvaERecarregaCadaProduto();
    void converteArquivoAntigo_data();
    void converteArquivoAntigo();
    void arquivoAntigoSemProviderFicaIntocado();
    void conversaoRecusadaMostraOTextoAntigo();
    void camposObrigatorios();
    void diretorioInexistente();
    void guiPlmSemCarga();
    void linhasIguaisRecusadas();
    void tamanhoDoTexto_data();
    void tamanhoDoTexto();
    void naoNaConfirmacao();
    void valoresRecusados_data();
    void valoresRecusados();
    void resultadosDaBiblioteca_data();
    void resultadosDaBiblioteca();
    void codigoDeAcessoDeOutroDia();
    void bibliotecaAusente_data();
    void bibliotecaAusente();

private:
    QString pasta() const { return pasta_->path(); }
    QString caminho(const QString& nome) const { return pasta_->filePath(nome); }
    // The index follows the product combo: 0 PLM, 1 GuiPLM, 2 TVD, matching the data rows below.
    QString arquivoDoProduto(int produto) const {
        static const QString nomes[] = {QStringLiteral("parambdxkq.dat"),
                                        QStringLiteral("wbn_config.wbn"),
                                        QStringLiteral("dbconfig.cfg")};
        return caminho(nomes[produto]);
    }

    std::unique_ptr<QTemporaryDir> pasta_;
};

void ArquivoTest::salvaERecarregaCadaProduto_data() {
    QTest::addColumn<int>("produto");
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QString>("usuarioSugerido");
    QTest::addColumn<QByteArray>("inicio");
    // Each row gives the product index, its file name, the user id it suggests, and the start of
    // the stored text. GuiPLM begins with the OPERACAO section and TVD with its TVD section, each
    // followed by a '#'.
    QTest::newRow("PLM") << 0 << "parambdxkq.dat"
                         << "pkkz" << QByteArray("Provider=SQLOLEDB;");
    QTest::newRow("GuiPLM") << 1 << "wbn_config.wbn"
                            << "pkkz" << QByteArray("OPERACAO#Provider=SQLOLEDB;");
    QTest::newRow("TVD") << 2 << "dbconfig.cfg"
                         << "njk_wb" << QByteArray("TVD#Provider=SQLOLEDB;");
}

void ArquivoTest::salvaERecarregaCadaProduto() {
    QFETCH(int, produto);
    QFETCH(QString, arquivo);
    QFETCH(QString, usuarioSugerido);
    QFETCH(QByteArray, inicio);
    const QString alvo = caminho(arquivo);

    Janela j;
    j.abrir(produto, pasta());
    // The folder holds no file, so the load fills the window with suggested parameters.
    QCOMPARE(statusPanel(j.w, 1), QStringLiteral("Paramêtros Sugeridos!"));
    QCOMPARE(control<QLineEdit>(j.w, "txtDataSource")->text(), QStringLiteral("Servidor Banco"));
    QCOMPARE(control<QLineEdit>(j.w, "txtUserID")->text(), usuarioSugerido);

    control<QLineEdit>(j.w, "txtDataSource")->setText(QStringLiteral("srv-ação"));
    control<QLineEdit>(j.w, "txtUserID")->setText(QStringLiteral("usuário"));
    control<QLineEdit>(j.w, "txtPassword")->setText(QStringLiteral("señha=1"));
    // A successful save resets the window, which leaves the product combo at -1.
    j.salvar();
    QCOMPARE(j.ultimaMensagem(), kSalvo);
    QCOMPARE(control<QComboBox>(j.w, "cmbProduto")->currentIndex(), -1);

    // readProtected gives back the text stored in the protected file, as Windows-1252 bytes.
    const QByteArray gravado = readProtected(alvo);
    QVERIFY2(gravado.startsWith(inicio), gravado.constData());
    // "ç", "ã", "á" and "ñ" are single Windows-1252 bytes in the stored text.
    QVERIFY(gravado.contains("Data Source=srv-a\xE7\xE3o;"));
    QVERIFY(gravado.contains("User Id=usu\xE1rio;Password=se\xF1ha=1;"));

    j.abrir(produto, pasta());
    QCOMPARE(control<QLineEdit>(j.w, "txtDataSource")->text(), QStringLiteral("srv-ação"));
    // After a reload, the user id is shown as six blanks in password echo and not as the stored
    // value.
    QCOMPARE(control<QLineEdit>(j.w, "txtUserID")->text(), kSeisBrancos);
    QCOMPARE(control<QLineEdit>(j.w, "txtUserID")->echoMode(), QLineEdit::Password);

    // Boxes holding only blanks stand for the stored user id and password.
    control<QLineEdit>(j.w, "txtDataSource")->setText(QStringLiteral("outro"));
    // Only the server changed. The user and password boxes still hold blanks, yet the saved text
    // carries the stored credentials.
    j.salvar();
    QCOMPARE(j.ultimaMensagem(), kSalvo);
    const QByteArray regravado = readProtected(alvo);
    QVERIFY2(regravado.contains("User Id=usu\xE1rio;Password=se\xF1ha=1;"), regravado.constData());
    j.abrir(produto, pasta());
    QCOMPARE(control<QLineEdit>(j.w, "txtDataSource")->text(), QStringLiteral("outro"));
}

void ArquivoTest::converteArquivoAntigo_data() {
    QTest::addColumn<int>("produto");
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QByteArray>("antigo");
    QTest::addColumn<QByteArray>("texto");
    QTest::addColumn<QString>("servidor");
    // Each row gives the old file's bytes, the text it must convert to, and the server the window
    // then shows. The GuiPLM row keeps only the last Provider line and shows the suggested server.
    // The TVD row joins its CR LF lines with '#' and keeps the single Windows-1252 byte for "é".
    QTest::newRow("PLM") << 0 << "parambdxkq.dat"
                         << QByteArray(
                                "# configuracao antiga\nx:Provider:SQLOLEDB\nx:Data Source:srv\n")
                         << QByteArray("Provider=SQLOLEDB;Data Source=srv;") << "srv";
    QTest::newRow("GuiPLM several lines")
        << 1 << "wbn_config.wbn"
        << QByteArray("Provider=MSDAORA;Data Source=velho;\nProvider=SQLOLEDB;Data Source=novo;\n")
        << QByteArray("Provider=SQLOLEDB;Data Source=novo;") << "Servidor Banco";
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

void ArquivoTest::converteArquivoAntigo() {
    QFETCH(int, produto);
    QFETCH(QString, arquivo);
    QFETCH(QByteArray, antigo);
    QFETCH(QByteArray, texto);
    QFETCH(QString, servidor);
    const QString alvo = caminho(arquivo);
    escrever(alvo, antigo);

    Janela j;
    j.abrir(produto, pasta());
    QCOMPARE(control<QLineEdit>(j.w, "txtDataSource")->text(), servidor);
    // Only the status of PLM and TVD is checked after the conversion; GuiPLM's status is not
    // compared.
    if (produto != 1) {
        QCOMPARE(statusPanel(j.w, 1), kConvertido);
    }

    // Now protected, holding the converted text padded with blanks to 4096 bytes.
    const QByteArray disco = conteudo(alvo);
    QVERIFY(disco.startsWith("ABAFA"));
    // The protected file has a fixed size whatever the text length: with the 4096-byte text of the
    // comment above, 133 + 8 × 4096 = 32901 bytes.
    QCOMPARE(disco.size(), 133 + 8 * kMaxTextLength);
    QByteArray esperado = texto;
    // The expected text is padded with blanks up to kMaxTextLength, as the conversion pads it.
    esperado.append(QByteArray(kMaxTextLength - texto.size(), ' '));
    QCOMPARE(readProtected(alvo), esperado);
}

// An old file with no Provider line is read and shown, but it is not converted, so its bytes stay
// exactly as written.
void ArquivoTest::arquivoAntigoSemProviderFicaIntocado() {
    const QString alvo = caminho(QStringLiteral("dbconfig.cfg"));
    const QByteArray antigo("TVD\r\nData Source=srv;User Id=u;\r\n");
    escrever(alvo, antigo);

    Janela j;
    j.abrir(2, pasta());
    QCOMPARE(control<QLineEdit>(j.w, "txtDataSource")->text(), QStringLiteral("srv"));
    QVERIFY(statusPanel(j.w, 1) != kConvertido);
    QCOMPARE(conteudo(alvo), antigo);
}

// The store refuses to write the converted text: nothing is said, the plain text is shown
// and the file stays as it was.
void ArquivoTest::conversaoRecusadaMostraOTextoAntigo() {
    // The number in this name makes vantor_store_stub answer -4. The read falls back to the plain
    // form, and writing the converted text is refused as well.
    const QString nome = QStringLiteral("resultado_-4.dat");
    const QByteArray antigo("x:Provider:SQLOLEDB\nx:Data Source:srv\n");
    escrever(caminho(nome), antigo);

    // The product and the file name are set before the load, so the load reads the file named for
    // the library vantor_store_stub.
    Janela j(comBiblioteca(QStringLiteral("vantor_store_stub")));
    control<QComboBox>(j.w, "cmbProduto")->setCurrentIndex(0);
    control<QLineEdit>(j.w, "txtNomeArquivo")->setText(nome);
    j.abrir(0, pasta());
    QVERIFY(j.caixa->calls.empty());
    QCOMPARE(control<QLineEdit>(j.w, "txtDataSource")->text(), QStringLiteral("srv"));
    QVERIFY(statusPanel(j.w, 1) != kConvertido);
    QCOMPARE(conteudo(caminho(nome)), antigo);
}

void ArquivoTest::camposObrigatorios() {
    struct Caso {
        int produto;
        QLineEdit* (*campo)(frmVantor&);
    };
    // Each case blanks one required field of one product with three spaces. A field holding only
    // blanks counts as empty.
    const Caso casos[] = {
        {0, [](frmVantor& w) { return control<QLineEdit>(w, "txtCache"); }},
        {0, [](frmVantor& w) { return control<QLineEdit>(w, "txtInitialCatalog"); }},
        {1, [](frmVantor& w) { return control<QLineEdit>(w, "txtVersao"); }},
        {2, [](frmVantor& w) { return control<QLineEdit>(w, "txtDataSource"); }},
    };
    for (const Caso& caso : casos) {
        Janela j;
        j.abrir(caso.produto, pasta());
        caso.campo(j.w)->setText(QStringLiteral("   "));
        // The button is clicked directly because no confirmation should appear: the check refuses
        // before it, and exactly one box is shown.
        control<QPushButton>(j.w, "cmdOperacao(1)")->click();
        QCOMPARE(j.caixa->calls.size(), size_t(1));
        QCOMPARE(j.ultimaMensagem(), QStringLiteral("Os campos são de preenchimento obrigatório!"));
        QCOMPARE(j.caixa->calls.back().style, MessageBox::kCritical);
        // Nothing is written to the folder.
        QCOMPARE(QDir(pasta()).entryList(QDir::Files), QStringList());
    }
}

void ArquivoTest::diretorioInexistente() {
    Janela j;
    // The folder does not exist, so the load finds no file and suggests values. Only the save's
    // folder check fails, with 52102.
    j.abrir(0, caminho(QStringLiteral("nao/existe")));
    j.salvar();
    QCOMPARE(
        j.ultimaMensagem(),
        QStringLiteral("Erro ao escrever o arquivo: 52102-O diretório selecionado não existe"));
    QCOMPARE(j.caixa->calls.back().caption, MessageBox::kCaptionError);
    // After a failed save the window keeps its mode and values; it is not reset.
    QCOMPARE(j.w.modoTela, 3);
    QCOMPARE(control<QLineEdit>(j.w, "txtDataSource")->text(), QStringLiteral("Servidor Banco"));
}

// A load that fails leaves nothing loaded: the GuiPLM save then asks for a new start.
void ArquivoTest::guiPlmSemCarga() {
    // Any file check throws error 71, so the load fails before it reads anything.
    class SemDisco : public FileSystemObject {
    public:
        bool FileExists(const QString&) override {
            throw RuntimeError(71, QStringLiteral("Disco não está pronto"));
        }
    };
    ConfigSession sessao;
    sessao.setFileSystemFactory([] { return std::make_unique<SemDisco>(); });
    Janela j(std::move(sessao));
    j.abrir(1, pasta());
    // The load failure is shown with the error number and text at its end.
    QVERIFY(j.ultimaMensagem().endsWith(QStringLiteral("Erro (71): Disco não está pronto")));
    QCOMPARE(j.w.modoTela, 4);
    const std::pair<const char*, const char*> campos[] = {
        {"txtDataSource", "srv"}, {"txtInitialCatalog", "db"}, {"txtUserID", "u"},
        {"txtPassword", "p"},     {"txtVersao", "1"},
    };
    for (const auto& [campo, valor] : campos) {
        control<QLineEdit>(j.w, campo)->setText(QString::fromLatin1(valor));
    }
    // A GuiPLM save with no successful load asks for the operation to start over. It resets the
    // window and writes nothing.
    j.salvar();
    QCOMPARE(j.ultimaMensagem(), QStringLiteral("Você deve recomeçar a operação para configurar "
                                                "outro arquivo para GuiPLM ou Quorvel"));
    QCOMPARE(j.caixa->calls.back().style, MessageBox::kStyleCriticalInfo);
    QCOMPARE(control<QComboBox>(j.w, "cmbProduto")->currentIndex(), -1);
    QVERIFY(!QFile::exists(caminho(QStringLiteral("wbn_config.wbn"))));
}

void ArquivoTest::linhasIguaisRecusadas() {
    Janela j;
    j.abrir(1, pasta());
    // A first save writes the suggested values, which become the operation line.
    j.salvar();
    QCOMPARE(j.ultimaMensagem(), kSalvo);
    const QByteArray antes = conteudo(caminho(QStringLiteral("wbn_config.wbn")));

    // "Historico" gets the same suggested values; only the letter case differs.
    j.abrir(1, pasta());
    // Selecting index 1 of CmbBancoConexao edits the history line, which the window fills with the
    // same suggested server. Only the upper case differs, and the check ignores case.
    control<QComboBox>(j.w, "CmbBancoConexao")->setCurrentIndex(1);
    control<QLineEdit>(j.w, "txtDataSource")->setText(QStringLiteral("SERVIDOR BANCO"));
    j.salvar();
    QCOMPARE(j.ultimaMensagem(),
             QStringLiteral("O banco operação não deve ser igual ao histórico"));
    QCOMPARE(j.caixa->calls.back().style, MessageBox::kStyleCriticalInfo);
    QCOMPARE(j.w.modoTela, 4);
    QCOMPARE(control<QLineEdit>(j.w, "txtDataSource")->text(), QStringLiteral("SERVIDOR BANCO"));
    QCOMPARE(conteudo(caminho(QStringLiteral("wbn_config.wbn"))), antes);
}

// Rows at the text limit and one character past it, for a single-line product and a sectioned one.
void ArquivoTest::tamanhoDoTexto_data() {
    QTest::addColumn<int>("produto");
    QTest::addColumn<int>("tamanho");
    QTest::newRow("PLM 4096") << 0 << 4096;
    QTest::newRow("PLM 4097") << 0 << 4097;
    QTest::newRow("TVD 4096") << 2 << 4096;
    QTest::newRow("TVD 4097") << 2 << 4097;
}

void ArquivoTest::tamanhoDoTexto() {
    QFETCH(int, produto);
    QFETCH(int, tamanho);
    // A first save with a one-character server, into a folder apart, gives the size of the
    // rest of the text.
    QTemporaryDir medida;
    Janela j;
    j.abrir(produto, medida.path());
    control<QLineEdit>(j.w, "txtDataSource")->setText(QStringLiteral("x"));
    j.salvar();
    // The rest is the stored length minus the single "x". For example, if the rest were 120, a
    // server of 4096 − 120 = 3976 characters would give a text of exactly 4096.
    const qsizetype resto =
        readProtected(medida.filePath(fileNameOf(productAt(produto)))).size() - 1;
    QVERIFY(resto > 0);

    j.abrir(produto, pasta());
    control<QLineEdit>(j.w, "txtDataSource")->setText(QString(tamanho - resto, u'x'));
    j.salvar();

    const QString alvo = arquivoDoProduto(produto);
    // A text of kMaxTextLength characters is saved in full, and one more character is refused with
    // no file written.
    if (tamanho <= kMaxTextLength) {
        QCOMPARE(j.ultimaMensagem(), kSalvo);
        QCOMPARE(readProtected(alvo).size(), tamanho);
    } else {
        QCOMPARE(j.ultimaMensagem(), QStringLiteral("ERRO! Tamanho do Arquivo Muito Grande"));
        QCOMPARE(j.caixa->calls.back().style, MessageBox::kOkOnly);
        // The refused window keeps the long server that was typed.
        QCOMPARE(control<QLineEdit>(j.w, "txtDataSource")->text().size(), tamanho - resto);
        QVERIFY(!QFile::exists(alvo));
    }
}

void ArquivoTest::naoNaConfirmacao() {
    Janela j;
    j.abrir(0, pasta());
    // Answering No writes nothing, but the window is still reset, as after a save.
    j.salvar(MessageBox::kNo);
    QCOMPARE(j.ultimaMensagem(), QStringLiteral("Deseja realmente salvar?"));
    QCOMPARE(j.caixa->calls.back().style, MessageBox::kStyleConfirm);
    QVERIFY(!QFile::exists(caminho(QStringLiteral("parambdxkq.dat"))));
    QCOMPARE(control<QComboBox>(j.w, "cmbProduto")->currentIndex(), -1);
}

void ArquivoTest::valoresRecusados_data() {
    QTest::addColumn<int>("produto");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("recusa");
    // Rows: a character outside Windows-1252, the ';' field separator, a '#' in TVD, whose text is
    // split into sections, and a '#' in PLM's single line. The empty refusal in the last row means
    // that save succeeds.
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
void ArquivoTest::valoresRecusados() {
    QFETCH(int, produto);
    QFETCH(QString, senha);
    QFETCH(QString, recusa);
    Janela j;
    j.abrir(produto, pasta());
    control<QLineEdit>(j.w, "txtPassword")->setText(senha);
    j.salvar();
    const QString alvo = arquivoDoProduto(produto);
    if (recusa.isEmpty()) {
        QCOMPARE(j.ultimaMensagem(), kSalvo);
        // The accepted value is plain ASCII, so toLatin1 gives the same bytes that are stored.
        QVERIFY(readProtected(alvo).contains("Password=" + senha.toLatin1() + ';'));
        return;
    }
    QVERIFY2(j.ultimaMensagem().contains(recusa), qPrintable(j.ultimaMensagem()));
    QCOMPARE(j.caixa->calls.size(), size_t(1));
    QVERIFY(!QFile::exists(alvo));
    // A refused value leaves the window in its editing mode: 3 for PLM, 4 for the sectioned
    // products.
    QCOMPARE(j.w.modoTela, produto == 0 ? 3 : 4);
    QCOMPARE(control<QLineEdit>(j.w, "txtPassword")->text(), senha);
}

void ArquivoTest::resultadosDaBiblioteca_data() {
    QTest::addColumn<int>("resultado");
    QTest::addColumn<QString>("mensagem");
    const QString falha = QStringLiteral("Erro ao escrever o arquivo: ");
    // A positive result of 300 means written. -1, -2, -4, -5 and 10 raise the numbered failures.
    // 0, -3 and -6 end the save silently, so the confirmation stays the last message.
    QTest::newRow("written") << 300 << kSalvo;
    QTest::newRow("-1") << -1 << falha + "52103-Erro Interno da DLL (-1)";
    QTest::newRow("-2") << -2 << falha + "52104-Erro Interno da DLL (-2)";
    QTest::newRow("-4") << -4 << falha + "52106-O arquivo selecionado não existe (-4)";
    QTest::newRow("-5") << -5 << falha + "52107-Erro Interno da DLL (-5)";
    QTest::newRow("10 no key") << 10 << falha + "52112-Erro Interno da DLL (10)";
    QTest::newRow("0") << 0 << QString();
    QTest::newRow("-3") << -3 << QString();
    QTest::newRow("-6") << -6 << QString();
}

// A stand-in library answers with the number in the file name.
void ArquivoTest::resultadosDaBiblioteca() {
    QFETCH(int, resultado);
    QFETCH(QString, mensagem);
    Janela j(comBiblioteca(QStringLiteral("vantor_store_stub")));
    control<QComboBox>(j.w, "cmbProduto")->setCurrentIndex(0);
    control<QLineEdit>(j.w, "txtNomeArquivo")
        ->setText(QStringLiteral("resultado_%1.dat").arg(resultado));
    j.abrir(0, pasta());
    j.salvar();

    // Only the rows with numbered failures expect a message starting with "Erro".
    const bool falhou = mensagem.startsWith(QStringLiteral("Erro"));
    const QString ultima = j.ultimaMensagem();
    QCOMPARE(ultima, mensagem.isEmpty() ? QStringLiteral("Deseja realmente salvar?") : mensagem);
    if (falhou) {
        QCOMPARE(j.caixa->calls.back().style, MessageBox::kCritical);
        QCOMPARE(j.caixa->calls.back().caption, MessageBox::kCaptionError);
        // A numbered failure leaves the window as it was, with the product still 0. Every other
        // result resets it to -1.
        QCOMPARE(j.w.modoTela, 3);
        QCOMPARE(control<QComboBox>(j.w, "cmbProduto")->currentIndex(), 0);
    } else {
        QCOMPARE(control<QComboBox>(j.w, "cmbProduto")->currentIndex(), -1);
    }
}

// A code built for a day whose check digit differs, as one built just before midnight and
// checked just after it: the save reports the store's -1, the load shows suggested values.
void ArquivoTest::codigoDeAcessoDeOutroDia() {
    // The session's clock is fixed on that other day, so the access codes it builds carry the
    // other check digit.
    const std::time_t outroDia = outroDiaComOutroDigito();
    const QString alvo = caminho(QStringLiteral("parambdxkq.dat"));
    const auto noOutroDia = [outroDia] {
        ConfigSession sessao;
        sessao.accessCodes().setClock([outroDia] { return outroDia; });
        return sessao;
    };
    Janela j(noOutroDia());
    j.abrir(0, pasta());
    // With the stale code the store answers -1, which shows as 52103, and no file is created.
    j.salvar();
    QCOMPARE(j.ultimaMensagem(),
             QStringLiteral("Erro ao escrever o arquivo: 52103-Erro Interno da DLL (-1)"));
    QVERIFY(!QFile::exists(alvo));

    // A window on today's clock writes the file that the stale load below reads.
    Janela hoje;
    hoje.abrir(0, pasta());
    control<QLineEdit>(hoje.w, "txtDataSource")->setText(QStringLiteral("gravado hoje"));
    hoje.salvar();
    QCOMPARE(hoje.ultimaMensagem(), kSalvo);
    const QByteArray protegido = conteudo(alvo);

    Janela k(noOutroDia());
    k.abrir(0, pasta());
    // A load with the stale code shows no message and falls back to suggested values. The file on
    // disk is left byte for byte unchanged.
    QVERIFY(k.caixa->calls.empty());
    QCOMPARE(statusPanel(k.w, 1), QStringLiteral("Paramêtros Sugeridos!"));
    QCOMPARE(control<QLineEdit>(k.w, "txtDataSource")->text(), QStringLiteral("Servidor Banco"));
    QCOMPARE(conteudo(alvo), protegido);
}

void ArquivoTest::bibliotecaAusente_data() {
    QTest::addColumn<QString>("biblioteca");
    QTest::addColumn<int>("numero");
    QTest::addColumn<QString>("falta");
    // One row names a library that cannot be found. The other names a library that lacks the write
    // entry point, so the message names that function.
    QTest::newRow("library") << "vantor_sem_biblioteca" << SecureStoreLibrary::kFileNotFound
                             << "vantor_sem_biblioteca";
    QTest::newRow("entry point") << "qrncrypto" << SecureStoreLibrary::kEntryPointNotFound
                                 << "set_buff_file_VB";
}

void ArquivoTest::bibliotecaAusente() {
    QFETCH(QString, biblioteca);
    QFETCH(int, numero);
    QFETCH(QString, falta);
    Janela j(comBiblioteca(biblioteca));
    j.abrir(0, pasta());
    j.salvar();
    const QString salvar = j.ultimaMensagem();
    // The save failure starts with the library's error number followed by a dash.
    QVERIFY2(salvar.startsWith(QStringLiteral("Erro ao escrever o arquivo: %1-").arg(numero)),
             qPrintable(salvar));
    QVERIFY2(salvar.contains(falta), qPrintable(salvar));

    // Loading an existing file needs the library too: the load button reports the failure.
    escrever(caminho(QStringLiteral("parambdxkq.dat")), "x:Provider:SQLOLEDB\n");
    Janela k(comBiblioteca(biblioteca));
    k.abrir(0, pasta());
    const QString carregar = k.ultimaMensagem();
    // The load failure uses the general operation message, with the number in parentheses after
    // two carriage returns.
    QVERIFY2(carregar.startsWith(
                 QStringLiteral("Ocorreu o seguinte erro ao realizar operação.\r\rErro (%1): ")
                     .arg(numero)),
             qPrintable(carregar));
}

}  // namespace vantor

// QTEST_MAIN builds the application and runs every private slot, each once per data row.
QTEST_MAIN(vantor::ArquivoTest)
#include "arquivo_qtest.moc"
