#include "ui/frmVantor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <utility>
#include <vector>

#include "core/ConfigReader.h"
#include "core/CurrentDirectory.h"
#include "core/Produto.h"
#include "core/RuntimeError.h"
#include "core/ValoresSugeridos.h"
#include "ui/Accessibility.h"
#include "ui/InputExclusion.h"
#include "ui/QtMessageBox.h"
#include "ui/TextBox.h"
#include "ui/Twips.h"
#include "ui/frmDiretorio.h"

namespace vantor {

namespace {

const QString kTitulo = QStringLiteral("Manutenção de arquivo de conexão com banco");
const QString kFalhaCarga =
    QStringLiteral("Ocorreu o seguinte erro ao realizar carga do aplicativo.");
const QString kFalhaOperacao = QStringLiteral("Ocorreu o seguinte erro ao realizar operação.");
const QString kSeisBrancos = QStringLiteral("      ");
constexpr int kIntervaloRelogio = 60000;
constexpr int kCorFundoJanela = 5;
constexpr int kCorBordaInativa = 11;

// Masked boxes show "*" for each character, whatever the platform's own mask is.
class EstiloMascara : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* retorno) const override {
        if (hint == SH_LineEdit_PasswordCharacter) {
            return '*';
        }
        return QProxyStyle::styleHint(hint, option, widget, retorno);
    }
};

template <typename T>
T* criar(QWidget* container, bool negrito = false) {
    T* controle = new T(container);
    controle->setFont(fonteSistema(negrito));
    return controle;
}

template <typename T>
T* criar(const QString& legenda, QWidget* container, bool negrito = false) {
    T* controle = criar<T>(container, negrito);
    controle->setText(legenda);
    return controle;
}

// An etched horizontal rule, the decoration between groups of fields.
void reguaEntalhada(QWidget* container, int left, int top, int width) {
    auto* regua = new QFrame(container);
    regua->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    regua->setGeometry(twips(left, top, width, 30));
}

QGroupBox* criarMoldura(const QString& legenda, QWidget* container, bool negrito = false) {
    auto* moldura = new QGroupBox(legenda, container);
    moldura->setFont(fonteSistema(negrito));
    return moldura;
}

QString versaoPrograma() {
    return QStringLiteral("V.%1.%2.%3")
        .arg(VANTOR_VERSION_MAJOR, 2, 10, QChar(u'0'))
        .arg(VANTOR_VERSION_MINOR, 2, 10, QChar(u'0'))
        .arg(VANTOR_VERSION_PATCH, 2, 10, QChar(u'0'));
}

}  // namespace

