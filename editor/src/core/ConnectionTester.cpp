/*
 * Tests a database connection over ODBC and reports the server's current date and time as text.
 * currentDateTime builds a driver connection string from the values, then opens an environment, a
 * connection and a statement, runs a one-row date query and reads the data_hora column. Handle
 * owns each ODBC handle and turns a failed call into a RuntimeError carrying the driver's first
 * diagnostic. OpenConnection disconnects on scope exit. ConnectionAttempt runs the test on its own
 * thread and hands the answer over through a promise. The caller waits on it with waitUntil until
 * deadline(), and uses deadlinePassed as the answer when that time runs out.
 */
#include "core/ConnectionTester.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

#include "core/RuntimeError.h"

namespace vantor {

namespace {

// The error number used when the driver gives no diagnostic record to take a native number from.
constexpr int kDiagnosticUnavailable = 0;

// wide() and the conversions of driver text reinterpret QString's UTF-16 units as SQLWCHAR, which
// holds only when both are the same size.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "ODBC wide characters must be UTF-16");

// Characters that the ODBC rules say a value may only carry inside braces.
bool needsBraces(const QString& value) {
    static const QString kSpecial = QStringLiteral("[]{}(),;?*=!@");
    // A value with a blank at either end is braced too, so those blanks stay part of the value.
    if (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace())) {
        return true;
    }
    for (const QChar character : value) {
        if (kSpecial.contains(character)) {
            return true;
        }
    }
    return false;
}

QString keyword(const QString& name, const QString& value) {
    if (!needsBraces(value)) {
        return name + QLatin1Char('=') + value + QLatin1Char(';');
    }
    // Inside braces a closing brace is doubled: the value a}b; is written as PWD={a}}b;}; and a
    // value without special characters goes bare, as PWD=abc;.
    QString escaped = value;
    escaped.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return name + QStringLiteral("={") + escaped + QStringLiteral("};");
}

// "host,port" reaches the driver as its own Server and Port keywords; "host\instance" and a
// plain host go as they are, since FreeTDS resolves the instance itself.
QString serverKeywords(const QString& server) {
    // The last comma splits host and port, each trimmed: "db01, 1433" gives
    // Server=db01;Port=1433;. A backslash is not special, so "host\inst" gives Server=host\inst;.
    const qsizetype comma = server.lastIndexOf(QLatin1Char(','));
    if (comma < 0) {
        return keyword(QStringLiteral("Server"), server);
    }
    return keyword(QStringLiteral("Server"), server.left(comma).trimmed()) +
           keyword(QStringLiteral("Port"), server.mid(comma + 1).trimmed());
}

const SQLWCHAR* wide(const QString& text) {
    return reinterpret_cast<const SQLWCHAR*>(text.utf16());
}

// Owns one ODBC handle and knows how to read its first diagnostic record.
class Handle {
public:
    Handle(SQLSMALLINT type, SQLHANDLE parent) : type_(type) {
        // When allocation fails the constructor throws, so the destructor never runs and no handle
        // is freed.
        if (!SQL_SUCCEEDED(SQLAllocHandle(type, parent, &handle_))) {
            handle_ = SQL_NULL_HANDLE;
            throw RuntimeError(kDiagnosticUnavailable,
                               QStringLiteral("Não foi possível iniciar o acesso ODBC"));
        }
    }
    ~Handle() { SQLFreeHandle(type_, handle_); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    SQLHANDLE get() const { return handle_; }

    // Raises the first diagnostic record of this handle when ret is a failure.
    void check(SQLRETURN ret) const {
        if (!SQL_SUCCEEDED(ret)) {
            throw firstDiagnostic();
        }
    }

private:
    RuntimeError firstDiagnostic() const {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        std::vector<SQLWCHAR> message(1024);
        SQLSMALLINT length = 0;
        SQLRETURN ret = SQLGetDiagRecW(type_, handle_, 1, state, &native, message.data(),
                                       SQLSMALLINT(message.size()), &length);
        // When the first 1024 characters were too few, the buffer grows to the reported length
        // plus one for the terminator and the record is read again.
        if (ret == SQL_SUCCESS_WITH_INFO && length >= SQLSMALLINT(message.size())) {
            message.resize(size_t(length) + 1);
            ret = SQLGetDiagRecW(type_, handle_, 1, state, &native, message.data(),
                                 SQLSMALLINT(message.size()), &length);
        }
        if (!SQL_SUCCEEDED(ret)) {
            return RuntimeError(kDiagnosticUnavailable,
                                QStringLiteral("O driver ODBC falhou sem descrever o erro"));
        }
        // The length is clamped to the buffer so that a message still cut short is read only up to
        // what the buffer holds.
        const qsizetype used = std::min<qsizetype>(length, qsizetype(message.size()) - 1);
        // Drivers may end the message with a line break, which the window's message keeps out.
        const QString text =
            QString::fromUtf16(reinterpret_cast<const char16_t*>(message.data()), used);
        // The driver's native error number becomes the RuntimeError's number.
        return RuntimeError(int(native), text.trimmed());
    }

    SQLSMALLINT type_;
    SQLHANDLE handle_ = SQL_NULL_HANDLE;
};

// ODBC integer attributes are passed in the pointer value itself, not through memory it points to.
SQLPOINTER seconds(std::chrono::seconds value) {
    return reinterpret_cast<SQLPOINTER>(static_cast<std::intptr_t>(value.count()));
}

// Disconnects on every way out once the connection is open.
class OpenConnection {
public:
    OpenConnection(const Handle& connection, const QString& connectionString,
                   const TestOptions& options)
        : connection_(connection) {
        // A driver that cannot honour the time-out still connects; the deadline covers it.
        SQLSetConnectAttrW(connection_.get(), SQL_ATTR_LOGIN_TIMEOUT, seconds(options.loginTimeout),
                           0);
        // A failed connect throws from this constructor, so no disconnect follows for a connection
        // that never opened.
        connection_.check(SQLDriverConnectW(connection_.get(), nullptr,
                                            const_cast<SQLWCHAR*>(wide(connectionString)), SQL_NTS,
                                            nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT));
    }
    ~OpenConnection() { SQLDisconnect(connection_.get()); }
    OpenConnection(const OpenConnection&) = delete;
    OpenConnection& operator=(const OpenConnection&) = delete;

private:
    // Only a reference is held: the Handle must outlive this object, as the declaration order in
    // currentDateTime ensures.
    const Handle& connection_;
};

SQLUSMALLINT columnNamed(const Handle& statement, const QString& name) {
    SQLSMALLINT columns = 0;
    statement.check(SQLNumResultCols(statement.get(), &columns));
    for (SQLUSMALLINT column = 1; column <= columns; ++column) {
        SQLWCHAR label[256] = {};
        SQLSMALLINT length = 0;
        // The buffer size is given in bytes and the length comes back in bytes. "data_hora"
        // reports 18, which is 9 units, clamped to 255 when the name was cut.
        statement.check(SQLColAttributeW(statement.get(), column, SQL_DESC_NAME, label,
                                         sizeof(label), &length, nullptr));
        const qsizetype units =
            std::min<qsizetype>(length / qsizetype(sizeof(SQLWCHAR)), std::size(label) - 1);
        const QString found = QString::fromUtf16(reinterpret_cast<const char16_t*>(label), units);
        // Names are compared without case because Oracle reports an unquoted alias in upper case,
        // as DATA_HORA.
        if (found.compare(name, Qt::CaseInsensitive) == 0) {
            return column;
        }
    }
    throw RuntimeError(ConnectionTester::kFieldNotFound,
                       QStringLiteral("O campo %1 não veio na resposta do banco").arg(name));
}

// The column's value as text, read in pieces so that no length is assumed.
QString textOf(const Handle& statement, SQLUSMALLINT column) {
    QString text;
    std::vector<SQLWCHAR> piece(256);
    for (;;) {
        SQLLEN indicator = 0;
        // The buffer is 512 bytes, and each piece leaves room for the driver's terminator.
        const SQLRETURN ret = SQLGetData(statement.get(), column, SQL_C_WCHAR, piece.data(),
                                         SQLLEN(piece.size() * sizeof(SQLWCHAR)), &indicator);
        if (ret == SQL_NO_DATA) {
            return text;
        }
        statement.check(ret);
        // A NULL value reads as an empty text.
        if (indicator == SQL_NULL_DATA) {
            return text;
        }
        // A piece is cut when the driver warns and the remaining length is unknown or does not
        // fit. A 600-character value comes as 255, 255 and then 90 units.
        const bool truncated =
            ret == SQL_SUCCESS_WITH_INFO &&
            (indicator == SQL_NO_TOTAL || indicator >= SQLLEN(piece.size() * sizeof(SQLWCHAR)));
        const qsizetype units =
            truncated ? qsizetype(piece.size()) - 1 : qsizetype(indicator / sizeof(SQLWCHAR));
        text += QString::fromUtf16(reinterpret_cast<const char16_t*>(piece.data()), units);
        if (!truncated) {
            return text;
        }
    }
}

}  // namespace

QString ConnectionTester::queryText(bool sqlServer) {
    // Both queries name their one column data_hora, which currentDateTime looks up by name.
    return sqlServer
               ? QStringLiteral("select convert(varchar(23), getdate(), 103) as data_hora")
               : QStringLiteral(
                     "select to_char(sysdate, 'dd/mm/yyyy hh24:mi:ss') as data_hora from dual");
}

QString ConnectionTester::driverConnectionString(const ConnectionValues& values) {
    // For SQL Server the string reads
    // DRIVER=<provider>;Server=db01;Port=1433;Database=Sales;TDS_Version=7.4;UID=app;PWD={p;w};.
    QString text =
        keyword(QStringLiteral("DRIVER"), providerName(values.product, values.sqlServer));
    if (values.sqlServer) {
        text += serverKeywords(values.server);
        text += keyword(QStringLiteral("Database"), values.database);
        // FreeTDS otherwise speaks a protocol version that current servers refuse.
        text += keyword(QStringLiteral("TDS_Version"), QStringLiteral("7.4"));
    } else {
        // Oracle's driver takes the service as DBQ; drivers that stand in for it take Server.
        text += keyword(QStringLiteral("DBQ"), values.server);
        text += keyword(QStringLiteral("Server"), values.server);
    }
    text += keyword(QStringLiteral("UID"), values.userId);
    text += keyword(QStringLiteral("PWD"), values.password);
    return text;
}

QString ConnectionTester::currentDateTime(const ConnectionValues& values,
                                          const TestOptions& options) {
    const Handle environment(SQL_HANDLE_ENV, SQL_NULL_HANDLE);
    // ODBC requires the version attribute on the environment before any connection handle is
    // allocated from it.
    environment.check(SQLSetEnvAttr(environment.get(), SQL_ATTR_ODBC_VERSION,
                                    reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0));
    const Handle connection(SQL_HANDLE_DBC, environment.get());
    const OpenConnection open(connection, driverConnectionString(values), options);

    // Declared after the open connection, the statement is destroyed first. The disconnect
    // follows, then the connection handle, then the environment.
    const Handle statement(SQL_HANDLE_STMT, connection.get());
    // As with the login time-out, a driver that ignores this setting does not stop the test.
    SQLSetStmtAttrW(statement.get(), SQL_ATTR_QUERY_TIMEOUT, seconds(options.queryTimeout), 0);
    statement.check(SQLExecDirectW(
        statement.get(), const_cast<SQLWCHAR*>(wide(queryText(values.sqlServer))), SQL_NTS));
    // The column is looked up after execution, when the result's columns are known.
    const SQLUSMALLINT column = columnNamed(statement, QStringLiteral("data_hora"));
    const SQLRETURN fetched = SQLFetch(statement.get());
    // SQL_NO_DATA does not count as success, and check would look for a diagnostic that is not
    // there, so the empty result gets its own error.
    if (fetched == SQL_NO_DATA) {
        throw RuntimeError(kNoRow, QStringLiteral("A consulta de data e hora não trouxe linhas"));
    }
    statement.check(fetched);
    return textOf(statement, column);
}

ConnectionAttempt::ConnectionAttempt(const ConnectionValues& values, const TestOptions& options) {
    std::promise<TestAnswer> promise;
    answer_ = promise.get_future();
    // The thread works on its own copies of values and options and owns the promise. Every way out
    // sets the promise exactly once.
    thread_ = std::thread([values, options, promise = std::move(promise)]() mutable {
        TestAnswer result;
        try {
            result.serverDateTime = ConnectionTester::currentDateTime(values, options);
            result.connected = true;
        } catch (...) {
            // Whatever was thrown is turned into a number and a description; connected stays
            // false.
            const RuntimeError error = currentError();
            result.errorNumber = error.number();
            result.errorDescription = error.description();
        }
        promise.set_value(std::move(result));
    });
}

ConnectionAttempt::~ConnectionAttempt() {
    // Destroying a joinable std::thread would end the program. The unanswered thread is left to
    // finish on its own copies.
    if (thread_.joinable()) {
        thread_.detach();
    }
}

std::optional<TestAnswer> ConnectionAttempt::waitUntil(
    std::chrono::steady_clock::time_point until) {
    // get() below empties the future, so a second call returns nothing instead of joining twice.
    if (!answer_.valid() || answer_.wait_until(until) != std::future_status::ready) {
        return std::nullopt;
    }
    // The thread has answered and only ends now; joining lets it release what the driver
    // kept for it before the caller goes on (or the process ends).
    thread_.join();
    return answer_.get();
}

std::chrono::steady_clock::time_point ConnectionTester::deadline(const TestOptions& options) {
    // With a 15-second login time-out, the deadline falls 15 seconds plus kDeadlineMargin from
    // now.
    return std::chrono::steady_clock::now() + options.loginTimeout + kDeadlineMargin;
}

TestAnswer ConnectionTester::deadlinePassed(const TestOptions& options) {
    TestAnswer answer;
    answer.errorNumber = kDeadlinePassed;
    // The message states that same sum of login time-out and margin.
    answer.errorDescription =
        QStringLiteral("Tempo esgotado: o banco de dados não respondeu em %1 segundos")
            .arg((options.loginTimeout + kDeadlineMargin).count());
    return answer;
}

}  // namespace vantor
