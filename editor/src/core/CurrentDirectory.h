// "Diretório atual": the folder that holds the program where the user may write there (a
// build tree, a copy beside the products). An installed program sits in a folder that users
// cannot write, and there the working directory takes its place.
#pragma once

#include <QString>

namespace vantor {

QString currentDirectory(const QString& programDirectory, const QString& workingDirectory);

// The same for this process: its program's folder and its working directory.
QString currentDirectory();

}  // namespace vantor
