// Writing the configuration text: one connection line from the window's values, that line
// merged into a text of named sections, and the checks a save makes before writing.
#pragma once

#include <QString>
#include <optional>

#include "core/ConfigRecord.h"

namespace vantor {

// The provider field as the line writes it: "Provider=" and the provider's name.
QString providerField(std::optional<Product> product, bool sqlServer);

// The connection line for the record. A user id or password that is blank after trimming
// stands for the stored value; any other text is written untrimmed.
QString composeLine(std::optional<Product> product, const ConfigRecord& record,
                    const QString& storedUserId, const QString& storedPassword);

// Replaces the line of the section called name (compared without regard to case) or appends
// a new section NAME#line# after the last one. text may still carry its buffer padding.
QString mergeLine(const QString& text, const QString& name, const QString& line);

// Why a save refuses the text.
enum class SaveRefusal {
    None,
    SeparatorInValue,  // a value holds ";" (or "#" in a sectioned text, where the section
                       // name may not hold "#" either): it would read back cut
    EqualLines,        // the first two sections would hold the same line, letter case aside
    TooLarge,          // longer than the buffer a load reads it into
    OutsideCodePage,   // a character that Windows-1252 cannot store
};

struct TextToSave {
    QString text;  // the whole new text, when nothing refused it
    SaveRefusal refusal = SaveRefusal::None;
    QString offending;  // the offending character, for SeparatorInValue and OutsideCodePage
};

// The text a save writes for the record: the line itself for the single-line product, else
// the line merged into loadedText under the section sectionName. The checks run in the order
// the save reports them, and the first that fails refuses the text.
TextToSave composeTextToSave(std::optional<Product> product, const ConfigRecord& record,
                             const QString& loadedText, const QString& sectionName,
                             const QString& storedUserId, const QString& storedPassword);

}  // namespace vantor
