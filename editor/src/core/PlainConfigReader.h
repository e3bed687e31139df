// Reads the older, unprotected form of a configuration file and turns it into the
// configuration text of today's files. The line form depends on the product:
//   PLM    (0): "first:key:value" lines, "#" in the first column marks a comment;
//               each other line gives "key=value;", all of them one connection line;
//   GuiPLM (1): one connection line; the last line of the file wins;
//   TVD    (2): section names and connection lines on alternate lines, each followed by "#".
// Lines are Windows-1252 text and may end with CR LF.
#pragma once

#include <QString>

#include "core/FileSystemObject.h"

namespace vantor {

class PlainConfigReader {
public:
    // Raised for a PLM line with fewer than three ":"-separated pieces.
    static constexpr int kMalformedLine = 9;
    // Raised for a product index other than 0, 1 or 2.
    static constexpr int kBadProduct = 5;

    explicit PlainConfigReader(FileSystemObject& files) : files_(files) {}

    // The configuration text of the old file at path, read for the product index.
    QString read(const QString& path, int product);

private:
    FileSystemObject& files_;
};

}  // namespace vantor
