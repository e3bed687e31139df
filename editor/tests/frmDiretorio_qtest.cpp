// The directory picker: what "OK" returns, "Cancelar", and a directory that cannot be opened.
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "support/Controls.h"
#include "support/ScriptedMessageBox.h"
#include "ui/frmDiretorio.h"

using vantor::DirectoryList;
using vantor::frmDiretorio;
using vantor::test::control;
using vantor::test::ScriptedMessageBox;

namespace {

// Finds the list entry whose full path, as pathOfItem reads it, equals path; returns nullptr when
// no entry matches.
QListWidgetItem* item(const DirectoryList* list, const QString& path) {
    for (int i = 0; i < list->count(); ++i) {
        if (DirectoryList::pathOfItem(list->item(i)) == path) {
            return list->item(i);
        }
    }
    return nullptr;
}

}  // namespace

// Each test gets a newly built picker whose message box only records calls. The temporary root,
// created once with this object, is shared by all tests.
class FrmDiretorioTest : public QObject {
    Q_OBJECT

    std::shared_ptr<ScriptedMessageBox> box;
    std::unique_ptr<frmDiretorio> picker;
    QTemporaryDir root;
    QString a, b;

    DirectoryList* diretorio() const { return control<DirectoryList>(*picker, "diretorio"); }
    QComboBox* unidade() const { return control<QComboBox>(*picker, "unidade"); }
    QPushButton* button(const char* name) const { return control<QPushButton>(*picker, name); }

private slots:
    // mkpath also succeeds when the folders already exist, and it recreates a after the test that
    // deletes it.
    void init() {
        QVERIFY(root.isValid());
        a = root.path() + "/a";
        b = root.path() + "/b";
        QVERIFY(QDir().mkpath(a) && QDir().mkpath(b));
        box = std::make_shared<ScriptedMessageBox>();
        picker = std::make_unique<frmDiretorio>(box);
        picker->sDirPadrao = root.path();
        picker->show();
        QVERIFY(QTest::qWaitForWindowExposed(picker.get()));
    }
    // Destroys the picker so no state carries into the next test.
    void cleanup() { picker.reset(); }

    // The list shows the start directory with its subfolders and a "/" entry. sDir stays empty
    // until OK is pressed.
    void opensOnTheStartDirectory() {
        QCOMPARE(picker->windowTitle(), QStringLiteral("Selecione o Diretório"));
        QCOMPARE(diretorio()->path(), root.path());
        QCOMPARE(DirectoryList::pathOfItem(diretorio()->currentItem()), root.path());
        QCOMPARE(unidade()->currentText(), frmDiretorio::driveOf(root.path()));
        QVERIFY(item(diretorio(), a) && item(diretorio(), b));
        QVERIFY(item(diretorio(), QStringLiteral("/")));
        QVERIFY(picker->sDir.isEmpty());
    }

    // Highlighting an entry does not open it, so OK returns the directory that is open, root, not
    // the highlighted a.
    void okAfterAHighlightReturnsTheOpenedDirectory() {
        diretorio()->setCurrentItem(item(diretorio(), a));
        QTest::mouseClick(button("cmdOK"), Qt::LeftButton);
        QCOMPARE(picker->sDir, root.path());
        QVERIFY(!picker->isVisible());
    }

    // The double-click on b opens it, and OK then returns b.
    void okAfterOpeningReturnsThatDirectory() {
        QListWidgetItem* entry = item(diretorio(), b);
        const QRect area = diretorio()->visualItemRect(entry);
        QTest::mouseClick(diretorio()->viewport(), Qt::LeftButton, {}, area.center());
        QTest::mouseDClick(diretorio()->viewport(), Qt::LeftButton, {}, area.center());
        QCOMPARE(diretorio()->path(), b);
        QTest::mouseClick(button("cmdOK"), Qt::LeftButton);
        QCOMPARE(picker->sDir, b);
    }

    // Cancel leaves sDir at its previous value, even after the list has moved to a.
    void cancelKeepsTheLastConfirmation() {
        picker->sDir = QStringLiteral("/antes");
        diretorio()->setPath(a);
        QTest::mouseClick(button("cmdCancelar"), Qt::LeftButton);
        QCOMPARE(picker->sDir, QStringLiteral("/antes"));
        QVERIFY(!picker->isVisible());
    }

    // Showing again rereads sDirPadrao. A start directory that does not exist falls back to the
    // program folder without any message.
    void missingStartDirectoryFallsBackToTheProgramDirectory() {
        picker->hide();
        picker->sDirPadrao = root.path() + "/nao-existe";
        picker->show();
        QCOMPARE(diretorio()->path(), QCoreApplication::applicationDirPath());
        QVERIFY(box->calls.empty());
    }

    // The other index is picked before the count check; with a single root the test is skipped
    // before using it.
    void anotherDriveMovesTheListToItsRoot() {
        const int current = unidade()->currentIndex();
        const int other = current == 0 ? 1 : 0;
        if (unidade()->count() < 2) {
            QSKIP("only one mounted file-system root");
        }
        unidade()->setCurrentIndex(other);
        QCOMPARE(diretorio()->path(), QDir::cleanPath(unidade()->itemText(other)));
        QVERIFY(box->calls.empty());
    }

    // The entry for a is activated after the folder is deleted: the error is reported in the
    // failureMessage format with number 76, style 16 and caption "Erro", and the list stays on
    // root.
    void aDirectoryThatVanishedIsReportedAndTheListStays() {
        QListWidgetItem* entry = item(diretorio(), a);
        QVERIFY(QDir(a).removeRecursively());
        emit diretorio()->itemActivated(entry);
        QCOMPARE(diretorio()->path(), root.path());
        QCOMPARE(box->calls.size(), size_t{1});
        QCOMPARE(box->calls[0].text,
                 QStringLiteral("Ocorreu o seguinte erro ao realizar operação. Operação "
                                "cancelada.\r\rErro (76): Caminho não encontrado"));
        QCOMPARE(box->calls[0].style, 16);
        QCOMPARE(box->calls[0].caption, QStringLiteral("Erro"));
    }
};

QTEST_MAIN(FrmDiretorioTest)
#include "frmDiretorio_qtest.moc"
