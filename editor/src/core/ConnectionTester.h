// Opens a database connection from the values on screen through ODBC, asks the server for
// its current date and time, and closes the connection again.
//
// The provider of the stored connection line is taken as the name of the ODBC driver, so an
// installer registers FreeTDS as "SQLOLEDB" and Oracle's driver as "MSDAORA" and
// "OraOLEDB.Oracle" in odbcinst.ini. Every value is quoted by the ODBC rules, so a ";" or a
// brace in a password cannot add a keyword to the connection string.
#pragma once

#include <QString>
#include <chrono>
#include <future>
#include <optional>
#include <thread>

#include "core/Product.h"

namespace vantor {

struct ConnectionValues {
    std::optional<Product> product;  // decides the Oracle provider
    bool sqlServer = true;           // false: Oracle
    QString server;    // SQL Server: host, host,port or host\instance; Oracle: its name
    QString database;  // SQL Server only
    QString userId;
    QString password;
};

// How long one attempt may take. The driver gives up logging in after loginTimeout and a query
// after queryTimeout; drivers that ignore either are cut off by the deadline instead.
struct TestOptions {
    std::chrono::seconds loginTimeout{15};
    std::chrono::seconds queryTimeout{30};
};

// What one attempt answered: the server's date and time, or the failure's number and text.
struct TestAnswer {
    bool connected = false;
    QString serverDateTime;
    int errorNumber = 0;
    QString errorDescription;
};

class ConnectionTester {
public:
    // The number of the failure reported when the deadline passes without an answer (ADO's
    // number for an expired time-out); its description names the seconds waited.
    static constexpr int kDeadlinePassed = -2147217871;
    // What the deadline adds to the login time-out before the attempt is given up.
    static constexpr std::chrono::seconds kDeadlineMargin{5};

    // Raised when the query answers without the "data_hora" column or without a row.
    static constexpr int kFieldNotFound = 3265;
    static constexpr int kNoRow = 3021;

    // The query of the database kind; its one column is "data_hora".
    static QString queryText(bool sqlServer);

    // The ODBC driver connection string for values.
    static QString driverConnectionString(const ConnectionValues& values);

    // Connects, runs the query and returns the first row's "data_hora" as text. A failure is
    // a RuntimeError carrying the first diagnostic record's native error and message.
    static QString currentDateTime(const ConnectionValues& values, const TestOptions& options);

    // The latest moment to wait for an attempt started now.
    static std::chrono::steady_clock::time_point deadline(const TestOptions& options);

    // The answer given when the deadline passed first.
    static TestAnswer deadlinePassed(const TestOptions& options);
};

// One connection test on a thread of its own, started by the constructor. The thread owns
// copies of everything it uses and only ever fills its own answer, so a caller may stop
// waiting (the window stays responsive, the command line ends) and leave the attempt to
// finish or hang on its own: destroying an attempt that has not answered abandons it.
class ConnectionAttempt {
public:
    ConnectionAttempt(const ConnectionValues& values, const TestOptions& options);
    ~ConnectionAttempt();
    ConnectionAttempt(const ConnectionAttempt&) = delete;
    ConnectionAttempt& operator=(const ConnectionAttempt&) = delete;

    // The answer, once the attempt has ended, waiting for it until the given moment at most;
    // nothing while it still runs. An answer is handed out once.
    std::optional<TestAnswer> waitUntil(std::chrono::steady_clock::time_point until);

    // The answer without waiting, or nothing while the attempt runs.
    std::optional<TestAnswer> poll() { return waitUntil(std::chrono::steady_clock::now()); }

private:
    std::future<TestAnswer> answer_;
    std::thread thread_;
};

}  // namespace vantor
