/*
 * Tests the connection tester: the driver connection string built from the screen values, the
 * fixed date query per database kind, and an attempt that runs on its own thread. The driver
 * string puts the product and kind's provider in DRIVER and quotes values with braces when needed.
 * An attempt is created from values and options, then waited on until
 * ConnectionTester::deadline(options), and its answer is handed out a single time. deadlinePassed
 * builds the answer given when that deadline passes without a reply.
 */
#include <gtest/gtest.h>

#include "core/ConnectionTester.h"

namespace vantor {
namespace {

// The database is fixed at DBQRN_PLM for every row, so only product, kind, server and credentials
// vary between cases.
ConnectionValues values(Product product, bool sqlServer, QString server, QString user,
                        QString password) {
    ConnectionValues v;
    v.product = product;
    v.sqlServer = sqlServer;
    v.server = std::move(server);
    v.database = QStringLiteral("DBQRN_PLM");
    v.userId = std::move(user);
    v.password = std::move(password);
    return v;
}

// SQL Server lines carry Server, an optional Port split from "host, port" with the blank dropped,
// Database and TDS_Version. Oracle lines carry DBQ and Server, both set to the server value, and
// no database. A value with ';' or outer blanks is braced with each '}' doubled, e.g. "PWD={y}"
// inside becomes "{y}}" before the closing '}'.
TEST(ConnectionTester, DriverStringCarriesTheScreenValuesQuotedByOdbcRules) {
    struct Case {
        const char* name;
        ConnectionValues values;
        QString expected;
    };
    const Case cases[] = {
        {"SQL Server, plain host", values(Product::PLM, true, "srv", "pkkz", "wzrk"),
         "DRIVER=SQLOLEDB;Server=srv;Database=DBQRN_PLM;TDS_Version=7.4;UID=pkkz;PWD=wzrk;"},
        {"SQL Server, host and port", values(Product::TVD, true, "10.1.2.3, 1433", "pkkz", "wzrk"),
         "DRIVER=SQLOLEDB;Server=10.1.2.3;Port=1433;Database=DBQRN_PLM;TDS_Version=7.4;UID=pkkz;"
         "PWD=wzrk;"},
        {"SQL Server, named instance",
         values(Product::GuiPLM, true, "srv\\SQLEXPRESS", "pkkz", "wzrk"),
         "DRIVER=SQLOLEDB;Server=srv\\SQLEXPRESS;Database=DBQRN_PLM;TDS_Version=7.4;UID=pkkz;PWD="
         "wzrk;"},
        {"Oracle for GuiPLM has no database",
         values(Product::GuiPLM, false, "ORCL", "pkkz", "wzrk"),
         "DRIVER=OraOLEDB.Oracle;DBQ=ORCL;Server=ORCL;UID=pkkz;PWD=wzrk;"},
        {"Oracle for PLM", values(Product::PLM, false, "ORCL", "pkkz", "wzrk"),
         "DRIVER=MSDAORA;DBQ=ORCL;Server=ORCL;UID=pkkz;PWD=wzrk;"},
        {"Oracle for TVD", values(Product::TVD, false, "ORCL", "pkkz", "wzrk"),
         "DRIVER=MSDAORA;DBQ=ORCL;Server=ORCL;UID=pkkz;PWD=wzrk;"},
        {"a password cannot add a keyword",
         values(Product::PLM, true, "srv", "pkkz", "x;Server=evil;PWD={y}"),
         "DRIVER=SQLOLEDB;Server=srv;Database=DBQRN_PLM;TDS_Version=7.4;UID=pkkz;PWD={x;Server="
         "evil;PWD={y}}};"},
        {"blanks around a user id are kept", values(Product::PLM, true, "srv", " pkkz ", "wzrk"),
         "DRIVER=SQLOLEDB;Server=srv;Database=DBQRN_PLM;TDS_Version=7.4;UID={ pkkz };PWD=wzrk;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ConnectionTester::driverConnectionString(c.values), c.expected);
    }
}

// Compared byte for byte against the text sent for each kind, SQL Server first, then Oracle.
TEST(ConnectionTester, QueriesAreTheFixedTexts) {
    EXPECT_EQ(ConnectionTester::queryText(true),
              "select convert(varchar(23), getdate(), 103) as data_hora");
    EXPECT_EQ(ConnectionTester::queryText(false),
              "select to_char(sysdate, 'dd/mm/yyyy hh24:mi:ss') as data_hora from dual");
}

// No driver is registered under the provider's name here: the attempt answers with the driver
// manager's failure, on its own thread, well before its deadline.
TEST(ConnectionTester, AnAttemptAnswersTheDriverManagersFailure) {
    TestOptions options;
    // A one-second login timeout keeps the computed deadline short, should the driver manager be
    // slow to fail.
    options.loginTimeout = std::chrono::seconds(1);
    ConnectionAttempt attempt(values(Product::PLM, true, "srv", "pkkz", "wzrk"), options);
    const std::optional<TestAnswer> answer = attempt.waitUntil(ConnectionTester::deadline(options));
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->connected);
    EXPECT_FALSE(answer->errorDescription.isEmpty());
    // After waitUntil has returned the answer, poll finds nothing more to hand out.
    EXPECT_FALSE(attempt.poll().has_value()) << "an answer is handed out once";
}

TEST(ConnectionTester, TheDeadlineAnswerNamesTheSecondsWaited) {
    TestOptions options;
    options.loginTimeout = std::chrono::seconds(7);
    // The answer is built directly, without any attempt; with a 7-second login timeout the message
    // names 12 seconds, so the waited time reported is not the login timeout alone.
    const TestAnswer answer = ConnectionTester::deadlinePassed(options);
    EXPECT_FALSE(answer.connected);
    EXPECT_EQ(answer.errorNumber, ConnectionTester::kDeadlinePassed);
    EXPECT_EQ(answer.errorDescription,
              QStringLiteral("Tempo esgotado: o banco de dados não respondeu em 12 segundos"));
}

}  // namespace
}  // namespace vantor
