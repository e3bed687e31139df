/*
 * Chooses between the program's folder and the working directory; the overload without arguments
 * supplies this process's own two folders.
 */
#include "core/CurrentDirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace vantor {

QString currentDirectory(const QString& programDirectory, const QString& workingDirectory) {
    const QFileInfo program(programDirectory);
    // A program path that is missing, not a directory or not writable falls back to the working
    // directory.
    return program.isDir() && program.isWritable() ? programDirectory : workingDirectory;
}

QString currentDirectory() {
    return currentDirectory(QCoreApplication::applicationDirPath(), QDir::currentPath());
}

}  // namespace vantor
