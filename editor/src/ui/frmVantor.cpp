/*
 * Builds and drives the editor's main window. The constructor lays out every control in twips,
 * names them, sets the tab order, wires signals to the event procedures and then runs Form_Load.
 * Before each session call, the event procedures copy the product, directory choice and file name
 * into session_ through syncSession, then show what the session answers, such as the connection
 * list or one connection's fields. sbHabilitaTela keeps modoTela and the enabled state of buttons
 * and boxes in step as the window moves between idle and an open file. A failure inside a
 * procedure is caught there and shown through messages_, so it does not leave the window.
 */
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
#include "core/Messages.h"
#include "core/RuntimeError.h"
#include "ui/Accessibility.h"
#include "ui/InputExclusion.h"
#include "ui/QtMessageBox.h"
#include "ui/TextBox.h"
#include "ui/Twips.h"
#include "ui/frmDiretorio.h"

namespace vantor {

namespace {

const QString kTitle = QStringLiteral("Manutenção de arquivo de conexão com banco");
// What a masked box shows in place of a stored user id or password.
const QString kPlaceholder = QStringLiteral("      ");
// The interval is in milliseconds, so the clock panel refreshes once a minute.
constexpr int kClockInterval = 60000;
// These are indexes for systemColor. Any index other than kWindowBackground yields the window
// colour.
constexpr int kWindowBackground = 5;
constexpr int kInactiveBorder = 11;
// These are the values of modoTela. sbHabilitaTela changes controls only for these three modes.
constexpr int kIdleMode = 0;
constexpr int kSingleLineMode = 3;
constexpr int kSectionedMode = 4;

// Masked boxes show "*" for each character, whatever the platform's own mask is.
class MaskStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        // Only the password-character hint is replaced. Every other hint goes to the base style
        // unchanged.
        if (hint == SH_LineEdit_PasswordCharacter) {
            return '*';
        }
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// Creates a control parented to container, so Qt deletes it with the container, and gives it the
// system font (bold for captions and buttons).
template <typename T>
T* makeControl(QWidget* container, bool bold = false) {
    T* control = new T(container);
    control->setFont(systemFont(bold));
    return control;
}

// Same as the overload above, then sets the caption text, which may carry an "&" access key.
template <typename T>
T* makeControl(const QString& caption, QWidget* container, bool bold = false) {
    T* control = makeControl<T>(container, bold);
    control->setText(caption);
    return control;
}

// An etched horizontal rule, the decoration between groups of fields.
void etchedRule(QWidget* container, int left, int top, int width) {
    auto* rule = new QFrame(container);
    rule->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    // The height is fixed at 30 twips. The left, top and width arguments are in twips too, and
    // twips converts all of them to pixels.
    rule->setGeometry(twips(left, top, width, 30));
}

QGroupBox* createFrame(const QString& caption, QWidget* container, bool bold = false) {
    auto* frame = new QGroupBox(caption, container);
    frame->setFont(systemFont(bold));
    return frame;
}

// The window mode once a product's file is open.
int modeFor(Product product) {
    // isSectioned decides the mode: sectioned products open in mode 4, all others in mode 3.
    return isSectioned(product) ? kSectionedMode : kSingleLineMode;
}

// Each part is zero-padded to two decimal digits, so version 1.2.13 shows as "V.01.02.13".
QString programVersion() {
    return QStringLiteral("V.%1.%2.%3")
        .arg(VANTOR_VERSION_MAJOR, 2, 10, QChar(u'0'))
        .arg(VANTOR_VERSION_MINOR, 2, 10, QChar(u'0'))
        .arg(VANTOR_VERSION_PATCH, 2, 10, QChar(u'0'));
}

}  // namespace

// The order matters. The controls must exist before they are named and put in tab order. Form_Load
// runs last, after connectEvents, so the option toggles it makes also run their event procedures.
frmVantor::frmVantor(std::shared_ptr<MessageBox> messages, ConfigSession session, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      messages_(messages ? std::move(messages) : std::make_shared<QtMessageBox>()),
      session_(std::move(session)) {
    setObjectName(QStringLiteral("frmVantor"));
    setWindowTitle(kTitle);
    setFont(systemFont());
    // The window is fixed in size. Every geometry in this file is given in twips and converted to
    // pixels.
    setFixedSize(twipsToPixels(5145), twipsToPixels(8040));
    createControls();
    nameControls();
    nameForScreenReaders(this);
    defineTabOrder();
    connectEvents();
    centerOnScreen(this);
    Form_Load();
}

// This is defined here rather than in the header because picker_ holds a frmDiretorio, which the
// header only forward-declares.
frmVantor::~frmVantor() = default;

void frmVantor::createControls() {
    etchedRule(this, 0, 0, 5145);
    Label1 = makeControl<QLabel>(QStringLiteral("Identificação do Produto"), this, true);
    place(Label1, 675, 120, 2235, 225);
    cmbProduto = makeControl<QComboBox>(this);
    place(cmbProduto, 2880, 75, 1680, 315);

    Frame2 = createFrame(QStringLiteral("Diretório de Pesquisa"), this, true);
    place(Frame2, 75, 480, 5000, 1515);
    optDiretorio[0] = makeControl<QRadioButton>(QStringLiteral("Diretório atual"), Frame2);
    place(optDiretorio[0], 150, 270, 3285, 225);
    optDiretorio[1] = makeControl<QRadioButton>(QStringLiteral("Outro:"), Frame2);
    place(optDiretorio[1], 150, 540, 870, 225);
    txtPath = makeControl<TextBox>(Frame2);
    place(txtPath, 1005, 480, 2895, 285);
    cmdPath = makeControl<QPushButton>(QStringLiteral("..."), Frame2, true);
    place(cmdPath, 3885, 480, 495, 300);
    etchedRule(Frame2, 60, 920, 4880);
    Label3 = makeControl<QLabel>(QStringLiteral("Nome Arquivo:"), Frame2);
    place(Label3, 90, 1095, 1155, 195);
    txtNomeArquivo = makeControl<TextBox>(Frame2);
    place(txtNomeArquivo, 1260, 1050, 2580, 285);
    cmdOperacao[0] = makeControl<QPushButton>(QStringLiteral("&OK"), Frame2, true);
    place(cmdOperacao[0], 4080, 1000, 615, 360);
    Label1->setBuddy(cmbProduto);
    Label3->setBuddy(txtNomeArquivo);
    // The path box has no label of its own: the option that enables it names it.
    txtPath->setAccessibleName(withoutAccessKey(optDiretorio[1]->text()));

    Frame4 = createFrame(QString(), this);
    place(Frame4, 75, 2040, 5000, 735);
    Label2[0] = makeControl<QLabel>(QStringLiteral("Banco de dados conexão:"), Frame4, true);
    place(Label2[0], 120, 240, 2355, 255);
    CmbBancoConexao = makeControl<QComboBox>(Frame4);
    // The box is editable so a new connection name can be typed. NoInsert keeps a typed name out
    // of the item list.
    CmbBancoConexao->setEditable(true);
    CmbBancoConexao->setInsertPolicy(QComboBox::NoInsert);
    // A typed name is a new connection until saved: completing "Hist" to "Historico", or
    // looking a typed name up when the box is left, would save over that section.
    CmbBancoConexao->setCompleter(nullptr);
    QObject::disconnect(CmbBancoConexao->lineEdit(), &QLineEdit::editingFinished, CmbBancoConexao,
                        nullptr);
    place(CmbBancoConexao, 2415, 210, 2025, 315);
    Label2[0]->setBuddy(CmbBancoConexao);

    Frame3 = createFrame(QString(), this);
    place(Frame3, 75, 2760, 5000, 3645);
    Label2[1] = makeControl<QLabel>(QStringLiteral("Banco de dados:"), Frame3, true);
    place(Label2[1], 105, 210, 1515, 255);
    OptBanco[0] = makeControl<QRadioButton>(QStringLiteral("SQL"), Frame3);
    place(OptBanco[0], 2085, 210, 615, 255);
    OptBanco[1] = makeControl<QRadioButton>(QStringLiteral("Oracle"), Frame3);
    place(OptBanco[1], 3240, 210, 855, 255);
    etchedRule(Frame3, 60, 530, 4880);
    chkStartLog = makeControl<QCheckBox>(QStringLiteral("Gerar Log"), Frame3);
    // At 1005 twips wide the caption was cut at 96 DPI.
    place(chkStartLog, 3390, 660, 1400, 255);

    // box is a reference to the member pointer, so the loop below stores each new TextBox straight
    // into txtDataSource and the rest.
    struct Labelled {
        Field field;
        QLineEdit*& box;
        const char* caption;
        int captionLeft, captionTop, left, top, width, height;
    };
    const Labelled boxes[] = {
        {Field::DataSource, txtDataSource, "Servidor:", 105, 1035, 820, 1020, 1600, 285},
        {Field::InitialCatalog, txtInitialCatalog, "Banco:", 2580, 1035, 3180, 1005, 1600, 285},
        {Field::UserId, txtUserID, "Usuário:", 105, 1413, 820, 1395, 1600, 280},
        {Field::Password, txtPassword, "Senha:", 2580, 1410, 3180, 1380, 1600, 285},
        {Field::Version, txtVersao, "Versão:", 105, 1785, 1710, 1775, 795, 285},
        {Field::CacheSize, txtCache, "Cache:", 2580, 1785, 3600, 1755, 810, 285},
        {Field::TraceLevel, txtTrace, "Nível de Trace:", 105, 2170, 1710, 2145, 795, 285},
        {Field::ConnectionCount, TxtQtdConexoes, "Quant. Conexoes:", 2580, 2175, 3975, 2145, 435,
         285},
        {Field::TemplateName, txtTemplates, "Templates:", 105, 2520, 960, 2490, 3450, 285},
        {Field::ProcedureTimeout, txtTimeProced, "Procedures:", 855, 2880, 2055, 2850, 450, 280},
        {Field::ConnectionTimeout, txtTimeConexoes, "Conexão:", 840, 3225, 2040, 3210, 465, 280},
    };
    for (const Labelled& c : boxes) {
        auto* caption = makeControl<QLabel>(QString::fromUtf8(c.caption), Frame3);
        place(caption, c.captionLeft, c.captionTop);
        c.box = makeControl<TextBox>(Frame3);
        // The object name comes from the field table. textBox(info) later finds the box by this
        // name, so it must match infoOf(field).control.
        c.box->setObjectName(QLatin1String(infoOf(c.field).control));
        place(c.box, c.left, c.top, c.width, c.height);
        caption->setBuddy(c.box);
    }
    auto* timeout = makeControl<QLabel>(QStringLiteral("Timeout"), Frame3);
    place(timeout, 105, 2925);

    // Only the four connection-identity boxes select all their text when they take focus.
    for (QLineEdit* box : {txtDataSource, txtInitialCatalog, txtUserID, txtPassword}) {
        static_cast<TextBox*>(box)->setSelectAllOnFocus(true);
    }

    // Both boxes share one style object. Parenting it to the window makes Qt delete it with the
    // window, because setStyle does not take ownership.
    auto* mask = new MaskStyle;
    mask->setParent(this);
    txtUserID->setStyle(mask);
    txtPassword->setStyle(mask);
    // Only the password starts masked. The user id is masked when showPlaceholder fills it and
    // unmasked again by showSuggested.
    setMasked(txtPassword, true);

    Frame1 = createFrame(QString(), this);
    place(Frame1, 60, 6420, 5000, 1185);
    const std::pair<const char*, QRect> buttons[] = {
        {"S&alvar", twips(700, 240, 1110, 360)},
        {"&Cancelar", twips(1900, 225, 1110, 360)},
        {"&Sair", twips(3100, 225, 1110, 360)},
        {"&Testar Conexão Banco de Dados", twips(250, 720, 4455, 360)},
    };
    // cmdOperacao[0] is the OK button in the directory frame. Indexes 1 to 4 are save, cancel,
    // exit and test, matching the cases of cmdOperacao_Click; buttons[i - 1] supplies each caption
    // and rectangle.
    for (int i = 1; i <= 4; ++i) {
        cmdOperacao[i] =
            makeControl<QPushButton>(QString::fromUtf8(buttons[i - 1].first), Frame1, true);
        cmdOperacao[i]->setGeometry(buttons[i - 1].second);
    }

    stbStatus = new QStatusBar(this);
    stbStatus->setFont(systemFont(true));
    stbStatus->setSizeGripEnabled(false);
    place(stbStatus, 0, 7740, 5145, 300);
    // These are the widths in twips of panels 1 to 3. Panel 1 holds messages, panel 2 the version
    // and panel 3 the clock.
    const int widths[] = {2700, 1125, 1000};
    for (int i = 0; i < 3; ++i) {
        statusPanels_[i] = new QLabel(stbStatus);
        statusPanels_[i]->setFont(systemFont(true));
        statusPanels_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        statusPanels_[i]->setFixedWidth(twipsToPixels(widths[i]));
        stbStatus->addWidget(statusPanels_[i]);
    }

    // The timer is started in connectEvents, once its timeout is connected.
    tmrHora = new QTimer(this);
    tmrHora->setInterval(kClockInterval);
}

// The text boxes from the field table were already named in createControls and are not repeated
// here.
void frmVantor::nameControls() {
    const std::pair<QObject*, const char*> named[] = {
        {Label1, "Label1"},
        {cmbProduto, "cmbProduto"},
        {Frame1, "Frame1"},
        {Frame2, "Frame2"},
        {Frame3, "Frame3"},
        {Frame4, "Frame4"},
        {txtPath, "txtPath"},
        {cmdPath, "cmdPath"},
        {Label3, "Label3"},
        {txtNomeArquivo, "txtNomeArquivo"},
        {CmbBancoConexao, "CmbBancoConexao"},
        {chkStartLog, "chkStartLog"},
        {stbStatus, "stbStatus"},
        {tmrHora, "tmrHora"},
    };
    for (const auto& [control, name] : named) {
        control->setObjectName(QLatin1String(name));
    }
    // Arrays of controls are named with their index: "cmdOperacao(4)".
    const auto nameArray = [](const auto& controls, const char* name) {
        for (size_t i = 0; i < controls.size(); ++i) {
            controls[i]->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i));
        }
    };
    nameArray(optDiretorio, "optDiretorio");
    nameArray(cmdOperacao, "cmdOperacao");
    nameArray(Label2, "Label2");
    nameArray(OptBanco, "OptBanco");
    // Panels are numbered from 1, unlike the arrays above, which count from 0; this matches the
    // positions statusPanel takes.
    for (size_t i = 0; i < statusPanels_.size(); ++i) {
        statusPanels_[i]->setObjectName(QStringLiteral("stbStatus.Panels(%1)").arg(i + 1));
    }
}

