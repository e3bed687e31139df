/*
 * Checks that what a save needs is filled in. requiredFieldsFilled first requires the file name,
 * and the directory when another directory is chosen. It then defers to missingFields, which walks
 * kFields in order and collects each field the product requires whose checked value is blank.
 */
#include "core/RequiredFields.h"

namespace vantor {

namespace {

// Only characters that trimBlanks strips count as blank, so "  " is not filled.
bool filled(const QString& text) {
    return !trimBlanks(text).isEmpty();
}

// The value the check looks at: the typed or stored credential, nothing for the database name
// of an Oracle connection (which is not written).
std::optional<QString> checkedValue(const FieldInfo& info, const ConfigRecord& r,
                                    const QString& storedUserId, const QString& storedPassword) {
    switch (info.field) {
        case Field::InitialCatalog:
            // nullopt means the field is skipped rather than missing, so an Oracle record with an
            // empty database passes.
            return r.sqlServer ? std::optional<QString>(r.initialCatalog) : std::nullopt;
        case Field::UserId:
            return typedOrStored(r.userId, storedUserId);
        case Field::Password:
            return typedOrStored(r.password, storedPassword);
        default:
            // Other fields read the record member that the table's member pointer names.
            return r.*info.text;
    }
}

}  // namespace

std::vector<Field> missingFields(Product product, const ConfigRecord& r,
                                 const QString& storedUserId, const QString& storedPassword) {
    std::vector<Field> missing;
    for (const FieldInfo& info : kFields) {
        // required is indexed by Product's value, so its entries follow the enum order.
        if (!info.required[static_cast<size_t>(product)]) {
            continue;
        }
        const std::optional<QString> value = checkedValue(info, r, storedUserId, storedPassword);
        if (value && !filled(*value)) {
            missing.push_back(info.field);
        }
    }
    return missing;
}

bool requiredFieldsFilled(std::optional<Product> product, const FileTarget& target,
                          const ConfigRecord& r, const QString& storedUserId,
                          const QString& storedPassword) {
    if (!product) {
        // Without a product there is nothing to check, and this test does not hold the save back.
        return true;
    }
    if ((target.otherDirectory && !filled(target.directory)) || !filled(target.fileName)) {
        return false;
    }
    return missingFields(*product, r, storedUserId, storedPassword).empty();
}

}  // namespace vantor
