/*
 * A directory picker. DirectoryList shows a folder's ancestors from the root down and then its
 * subfolders, each item storing its absolute path. frmDiretorio adds a drive combo box and
 * OK/Cancel around it. The handlers that can fail show a critical message and leave the dialog
 * open.
 */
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
#include <utility>

#include "core/FileSystemObject.h"
#include "core/RuntimeError.h"
#include "ui/Twips.h"

namespace vantor {

namespace {

constexpr int kIndentPerLevel = 12;
constexpr int kAccessDenied = 75;

// Example: /a/b yields /, /a, /a/b. Each cdUp result is put in front, and the loop ends when cdUp
// fails at the root.
QStringList ancestorsOf(const QString& dir) {
    QStringList paths;
    QDir current(dir);
    paths.prepend(current.absolutePath());
    while (current.cdUp()) {
        paths.prepend(current.absolutePath());
    }
    return paths;
}

QString displayName(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    // A root such as / has an empty file name, so the whole path is shown instead.
    return name.isEmpty() ? path : name;
}

}  // namespace

DirectoryList::DirectoryList(QWidget* parent) : QListWidget(parent) {}

QString DirectoryList::pathOfItem(const QListWidgetItem* item) {
    return item->data(Qt::UserRole).toString();
}

void DirectoryList::setPath(const QString& dir) {
    const QFileInfo info(dir);
    // Both checks throw before clear(), so a folder that is missing, unreadable or not enterable
    // leaves the previous listing on screen.
    if (!info.isDir()) {
        throw RuntimeError(FileSystemObject::kPathNotFound,
                           QStringLiteral("Caminho não encontrado"));
    }
    const QString path = QDir::cleanPath(info.absoluteFilePath());
    QDir folder(path);
    if (!info.isReadable() || !info.isExecutable() || !folder.exists()) {
        throw RuntimeError(kAccessDenied, QStringLiteral("Erro de acesso a path/arquivo"));
    }
    const QFileInfoList children =
        folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);

    clear();
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    QListWidgetItem* current = nullptr;
    int indent = 0;
    for (const QString& ancestor : ancestorsOf(path)) {
        // Each level indents two more spaces, and the subfolders sit one level below the folder
        // itself.
        auto* item = new QListWidgetItem(openIcon, QString(indent, u' ') + displayName(ancestor));
        item->setData(Qt::UserRole, ancestor);
        addItem(item);
        current = item;
        indent += 2;
    }
    for (const QFileInfo& child : children) {
        auto* item = new QListWidgetItem(closedIcon, QString(indent, u' ') + child.fileName());
        item->setData(Qt::UserRole, child.absoluteFilePath());
        addItem(item);
    }
    path_ = path;
    setCurrentItem(current);
}

frmDiretorio::frmDiretorio(std::shared_ptr<MessageBox> messages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      messages_(std::move(messages)) {
    setObjectName(QStringLiteral("frmDiretorio"));
    setWindowTitle(QStringLiteral("Selecione o Diretório"));
    setFont(systemFont());
    // 5400 by 4710 twips, which is 360 by 314 pixels at 96 DPI.
    setFixedSize(twipsToPixels(5400), twipsToPixels(4710));

    createControls();
    connectEvents();
}

void frmDiretorio::createControls() {
    Frame1 = new QGroupBox(this);
    place(Frame1, 75, -15, 5250, 4650);
    diretorio = new DirectoryList(Frame1);
    diretorio->setFont(systemFont());
    place(diretorio, 120, 570, 4995, 3240);
    unidade = new QComboBox(Frame1);
    unidade->setFont(systemFont());
    place(unidade, 120, 210, 4995, 315);
    Frame2 = new QGroupBox(Frame1);
    place(Frame2, 2220, 3825, 2895, 720);
    cmdOK = new QPushButton(QStringLiteral("OK"), Frame2);
    cmdOK->setFont(systemFont(true));
    place(cmdOK, 180, 240, 1275, 375);
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), Frame2);
    cmdCancelar->setFont(systemFont(true));
    place(cmdCancelar, 1455, 240, 1275, 375);
    // With neither button auto-default, Enter presses no button.
    cmdOK->setAutoDefault(false);
    cmdCancelar->setAutoDefault(false);

    const std::pair<QObject*, const char*> named[] = {
        {Frame1, "Frame1"}, {diretorio, "diretorio"}, {unidade, "unidade"},
        {Frame2, "Frame2"}, {cmdOK, "cmdOK"},         {cmdCancelar, "cmdCancelar"},
    };
    for (const auto& [control, name] : named) {
        control->setObjectName(QLatin1String(name));
    }

    setTabOrder(diretorio, unidade);
    setTabOrder(unidade, cmdOK);
    setTabOrder(cmdOK, cmdCancelar);
}

