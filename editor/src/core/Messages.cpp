/*
 * Builds the texts and numbered errors the editor shows for loading, saving and testing.
 * saveRefusal maps each refusal of the save to its message and puts in the offending character
 * where the refusal names one. storeWriteFailure looks the store's result code up in a fixed table
 * and, when it finds it, wraps the entry in a RuntimeError that carries kSaveErrorSource.
 */
#include "core/Messages.h"

#include <array>

namespace vantor::messages {

namespace {

// The save's numbers are 52102 plus the magnitude of the store's code; 10 (no key could be
// made, nothing written) is a failure too, although the store counts it as a length.
struct StoreFailure {
    // The result code as the store returned it.
    int storeCode;
    int number;
    const char* description;
};

// For example, store code -4 maps to 52106 with the text saying the selected file does not exist.
constexpr std::array<StoreFailure, 5> kStoreFailures{{
    {-1, 52103, "Erro Interno da DLL (-1)"},
    {-2, 52104, "Erro Interno da DLL (-2)"},
    {-4, 52106, "O arquivo selecionado não existe (-4)"},
    {-5, 52107, "Erro Interno da DLL (-5)"},
    {10, 52112, "Erro Interno da DLL (10)"},
}};

}  // namespace

QString separatorInValue(const QString& separator) {
    return QStringLiteral(
               "Os valores não podem conter \"%1\": esse caractere separa os campos do arquivo "
               "de configuração.")
        .arg(separator);
}

QString outsideCodePage(const QString& character) {
    return QStringLiteral(
               "O caractere \"%1\" não pode ser gravado no arquivo de configuração. Use somente "
               "letras, números e símbolos do alfabeto latino.")
        .arg(character);
}

// The code appears as a plain number, so code -2 reads "(código -2)".
QString unreadFile(int storeCode) {
    return QStringLiteral(
               "O arquivo selecionado não pôde ser lido (código %1) e não foi alterado: salvar "
               "agora substituiria as conexões que ele guarda. Carregue-o novamente antes de "
               "salvar.")
        .arg(storeCode);
}

QString saveRefusal(const TextToSave& text) {
    switch (text.refusal) {
        case SaveRefusal::SeparatorInValue:
            return separatorInValue(text.offending);
        case SaveRefusal::EqualLines:
            return kEqualLines;
        case SaveRefusal::TooLarge:
            return kTooLarge;
        case SaveRefusal::OutsideCodePage:
            return outsideCodePage(text.offending);
        // None has no message and yields an empty string; so does any value outside the enum.
        case SaveRefusal::None:
            break;
    }
    return {};
}

// 52102 is also the base from which the table's numbers are counted.
RuntimeError missingDirectory() {
    return RuntimeError(52102, QStringLiteral("O diretório selecionado não existe"),
                        kSaveErrorSource);
}

std::optional<RuntimeError> storeWriteFailure(int storeCode) {
    // The first matching entry wins; the table's codes are distinct, so their order does not
    // change the result.
    for (const StoreFailure& failure : kStoreFailures) {
        if (failure.storeCode == storeCode) {
            // The descriptions are UTF-8 source text, so fromUtf8 keeps accented letters such as
            // those in "não".
            return RuntimeError(failure.number, QString::fromUtf8(failure.description),
                                kSaveErrorSource);
        }
    }
    return std::nullopt;
}

// The "\r" moves the date onto a second line of the message box.
QString testSucceeded(const QString& serverDateTime) {
    return QStringLiteral(
               "O teste de conexão foi realizado com sucesso!\rData/Hora atual do banco de "
               "dados: ") +
           serverDateTime;
}

}  // namespace vantor::messages
