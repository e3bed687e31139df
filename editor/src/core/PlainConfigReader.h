// Reads the older, unprotected form of a configuration file and turns it into the
// configuration text of today's files. The line form depends on the product:
//   PLM:    "first:key:value" lines, "#" in the first column marks a comment;
//               each other line gives "key=value;", all of them one connection line;
//   GuiPLM: one connection line; the last line of the file wins;
//   TVD:    section names and connection lines on alternate lines, each followed by "#".
// Lines are Windows-1252 text and may end with CR LF.
#pragma once

#include <QString>

#include "core/FileSystemObject.h"
#include "core/Product.h"

namespace vantor {

class PlainConfigReader {
public:
    // Raised for a PLM line with fewer than three ":"-separated pieces.
    static constexpr int kMalformedLine = 9;

    explicit PlainConfigReader(FileSystemObject& files) : files_(files) {}

    // The configuration text of the old file at path, read for the product.
    QString read(const QString& path, Product product);

private:
    FileSystemObject& files_;
};

}  // namespace vantor