// setTabOrder links each widget to the next in the list, so Tab walks this exact sequence and ends
// at cmdOperacao[0].
void frmVantor::defineTabOrder() {
    const std::vector<QWidget*> order = {
        cmbProduto,     optDiretorio[0], optDiretorio[1], txtPath,         cmdPath,
        txtNomeArquivo, OptBanco[0],     chkStartLog,     txtDataSource,   txtInitialCatalog,
        txtUserID,      txtPassword,     txtVersao,       txtCache,        txtTrace,
        TxtQtdConexoes, txtTemplates,    txtTimeProced,   txtTimeConexoes, cmdOperacao[1],
        cmdOperacao[2], cmdOperacao[3],  cmdOperacao[4],  OptBanco[1],     CmbBancoConexao,
        cmdOperacao[0],
    };
    for (size_t i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
}

void frmVantor::connectEvents() {
    // currentIndexChanged also fires when code changes the index. This is why the refills of both
    // combo boxes run under a QSignalBlocker.
    connect(cmbProduto, &QComboBox::currentIndexChanged, this, [this] { cmbProduto_Click(); });
    connect(CmbBancoConexao, &QComboBox::currentIndexChanged, this,
            [this] { CmbBancoConexao_Click(); });
    // Each lambda captures its own index, so one procedure serves all five buttons.
    for (int i = 0; i < static_cast<int>(cmdOperacao.size()); ++i) {
        connect(cmdOperacao[i], &QPushButton::clicked, this, [this, i] { cmdOperacao_Click(i); });
    }
    for (int i = 0; i < 2; ++i) {
        // toggled fires for the button turned off and for the one turned on. Acting only on
        // checked runs the procedure once per change.
        connect(OptBanco[i], &QRadioButton::toggled, this, [this, i](bool checked) {
            if (checked) {
                OptBanco_Click(i);
            }
        });
        connect(optDiretorio[i], &QRadioButton::toggled, this, [this, i](bool checked) {
            if (checked) {
                optDiretorio_Click(i);
            }
        });
    }
    connect(cmdPath, &QPushButton::clicked, this, [this] { cmdPath_Click(); });
    connect(tmrHora, &QTimer::timeout, this, [this] { tmrHora_Timer(); });
    tmrHora->start();
}

// position counts from 1. at() throws std::out_of_range for anything outside 1 to 3.
QString frmVantor::statusPanel(int position) const {
    return statusPanels_.at(position - 1)->text();
}

void frmVantor::setStatusPanel(int position, const QString& text) {
    statusPanels_.at(position - 1)->setText(text);
}

// Index 5 yields the Base colour, the background of edit fields. Any other index yields the Window
// colour, which sbHabilitaCampo uses to grey a disabled box.
QColor frmVantor::systemColor(int index) {
    const QPalette palette = QApplication::palette();
    return index == kWindowBackground ? palette.color(QPalette::Active, QPalette::Base)
                                      : palette.color(QPalette::Active, QPalette::Window);
}

// Searches all descendants by object name and returns null if no child carries info.control.
QLineEdit* frmVantor::textBox(const FieldInfo& info) const {
    return findChild<QLineEdit*>(QLatin1String(info.control));
}

// The clock panels are filled at once instead of waiting a minute for the first tick. The window
// then enters idle mode and the product list is loaded.
void frmVantor::Form_Load() {
    try {
        sbLimpaTela();
        tmrHora_Timer();
        sbHabilitaTela(kIdleMode);
        sbCarregaProdutos();
    } catch (...) {
        reportFailure(messages::kLoadFailure, MessageBox::kCaptionAttention);
    }
}

// The failure being handled, in the window's failure message; call only inside a catch block.
void frmVantor::reportFailure(const QString& lead, const QString& caption) {
    messages_->show(failureMessage(lead, currentError()), MessageBox::kCritical, caption);
}

void frmVantor::tmrHora_Timer() {
    setStatusPanel(2, programVersion());
    setStatusPanel(3, QTime::currentTime().toString(QStringLiteral("HH:mm")));
}

// Resets every control and the session, so the next operation starts with no file. The connection
// box is cleared under a blocker so CarregaTela does not run for an empty name.
void frmVantor::sbLimpaTela() {
    cmbProduto->setCurrentIndex(-1);
    optDiretorio[0]->setChecked(true);
    {
        const QSignalBlocker blocker(CmbBancoConexao);
        CmbBancoConexao->clear();
        CmbBancoConexao->clearEditText();
    }
    OptBanco[0]->setChecked(true);
    txtPath->clear();
    txtNomeArquivo->clear();
    chkStartLog->setChecked(false);
    // Fields without a text member have no box of their own and are skipped.
    for (const FieldInfo& info : kFields) {
        if (info.text) {
            textBox(info)->clear();
        }
    }
    Frame2->setEnabled(true);
    session_.reset();
}

void frmVantor::sbHabilitaTela(int modo) {
    modoTela = modo;
    // Any other mode is stored in modoTela but changes no control.
    if (modo == kIdleMode || modo == kSingleLineMode || modo == kSectionedMode) {
        const bool idle = modo == kIdleMode;
        const bool singleLine = modo == kSingleLineMode;
        const bool sectioned = modo == kSectionedMode;
        // OK (load) is usable only when idle. Save, cancel and test need an open file. Exit is
        // always enabled.
        cmdOperacao[0]->setEnabled(idle);
        cmdOperacao[1]->setEnabled(!idle);
        cmdOperacao[2]->setEnabled(!idle);
        cmdOperacao[3]->setEnabled(true);
        cmdOperacao[4]->setEnabled(!idle);
        cmbProduto->setEnabled(idle);
        optDiretorio[0]->setEnabled(true);
        optDiretorio[1]->setEnabled(true);
        // The path box and its button follow the directory option, not the mode.
        const bool other = optDiretorio[1]->isChecked();
        sbHabilitaCampo(other, txtPath);
        cmdPath->setEnabled(other);
        txtNomeArquivo->setEnabled(true);
        setStatusPanel(1, QString());
        CmbBancoConexao->setEnabled(singleLine);
        OptBanco[0]->setEnabled(!idle);
        OptBanco[1]->setEnabled(!idle);
        chkStartLog->setEnabled(sectioned);
        // Entering any mode unticks the log box. showField ticks it again when the loaded
        // connection has StartLog.
        chkStartLog->setChecked(false);
        // A box is open for editing exactly when the open kind of product requires it.
        const Product kind = sectioned ? Product::GuiPLM : Product::PLM;
        for (const FieldInfo& info : kFields) {
            if (info.text) {
                sbHabilitaCampo(!idle && info.required[static_cast<size_t>(kind)], textBox(info));
            }
        }
        // The directory frame stays disabled while a file is open. Only sbLimpaTela enables it
        // again.
        if (!idle) {
            Frame2->setEnabled(false);
        }
    }
    // Handles pending events so the changed controls repaint before the caller goes on.
    QCoreApplication::processEvents();
}

// Besides enabling the box, this paints its background: the Base colour when enabled and the
// Window colour when disabled.
void frmVantor::sbHabilitaCampo(bool habilita, QLineEdit* campo) {
    campo->setEnabled(habilita);
    QPalette palette = campo->palette();
    palette.setColor(QPalette::Base, systemColor(habilita ? kWindowBackground : kInactiveBorder));
    campo->setPalette(palette);
}

void frmVantor::sbCarregaProdutos() {
    // Signals are blocked so the refill does not run cmbProduto_Click. Index -1 leaves no product
    // chosen until the user picks one.
    const QSignalBlocker blocker(cmbProduto);
    cmbProduto->clear();
    cmbProduto->addItems(productNames());
    cmbProduto->setCurrentIndex(-1);
}

void frmVantor::cmbProduto_Click() {
    // This runs on every index change, including the change to -1 that sbLimpaTela makes.
    txtNomeArquivo->setText(fileNameOf(productAt(cmbProduto->currentIndex())));
}

// The list is filled with signals blocked and the index at -1. setCurrentIndex(0) outside the
// blocker then changes the index once, which runs CarregaTela for the first connection. With an
// empty list, index 0 does not exist, the index stays -1 and nothing loads.
void frmVantor::sbCarregaBancos() {
    syncSession();
    {
        const QSignalBlocker blocker(CmbBancoConexao);
        CmbBancoConexao->clear();
        CmbBancoConexao->addItems(session_.offeredConnections());
        CmbBancoConexao->setCurrentIndex(-1);
    }
    // With the edit text read-only, only listed names can be chosen when the session accepts no
    // new connection.
    CmbBancoConexao->lineEdit()->setReadOnly(!session_.acceptsNewConnections());
    CmbBancoConexao->setCurrentIndex(0);
    CmbBancoConexao->setEnabled(true);
}

void frmVantor::CmbBancoConexao_Click() {
    CarregaTela();
}

// While a file is open, choosing SQL empties and enables the database box, and choosing Oracle
// empties and disables it. In idle mode nothing changes.
void frmVantor::OptBanco_Click(int index) {
    if (modoTela != kIdleMode) {
        txtInitialCatalog->clear();
        sbHabilitaCampo(index == 0, txtInitialCatalog);
    }
}

void frmVantor::optDiretorio_Click(int index) {
    sbHabilitaCampo(index == 1, txtPath);
    cmdPath->setEnabled(index == 1);
}

// Checking the option runs optDiretorio_Click through toggled, which enables the path box before
// it is filled.
void frmVantor::startInOtherDirectory(const QString& dir) {
    optDiretorio[1]->setChecked(true);
    txtPath->setText(dir);
}

void frmVantor::cmdPath_Click() {
    try {
        // The picker is created once and reused on later clicks. sDirPadrao is reset to the
        // current directory before each show.
        if (!picker_) {
            picker_ = std::make_unique<frmDiretorio>(messages_, this);
        }
        picker_->sDirPadrao = currentDirectory();
        picker_->exec();
        const QString sDir = picker_->sDir;
        // A trailing slash is added when missing, so "/data/cfg" becomes "/data/cfg/".
        txtPath->setText(sDir.endsWith(u'/') ? sDir : sDir + u'/');
        picker_->hide();
    } catch (...) {
        reportFailure(messages::kFailure, MessageBox::kCaptionError);
    }
}

// Hands the product and the directory group's choice to the session.
void frmVantor::syncSession() {
    session_.setProduct(productAt(cmbProduto->currentIndex()));
    session_.setDirectory(
        optDiretorio[0]->isChecked() ? DirectoryChoice::Current : DirectoryChoice::Other,
        txtPath->text());
    session_.setFileName(txtNomeArquivo->text());
}

// Returns the session's full file path for the current controls. On failure it shows the error and
// returns an empty string, so callers must treat empty as no path.
QString frmVantor::fnStrArquivo() {
    try {
        syncSession();
        return session_.filePath();
    } catch (...) {
        messages_->show(inlineFailureMessage(messages::kPathFailure, currentError()),
                        MessageBox::kCritical, MessageBox::kCaptionAttention);
        return {};
    }
}

void frmVantor::cmdOperacao_Click(int index) {
    // The exclusion is held until the procedure returns, on every path, the early return included.
    const InputExclusion exclusion(this);
    try {
        const int product = cmbProduto->currentIndex();
        switch (index) {
            case 0:
                // Load needs a chosen product. The mode is set first, so the boxes are enabled
                // before the file and its connection list are loaded.
                if (!productAt(product)) {
                    messages_->show(messages::kSelectProduct, MessageBox::kInformation,
                                    MessageBox::kCaptionAttention);
                    return;
                }
                sbHabilitaTela(modeFor(*productAt(product)));
                CarregaArquivo();
                sbCarregaBancos();
                break;
            case 1:
                // Save and test validate first and pass the user id and password the session
                // stored, because those boxes show only a placeholder.
                if (fnValidaCampos(product)) {
                    sbGeraArquivo(session_.storedUserId(), session_.storedPassword());
                }
                break;
            case 2:
                // Cancel enters idle mode before clearing. When sbLimpaTela checks the SQL option,
                // OptBanco_Click therefore sees idle and leaves the database box alone.
                sbHabilitaTela(kIdleMode);
                sbLimpaTela();
                break;
            case 3:
                // Any answer other than No closes the window.
                if (messages_->show(messages::kConfirmExit, MessageBox::kStyleConfirm,
                                    MessageBox::kCaptionAttention) != MessageBox::kNo) {
                    close();
                }
                break;
            case 4:
                if (fnValidaCampos(product)) {
                    sbTestaConexao(session_.storedUserId(), session_.storedPassword());
                }
                break;
            default:
                break;
        }
    } catch (...) {
        reportFailure(messages::kOperationFailure, MessageBox::kCaptionError);
    }
}

// The provider comes from the SQL option and the log flag from the check box. Each text field is
// read from its box and written through the member pointer info.text.
ConfigRecord frmVantor::shownRecord() const {
    ConfigRecord record;
    record.sqlServer = OptBanco[0]->isChecked();
    record.startLog = chkStartLog->isChecked();
    for (const FieldInfo& info : kFields) {
        if (info.text) {
            record.*info.text = textBox(info)->text();
        }
    }
    return record;
}

void frmVantor::CarregaTela() {
    try {
        syncSession();
        // Any failure here resets the window to idle and empty, dropping the open file.
        const ConnectionView view = session_.readConnection(CmbBancoConexao->currentText());
        if (view.oldFormat) {
            setStatusPanel(1, messages::kOldFormat);
        }
        for (const FieldValue& value : view.fields) {
            showField(value);
        }
        if (view.suggested) {
            showSuggested();
            setStatusPanel(1, messages::kSuggested);
        }
    } catch (...) {
        reportFailure(messages::kLoadFailure, MessageBox::kCaptionAttention);
        sbHabilitaTela(kIdleMode);
        sbLimpaTela();
    }
}

void frmVantor::setMasked(QLineEdit* box, bool masked) {
    box->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
}

// A stored user id or password is kept out of its box, which shows a masked placeholder.
void frmVantor::showPlaceholder(QLineEdit* box) {
    setMasked(box, true);
    // Every text box of the window is a TextBox.
    static_cast<TextBox*>(box)->showPlaceholder(kPlaceholder);
}

void frmVantor::showField(const FieldValue& value) {
    switch (value.field) {
        case Field::Provider:
            // Checking a different option runs OptBanco_Click, which empties the database box. A
            // Provider value that switches the option after InitialCatalog was shown would
            // therefore erase it.
            OptBanco[isSqlServerProvider(value.value) ? 0 : 1]->setChecked(true);
            break;
        case Field::UserId:
            // The stored user id and password never reach their boxes, only the placeholder.
            // StartLog being present means the box is ticked.
            showPlaceholder(txtUserID);
            break;
        case Field::Password:
            showPlaceholder(txtPassword);
            break;
        case Field::StartLog:
            chkStartLog->setChecked(true);
            break;
        default:
            textBox(infoOf(value.field))->setText(value.value);
            break;
    }
}

void frmVantor::showSuggested() {
    // The user id is unmasked so the suggested one is readable. The password box keeps its mask.
    setMasked(txtUserID, false);
    // Selecting SQL Server first: its click empties the database name, which is then filled.
    OptBanco[0]->setChecked(true);
    // Falls back to PLM's suggestions when the session has no product. Provider is skipped because
    // the SQL option was set above.
    for (const FieldValue& value : suggestedValues(session_.product().value_or(Product::PLM))) {
        if (value.field != Field::Provider) {
            textBox(infoOf(value.field))->setText(value.value);
        }
    }
}

}  // namespace vantor
