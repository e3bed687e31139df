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
class ListaDiretorios : public QListWidget {
    Q_OBJECT

public:
    explicit ListaDiretorios(QWidget* parent = nullptr);

    QString path() const { return path_; }
    // Opens dir; a directory that cannot be listed raises a RuntimeError and keeps the list.
    void setPath(const QString& dir);
    // Full path of an entry.
    static QString caminhoItem(const QListWidgetItem* item);

private:
    QString path_;
};

class frmDiretorio : public QDialog {
    Q_OBJECT

public:
    explicit frmDiretorio(std::shared_ptr<MessageBox> mensagens, QWidget* parent = nullptr);

    QString sDirPadrao;
    QString sDir;

    QGroupBox* Frame1 = nullptr;
    ListaDiretorios* diretorio = nullptr;
    QComboBox* unidade = nullptr;
    QGroupBox* Frame2 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancelar = nullptr;

    void Form_Load();
    void unidade_Change();
    void cmdOK_Click();
    void cmdCancelar_Click();

    // The mounted file-system roots, and the one that holds a path.
    static QStringList unidades();
    static QString unidadeDe(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void diretorio_Abrir(QListWidgetItem* item);
    void definirUnidade(const QString& raiz);
    void mostrarFalha();

    std::shared_ptr<MessageBox> mensagens_;
};

}  // namespace vantor
