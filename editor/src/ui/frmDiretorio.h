// The directory picker: a drive list (the mounted file-system roots) and a directory list.
// "OK" confirms the directory opened in the list, not one that is merely highlighted.
#pragma once

#include <QDialog>
#include <QListWidget>
#include <QString>
#include <memory>

#include "core/MessageBox.h"

class QComboBox;
class QGroupBox;
class QPushButton;

namespace vantor {

// Lists the open directory's ancestors and its subdirectories; a double click (or Enter)
// opens an entry.
class DirectoryList : public QListWidget {
    Q_OBJECT

public:
    explicit DirectoryList(QWidget* parent = nullptr);

    QString path() const { return path_; }
    // Opens dir; a directory that cannot be listed raises a RuntimeError and keeps the list.
    void setPath(const QString& dir);
    // Full path of an entry.
    static QString pathOfItem(const QListWidgetItem* item);

private:
    QString path_;
};

class frmDiretorio : public QDialog {
    Q_OBJECT

public:
    explicit frmDiretorio(std::shared_ptr<MessageBox> messages, QWidget* parent = nullptr);

    QString sDirPadrao;
    QString sDir;

    void Form_Load();
    void unidade_Change();
    void cmdOK_Click();
    void cmdCancelar_Click();

    // The mounted file-system roots, and the one that holds a path.
    static QStringList drives();
    static QString driveOf(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    void connectEvents();
    void diretorio_DblClick(QListWidgetItem* item);
    void setDrive(const QString& root);
    void reportFailure();

    // The controls carry these names as their object names too.
    QGroupBox* Frame1 = nullptr;
    DirectoryList* diretorio = nullptr;
    QComboBox* unidade = nullptr;
    QGroupBox* Frame2 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancelar = nullptr;

    std::shared_ptr<MessageBox> messages_;
};

}  // namespace vantor
