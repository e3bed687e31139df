// Checks shared by the fuzz targets of the configuration text: what the reader
// accepts, the writer writes back the same.
#pragma once

#include <QString>

#include "core/ConfigReader.h"
#include "core/ConfigRecord.h"
#include "core/ConfigWriter.h"

namespace vantor::fuzz {

inline void require(bool condition) {
    if (!condition) __builtin_trap();
}

inline ConfigRecord recordOf(const QString& line) {
    ConfigRecord record;
    for (const FieldValue& value : readFields(line)) applyField(record, value);
    return record;
}

// A value the writer can write and the reader can tell from the other fields:
// no separator and no read pattern inside it.
inline bool writable(const QString& value) {
    if (value.contains(u';') || value.contains(u'#')) return false;
    const QString upper = value.toUpper();
    for (const FieldInfo& info : kFields)
        if (upper.contains(QLatin1String(info.readPattern))) return false;
    return true;
}

inline bool allWritable(const ConfigRecord& record) {
    for (const FieldInfo& info : kFields)
        if (info.text != nullptr && !writable(record.*(info.text))) return false;
    return true;
}

// Equal as far as a line carries them: an Oracle line has no database name.
inline bool sameAsWritten(const ConfigRecord& a, const ConfigRecord& b) {
    if (a.sqlServer != b.sqlServer || a.startLog != b.startLog) return false;
    for (const FieldInfo& info : kFields) {
        if (info.text == nullptr || (info.field == Field::InitialCatalog && !a.sqlServer)) continue;
        if (a.*(info.text) != b.*(info.text)) return false;
    }
    return true;
}

// A line taken apart by the reader and composed again by the writer reads back
// to the same record.
inline void checkLine(Product product, const QString& line) {
    const ConfigRecord record = recordOf(line);
    if (!allWritable(record)) return;
    const QString written = composeLine(product, record, record.userId, record.password);
    require(sameAsWritten(recordOf(written), record));
}

// Every connection the reader finds in a text is the section the writer would
// replace: merging the found line back under its name leaves the text as it was.
inline void checkText(Product product, const QString& text) {
    const QString content = withoutPadding(text);
    for (const QString& name : offeredConnections(product, content)) {
        const FoundConnection found = findConnection(content, product, name);
        checkLine(product, found.line);
        if (isSectioned(product) && !found.notFound)
            require(mergeLine(content, name, found.line) == content);
    }
}

}  // namespace vantor::fuzz
