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
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "support/JanelaDeTeste.h"
#include "ui/frmVantor.h"

namespace vantor {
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
struct Janela : test::JanelaDeTeste<CaixaComCursor> {
    void preencher(bool sqlServer, const QString& servidor, const QString& banco,
                   const QString& usuario, const QString& senha) {
        w.OptBanco[sqlServer ? 0 : 1]->setChecked(true);
        w.txtDataSource->setText(servidor);
        if (sqlServer) {
            w.txtInitialCatalog->setText(banco);
        }
        w.txtUserID->setText(usuario);
        w.txtPassword->setText(senha);
    }

    // Presses "&Testar Conexão Banco de Dados" and returns the message it showed.
    test::ScriptedMessageBox::Call testar() {
        const size_t antes = caixa->calls.size();
        w.cmdOperacao[4]->click();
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
        QCOMPARE(j.w.txtPassword->text(), servidor_.password);
    }

    // Right after a stored connection is shown its boxes hold blanks: the stored login is sent.
    void usaLoginGuardado() {
        Janela j;
        j.abrir(1, pasta_.path());
        j.preencher(false, servidor_.host, QString(), servidor_.role, servidor_.password);
        j.w.cmdOperacao[1]->click();
        QCOMPARE(j.caixa->calls.back().text, QStringLiteral("Arquivo Salvo com sucesso! "));

        j.abrir(1, pasta_.path());
        QCOMPARE(j.w.txtUserID->text(), QStringLiteral("      "));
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

class FreeTdsTest : public QObject {
    Q_OBJECT

private slots:
    void semServidor() {
        Janela j;
        j.abrir(0, pasta_.path());
        j.preencher(true, QStringLiteral("127.0.0.1,1"), QStringLiteral("DBQRN_PLM"),
                    QStringLiteral("sa"), QStringLiteral("x"));
        const auto mensagem = j.testar();
        const Falha falha = lerFalha(mensagem.text);
        QVERIFY2(falha.forma, qPrintable(mensagem.text));
        QVERIFY2(falha.descricao.contains(QStringLiteral("[FreeTDS]")),
                 qPrintable(falha.descricao));
        QCOMPARE(mensagem.caption, MessageBox::kCaptionError);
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
