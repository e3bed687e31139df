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

const QString kFailureLead = QStringLiteral("Não foi possível conectar no banco de dados: ");

struct Server {
    QString host;
    QString port;
    QString role;
    QString password;
};

Server readServer() {
    Server server;
    QFile file(QString::fromLocal8Bit(qgetenv("VANTOR_PG_STATE")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return server;
    }
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).chopped(1);
        const qsizetype equals = line.indexOf(u'=');
        const QString key = line.left(equals);
        const QString value = line.mid(equals + 1);
        if (key == u"host") server.host = value;
        if (key == u"port") server.port = value;
        if (key == u"role") server.role = value;
        if (key == u"password") server.password = value;
    }
    return server;
}

// Records whether the busy cursor of the attempt was still on when the answer showed.
class BoxThatSeesTheCursor : public test::ScriptedMessageBox {
public:
    int show(const QString& text, int style, const QString& caption) override {
        cursorBusy = cursorBusy || QApplication::overrideCursor() != nullptr;
        return ScriptedMessageBox::show(text, style, caption);
    }

    bool cursorBusy = false;
};

// Opened on a product's missing file, the window shows suggested values to fill in.
struct Window : test::TestWindow<BoxThatSeesTheCursor> {
    void fill(bool sqlServer, const QString& server, const QString& database, const QString& user,
              const QString& password) {
        control<QRadioButton>(w, sqlServer ? "OptBanco(0)" : "OptBanco(1)")->setChecked(true);
        control<QLineEdit>(w, "txtDataSource")->setText(server);
        if (sqlServer) {
            control<QLineEdit>(w, "txtInitialCatalog")->setText(database);
        }
        control<QLineEdit>(w, "txtUserID")->setText(user);
        control<QLineEdit>(w, "txtPassword")->setText(password);
    }

    // Presses "&Testar Conexão Banco de Dados" and returns the message it showed.
    test::ScriptedMessageBox::Call pressTest() {
        const size_t before = box->calls.size();
        control<QPushButton>(w, "cmdOperacao(4)")->click();
        if (box->calls.size() != before + 1 || box->cursorBusy || QApplication::overrideCursor()) {
            return {QStringLiteral("no single message, or the busy cursor stayed on"), -1,
                    QString()};
        }
        return box->calls.back();
    }
};

// "prefix" + number + "-" + description, with the number and description apart.
struct Failure {
    bool matches = false;
    int number = 0;
    QString description;
};

Failure readFailure(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^%1(-?\\d+)-(.+)$").arg(kFailureLead),
                                            QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = pattern.match(text);
    return {m.hasMatch(), m.captured(1).toInt(), m.captured(2)};
}

}  // namespace

class OracleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        server_ = readServer();
        QVERIFY2(!server_.port.isEmpty(), "VANTOR_PG_STATE names no running server");
        // Oracle's connection values carry no port; the stand-in driver takes it from here.
        qputenv("PGPORT", server_.port.toUtf8());
    }

    void realOracleQuery_data() {
        QTest::addColumn<int>("product");
        QTest::newRow("PLM as MSDAORA") << 0;
        QTest::newRow("GuiPLM as OraOLEDB.Oracle") << 1;
        QTest::newRow("TVD as MSDAORA") << 2;
    }

    void realOracleQuery() {
        QFETCH(int, product);
        Window j;
        j.open(product, folder_.path());
        j.fill(false, server_.host, QString(), server_.role, server_.password);
        const auto message = j.pressTest();
        static const QRegularExpression success(
            QStringLiteral("^O teste de conexão foi realizado com sucesso!\r"
                           "Data/Hora atual do banco de dados: "
                           "\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$"));
        QVERIFY2(success.match(message.text).hasMatch(), qPrintable(message.text));
        QCOMPARE(message.style, MessageBox::kInformation);
        QCOMPARE(message.caption, MessageBox::kCaptionSuccess);
        QCOMPARE(j.w.modoTela, product == 0 ? 3 : 4);
        QCOMPARE(control<QLineEdit>(j.w, "txtPassword")->text(), server_.password);
    }

    // Right after a stored connection is shown its boxes hold blanks: the stored login is sent.
    void usesTheStoredLogin() {
        Window j;
        j.open(1, folder_.path());
        j.fill(false, server_.host, QString(), server_.role, server_.password);
        control<QPushButton>(j.w, "cmdOperacao(1)")->click();
        QCOMPARE(j.box->calls.back().text, QStringLiteral("Arquivo Salvo com sucesso! "));

        j.open(1, folder_.path());
        QCOMPARE(control<QLineEdit>(j.w, "txtUserID")->text(), QStringLiteral("      "));
        const auto message = j.pressTest();
        QCOMPARE(message.caption, MessageBox::kCaptionSuccess);
    }

    void refusedLogin() {
        Window j;
        j.open(0, folder_.path());
        j.fill(false, server_.host, QString(), server_.role, QStringLiteral("errada"));
        const auto message = j.pressTest();
        const Failure failure = readFailure(message.text);
        QVERIFY2(failure.matches, qPrintable(message.text));
        QVERIFY2(failure.description.contains(QStringLiteral("password authentication failed")),
                 qPrintable(failure.description));
        QVERIFY(failure.number != 0);
        QCOMPARE(message.style, MessageBox::kCritical);
        QCOMPARE(message.caption, MessageBox::kCaptionError);
        QCOMPARE(j.w.modoTela, 3);
    }

private:
    Server server_;
    QTemporaryDir folder_;
};

class SqlServerQueryOnPostgresTest : public QObject {
    Q_OBJECT

private slots:
    // Connected through "host,port", the server refuses SQL Server's query text itself.
    void sqlServerQueryRefused() {
        const Server server = readServer();
        QVERIFY2(!server.port.isEmpty(), "VANTOR_PG_STATE names no running server");
        Window j;
        j.open(2, folder_.path());
        j.fill(true, server.host + u',' + server.port, server.role, server.role, server.password);
        const auto message = j.pressTest();
        const Failure failure = readFailure(message.text);
        QVERIFY2(failure.matches, qPrintable(message.text));
        QVERIFY2(failure.description.contains(QStringLiteral("ERROR")),
                 qPrintable(failure.description));
        QVERIFY2(!failure.description.contains(QStringLiteral("connection")),
                 qPrintable(failure.description));
        QCOMPARE(message.caption, MessageBox::kCaptionError);
    }

private:
    QTemporaryDir folder_;
};

// What the window showed while an attempt was running.
struct Waiting {
    bool seen = false;
    QString status;
    bool buttonOn = true;
    bool cursorBusy = false;
};

class FreeTdsTest : public QObject {
    Q_OBJECT

    // Fills a SQL Server connection to server and presses the test button; the window's state
    // is looked at once while the attempt runs, and the time until the answer is measured.
    static test::ScriptedMessageBox::Call testSqlServer(Window& j, const QString& server,
                                                        Waiting& waiting, qint64& ms) {
        j.fill(true, server, QStringLiteral("DBQRN_PLM"), QStringLiteral("sa"),
               QStringLiteral("x"));
        QTimer::singleShot(300, &j.w, [&j, &waiting] {
            waiting.seen = true;
            waiting.status = test::statusPanel(j.w, 1);
            for (const char* button : {"cmdOperacao(0)", "cmdOperacao(1)", "cmdOperacao(2)",
                                       "cmdOperacao(3)", "cmdOperacao(4)"}) {
                waiting.buttonOn =
                    waiting.buttonOn && control<QPushButton>(j.w, button)->isEnabled();
            }
            const QCursor* cursor = QApplication::overrideCursor();
            waiting.cursorBusy = cursor && cursor->shape() == Qt::WaitCursor;
        });
        QElapsedTimer clock;
        clock.start();
        const auto message = j.pressTest();
        ms = clock.elapsed();
        return message;
    }

private slots:
    // Nothing listens: the driver's refusal comes at once, with the real 15 s time-out.
    void noServer() {
        Window j;
        j.open(0, folder_.path());
        Waiting waiting;
        qint64 ms = 0;
        const auto message = testSqlServer(j, QStringLiteral("127.0.0.1,1"), waiting, ms);
        const Failure failure = readFailure(message.text);
        QVERIFY2(failure.matches, qPrintable(message.text));
        QVERIFY2(failure.description.contains(QStringLiteral("[FreeTDS]")),
                 qPrintable(failure.description));
        QCOMPARE(message.caption, MessageBox::kCaptionError);
        QVERIFY2(ms < (15 + 5) * 1000, qPrintable(QString::number(ms)));
    }

