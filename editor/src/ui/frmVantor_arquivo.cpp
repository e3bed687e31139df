// Loading, validating and saving the configuration file.
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <optional>

#include "core/CamposObrigatorios.h"
#include "core/ConfigWriter.h"
#include "core/PlainConfigReader.h"
#include "core/Produto.h"
#include "core/RuntimeError.h"
#include "core/Windows1252.h"
#include "ui/frmVantor.h"

namespace vantor {

namespace {

const QString kOrigem = QStringLiteral("Vantor.frmVantor");

// The store answers -4 for a file that is not protected: the old plain form is tried then.
constexpr int kNaoProtegido = -4;

// Numbered failures of the save: 52102 plus the magnitude of the store's code, 52102 itself
// for a missing directory; 52112 for the store's 10 (no key could be made, nothing written).
constexpr int kDiretorioInexistente = 52102;
constexpr int kSemChave = 10;

std::optional<RuntimeError> falhaDoResultado(int resultado) {
    switch (resultado) {
        case -1:
            return RuntimeError(52103, QStringLiteral("Erro Interno da DLL (-1)"), kOrigem);
        case -2:
            return RuntimeError(52104, QStringLiteral("Erro Interno da DLL (-2)"), kOrigem);
        case -4:
            return RuntimeError(52106, QStringLiteral("O arquivo selecionado não existe (-4)"),
                                kOrigem);
        case -5:
            return RuntimeError(52107, QStringLiteral("Erro Interno da DLL (-5)"), kOrigem);
        case kSemChave:
            return RuntimeError(52112, QStringLiteral("Erro Interno da DLL (10)"), kOrigem);
        default:
            return std::nullopt;
    }
}

// The directory part of a path, separator included; empty when there is none.
QString diretorioDe(const QString& caminho) {
    return caminho.left(caminho.lastIndexOf(u'/') + 1);
}

// Releases the window's file-system object on every way out of an operation.
class PosseFileSystem {
public:
    explicit PosseFileSystem(std::unique_ptr<FileSystemObject>& fso) : fso_(fso) {}
    ~PosseFileSystem() { fso_.reset(); }
    PosseFileSystem(const PosseFileSystem&) = delete;
    PosseFileSystem& operator=(const PosseFileSystem&) = delete;

private:
    std::unique_ptr<FileSystemObject>& fso_;
};

}  // namespace

void frmVantor::CarregaArquivo() {
    fso = criarFileSystem();
    const PosseFileSystem posse(fso);
    const QString caminho = fnStrArquivo();
    if (fso->FileExists(caminho)) {
        lerArquivoProtegido(caminho);
    }
    fileLoaded = true;
}

// Reads the protected file into loadBuffer. A file that is not protected is read in the old
// plain form and, when it holds a connection line, converted and read once more; a second
// refusal ends the load instead of converting again.
void frmVantor::lerArquivoProtegido(const QString& caminho) {
    for (bool convertido = false;; convertido = true) {
        QByteArray buffer(kTamanhoBuffer, '\0');
        const int resultado = bibliotecaSegura.getBuffFile(caminho, buffer, codigoAcesso.build());
        if (resultado != kNaoProtegido || convertido) {
            loadBuffer = windows1252::decode(buffer);
            return;
        }
        const QString texto = PlainConfigReader(*fso).read(caminho, cmbProduto->currentIndex());
        loadBuffer = texto.leftJustified(kTamanhoBuffer, u' ', true);
        if (!loadBuffer.toUpper().contains(QStringLiteral("PROVIDER="))) {
            return;
        }
        // The text came from single bytes, so every character has its byte back.
        QByteArray protegido = windows1252::encode(loadBuffer).value_or(QByteArray());
        const int gravados = bibliotecaSegura.setBuffFile(caminho, protegido, codigoAcesso.build());
        // A failed write (or 10: no key, nothing written) leaves the file plain; the window
        // shows the plain text, as reading the unchanged file again would only refuse it.
        if (gravados < 1 || gravados == kSemChave) {
            return;
        }
        setPainelStatus(1, QStringLiteral("Arquivo Criptgrafado com Sucesso!"));
    }
}

bool frmVantor::fnValidaCampos(int sProduto) {
    const DestinoArquivo destino{optDiretorio[1]->isChecked(), txtPath->text(),
                                 txtNomeArquivo->text()};
    const bool valido = camposObrigatoriosPreenchidos(sProduto, destino, registroTela(),
                                                      storedUserId, storedPassword);
    if (!valido) {
        mensagens_->show(QStringLiteral("Os campos são de preenchimento obrigatório!"),
                         MessageBox::kCritical, MessageBox::kCaptionAttention);
    }
    return valido;
}

void frmVantor::sbGeraArquivo(const QString& sUser, const QString& strPass) {
    try {
        fso = criarFileSystem();
        const PosseFileSystem posse(fso);
        const QString caminho = fnStrArquivo();
        if (!fso->FolderExists(diretorioDe(caminho))) {
            throw RuntimeError(kDiretorioInexistente,
                               QStringLiteral("O diretório selecionado não existe"), kOrigem);
        }
        const int produto = cmbProduto->currentIndex();
        if (produto == kGuiPLM && !fileLoaded) {
            mensagens_->show(QStringLiteral("Você deve recomeçar a operação para configurar "
                                            "outro arquivo para GuiPLM ou Quorvel"),
                             MessageBox::kStyleCriticalInfo, MessageBox::kCaptionAttention);
            sbLimpaTela();
            return;
        }
        const std::optional<QString> texto = textoParaGravar(produto, sUser, strPass);
        if (!texto) {
            return;
        }
        if (mensagens_->show(QStringLiteral("Deseja realmente salvar?"), MessageBox::kStyleConfirm,
                             MessageBox::kCaptionAttention) != MessageBox::kNo) {
            gravarTexto(caminho, *texto);
        }
        // A save that ends normally, written or not, leaves nothing loaded and no stored
        // credentials (the reset clears both), so the next save starts from a fresh load.
        sbLimpaTela();
    } catch (...) {
        mensagens_->show(
            inlineFailureMessage(QStringLiteral("Erro ao escrever o arquivo: "), currentError()),
            MessageBox::kCritical, MessageBox::kCaptionError);
    }
}

// The text the save writes, or nothing when a check refused it (and said why).
std::optional<QString> frmVantor::textoParaGravar(int produto, const QString& sUser,
                                                  const QString& strPass) {
    const TextoGravado gravado = montarTextoGravado(produto, registroTela(), loadBuffer,
                                                    CmbBancoConexao->currentText(), sUser, strPass);
    switch (gravado.recusa) {
        case RecusaGravacao::Nenhuma:
            return gravado.texto;
        case RecusaGravacao::SeparadorEmValor:
            mensagens_->show(QStringLiteral("Os valores não podem conter \"%1\": esse caractere "
                                            "separa os campos do arquivo de configuração.")
                                 .arg(gravado.trecho),
                             MessageBox::kCritical, MessageBox::kCaptionAttention);
            break;
        case RecusaGravacao::LinhasIguais:
            mensagens_->show(QStringLiteral("O banco operação não deve ser igual ao histórico"),
                             MessageBox::kStyleCriticalInfo, MessageBox::kCaptionAttention);
            break;
        case RecusaGravacao::TextoGrande:
            mensagens_->show(QStringLiteral("ERRO! Tamanho do Arquivo Muito Grande"),
                             MessageBox::kOkOnly, MessageBox::kApplicationTitle);
            break;
        case RecusaGravacao::ForaDaPagina:
            mensagens_->show(QStringLiteral("O caractere \"%1\" não pode ser gravado no arquivo "
                                            "de configuração. Use somente letras, números e "
                                            "símbolos do alfabeto latino.")
                                 .arg(gravado.trecho),
                             MessageBox::kCritical, MessageBox::kCaptionAttention);
            break;
    }
    return std::nullopt;
}

// Hands the text to the store and reports its answer; a failure code is raised.
void frmVantor::gravarTexto(const QString& caminho, const QString& texto) {
    QByteArray bytes = windows1252::encode(texto).value_or(QByteArray());
    const int resultado = bibliotecaSegura.setBuffFile(caminho, bytes, codigoAcesso.build());
    if (const std::optional<RuntimeError> falha = falhaDoResultado(resultado)) {
        throw *falha;
    }
    if (resultado > 0) {
        mensagens_->show(QStringLiteral("Arquivo Salvo com sucesso! "), MessageBox::kInformation,
                         MessageBox::kCaptionAttention);
    }
}

}  // namespace vantor
