// "Diretório atual" is the program's folder only where the user can write there.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/CurrentDirectory.h"

namespace vantor {
namespace {

// Never created on disk; the fallback is expected back exactly as passed.
const QString kWorking = QStringLiteral("/home/installer");

TEST(CurrentDirectoryTest, WritableProgramFolderIsKept) {
    QTemporaryDir program;
    ASSERT_TRUE(program.isValid());
    EXPECT_EQ(currentDirectory(program.path(), kWorking), program.path());
}

TEST(CurrentDirectoryTest, MissingProgramFolderGivesTheWorkingDirectory) {
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    EXPECT_EQ(currentDirectory(parent.filePath(QStringLiteral("gone")), kWorking), kWorking);
}

// Mode 0555 removes write permission from the folder, which a process running as root would
// ignore.
TEST(CurrentDirectoryTest, ReadOnlyProgramFolderGivesTheWorkingDirectory) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root may write into any folder; run as another user to check this";
    }
    QTemporaryDir program;
    ASSERT_TRUE(program.isValid());
    ASSERT_EQ(chmod(QFile::encodeName(program.path()).constData(), 0555), 0);
    EXPECT_EQ(currentDirectory(program.path(), kWorking), kWorking);
    // Restores write permission so QTemporaryDir can delete the folder; a failed EXPECT does not
    // return early, so this still runs.
    chmod(QFile::encodeName(program.path()).constData(), 0755);
}

}  // namespace
}  // namespace vantor
