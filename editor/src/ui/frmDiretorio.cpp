#include "ui/frmDiretorio.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyle>

#include "core/FileSystemObject.h"
#include "core/RuntimeError.h"
#include "ui/Twips.h"

namespace vantor {

namespace {

constexpr int kRecuoPorNivel = 12;
constexpr int kAcessoNegado = 75;

QStringList ancestrais(const QString& dir) {
    QStringList caminhos;
    QDir atual(dir);
    caminhos.prepend(atual.absolutePath());
    while (atual.cdUp()) {
        caminhos.prepend(atual.absolutePath());
    }
    return caminhos;
}

QString nomeExibido(const QString& caminho) {
    const QString nome = QFileInfo(caminho).fileName();
    return nome.isEmpty() ? caminho : nome;
}

}  // namespace

ListaDiretorios::ListaDiretorios(QWidget* parent) : QListWidget(parent) {}

QString ListaDiretorios::caminhoItem(const QListWidgetItem* item) {
    return item->data(Qt::UserRole).toString();
}

void ListaDiretorios::setPath(const QString& dir) {
    const QFileInfo info(dir);
    if (!info.isDir()) {
        throw RuntimeError(FileSystemObject::kPathNotFound,
                           QStringLiteral("Caminho não encontrado"));
    }
    const QString caminho = QDir::cleanPath(info.absoluteFilePath());
    QDir pasta(caminho);
    if (!info.isReadable() || !info.isExecutable() || !pasta.exists()) {
        throw RuntimeError(kAcessoNegado, QStringLiteral("Erro de acesso a caminho/arquivo"));
    }
    const QFileInfoList filhos =
        pasta.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);

    clear();
    const QIcon aberta = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon fechada = style()->standardIcon(QStyle::SP_DirClosedIcon);
    QListWidgetItem* atual = nullptr;
    int nivel = 0;
    for (const QString& ancestral : ancestrais(caminho)) {
        auto* item = new QListWidgetItem(aberta, QString(nivel, u' ') + nomeExibido(ancestral));
        item->setData(Qt::UserRole, ancestral);
        addItem(item);
        atual = item;
        nivel += 2;
    }
    for (const QFileInfo& filho : filhos) {
        auto* item = new QListWidgetItem(fechada, QString(nivel, u' ') + filho.fileName());
        item->setData(Qt::UserRole, filho.absoluteFilePath());
        addItem(item);
    }
    path_ = caminho;
    setCurrentItem(atual);
}

frmDiretorio::frmDiretorio(std::shared_ptr<MessageBox> mensagens, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      mensagens_(std::move(mensagens)) {
    setObjectName(QStringLiteral("frmDiretorio"));
    setWindowTitle(QStringLiteral("Selecione o Diretório"));
    setFont(fonteSistema());
    setFixedSize(twipsParaPixels(5400), twipsParaPixels(4710));

    Frame1 = new QGroupBox(this);
    posicionar(Frame1, 75, -15, 5250, 4650);
    diretorio = new ListaDiretorios(Frame1);
    diretorio->setFont(fonteSistema());
    posicionar(diretorio, 120, 570, 4995, 3240);
    unidade = new QComboBox(Frame1);
    unidade->setFont(fonteSistema());
    posicionar(unidade, 120, 210, 4995, 315);
    Frame2 = new QGroupBox(Frame1);
    posicionar(Frame2, 2220, 3825, 2895, 720);
    cmdOK = new QPushButton(QStringLiteral("OK"), Frame2);
    cmdOK->setFont(fonteSistema(true));
    posicionar(cmdOK, 180, 240, 1275, 375);
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), Frame2);
    cmdCancelar->setFont(fonteSistema(true));
    posicionar(cmdCancelar, 1455, 240, 1275, 375);
    cmdOK->setAutoDefault(false);
    cmdCancelar->setAutoDefault(false);

    setTabOrder(diretorio, unidade);
    setTabOrder(unidade, cmdOK);
    setTabOrder(cmdOK, cmdCancelar);

    connect(unidade, &QComboBox::currentIndexChanged, this, [this] { unidade_Change(); });
    connect(diretorio, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { diretorio_Abrir(item); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });
}

QStringList frmDiretorio::unidades() {
    QStringList raizes;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString raiz = volume.rootPath();
        if (volume.isValid() && volume.isReady() && QFileInfo(raiz).isDir()) {
            raizes << raiz;
        }
    }
    raizes.sort();
    raizes.removeDuplicates();
    return raizes;
}

QString frmDiretorio::unidadeDe(const QString& path) {
    return QStorageInfo(path).rootPath();
}

void frmDiretorio::showEvent(QShowEvent* event) {
    centralizar(this);
    Form_Load();
    QDialog::showEvent(event);
}

void frmDiretorio::definirUnidade(const QString& raiz) {
    {
        const QSignalBlocker bloqueio(unidade);
        unidade->clear();
        unidade->addItems(unidades());
        if (unidade->findText(raiz) < 0) {
            unidade->addItem(raiz);
        }
        unidade->setCurrentIndex(-1);
    }
    unidade->setCurrentIndex(unidade->findText(raiz));
}

void frmDiretorio::Form_Load() {
    try {
        FileSystemObject fso;
        const QString inicio =
            fso.FolderExists(sDirPadrao) ? sDirPadrao : QCoreApplication::applicationDirPath();
        definirUnidade(unidadeDe(inicio));
        diretorio->setPath(inicio);
    } catch (...) {
        mostrarFalha();
    }
}

void frmDiretorio::unidade_Change() {
    try {
        diretorio->setPath(unidade->currentText());
    } catch (...) {
        mostrarFalha();
    }
}

void frmDiretorio::diretorio_Abrir(QListWidgetItem* item) {
    try {
        diretorio->setPath(ListaDiretorios::caminhoItem(item));
    } catch (...) {
        mostrarFalha();
    }
}

void frmDiretorio::cmdOK_Click() {
    try {
        sDir = diretorio->path();
        accept();
    } catch (...) {
        mostrarFalha();
    }
}

void frmDiretorio::cmdCancelar_Click() {
    reject();
}

void frmDiretorio::mostrarFalha() {
    mensagens_->show(
        failureMessage(
            QStringLiteral("Ocorreu o seguinte erro ao realizar operação. Operação cancelada."),
            currentError()),
        MessageBox::kCritical, MessageBox::kCaptionError);
}

}  // namespace vantor
