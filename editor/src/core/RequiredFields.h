// The fields that must be filled in before the values on screen are saved or tested.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "core/ConfigRecord.h"

namespace vantor {

// Where the file goes, as the window's directory group holds it.
struct FileTarget {
    bool otherDirectory = false;  // "Outro:" chosen: the path box names the directory
    QString directory;
    QString fileName;
};

// True when every field the product requires holds more than blanks: the directory (only for
// "Outro:"), the file name, then the fields the field table requires for the product (the
// database name only for SQL Server; the user id and password typed or stored). Without a
// product nothing is required.
// The fields of the record that the product requires and that hold only blanks, in table
// order.
std::vector<Field> missingFields(Product product, const ConfigRecord& record,
                                 const QString& storedUserId, const QString& storedPassword);

bool requiredFieldsFilled(std::optional<Product> product, const FileTarget& target,
                          const ConfigRecord& record, const QString& storedUserId,
                          const QString& storedPassword);

}  // namespace vantor
