// One connection as the window edits it, and the one table of its fields: how each is
// written, read, shown, required and suggested. Adding a field is adding a row.
#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "core/Product.h"

namespace vantor {

struct ConfigRecord {
    bool sqlServer = true;  // false: Oracle
    QString dataSource;
    QString initialCatalog;
    QString userId;    // the box's text; blank stands for the stored value
    QString password;  // likewise
    QString version;
    bool startLog = false;
    QString cacheSize;
    QString traceLevel;
    QString connectionCount;
    QString templateName;
    QString connectionTimeout;
    QString procedureTimeout;
};

// Fields of a connection line, in the order they are written and their read patterns tried.
enum class Field {
    Provider,
    DataSource,
    InitialCatalog,
    UserId,
    Password,
    Version,
    StartLog,
    CacheSize,
    TraceLevel,
    ConnectionCount,
    TemplateName,
    ConnectionTimeout,
    ProcedureTimeout,
};

struct FieldInfo {
    Field field;
    const char* key;               // as written in the line, without "="
    const char* readPattern;       // upper-case text searched for on reading
    const char* control;           // the window's control (objectName) that shows the value
    QString ConfigRecord::*text;   // the record's value; null for the provider and the start log
    std::array<bool, 3> required;  // by product, in product order
    std::array<const char*, 3> suggested;  // by product; null leaves the value as it was
};

// The template value is nineteen characters: two backslashes before and after "dad".
inline constexpr std::array<FieldInfo, 13> kFields{{
    {Field::Provider,
     "Provider",
     "PROVIDER=",
     "OptBanco",
     nullptr,
     {false, false, false},
     {"SQLOLEDB", "SQLOLEDB", "SQLOLEDB"}},
    {Field::DataSource,
     "Data Source",
     "DATA SOURCE=",
     "txtDataSource",
     &ConfigRecord::dataSource,
     {true, true, true},
     {"Servidor Banco", "Servidor Banco", "Servidor Banco"}},
    {Field::InitialCatalog,
     "Initial Catalog",
     "INITIAL CATALOG=",
     "txtInitialCatalog",
     &ConfigRecord::initialCatalog,
     {true, true, true},
     {"DBQRN_PLM", "DBQRN_PLM", "DBQRN_KBW"}},
    {Field::UserId,
     "User Id",
     "USER ID=",
     "txtUserID",
     &ConfigRecord::userId,
     {true, true, true},
     {"pkkz", "pkkz", "njk_wb"}},
    {Field::Password,
     "Password",
     "PASSWORD=",
     "txtPassword",
     &ConfigRecord::password,
     {true, true, true},
     {"wzrk", "wzrk", "vnt_qa"}},
    {Field::Version,
     "Versao",
     "VERSAO=",
     "txtVersao",
     &ConfigRecord::version,
     {false, true, true},
     {nullptr, "1.09", "3.0.00"}},
    {Field::StartLog,
     "STARTLOG",
     "STARTLOG=1",
     "chkStartLog",
     nullptr,
     {false, false, false},
     {nullptr, nullptr, nullptr}},
    {Field::CacheSize,
     "Cache Size",
     "CACHE SIZE=",
     "txtCache",
     &ConfigRecord::cacheSize,
     {true, false, false},
     {"100", "100", nullptr}},
    {Field::TraceLevel,
     "Nivel de Trace",
     "NIVEL DE TRACE=",
     "txtTrace",
     &ConfigRecord::traceLevel,
     {true, false, false},
     {"3", "3", "0"}},
    {Field::ConnectionCount,
     "Quantidade de Conexoes",
     "QUANTIDADE DE CONEXOES=",
     "TxtQtdConexoes",
     &ConfigRecord::connectionCount,
     {true, false, false},
     {"20", "20", nullptr}},
    {Field::TemplateName,
     "Nome do Template",
     "NOME DO TEMPLATE=",
     "txtTemplates",
     &ConfigRecord::templateName,
     {true, false, false},
     {"..\\\\dad\\\\strsql.dat", "..\\\\dad\\\\strsql.dat", nullptr}},
    {Field::ConnectionTimeout,
     "Timeout ConExao",
     "TIMEOUT CONEXAO=",
     "txtTimeConexoes",
     &ConfigRecord::connectionTimeout,
     {true, false, false},
     {"60", "60", nullptr}},
    {Field::ProcedureTimeout,
     "Timeout Procedures",
     "TIMEOUT PROCEDURES=",
     "txtTimeProced",
     &ConfigRecord::procedureTimeout,
     {true, false, false},
     {"60", "60", nullptr}},
}};

const FieldInfo& infoOf(Field field);

// The row whose key is given, in any letter case.
const FieldInfo* fieldWithKey(const QString& key);

// The key as written: "Data Source" and the like.
QString keyOf(Field field);

struct FieldValue {
    Field field;
    QString value;
};

// The values suggested for a product's connection that has no line, in table order: the
// provider's value selects SQL Server. Fields without a suggestion keep what they held.
std::vector<FieldValue> suggestedValues(Product product);

// The record with one read or suggested value applied: the provider picks the database kind,
// a start-log field checks the box (nothing clears it), every other value is the text.
void applyField(ConfigRecord& record, const FieldValue& value);

// The most a configuration text may hold: the size of the buffer it is loaded into.
inline constexpr int kMaxTextLength = 4096;

// The configuration text without its padding: trailing blanks and NUL characters are
// what a fixed 4096-character buffer holds after the text proper.
QString withoutPadding(const QString& buffer);

// text without its leading and trailing blanks (only " ": a tab is content).
QString trimBlanks(const QString& text);

// The user id or password a connection uses: the box's text, untrimmed, unless it holds only
// blanks, which stand for the value stored in the file (the box shows a blank placeholder).
QString typedOrStored(const QString& typed, const QString& stored);

}  // namespace vantor