void frmDiretorio::connectEvents() {
    connect(unidade, &QComboBox::currentIndexChanged, this, [this] { unidade_Change(); });
    connect(diretorio, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { diretorio_DblClick(item); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });
}

QStringList frmDiretorio::drives() {
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        // Only volumes that are valid, ready and rooted at a directory are offered. They are
        // sorted by path, and a root mounted twice is listed once.
        if (volume.isValid() && volume.isReady() && QFileInfo(root).isDir()) {
            roots << root;
        }
    }
    roots.sort();
    roots.removeDuplicates();
    return roots;
}

QString frmDiretorio::driveOf(const QString& path) {
    return QStorageInfo(path).rootPath();
}

void frmDiretorio::showEvent(QShowEvent* event) {
    // Centring and loading run on every show, so a reused dialog starts again from sDirPadrao.
    centerOnScreen(this);
    Form_Load();
    QDialog::showEvent(event);
}

void frmDiretorio::setDrive(const QString& root) {
    {
        // Blocking signals keeps the clear and refill from listing anything. Index -1 makes the
        // final setCurrentIndex a real change, so currentIndexChanged fires once and
        // unidade_Change lists the root.
        const QSignalBlocker blocker(unidade);
        unidade->clear();
        unidade->addItems(drives());
        if (unidade->findText(root) < 0) {
            // A root missing from the ready volumes is added so it can still be selected.
            unidade->addItem(root);
        }
        unidade->setCurrentIndex(-1);
    }
    unidade->setCurrentIndex(unidade->findText(root));
}

void frmDiretorio::Form_Load() {
    try {
        FileSystemObject fso;
        const QString start =
            fso.FolderExists(sDirPadrao) ? sDirPadrao : QCoreApplication::applicationDirPath();
        setDrive(driveOf(start));
        // setDrive has already listed the drive root, and this call replaces that listing with the
        // starting folder.
        diretorio->setPath(start);
    } catch (...) {
        reportFailure();
    }
}

void frmDiretorio::unidade_Change() {
    try {
        diretorio->setPath(unidade->currentText());
    } catch (...) {
        reportFailure();
    }
}

void frmDiretorio::diretorio_DblClick(QListWidgetItem* item) {
    try {
        diretorio->setPath(DirectoryList::pathOfItem(item));
    } catch (...) {
        reportFailure();
    }
}

void frmDiretorio::cmdOK_Click() {
    try {
        // sDir takes the folder being listed, not the highlighted item; a subfolder must be
        // activated to be chosen.
        sDir = diretorio->path();
        accept();
    } catch (...) {
        reportFailure();
    }
}

void frmDiretorio::cmdCancelar_Click() {
    reject();
}

void frmDiretorio::reportFailure() {
    // currentError reads the exception caught by the caller's catch (...), so this may be called
    // only from inside one.
    messages_->show(
        failureMessage(
            QStringLiteral("Ocorreu o seguinte erro ao realizar operação. Operação cancelada."),
            currentError()),
        MessageBox::kCritical, MessageBox::kCaptionError);
}

}  // namespace vantor