    // A server that takes the connection and never answers: the driver gives up at the login
    // time-out, and meanwhile the window keeps running its events, busy and with its buttons
    // off; afterwards everything is as before.
    void silentServer() {
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        Window j;
        j.open(0, folder_.path());
        j.w.setTestOptions(TestOptions{std::chrono::seconds(3), std::chrono::seconds(30)});
        const QString statusBefore = test::statusPanel(j.w, 1);
        Waiting waiting;
        qint64 ms = 0;
        const auto message =
            testSqlServer(j, QStringLiteral("127.0.0.1,%1").arg(silent.serverPort()), waiting, ms);
        const Failure failure = readFailure(message.text);
        QVERIFY2(failure.matches, qPrintable(message.text));
        QVERIFY2(ms >= 2500 && ms < (3 + 5 + 2) * 1000, qPrintable(QString::number(ms)));
        QVERIFY(waiting.seen);
        QCOMPARE(waiting.status, QStringLiteral("Testando conexão..."));
        QVERIFY(!waiting.buttonOn);
        QVERIFY(waiting.cursorBusy);
        QCOMPARE(test::statusPanel(j.w, 1), statusBefore);
        QVERIFY(control<QPushButton>(j.w, "cmdOperacao(4)")->isEnabled() &&
                control<QPushButton>(j.w, "cmdOperacao(1)")->isEnabled());
        QVERIFY(!control<QPushButton>(j.w, "cmdOperacao(0)")->isEnabled());
        QCOMPARE(j.w.modoTela, 3);
    }

    // A driver told to wait forever is given up at the deadline (time-out plus margin); when
    // the abandoned attempt ends later, it leaves the window alone.
    void deadlinePassesBeforeTheDriver() {
        auto silent = std::make_unique<QTcpServer>();
        QVERIFY(silent->listen(QHostAddress::LocalHost));
        Window j;
        j.open(0, folder_.path());
        j.w.setTestOptions(TestOptions{std::chrono::seconds(0), std::chrono::seconds(30)});
        Waiting waiting;
        qint64 ms = 0;
        const auto message =
            testSqlServer(j, QStringLiteral("127.0.0.1,%1").arg(silent->serverPort()), waiting, ms);
        const Failure failure = readFailure(message.text);
        QVERIFY2(failure.matches, qPrintable(message.text));
        QCOMPARE(failure.number, ConnectionTester::kDeadlinePassed);
        const qint64 deadline = ConnectionTester::kDeadlineMargin.count() * 1000;
        QVERIFY2(ms >= deadline - 500 && ms < deadline + 2000, qPrintable(QString::number(ms)));

        // The server goes away: the driver gives up now, on its own thread.
        const size_t messages = j.box->calls.size();
        const QString status = test::statusPanel(j.w, 1);
        silent.reset();
        QTest::qWait(1000);
        QCOMPARE(j.box->calls.size(), messages);
        QCOMPARE(test::statusPanel(j.w, 1), status);
        QVERIFY(!QApplication::overrideCursor());
    }

private:
    QTemporaryDir folder_;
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

#include "connection_odbc.moc"
