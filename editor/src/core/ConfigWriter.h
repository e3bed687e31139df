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

// Why a save refuses the text; the window tells the user in its own words.
enum class RecusaGravacao {
    Nenhuma,
    SeparadorEmValor,  // a value holds ";" (or "#" in a sectioned text, where the section
                       // name may not hold "#" either): it would read back cut
    LinhasIguais,      // the first two sections would hold the same line, letter case aside
    TextoGrande,       // longer than the buffer a load reads it into
    ForaDaPagina,      // a character that Windows-1252 cannot store
};

struct TextoGravado {
    QString texto;  // the whole new text, when nothing refused it
    RecusaGravacao recusa = RecusaGravacao::Nenhuma;
    QString trecho;  // the offending character, for SeparadorEmValor and ForaDaPagina
};

// The text a save writes for the record: the line itself for the single-line product, else
// the line merged into textoCarregado under the section nomeSecao. The checks run in the order
// the save reports them, and the first that fails refuses the text.
TextoGravado montarTextoGravado(int produto, const ConfigRecord& registro,
                                const QString& textoCarregado, const QString& nomeSecao,
                                const QString& storedUserId, const QString& storedPassword);

}  // namespace vantor
