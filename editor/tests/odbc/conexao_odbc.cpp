// The connection test through the real window against real ODBC drivers. Each run uses one
// driver registration, chosen by VANTOR_ODBC_SETUP, because the driver manager reads its
// odbcinst.ini (ODBCSYSINI) once per process:
//   oracle        psqlODBC as "MSDAORA" and "OraOLEDB.Oracle", a throwaway PostgreSQL
//                 server with a "dual" view standing in for Oracle;
//   sqlserver-pg  psqlODBC as "SQLOLEDB": the SQL Server query reaches PostgreSQL;
//   freetds       FreeTDS as "SQLOLEDB" with nothing listening.
// The server's address and login come from the file named by VANTOR_PG_STATE.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>
#include <chrono>
#include <memory>

#include "core/ConnectionTester.h"
#include "support/Controls.h"
#include "support/TestWindow.h"
#include "ui/frmVantor.h"

namespace vantor {

using test::control;

namespace {

const QString kFalha = QStringLiteral("Não foi possível conectar no banco de dados: ");

struct Servidor {
    QString host;
    QString port;
    QString role;
    QString password;
};

Servidor lerServidor() {
    Servidor servidor;
    QFile arquivo(QString::fromLocal8Bit(qgetenv("VANTOR_PG_STATE")));
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return servidor;
    }
    while (!arquivo.atEnd()) {
        const QString linha = QString::fromUtf8(arquivo.readLine()).chopped(1);
        const qsizetype igual = linha.indexOf(u'=');
        const QString chave = linha.left(igual);
        const QString valor = linha.mid(igual + 1);
        if (chave == u"host") servidor.host = valor;
        if (chave == u"port") servidor.port = valor;
        if (chave == u"role") servidor.role = valor;
        if (chave == u"password") servidor.password = valor;
    }
    return servidor;
}

// Records whether the busy cursor of the attempt was still on when the answer showed.
class CaixaComCursor : public test::ScriptedMessageBox {
public:
    int show(const QString& text, int style, const QString& caption) override {
        cursorOcupado = cursorOcupado || QApplication::overrideCursor() != nullptr;
        return ScriptedMessageBox::show(text, style, caption);
    }

    bool cursorOcupado = false;
};

// Opened on a product's missing file, the window shows suggested values to fill in.
struct Janela : test::TestWindow<CaixaComCursor> {
    void preencher(bool sqlServer, const QString& servidor, const QString& banco,
                   const QString& usuario, const QString& senha) {
        control<QRadioButton>(w, sqlServer ? "OptBanco(0)" : "OptBanco(1)")->setChecked(true);
        control<QLineEdit>(w, "txtDataSource")->setText(servidor);
        if (sqlServer) {
            control<QLineEdit>(w, "txtInitialCatalog")->setText(banco);
        }
        control<QLineEdit>(w, "txtUserID")->setText(usuario);
        control<QLineEdit>(w, "txtPassword")->setText(senha);
    }

