#include <gtest/gtest.h>

#include "core/ConnectionTester.h"

namespace vantor {
namespace {

ConnectionValues values(int product, bool sqlServer, QString server, QString user,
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

TEST(ConnectionTester, DriverStringCarriesTheScreenValuesQuotedByOdbcRules) {
    struct Case {
        const char* name;
        ConnectionValues values;
        QString expected;
    };
    const Case cases[] = {
        {"SQL Server, plain host", values(0, true, "srv", "pkkz", "wzrk"),
         "DRIVER=SQLOLEDB;Server=srv;Database=DBQRN_PLM;TDS_Version=7.4;UID=pkkz;PWD=wzrk;"},
        {"SQL Server, host and port", values(2, true, "10.1.2.3, 1433", "pkkz", "wzrk"),
         "DRIVER=SQLOLEDB;Server=10.1.2.3;Port=1433;Database=DBQRN_PLM;TDS_Version=7.4;UID=pkkz;"
         "PWD=wzrk;"},
        {"SQL Server, named instance", values(1, true, "srv\\SQLEXPRESS", "pkkz", "wzrk"),
         "DRIVER=SQLOLEDB;Server=srv\\SQLEXPRESS;Database=DBQRN_PLM;TDS_Version=7.4;UID=pkkz;PWD="
         "wzrk;"},
        {"Oracle for GuiPLM has no database", values(1, false, "ORCL", "pkkz", "wzrk"),
         "DRIVER=OraOLEDB.Oracle;DBQ=ORCL;Server=ORCL;UID=pkkz;PWD=wzrk;"},
        {"Oracle for PLM", values(0, false, "ORCL", "pkkz", "wzrk"),
         "DRIVER=MSDAORA;DBQ=ORCL;Server=ORCL;UID=pkkz;PWD=wzrk;"},
        {"Oracle for TVD", values(2, false, "ORCL", "pkkz", "wzrk"),
         "DRIVER=MSDAORA;DBQ=ORCL;Server=ORCL;UID=pkkz;PWD=wzrk;"},
        {"a password cannot add a keyword", values(0, true, "srv", "pkkz", "x;Server=evil;PWD={y}"),
         "DRIVER=SQLOLEDB;Server=srv;Database=DBQRN_PLM;TDS_Version=7.4;UID=pkkz;PWD={x;Server="
         "evil;PWD={y}}};"},
        {"blanks around a user id are kept", values(0, true, "srv", " pkkz ", "wzrk"),
         "DRIVER=SQLOLEDB;Server=srv;Database=DBQRN_PLM;TDS_Version=7.4;UID={ pkkz };PWD=wzrk;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ConnectionTester::driverConnectionString(c.values), c.expected);
    }
}

TEST(ConnectionTester, QueriesAreTheFixedTexts) {
    EXPECT_EQ(ConnectionTester::queryText(true),
              "select convert(varchar(23), getdate(), 103) as data_hora");
    EXPECT_EQ(ConnectionTester::queryText(false),
              "select to_char(sysdate, 'dd/mm/yyyy hh24:mi:ss') as data_hora from dual");
}

}  // namespace
}  // namespace vantor
