// One connection as the window edits it, and the keys of its connection line.
#pragma once

#include <QString>
#include <array>

namespace vantor {

struct ConfigRecord {
    bool sqlServer = true;  // false: Oracle
    QString dataSource;
    QString initialCatalog;
    QString userId;    // the box's text; blank stands for the stored value
    QString password;  // likewise
    QString versao;
    bool startLog = false;
    QString cache;
    QString trace;
    QString qtdConexoes;
    QString templates;
    QString timeConexoes;
    QString timeProced;
};

// Fields of a connection line in the order their read patterns are tried.
enum class Campo {
    Provider,
    DataSource,
    InitialCatalog,
    UserId,
    Password,
    Versao,
    StartLog,
    Cache,
    Trace,
    QtdConexoes,
    Templates,
    TimeConexoes,
    TimeProced,
};

struct ChaveCampo {
    Campo campo;
    const char* escrita;  // key as written, "=" included
    const char* leitura;  // upper-case pattern searched on reading
};

inline constexpr std::array<ChaveCampo, 13> kChaves{{
    {Campo::Provider, "Provider=", "PROVIDER="},
    {Campo::DataSource, "Data Source=", "DATA SOURCE="},
    {Campo::InitialCatalog, "Initial Catalog=", "INITIAL CATALOG="},
    {Campo::UserId, "User Id=", "USER ID="},
    {Campo::Password, "Password=", "PASSWORD="},
    {Campo::Versao, "Versao=", "VERSAO="},
    {Campo::StartLog, "STARTLOG=1", "STARTLOG=1"},
    {Campo::Cache, "Cache Size=", "CACHE SIZE="},
    {Campo::Trace, "Nivel de Trace=", "NIVEL DE TRACE="},
    {Campo::QtdConexoes, "Quantidade de Conexoes=", "QUANTIDADE DE CONEXOES="},
    {Campo::Templates, "Nome do Template=", "NOME DO TEMPLATE="},
    {Campo::TimeConexoes, "Timeout ConExao=", "TIMEOUT CONEXAO="},
    {Campo::TimeProced, "Timeout Procedures=", "TIMEOUT PROCEDURES="},
}};

// The most a configuration text may hold: the size of the buffer it is loaded into.
inline constexpr int kTamanhoMaximoTexto = 4096;

// The configuration text without its padding: trailing blanks and NUL characters are
// what a fixed 4096-character buffer holds after the text proper.
QString semPreenchimento(const QString& buffer);

// text without its leading and trailing blanks (only " ": a tab is content).
QString semBrancos(const QString& texto);

// The user id or password a connection uses: the box's text, untrimmed, unless it holds only
// blanks, which stand for the value stored in the file (the box shows a blank placeholder).
QString textoOuGuardado(const QString& texto, const QString& guardado);

}  // namespace vantor
