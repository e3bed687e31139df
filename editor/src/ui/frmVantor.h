// The editor's main window: product, file, connection and its values, and the operations
// (load, save, cancel, exit, connection test). Text handling lives in core/; the window only
// moves values between its controls and those classes.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "core/AccessCodeBuilder.h"
#include "core/ConfigRecord.h"
#include "core/ConnectionTester.h"
#include "core/FileSystemObject.h"
#include "core/MessageBox.h"
#include "core/SecureStoreLibrary.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTimer;

namespace vantor {

class frmDiretorio;

class frmVantor : public QWidget {
    Q_OBJECT

public:
    static constexpr int kTamanhoBuffer = kTamanhoMaximoTexto;

    using FabricaFileSystem = std::function<std::unique_ptr<FileSystemObject>()>;

    // A null message box shows real dialogs.
    explicit frmVantor(std::shared_ptr<MessageBox> mensagens = nullptr, QWidget* parent = nullptr);
    ~frmVantor() override;

    void setFabricaFileSystem(FabricaFileSystem fabrica);
    // Text of a status bar panel, counted from 1.
    QString painelStatus(int posicao) const;
    void setPainelStatus(int posicao, const QString& texto);

    // Procedures of the window.
    QString fnStrArquivo();
    void sbHabilitaTela(int modo);
    void sbLimpaTela();
    void sbHabilitaCampo(bool habilita, QLineEdit* campo);
    void sbCarregaProdutos();
    void sbCarregaBancos();
    void CarregaTela();
    void CarregaArquivo();
    bool fnValidaCampos(int sProduto);
    void sbGeraArquivo(const QString& sUser, const QString& strPass);
    void sbTestaConexao(const QString& sUser, const QString& strPass);
    // The time-outs of the connection test (tests shorten them).
    void setTestOptions(const TestOptions& options);

    // Event procedures.
    void Form_Load();
    void cmbProduto_Click();
    void CmbBancoConexao_Click();
    void cmdOperacao_Click(int index);
    void cmdPath_Click();
    void OptBanco_Click(int index);
    void optDiretorio_Click(int index);
    void tmrHora_Timer();

    // The record of the connection now shown, as the writer and the test take it.
    ConfigRecord registroTela() const;
    // The directory that holds the program.
    static QString diretorioPrograma();
    // Starts with "Outro:" chosen and dir in its field.
    void abrirEmOutroDiretorio(const QString& dir);

    // Window state.
    int modoTela = 0;
    QString loadBuffer;
    QString storedUserId;
    QString storedPassword;
    bool fileLoaded = false;
    std::unique_ptr<FileSystemObject> fso;
    // The protected-file store, bound by name at its first call, and the access codes that
    // every call carries (tests replace either: another library name, another clock).
    SecureStoreLibrary bibliotecaSegura;
    AccessCodeBuilder codigoAcesso;

    // Controls.
    QLabel* Label1 = nullptr;
    QComboBox* cmbProduto = nullptr;
    QGroupBox* Frame2 = nullptr;
    std::array<QRadioButton*, 2> optDiretorio{};
    QLineEdit* txtPath = nullptr;
    QPushButton* cmdPath = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtNomeArquivo = nullptr;
    std::array<QPushButton*, 5> cmdOperacao{};
    QGroupBox* Frame4 = nullptr;
    std::array<QLabel*, 2> Label2{};
    QComboBox* CmbBancoConexao = nullptr;
    QGroupBox* Frame3 = nullptr;
    std::array<QRadioButton*, 2> OptBanco{};
    QCheckBox* chkStartLog = nullptr;
    QLineEdit* txtDataSource = nullptr;
    QLineEdit* txtInitialCatalog = nullptr;
    QLineEdit* txtUserID = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLineEdit* txtVersao = nullptr;
    QLineEdit* txtCache = nullptr;
    QLineEdit* txtTrace = nullptr;
    QLineEdit* TxtQtdConexoes = nullptr;
    QLineEdit* txtTemplates = nullptr;
    QLineEdit* txtTimeProced = nullptr;
    QLineEdit* txtTimeConexoes = nullptr;
    QGroupBox* Frame1 = nullptr;
    QStatusBar* stbStatus = nullptr;
    std::array<QLabel*, 3> stbPaineis{};
    QTimer* tmrHora = nullptr;

    // The system colours by their index: 5 window background, 11 inactive border.
    static QColor corSistema(int indice);

private:
    TestAnswer awaitTest(const ConnectionValues& values);
    void criarControles();
    void ligarEventos();
    void definirOrdemTabulacao();
    void mostrarSugeridos();
    void mostrarCampo(Campo campo, const QString& valor);
    void relatarFalha(const QString& inicio, const QString& titulo);
    void mascarar(QLineEdit* campo, bool mascara);
    void guardarOculto(QString& guardado, QLineEdit* campo, const QString& valor);
    std::unique_ptr<FileSystemObject> criarFileSystem();
    void lerArquivoProtegido(const QString& caminho);
    std::optional<QString> textoParaGravar(int produto, const QString& sUser,
                                           const QString& strPass);
    void gravarTexto(const QString& caminho, const QString& texto);

    std::shared_ptr<MessageBox> mensagens_;
    FabricaFileSystem fabricaFileSystem_;
    std::unique_ptr<frmDiretorio> diretorio_;
    TestOptions testOptions_;
};

}  // namespace vantor
