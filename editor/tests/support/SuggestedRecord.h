// A configuration record holding the values suggested for PLM and GuiPLM, every field filled.
#pragma once

#include <QString>

#include "core/ConfigRecord.h"

namespace vantor::test {

// The template value: nineteen characters, two backslashes before and after "dad".
extern const QString kSuggestedTemplate;

ConfigRecord suggestedRecord(bool sqlServer, const QString& version, bool startLog);

}  // namespace vantor::test
