// The fields that must be filled in before the values on screen are saved or tested.
#pragma once

#include <QString>

#include "core/ConfigRecord.h"

namespace vantor {

// Where the file goes, as the window's directory group holds it.
struct DestinoArquivo {
    bool outroDiretorio = false;  // "Outro:" chosen: the path box names the directory
    QString pasta;
    QString nomeArquivo;
};

// True when every field the product requires holds more than blanks: the directory (only for
// "Outro:"), the file name, the server, the database name (SQL Server only), the user id and
// password (typed or stored), then the six tuning values for PLM or the version for GuiPLM
// and TVD. Without a product nothing is required.
bool camposObrigatoriosPreenchidos(int produto, const DestinoArquivo& destino,
                                   const ConfigRecord& registro, const QString& storedUserId,
                                   const QString& storedPassword);

}  // namespace vantor
