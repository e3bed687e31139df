/*
 * Reads an old plain file line by line through the given FileSystemObject, decodes each line from
 * Windows-1252 and shapes the text according to the product. Close is called only after the last
 * line, so a malformed PLM line throws with the stream still open and leaves it to be released
 * with its owner.
 */
#include "core/PlainConfigReader.h"

#include <QStringList>

#include "core/RuntimeError.h"
#include "core/Windows1252.h"

namespace vantor {

namespace {

// "first:key:value" becomes "key=value;"; pieces after the value are dropped, so a value
// holding ":" keeps only its part before it.
QString plmField(const QString& line, int lineNumber) {
    const QStringList pieces = line.split(QLatin1Char(':'));
    if (pieces.size() < 3) {
        throw RuntimeError(PlainConfigReader::kMalformedLine,
                           QStringLiteral("Subscrito fora do intervalo (linha %1 do arquivo "
                                          "antigo sem a forma campo:chave:valor)")
                               .arg(lineNumber));
    }
    return pieces[1] + QLatin1Char('=') + pieces[2] + QLatin1Char(';');
}

}  // namespace

QString PlainConfigReader::read(const QString& path, Product product) {
    const std::unique_ptr<TextStream> stream = files_.OpenTextFile(path);
    QString text;
    // lineNumber counts every line read, comment lines included, so an error names the file's real
    // line.
    for (int lineNumber = 1; !stream->AtEndOfStream(); ++lineNumber) {
        const QString line = windows1252::decode(stream->ReadLine());
        if (product == Product::PLM) {
            if (!line.startsWith(QLatin1Char('#'))) {
                text += plmField(line, lineNumber);
            }
        } else if (product == Product::GuiPLM) {
            // Each line replaces the text, so only the last one remains; an empty file gives empty
            // text.
            text = line;
        } else {
            // For example, "Tvd" followed by "a=b;" gives "Tvd#a=b;#".
            text += line + QLatin1Char('#');
        }
    }
    stream->Close();
    return text;
}

}  // namespace vantor
