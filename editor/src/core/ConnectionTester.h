// Opens a database connection from the values on screen through ODBC, asks the server for
// its current date and time, and closes the connection again.
//
// The provider of the stored connection line is taken as the name of the ODBC driver, so an
// installer registers FreeTDS as "SQLOLEDB" and Oracle's driver as "MSDAORA" and
// "OraOLEDB.Oracle" in odbcinst.ini. Every value is quoted by the ODBC rules, so a ";" or a
// brace in a password cannot add a keyword to the connection string.
#pragma once

#include <QString>

namespace vantor {

struct ConnectionValues {
    int product = 0;        // 0 PLM, 1 GuiPLM, 2 TVD: decides the Oracle provider
    bool sqlServer = true;  // false: Oracle
    QString server;         // SQL Server: host, host,port or host\instance; Oracle: its name
    QString database;       // SQL Server only
    QString userId;
    QString password;
};

class ConnectionTester {
public:
    // Raised when the query answers without the "data_hora" column or without a row.
    static constexpr int kFieldNotFound = 3265;
    static constexpr int kNoRow = 3021;

    // The query of the database kind; its one column is "data_hora".
    static QString queryText(bool sqlServer);

    // The ODBC driver connection string for values.
    static QString driverConnectionString(const ConnectionValues& values);

    // Connects, runs the query and returns the first row's "data_hora" as text. A failure is
    // a RuntimeError carrying the first diagnostic record's native error and message.
    static QString currentDateTime(const ConnectionValues& values);
};

}  // namespace vantor