    // Presses "&Testar Conexão Banco de Dados" and returns the message it showed.
    test::ScriptedMessageBox::Call testar() {
        const size_t antes = caixa->calls.size();
        control<QPushButton>(w, "cmdOperacao(4)")->click();
        if (caixa->calls.size() != antes + 1 || caixa->cursorOcupado ||
            QApplication::overrideCursor()) {
            return {QStringLiteral("no single message, or the busy cursor stayed on"), -1,
                    QString()};
        }
        return caixa->calls.back();
    }
};

// "prefix" + number + "-" + description, with the number and description apart.
struct Falha {
    bool forma = false;
    int numero = 0;
    QString descricao;
};

Falha lerFalha(const QString& texto) {
    static const QRegularExpression forma(QStringLiteral("^%1(-?\\d+)-(.+)$").arg(kFalha),
                                          QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = forma.match(texto);
    return {m.hasMatch(), m.captured(1).toInt(), m.captured(2)};
}

}  // namespace

class OracleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        servidor_ = lerServidor();
        QVERIFY2(!servidor_.port.isEmpty(), "VANTOR_PG_STATE names no running server");
        // Oracle's connection values carry no port; the stand-in driver takes it from here.
        qputenv("PGPORT", servidor_.port.toUtf8());
    }

    void consultaOracleReal_data() {
        QTest::addColumn<int>("produto");
        QTest::newRow("PLM as MSDAORA") << 0;
        QTest::newRow("GuiPLM as OraOLEDB.Oracle") << 1;
        QTest::newRow("TVD as MSDAORA") << 2;
    }

    void consultaOracleReal() {
        QFETCH(int, produto);
        Janela j;
        j.abrir(produto, pasta_.path());
        j.preencher(false, servidor_.host, QString(), servidor_.role, servidor_.password);
        const auto mensagem = j.testar();
        static const QRegularExpression sucesso(
            QStringLiteral("^O teste de conexão foi realizado com sucesso!\r"
                           "Data/Hora atual do banco de dados: "
                           "\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$"));
        QVERIFY2(sucesso.match(mensagem.text).hasMatch(), qPrintable(mensagem.text));
        QCOMPARE(mensagem.style, MessageBox::kInformation);
        QCOMPARE(mensagem.caption, MessageBox::kCaptionSuccess);
        QCOMPARE(j.w.modoTela, produto == 0 ? 3 : 4);
        QCOMPARE(control<QLineEdit>(j.w, "txtPassword")->text(), servidor_.password);
    }

    // Right after a stored connection is shown its boxes hold blanks: the stored login is sent.
    void usaLoginGuardado() {
        Janela j;
        j.abrir(1, pasta_.path());
        j.preencher(false, servidor_.host, QString(), servidor_.role, servidor_.password);
        control<QPushButton>(j.w, "cmdOperacao(1)")->click();
        QCOMPARE(j.caixa->calls.back().text, QStringLiteral("Arquivo Salvo com sucesso! "));

        j.abrir(1, pasta_.path());
        QCOMPARE(control<QLineEdit>(j.w, "txtUserID")->text(), QStringLiteral("      "));
        const auto mensagem = j.testar();
        QCOMPARE(mensagem.caption, MessageBox::kCaptionSuccess);
    }

    void loginRecusado() {
        Janela j;
        j.abrir(0, pasta_.path());
        j.preencher(false, servidor_.host, QString(), servidor_.role, QStringLiteral("errada"));
        const auto mensagem = j.testar();
        const Falha falha = lerFalha(mensagem.text);
        QVERIFY2(falha.forma, qPrintable(mensagem.text));
        QVERIFY2(falha.descricao.contains(QStringLiteral("password authentication failed")),
                 qPrintable(falha.descricao));
        QVERIFY(falha.numero != 0);
        QCOMPARE(mensagem.style, MessageBox::kCritical);
        QCOMPARE(mensagem.caption, MessageBox::kCaptionError);
        QCOMPARE(j.w.modoTela, 3);
    }

private:
    Servidor servidor_;
    QTemporaryDir pasta_;
};

class SqlServerQueryOnPostgresTest : public QObject {
    Q_OBJECT

private slots:
    // Connected through "host,port", the server refuses SQL Server's query text itself.
    void consultaSqlServerRecusada() {
        const Servidor servidor = lerServidor();
        QVERIFY2(!servidor.port.isEmpty(), "VANTOR_PG_STATE names no running server");
        Janela j;
        j.abrir(2, pasta_.path());
        j.preencher(true, servidor.host + u',' + servidor.port, servidor.role, servidor.role,
                    servidor.password);
        const auto mensagem = j.testar();
        const Falha falha = lerFalha(mensagem.text);
        QVERIFY2(falha.forma, qPrintable(mensagem.text));
        QVERIFY2(falha.descricao.contains(QStringLiteral("ERROR")), qPrintable(falha.descricao));
        QVERIFY2(!falha.descricao.contains(QStringLiteral("connection")),
                 qPrintable(falha.descricao));
        QCOMPARE(mensagem.caption, MessageBox::kCaptionError);
    }

private:
    QTemporaryDir pasta_;
};

// What the window showed while an attempt was running.
struct Espera {
    bool vista = false;
    QString status;
    bool botaoLigado = true;
    bool cursorOcupado = false;
};

class FreeTdsTest : public QObject {
    Q_OBJECT

    // Fills a SQL Server connection to server and presses the test button; the window's state
    // is looked at once while the attempt runs, and the time until the answer is measured.
    static test::ScriptedMessageBox::Call testarSqlServer(Janela& j, const QString& servidor,
                                                          Espera& espera, qint64& ms) {
        j.preencher(true, servidor, QStringLiteral("DBQRN_PLM"), QStringLiteral("sa"),
                    QStringLiteral("x"));
        QTimer::singleShot(300, &j.w, [&j, &espera] {
            espera.vista = true;
            espera.status = test::statusPanel(j.w, 1);
            for (const char* botao : {"cmdOperacao(0)", "cmdOperacao(1)", "cmdOperacao(2)",
                                      "cmdOperacao(3)", "cmdOperacao(4)"}) {
                espera.botaoLigado =
                    espera.botaoLigado && control<QPushButton>(j.w, botao)->isEnabled();
            }
            const QCursor* cursor = QApplication::overrideCursor();
            espera.cursorOcupado = cursor && cursor->shape() == Qt::WaitCursor;
        });
        QElapsedTimer relogio;
        relogio.start();
        const auto mensagem = j.testar();
        ms = relogio.elapsed();
        return mensagem;
    }

private slots:
    // Nothing listens: the driver's refusal comes at once, with the real 15 s time-out.
    void semServidor() {
        Janela j;
        j.abrir(0, pasta_.path());
        Espera espera;
        qint64 ms = 0;
        const auto mensagem = testarSqlServer(j, QStringLiteral("127.0.0.1,1"), espera, ms);
        const Falha falha = lerFalha(mensagem.text);
        QVERIFY2(falha.forma, qPrintable(mensagem.text));
        QVERIFY2(falha.descricao.contains(QStringLiteral("[FreeTDS]")),
                 qPrintable(falha.descricao));
        QCOMPARE(mensagem.caption, MessageBox::kCaptionError);
        QVERIFY2(ms < (15 + 5) * 1000, qPrintable(QString::number(ms)));
    }

