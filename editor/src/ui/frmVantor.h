// The editor's main window: product, file, connection and its values, and the operations
// (load, save, cancel, exit, connection test). Everything but the controls lives in the
// session of core/; the window moves values between its controls and the session and shows
// what the session answers.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>

#include "core/ConfigSession.h"
#include "core/MessageBox.h"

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
    // A null message box shows real dialogs. The session is the file being worked on; one
    // made beforehand can bind another store library, clock or file system.
    explicit frmVantor(std::shared_ptr<MessageBox> messages = nullptr, ConfigSession session = {},
                       QWidget* parent = nullptr);
    ~frmVantor() override;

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

    // Starts with "Outro:" chosen and dir in its field.
    void startInOtherDirectory(const QString& dir);

    // Window mode: 0 idle, 3 a PLM file open, 4 a GuiPLM or TVD file open.
    int modoTela = 0;

    // The system colours by their index: 5 window background, 11 inactive border.
    static QColor systemColor(int index);

private:
    // The record of the connection now shown, as the writer and the test take it.
    ConfigRecord shownRecord() const;
    // Text of a status bar panel, counted from 1.
    QString statusPanel(int position) const;
    void setStatusPanel(int position, const QString& text);
    TestAnswer awaitTest(const ConnectionValues& values);
    void createControls();
    void nameControls();
    void connectEvents();
    void defineTabOrder();
    void syncSession();
    QLineEdit* textBox(const FieldInfo& info) const;
    void showSuggested();
    void showField(const FieldValue& value);
    void reportFailure(const QString& lead, const QString& caption);
    void setMasked(QLineEdit* box, bool masked);
    void showPlaceholder(QLineEdit* box);
    bool saveCheckPassed(const SaveCheck& check);

    // The controls, each also found by its name as its object name.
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
    QTimer* tmrHora = nullptr;

    std::shared_ptr<MessageBox> messages_;
    ConfigSession session_;
    // The status bar's panels, named "stbStatus.Panels(1)" to "(3)" as the window counts them.
    std::array<QLabel*, 3> statusPanels_{};
    std::unique_ptr<frmDiretorio> picker_;
    TestOptions testOptions_;
};

}  // namespace vantor
