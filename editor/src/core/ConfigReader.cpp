/*
 * Reads the configuration text. It lists the connections a product offers, finds the line for one
 * connection, takes that line's fields and tells the provider kinds apart. Sectioned texts
 * alternate names and lines separated by "#", so even pieces are names and odd pieces are lines.
 */
#include "core/ConfigReader.h"

#include <QStringList>

namespace vantor {

namespace {

// Callers pass the name already upper-cased.
bool isKnownSection(const QString& upperName) {
    return upperName == u"OPERACAO" || upperName == u"HISTORICO" || upperName == u"TVD";
}

}  // namespace

QStringList offeredConnections(Product product, const QString& text) {
    QStringList connections = fixedConnections(product);
    if (product != Product::TVD) {
        return connections;
    }
    // "Tvd#a;b#Extra#c;d" splits into four pieces: "Extra" is offered as written. The i + 1 test
    // skips a trailing name that has no line.
    const QStringList pieces = text.split(u'#');
    for (qsizetype i = 0; i + 1 < pieces.size(); i += 2) {
        const QString name = pieces[i].toUpper();
        if (name != u"TVD" && name != u"HISTORICO") {
            connections << pieces[i];
        }
    }
    return connections;
}

FoundConnection findConnection(const QString& text, std::optional<Product> product,
                               const QString& name) {
    FoundConnection found;
    const QString content = withoutPadding(text);
    // Padding is removed first, so a text of only blanks and NULs counts as not found and leaves
    // the line empty.
    if (trimBlanks(content).isEmpty()) {
        found.notFound = true;
        return found;
    }
    found.line = content;
    if (!isSectioned(product)) {
        return found;
    }
    found.notFound = true;
    bool hasNames = false;
    const QStringList pieces = content.split(u'#');
    const QString upperName = name.toUpper();
    // The scan stops at the match, so only names up to it decide oldFormat. A text without "#" has
    // one piece, matches nothing, and keeps the whole text as its line with oldFormat true.
    for (qsizetype i = 0; i < pieces.size(); i += 2) {
        const QString piece = pieces[i].toUpper();
        if (isKnownSection(piece)) {
            hasNames = true;
        }
        if (i + 1 < pieces.size() && piece == upperName) {
            found.line = pieces[i + 1];
            found.notFound = false;
            break;
        }
    }
    found.oldFormat = !hasNames;
    return found;
}

std::vector<FieldValue> readFields(const QString& line) {
    std::vector<FieldValue> fields;
    // "Data Source=srv;Versao=1.09" gives DataSource "srv", then Version "1.09". Fields matching
    // no pattern are dropped.
    for (const QString& field : line.split(u';')) {
        const QString upper = field.toUpper();
        for (const FieldInfo& info : kFields) {
            if (upper.contains(QLatin1String(info.readPattern))) {
                // Every read pattern contains "=", so a matched field always has one and the value
                // starts just after it.
                fields.push_back({info.field, field.mid(field.indexOf(u'=') + 1)});
                break;
            }
        }
    }
    return fields;
}

bool isSqlServerProvider(const QString& value) {
    return value == u"SQLOLEDB";
}

}  // namespace vantor