    // A server that takes the connection and never answers: the driver gives up at the login
    // time-out, and meanwhile the window keeps running its events, busy and with its buttons
    // off; afterwards everything is as before.
    void servidorMudo() {
        QTcpServer mudo;
        QVERIFY(mudo.listen(QHostAddress::LocalHost));
        Janela j;
        j.abrir(0, pasta_.path());
        j.w.setTestOptions(TestOptions{std::chrono::seconds(3), std::chrono::seconds(30)});
        const QString statusAntes = test::statusPanel(j.w, 1);
        Espera espera;
        qint64 ms = 0;
        const auto mensagem =
            testarSqlServer(j, QStringLiteral("127.0.0.1,%1").arg(mudo.serverPort()), espera, ms);
        const Falha falha = lerFalha(mensagem.text);
        QVERIFY2(falha.forma, qPrintable(mensagem.text));
        QVERIFY2(ms >= 2500 && ms < (3 + 5 + 2) * 1000, qPrintable(QString::number(ms)));
        QVERIFY(espera.vista);
        QCOMPARE(espera.status, QStringLiteral("Testando conexão..."));
        QVERIFY(!espera.botaoLigado);
        QVERIFY(espera.cursorOcupado);
        QCOMPARE(test::statusPanel(j.w, 1), statusAntes);
        QVERIFY(control<QPushButton>(j.w, "cmdOperacao(4)")->isEnabled() &&
                control<QPushButton>(j.w, "cmdOperacao(1)")->isEnabled());
        QVERIFY(!control<QPushButton>(j.w, "cmdOperacao(0)")->isEnabled());
        QCOMPARE(j.w.modoTela, 3);
    }

    // A driver told to wait forever is given up at the deadline (time-out plus margin); when
    // the abandoned attempt ends later, it leaves the window alone.
    void prazoVenceAntesDoDriver() {
        auto mudo = std::make_unique<QTcpServer>();
        QVERIFY(mudo->listen(QHostAddress::LocalHost));
        Janela j;
        j.abrir(0, pasta_.path());
        j.w.setTestOptions(TestOptions{std::chrono::seconds(0), std::chrono::seconds(30)});
        Espera espera;
        qint64 ms = 0;
        const auto mensagem =
            testarSqlServer(j, QStringLiteral("127.0.0.1,%1").arg(mudo->serverPort()), espera, ms);
        const Falha falha = lerFalha(mensagem.text);
        QVERIFY2(falha.forma, qPrintable(mensagem.text));
        QCOMPARE(falha.numero, ConnectionTester::kDeadlinePassed);
        const qint64 prazo = ConnectionTester::kDeadlineMargin.count() * 1000;
        QVERIFY2(ms >= prazo - 500 && ms < prazo + 2000, qPrintable(QString::number(ms)));

        // The server goes away: the driver gives up now, on its own thread.
        const size_t mensagens = j.caixa->calls.size();
        const QString status = test::statusPanel(j.w, 1);
        mudo.reset();
        QTest::qWait(1000);
        QCOMPARE(j.caixa->calls.size(), mensagens);
        QCOMPARE(test::statusPanel(j.w, 1), status);
        QVERIFY(!QApplication::overrideCursor());
    }

private:
    QTemporaryDir pasta_;
};

}  // namespace vantor

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QByteArray setup = qgetenv("VANTOR_ODBC_SETUP");
    if (setup == "oracle") {
        vantor::OracleTest test;
        return QTest::qExec(&test, argc, argv);
    }
    if (setup == "sqlserver-pg") {
        vantor::SqlServerQueryOnPostgresTest test;
        return QTest::qExec(&test, argc, argv);
    }
    if (setup == "freetds") {
        vantor::FreeTdsTest test;
        return QTest::qExec(&test, argc, argv);
    }
    qCritical("VANTOR_ODBC_SETUP must be oracle, sqlserver-pg or freetds");
    return 2;
}

#include "conexao_odbc.moc"
