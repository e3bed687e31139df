#include "core/ConfigWriter.h"

#include <QStringList>

#include "core/Windows1252.h"

namespace vantor {

namespace {

// The value a field writes, or nothing when the field is left out of the line: the database
// name for Oracle and an unchecked start log.
std::optional<QString> writtenValue(const FieldInfo& info, std::optional<Product> product,
                                    const ConfigRecord& r, const QString& userId,
                                    const QString& password) {
    switch (info.field) {
        case Field::Provider:
            return providerName(product, r.sqlServer);
        case Field::InitialCatalog:
            return r.sqlServer ? std::optional<QString>(r.initialCatalog) : std::nullopt;
        case Field::UserId:
            return userId;
        case Field::Password:
            return password;
        case Field::StartLog:
            return r.startLog ? std::optional<QString>(QStringLiteral("1")) : std::nullopt;
        default:
            return r.*info.text;
    }
}

template <typename Visit>
void forEachWritten(std::optional<Product> product, const ConfigRecord& r, const QString& userId,
                    const QString& password, Visit visit) {
    for (const FieldInfo& info : kFields) {
        if (const std::optional<QString> value = writtenValue(info, product, r, userId, password)) {
            visit(info, *value);
        }
    }
}

// The first separator that a written value holds: ";" ends a field, and in a sectioned text
// "#" ends a section, so either would make the value read back cut short or as another field.
// A section name holding "#" would split into a name and a stray line, so it is refused too.
QString separatorInValue(std::optional<Product> product, const ConfigRecord& r,
                         const QString& userId, const QString& password,
                         const QString& sectionName) {
    const bool sectioned = isSectioned(product);
    QString found;
    forEachWritten(product, r, userId, password, [&](const FieldInfo&, const QString& value) {
        if (!found.isEmpty()) {
            return;
        }
        if (value.contains(u';')) {
            found = QStringLiteral(";");
        } else if (sectioned && value.contains(u'#')) {
            found = QStringLiteral("#");
        }
    });
    if (found.isEmpty() && sectioned && sectionName.contains(u'#')) {
        found = QStringLiteral("#");
    }
    return found;
}

TextToSave refuse(SaveRefusal refusal, const QString& offending = {}) {
    return {QString(), refusal, offending};
}

}  // namespace

QString providerField(std::optional<Product> product, bool sqlServer) {
    return QStringLiteral("Provider=") + providerName(product, sqlServer);
}

QString composeLine(std::optional<Product> product, const ConfigRecord& r,
                    const QString& storedUserId, const QString& storedPassword) {
    QString line;
    forEachWritten(product, r, typedOrStored(r.userId, storedUserId),
                   typedOrStored(r.password, storedPassword),
                   [&line](const FieldInfo& info, const QString& value) {
                       line += QLatin1String(info.key) + u'=' + value + u';';
                   });
    return line;
}

QString mergeLine(const QString& text, const QString& name, const QString& line) {
    QStringList pieces = withoutPadding(text).split(u'#');
    const QString upperName = name.toUpper();
    for (qsizetype i = 0; i + 1 < pieces.size(); i += 2) {
        if (pieces[i].toUpper() == upperName) {
            pieces[i + 1] = line;
            return pieces.join(u'#');
        }
    }
    pieces.last() = upperName;
    pieces << line << QString();
    return pieces.join(u'#');
}

TextToSave composeTextToSave(std::optional<Product> product, const ConfigRecord& record,
                             const QString& loadedText, const QString& sectionName,
                             const QString& storedUserId, const QString& storedPassword) {
    const QString separator =
        separatorInValue(product, record, typedOrStored(record.userId, storedUserId),
                         typedOrStored(record.password, storedPassword), sectionName);
    if (!separator.isEmpty()) {
        return refuse(SaveRefusal::SeparatorInValue, separator);
    }
    const QString line = composeLine(product, record, storedUserId, storedPassword);
    QString text = line;
    if (isSectioned(product)) {
        text = mergeLine(loadedText, sectionName, line);
        const QStringList pieces = text.split(u'#');
        if (pieces.size() >= 4 && pieces[1].toUpper() == pieces[3].toUpper()) {
            return refuse(SaveRefusal::EqualLines);
        }
    }
    // A longer text could be written but never loaded back into the buffer.
    if (trimBlanks(text).size() > kMaxTextLength) {
        return refuse(SaveRefusal::TooLarge);
    }
    if (const std::optional<QString> outside = windows1252::firstUnencodable(text)) {
        return refuse(SaveRefusal::OutsideCodePage, *outside);
    }
    return {text, SaveRefusal::None, QString()};
}

}  // namespace vantor
