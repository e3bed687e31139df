// Reading the configuration text: finding the line of a connection and taking its fields.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/ConfigRecord.h"

namespace vantor {

struct FoundConnection {
    bool notFound = false;   // suggested values are to be shown
    bool oldFormat = false;  // a sectioned text in which no known section name was seen
    QString line;            // the section's line, or the whole text when none matched
};

// The connections the selector offers after a load: the product's fixed names and, for TVD,
// every other section name of the text, in text order and as written ("Tvd" and "Historico"
// in any letter case are not offered twice).
QStringList offeredConnections(Product product, const QString& text);

// Finds the line shown for the connection name. A single-line product's text is its line;
// a sectioned text is searched section by section.
FoundConnection findConnection(const QString& text, std::optional<Product> product,
                               const QString& name);

// The recognised fields of a line, in the line's order. Each field is matched against the
// read patterns in their fixed order; the first pattern found anywhere in the field decides;
// the value is the field's own text after its first "=", untrimmed.
std::vector<FieldValue> readFields(const QString& line);

// True when a provider field's value selects SQL Server: only the exact, case-sensitive
// "SQLOLEDB" does; any other value, "sqloledb" included, stands for Oracle.
bool isSqlServerProvider(const QString& value);

}  // namespace vantor
