/*
 * Looks up rows of kFields, applies read or suggested values to a ConfigRecord, and strips padding
 * and blanks from the texts read.
 */
#include "core/ConfigRecord.h"

namespace vantor {

const FieldInfo& infoOf(Field field) {
    // Indexing by the enum value relies on kFields listing its rows in Field order.
    return kFields[static_cast<size_t>(field)];
}

const FieldInfo* fieldWithKey(const QString& key) {
    for (const FieldInfo& info : kFields) {
        // The comparison ignores letter case, so "data source" finds the "Data Source" row.
        if (key.compare(QLatin1String(info.key), Qt::CaseInsensitive) == 0) {
            return &info;
        }
    }
    return nullptr;
}

QString keyOf(Field field) {
    return QString::fromLatin1(infoOf(field).key);
}

std::vector<FieldValue> suggestedValues(Product product) {
    std::vector<FieldValue> values;
    for (const FieldInfo& info : kFields) {
        // The product's enum value indexes the suggestion array, and null entries are skipped. For
        // PLM this leaves out Version.
        if (const char* value = info.suggested[static_cast<size_t>(product)]) {
            values.push_back({info.field, QString::fromLatin1(value)});
        }
    }
    return values;
}

void applyField(ConfigRecord& record, const FieldValue& value) {
    const FieldInfo& info = infoOf(value.field);
    if (info.text) {
        // Every row with a text member has its value copied unchanged; only the provider and the
        // start log have none.
        record.*info.text = value.value;
    } else if (value.field == Field::Provider) {
        // Only the exact, case-sensitive name selects SQL Server.
        record.sqlServer = value.value == u"SQLOLEDB";
    } else {
        // Only the start log remains here. Its read pattern is "STARTLOG=1", so a read field sets
        // the box and nothing clears it.
        record.startLog = true;
    }
}

QString withoutPadding(const QString& buffer) {
    qsizetype end = buffer.size();
    // Only trailing spaces and NULs are removed: "ab \0\0" becomes "ab", and leading blanks stay.
    while (end > 0 && (buffer[end - 1] == u' ' || buffer[end - 1] == QChar(0))) {
        --end;
    }
    return buffer.left(end);
}

QString trimBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ') {
        ++begin;
    }
    while (end > begin && text[end - 1] == u' ') {
        --end;
    }
    return text.mid(begin, end - begin);
}

QString typedOrStored(const QString& typed, const QString& stored) {
    // A blank-only box yields the stored value; otherwise the typed text is returned with its
    // blanks, so " x " stays " x ".
    return trimBlanks(typed).isEmpty() ? stored : typed;
}

}  // namespace vantor
