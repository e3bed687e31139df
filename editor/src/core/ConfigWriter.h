// Writing the configuration text: one connection line from the window's values, and that
// line merged into a text of named sections.
#pragma once

#include <QString>

#include "core/ConfigRecord.h"

namespace vantor {

// The provider for a product and database kind: "SQLOLEDB", "OraOLEDB.Oracle" or "MSDAORA".
// The connection test takes the same name as its ODBC driver.
QString nomeProvedor(int produto, bool sqlServer);

// The provider field as the line writes it: "Provider=" and the provider's name.
QString provedor(int produto, bool sqlServer);

// The connection line for the record. A user id or password that is blank after trimming
// stands for the stored value; any other text is written untrimmed.
QString comporLinha(int produto, const ConfigRecord& registro, const QString& storedUserId,
                    const QString& storedPassword);

// Replaces the line of the section called nome (compared without regard to case) or appends
// a new section NOME#linha# after the last one. texto may still carry its buffer padding.
QString mesclarLinha(const QString& texto, const QString& nome, const QString& linha);

}  // namespace vantor