frmVantor::frmVantor(std::shared_ptr<MessageBox> mensagens, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      mensagens_(mensagens ? std::move(mensagens) : std::make_shared<QtMessageBox>()),
      fabricaFileSystem_([] { return std::make_unique<FileSystemObject>(); }) {
    setObjectName(QStringLiteral("frmVantor"));
    setWindowTitle(kTitulo);
    setFont(fonteSistema());
    setFixedSize(twipsParaPixels(5145), twipsParaPixels(8040));
    criarControles();
    nameForScreenReaders(this);
    definirOrdemTabulacao();
    ligarEventos();
    centralizar(this);
    Form_Load();
}

frmVantor::~frmVantor() = default;

void frmVantor::setFabricaFileSystem(FabricaFileSystem fabrica) {
    fabricaFileSystem_ = std::move(fabrica);
}

std::unique_ptr<FileSystemObject> frmVantor::criarFileSystem() {
    return fabricaFileSystem_();
}

void frmVantor::criarControles() {
    reguaEntalhada(this, 0, 0, 5145);
    Label1 = criar<QLabel>(QStringLiteral("Identificação do Produto"), this, true);
    posicionar(Label1, 675, 120, 2235, 225);
    cmbProduto = criar<QComboBox>(this);
    posicionar(cmbProduto, 2880, 75, 1680, 315);

    Frame2 = criarMoldura(QStringLiteral("Diretório de Pesquisa"), this, true);
    posicionar(Frame2, 75, 480, 5000, 1515);
    optDiretorio[0] = criar<QRadioButton>(QStringLiteral("Diretório atual"), Frame2);
    posicionar(optDiretorio[0], 150, 270, 3285, 225);
    optDiretorio[1] = criar<QRadioButton>(QStringLiteral("Outro:"), Frame2);
    posicionar(optDiretorio[1], 150, 540, 870, 225);
    txtPath = criar<TextBox>(Frame2);
    posicionar(txtPath, 1005, 480, 2895, 285);
    cmdPath = criar<QPushButton>(QStringLiteral("..."), Frame2, true);
    posicionar(cmdPath, 3885, 480, 495, 300);
    reguaEntalhada(Frame2, 60, 920, 4880);
    Label3 = criar<QLabel>(QStringLiteral("Nome Arquivo:"), Frame2);
    posicionar(Label3, 90, 1095, 1155, 195);
    txtNomeArquivo = criar<TextBox>(Frame2);
    posicionar(txtNomeArquivo, 1260, 1050, 2580, 285);
    cmdOperacao[0] = criar<QPushButton>(QStringLiteral("&OK"), Frame2, true);
    posicionar(cmdOperacao[0], 4080, 1000, 615, 360);
    Label1->setBuddy(cmbProduto);
    Label3->setBuddy(txtNomeArquivo);
    // The path box has no label of its own: the option that enables it names it.
    txtPath->setAccessibleName(withoutAccessKey(optDiretorio[1]->text()));

    Frame4 = criarMoldura(QString(), this);
    posicionar(Frame4, 75, 2040, 5000, 735);
    Label2[0] = criar<QLabel>(QStringLiteral("Banco de dados conexão:"), Frame4, true);
    posicionar(Label2[0], 120, 240, 2355, 255);
    CmbBancoConexao = criar<QComboBox>(Frame4);
    CmbBancoConexao->setEditable(true);
    CmbBancoConexao->setInsertPolicy(QComboBox::NoInsert);
    // A typed name is a new connection until saved: completing "Hist" to "Historico", or
    // looking a typed name up when the box is left, would save over that section.
    CmbBancoConexao->setCompleter(nullptr);
    QObject::disconnect(CmbBancoConexao->lineEdit(), &QLineEdit::editingFinished, CmbBancoConexao,
                        nullptr);
    posicionar(CmbBancoConexao, 2415, 210, 2025, 315);
    Label2[0]->setBuddy(CmbBancoConexao);

    Frame3 = criarMoldura(QString(), this);
    posicionar(Frame3, 75, 2760, 5000, 3645);
    Label2[1] = criar<QLabel>(QStringLiteral("Banco de dados:"), Frame3, true);
    posicionar(Label2[1], 105, 210, 1515, 255);
    OptBanco[0] = criar<QRadioButton>(QStringLiteral("SQL"), Frame3);
    posicionar(OptBanco[0], 2085, 210, 615, 255);
    OptBanco[1] = criar<QRadioButton>(QStringLiteral("Oracle"), Frame3);
    posicionar(OptBanco[1], 3240, 210, 855, 255);
    reguaEntalhada(Frame3, 60, 530, 4880);
    chkStartLog = criar<QCheckBox>(QStringLiteral("Gerar Log"), Frame3);
    // At 1005 twips wide the caption was cut at 96 DPI.
    posicionar(chkStartLog, 3390, 660, 1400, 255);

    struct Rotulado {
        QLineEdit*& campo;
        const char* rotulo;
        int rotuloLeft, rotuloTop, left, top, width, height;
    };
    const Rotulado campos[] = {
        {txtDataSource, "Servidor:", 105, 1035, 820, 1020, 1600, 285},
        {txtInitialCatalog, "Banco:", 2580, 1035, 3180, 1005, 1600, 285},
        {txtUserID, "Usuário:", 105, 1413, 820, 1395, 1600, 280},
        {txtPassword, "Senha:", 2580, 1410, 3180, 1380, 1600, 285},
        {txtVersao, "Versão:", 105, 1785, 1710, 1775, 795, 285},
        {txtCache, "Cache:", 2580, 1785, 3600, 1755, 810, 285},
        {txtTrace, "Nível de Trace:", 105, 2170, 1710, 2145, 795, 285},
        {TxtQtdConexoes, "Quant. Conexoes:", 2580, 2175, 3975, 2145, 435, 285},
        {txtTemplates, "Templates:", 105, 2520, 960, 2490, 3450, 285},
        {txtTimeProced, "Procedures:", 855, 2880, 2055, 2850, 450, 280},
        {txtTimeConexoes, "Conexão:", 840, 3225, 2040, 3210, 465, 280},
    };
    for (const Rotulado& c : campos) {
        auto* rotulo = criar<QLabel>(QString::fromUtf8(c.rotulo), Frame3);
        posicionar(rotulo, c.rotuloLeft, c.rotuloTop);
        c.campo = criar<TextBox>(Frame3);
        posicionar(c.campo, c.left, c.top, c.width, c.height);
        rotulo->setBuddy(c.campo);
    }
    auto* timeout = criar<QLabel>(QStringLiteral("Timeout"), Frame3);
    posicionar(timeout, 105, 2925);
    for (QLineEdit* campo : {txtDataSource, txtInitialCatalog, txtUserID, txtPassword}) {
        static_cast<TextBox*>(campo)->setSelectAllOnFocus(true);
    }

    auto* mascara = new EstiloMascara;
    mascara->setParent(this);
    txtUserID->setStyle(mascara);
    txtPassword->setStyle(mascara);
    mascarar(txtPassword, true);

    Frame1 = criarMoldura(QString(), this);
    posicionar(Frame1, 60, 6420, 5000, 1185);
    const std::pair<const char*, QRect> botoes[] = {
        {"S&alvar", twips(700, 240, 1110, 360)},
        {"&Cancelar", twips(1900, 225, 1110, 360)},
        {"&Sair", twips(3100, 225, 1110, 360)},
        {"&Testar Conexão Banco de Dados", twips(250, 720, 4455, 360)},
    };
    for (int i = 1; i <= 4; ++i) {
        cmdOperacao[i] = criar<QPushButton>(QString::fromUtf8(botoes[i - 1].first), Frame1, true);
        cmdOperacao[i]->setGeometry(botoes[i - 1].second);
    }

    stbStatus = new QStatusBar(this);
    stbStatus->setFont(fonteSistema(true));
    stbStatus->setSizeGripEnabled(false);
    posicionar(stbStatus, 0, 7740, 5145, 300);
    const int larguras[] = {2700, 1125, 1000};
    for (int i = 0; i < 3; ++i) {
        stbPaineis[i] = new QLabel(stbStatus);
        stbPaineis[i]->setFont(fonteSistema(true));
        stbPaineis[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        stbPaineis[i]->setFixedWidth(twipsParaPixels(larguras[i]));
        stbStatus->addWidget(stbPaineis[i]);
    }

    tmrHora = new QTimer(this);
    tmrHora->setInterval(kIntervaloRelogio);
}

void frmVantor::definirOrdemTabulacao() {
    const std::vector<QWidget*> ordem = {
        cmbProduto,     optDiretorio[0], optDiretorio[1], txtPath,         cmdPath,
        txtNomeArquivo, OptBanco[0],     chkStartLog,     txtDataSource,   txtInitialCatalog,
        txtUserID,      txtPassword,     txtVersao,       txtCache,        txtTrace,
        TxtQtdConexoes, txtTemplates,    txtTimeProced,   txtTimeConexoes, cmdOperacao[1],
        cmdOperacao[2], cmdOperacao[3],  cmdOperacao[4],  OptBanco[1],     CmbBancoConexao,
        cmdOperacao[0],
    };
    for (size_t i = 1; i < ordem.size(); ++i) {
        setTabOrder(ordem[i - 1], ordem[i]);
    }
}

void frmVantor::ligarEventos() {
    connect(cmbProduto, &QComboBox::currentIndexChanged, this, [this] { cmbProduto_Click(); });
    connect(CmbBancoConexao, &QComboBox::currentIndexChanged, this,
            [this] { CmbBancoConexao_Click(); });
    for (int i = 0; i < static_cast<int>(cmdOperacao.size()); ++i) {
        connect(cmdOperacao[i], &QPushButton::clicked, this, [this, i] { cmdOperacao_Click(i); });
    }
    for (int i = 0; i < 2; ++i) {
        connect(OptBanco[i], &QRadioButton::toggled, this, [this, i](bool marcado) {
            if (marcado) {
                OptBanco_Click(i);
            }
        });
        connect(optDiretorio[i], &QRadioButton::toggled, this, [this, i](bool marcado) {
            if (marcado) {
                optDiretorio_Click(i);
            }
        });
    }
    connect(cmdPath, &QPushButton::clicked, this, [this] { cmdPath_Click(); });
    connect(tmrHora, &QTimer::timeout, this, [this] { tmrHora_Timer(); });
    tmrHora->start();
}

QString frmVantor::painelStatus(int posicao) const {
    return stbPaineis.at(posicao - 1)->text();
}

void frmVantor::setPainelStatus(int posicao, const QString& texto) {
    stbPaineis.at(posicao - 1)->setText(texto);
}

QString frmVantor::diretorioPrograma() {
    return currentDirectory();
}

QColor frmVantor::corSistema(int indice) {
    const QPalette paleta = QApplication::palette();
    return indice == kCorFundoJanela ? paleta.color(QPalette::Active, QPalette::Base)
                                     : paleta.color(QPalette::Active, QPalette::Window);
}

void frmVantor::Form_Load() {
    try {
        fileLoaded = false;
        sbLimpaTela();
        tmrHora_Timer();
        sbHabilitaTela(kModoOcioso);
        sbCarregaProdutos();
    } catch (...) {
        relatarFalha(kFalhaCarga, MessageBox::kCaptionAttention);
    }
}

// The failure being handled, in the window's failure message; call only inside a catch block.
void frmVantor::relatarFalha(const QString& inicio, const QString& titulo) {
    mensagens_->show(failureMessage(inicio, currentError()), MessageBox::kCritical, titulo);
}

void frmVantor::tmrHora_Timer() {
    setPainelStatus(2, versaoPrograma());
    setPainelStatus(3, QTime::currentTime().toString(QStringLiteral("HH:mm")));
}

void frmVantor::sbLimpaTela() {
    cmbProduto->setCurrentIndex(-1);
    optDiretorio[0]->setChecked(true);
    {
        const QSignalBlocker bloqueio(CmbBancoConexao);
        CmbBancoConexao->clear();
        CmbBancoConexao->clearEditText();
    }
    OptBanco[0]->setChecked(true);
    txtPath->clear();
    txtNomeArquivo->clear();
    chkStartLog->setChecked(false);
    for (QLineEdit* campo :
         {txtDataSource, txtInitialCatalog, txtUserID, txtPassword, txtVersao, txtCache, txtTrace,
          TxtQtdConexoes, txtTemplates, txtTimeProced, txtTimeConexoes}) {
        campo->clear();
    }
    Frame2->setEnabled(true);
    loadBuffer = QString(kTamanhoBuffer, u' ');
    fileLoaded = false;
    storedUserId.clear();
    storedPassword.clear();
}

void frmVantor::sbHabilitaTela(int modo) {
    modoTela = modo;
    if (modo == kModoOcioso || modo == kModoArquivoSimples || modo == kModoArquivoSecoes) {
        const bool ocioso = modo == kModoOcioso;
        const bool simples = modo == kModoArquivoSimples;
        const bool secoes = modo == kModoArquivoSecoes;
        cmdOperacao[0]->setEnabled(ocioso);
        cmdOperacao[1]->setEnabled(!ocioso);
        cmdOperacao[2]->setEnabled(!ocioso);
        cmdOperacao[3]->setEnabled(true);
        cmdOperacao[4]->setEnabled(!ocioso);
        cmbProduto->setEnabled(ocioso);
        optDiretorio[0]->setEnabled(true);
        optDiretorio[1]->setEnabled(true);
        const bool outro = optDiretorio[1]->isChecked();
        sbHabilitaCampo(outro, txtPath);
        cmdPath->setEnabled(outro);
        txtNomeArquivo->setEnabled(true);
        setPainelStatus(1, QString());
        CmbBancoConexao->setEnabled(simples);
        OptBanco[0]->setEnabled(!ocioso);
        OptBanco[1]->setEnabled(!ocioso);
        chkStartLog->setEnabled(secoes);
        chkStartLog->setChecked(false);
        for (QLineEdit* campo : {txtDataSource, txtInitialCatalog, txtUserID, txtPassword}) {
            sbHabilitaCampo(!ocioso, campo);
        }
        sbHabilitaCampo(secoes, txtVersao);
        for (QLineEdit* campo :
             {txtCache, txtTrace, TxtQtdConexoes, txtTemplates, txtTimeProced, txtTimeConexoes}) {
            sbHabilitaCampo(simples, campo);
        }
        if (!ocioso) {
            Frame2->setEnabled(false);
        }
    }
    QCoreApplication::processEvents();
}

void frmVantor::sbHabilitaCampo(bool habilita, QLineEdit* campo) {
    campo->setEnabled(habilita);
    QPalette paleta = campo->palette();
    paleta.setColor(QPalette::Base, corSistema(habilita ? kCorFundoJanela : kCorBordaInativa));
    campo->setPalette(paleta);
}

void frmVantor::sbCarregaProdutos() {
    const QSignalBlocker bloqueio(cmbProduto);
    cmbProduto->clear();
    cmbProduto->addItems(nomesProdutos());
    cmbProduto->setCurrentIndex(-1);
}

void frmVantor::cmbProduto_Click() {
    txtNomeArquivo->setText(nomeArquivoProduto(cmbProduto->currentIndex()));
}

void frmVantor::sbCarregaBancos() {
    const int produto = cmbProduto->currentIndex();
    {
        const QSignalBlocker bloqueio(CmbBancoConexao);
        CmbBancoConexao->clear();
        CmbBancoConexao->addItems(conexoesOferecidas(produto, loadBuffer));
        CmbBancoConexao->setCurrentIndex(-1);
    }
    CmbBancoConexao->lineEdit()->setReadOnly(produto != kTVD);
    CmbBancoConexao->setCurrentIndex(0);
    CmbBancoConexao->setEnabled(true);
}

void frmVantor::CmbBancoConexao_Click() {
    CarregaTela();
}

void frmVantor::OptBanco_Click(int index) {
    if (modoTela != kModoOcioso) {
        txtInitialCatalog->clear();
        sbHabilitaCampo(index == 0, txtInitialCatalog);
    }
}

void frmVantor::optDiretorio_Click(int index) {
    sbHabilitaCampo(index == 1, txtPath);
    cmdPath->setEnabled(index == 1);
}

void frmVantor::abrirEmOutroDiretorio(const QString& dir) {
    optDiretorio[1]->setChecked(true);
    txtPath->setText(dir);
}

void frmVantor::cmdPath_Click() {
    try {
        if (!diretorio_) {
            diretorio_ = std::make_unique<frmDiretorio>(mensagens_, this);
        }
        diretorio_->sDirPadrao = diretorioPrograma();
        diretorio_->exec();
        const QString sDir = diretorio_->sDir;
        txtPath->setText(sDir.endsWith(u'/') ? sDir : sDir + u'/');
        diretorio_->hide();
    } catch (...) {
        relatarFalha(QStringLiteral("Ocorreu o seguinte erro."), MessageBox::kCaptionError);
    }
}

QString frmVantor::fnStrArquivo() {
    try {
        const QString diretorio =
            optDiretorio[0]->isChecked() ? diretorioPrograma() : txtPath->text();
        return diretorio + u'/' + semBrancos(txtNomeArquivo->text());
    } catch (...) {
        mensagens_->show(
            inlineFailureMessage(QStringLiteral("Erro ao montar path do arquivo"), currentError()),
            MessageBox::kCritical, MessageBox::kCaptionAttention);
        return {};
    }
}

void frmVantor::cmdOperacao_Click(int index) {
    const InputExclusion exclusao(this);
    try {
        const int produto = cmbProduto->currentIndex();
        switch (index) {
            case 0:
                if (produto < 0) {
                    mensagens_->show(QStringLiteral("Selecione o Produto!"),
                                     MessageBox::kInformation, MessageBox::kCaptionAttention);
                    return;
                }
                sbHabilitaTela(modoTelaProduto(produto));
                CarregaArquivo();
                sbCarregaBancos();
                break;
            case 1:
                if (fnValidaCampos(produto)) {
                    sbGeraArquivo(storedUserId, storedPassword);
                }
                break;
            case 2:
                sbHabilitaTela(kModoOcioso);
                sbLimpaTela();
                break;
            case 3:
                if (mensagens_->show(QStringLiteral("Deseja realmente fechar?"),
                                     MessageBox::kStyleConfirm,
                                     MessageBox::kCaptionAttention) != MessageBox::kNo) {
                    close();
                }
                break;
            case 4:
                if (fnValidaCampos(produto)) {
                    sbTestaConexao(storedUserId, storedPassword);
                }
                break;
            default:
                break;
        }
    } catch (...) {
        relatarFalha(kFalhaOperacao, MessageBox::kCaptionError);
    }
}

ConfigRecord frmVantor::registroTela() const {
    ConfigRecord r;
    r.sqlServer = OptBanco[0]->isChecked();
    r.dataSource = txtDataSource->text();
    r.initialCatalog = txtInitialCatalog->text();
    r.userId = txtUserID->text();
    r.password = txtPassword->text();
    r.versao = txtVersao->text();
    r.startLog = chkStartLog->isChecked();
    r.cache = txtCache->text();
    r.trace = txtTrace->text();
    r.qtdConexoes = TxtQtdConexoes->text();
    r.templates = txtTemplates->text();
    r.timeConexoes = txtTimeConexoes->text();
    r.timeProced = txtTimeProced->text();
    return r;
}

void frmVantor::CarregaTela() {
    try {
        const int produto = cmbProduto->currentIndex();
        const ConexaoLocalizada conexao =
            localizarConexao(loadBuffer, produto, CmbBancoConexao->currentText());
        if (conexao.formatoAntigo) {
            setPainelStatus(1,
                            QStringLiteral("Arquivo no formato antigo!Selecione o Banco Conexão"));
        }
        for (const CampoLido& campo : lerCampos(conexao.linha)) {
            mostrarCampo(campo.campo, campo.valor);
        }
        if (conexao.naoEncontrada) {
            mostrarSugeridos();
            setPainelStatus(1, QStringLiteral("Paramêtros Sugeridos!"));
        }
    } catch (...) {
        relatarFalha(kFalhaCarga, MessageBox::kCaptionAttention);
        sbHabilitaTela(kModoOcioso);
        sbLimpaTela();
        fso.reset();
    }
}

void frmVantor::mascarar(QLineEdit* campo, bool mascara) {
    campo->setEchoMode(mascara ? QLineEdit::Password : QLineEdit::Normal);
}

// A stored user id or password is kept out of its box, which shows a masked placeholder.
void frmVantor::guardarOculto(QString& guardado, QLineEdit* campo, const QString& valor) {
    guardado = valor;
    mascarar(campo, true);
    // Every text box of the window is a TextBox.
    static_cast<TextBox*>(campo)->showPlaceholder(kSeisBrancos);
}

void frmVantor::mostrarCampo(Campo campo, const QString& valor) {
    switch (campo) {
        case Campo::Provider:
            OptBanco[provedorSqlServer(valor) ? 0 : 1]->setChecked(true);
            break;
        case Campo::UserId:
            guardarOculto(storedUserId, txtUserID, valor);
            break;
        case Campo::Password:
            guardarOculto(storedPassword, txtPassword, valor);
            break;
        case Campo::StartLog:
            chkStartLog->setChecked(true);
            break;
        case Campo::DataSource:
            txtDataSource->setText(valor);
            break;
        case Campo::InitialCatalog:
            txtInitialCatalog->setText(valor);
            break;
        case Campo::Versao:
            txtVersao->setText(valor);
            break;
        case Campo::Cache:
            txtCache->setText(valor);
            break;
        case Campo::Trace:
            txtTrace->setText(valor);
            break;
        case Campo::QtdConexoes:
            TxtQtdConexoes->setText(valor);
            break;
        case Campo::Templates:
            txtTemplates->setText(valor);
            break;
        case Campo::TimeConexoes:
            txtTimeConexoes->setText(valor);
            break;
        case Campo::TimeProced:
            txtTimeProced->setText(valor);
            break;
    }
}

void frmVantor::mostrarSugeridos() {
    const ValoresSugeridos v = valoresSugeridos(cmbProduto->currentIndex(), modoTela);
    mascarar(txtUserID, false);
    // Selecting SQL Server first: its click empties the database name, which is then filled.
    OptBanco[0]->setChecked(true);
    txtDataSource->setText(v.dataSource);
    txtInitialCatalog->setText(v.initialCatalog);
    txtUserID->setText(v.userId);
    txtPassword->setText(v.password);
    const std::pair<QLineEdit*, const std::optional<QString>*> opcionais[] = {
        {txtCache, &v.cache},
        {txtTrace, &v.trace},
        {TxtQtdConexoes, &v.qtdConexoes},
        {txtTemplates, &v.templates},
        {txtTimeConexoes, &v.timeConexoes},
        {txtTimeProced, &v.timeProced},
        {txtVersao, &v.versao},
    };
    for (const auto& [campo, valor] : opcionais) {
        if (valor->has_value()) {
            campo->setText(**valor);
        }
    }
}

}  // namespace vantor
