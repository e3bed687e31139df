// Every text the editor shows for what loading, saving and testing a connection answered,
// kept in one place: the window puts them in message boxes and the status bar, the command
// line prints them.
#pragma once

#include <QString>
#include <optional>

#include "core/ConfigWriter.h"
#include "core/RuntimeError.h"

namespace vantor::messages {

inline const QString kSelectProduct = QStringLiteral("Selecione o Produto!");
inline const QString kConfirmExit = QStringLiteral("Deseja realmente fechar?");

// Loading and showing a connection.
inline const QString kConverted = QStringLiteral("Arquivo Criptgrafado com Sucesso!");
inline const QString kSuggested = QStringLiteral("Paramêtros Sugeridos!");
inline const QString kOldFormat =
    QStringLiteral("Arquivo no formato antigo!Selecione o Banco Conexão");

// Saving.
inline const QString kRequiredFields =
    QStringLiteral("Os campos são de preenchimento obrigatório!");
inline const QString kMustReload = QStringLiteral(
    "Você deve recomeçar a operação para configurar outro arquivo para GuiPLM ou Quorvel");
inline const QString kEqualLines =
    QStringLiteral("O banco operação não deve ser igual ao histórico");
inline const QString kTooLarge = QStringLiteral("ERRO! Tamanho do Arquivo Muito Grande");
inline const QString kConfirmSave = QStringLiteral("Deseja realmente salvar?");
inline const QString kSaved = QStringLiteral("Arquivo Salvo com sucesso! ");

// Lead sentences of the failure messages.
inline const QString kLoadFailure =
    QStringLiteral("Ocorreu o seguinte erro ao realizar carga do aplicativo.");
inline const QString kOperationFailure =
    QStringLiteral("Ocorreu o seguinte erro ao realizar operação.");
inline const QString kFailure = QStringLiteral("Ocorreu o seguinte erro.");
inline const QString kPathFailure = QStringLiteral("Erro ao montar path do arquivo");
inline const QString kWriteFailure = QStringLiteral("Erro ao escrever o arquivo: ");
inline const QString kConnectFailure =
    QStringLiteral("Não foi possível conectar no banco de dados: ");

// The source every numbered failure of the save carries.
inline const QString kSaveErrorSource = QStringLiteral("Vantor.frmVantor");

// A value holding a character that separates the file's fields or sections.
QString separatorInValue(const QString& separator);

// A character that the file's code page cannot hold.
QString outsideCodePage(const QString& character);

// The save stops before it replaces a file that the store refused to read at the load.
QString unreadFile(int storeCode);

// Why the save refused its text (for a refusal other than None).
QString saveRefusal(const TextToSave& text);

// The target directory of a save does not exist (number 52102).
RuntimeError missingDirectory();

// The numbered failure of the save for the store's result code, or nothing when the code is a
// success or a result that the save passes over without a message (0, -3 and the unknown).
std::optional<RuntimeError> storeWriteFailure(int storeCode);

// The answer of a successful connection test.
QString testSucceeded(const QString& serverDateTime);

}  // namespace vantor::messages
