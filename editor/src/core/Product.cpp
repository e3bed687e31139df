/*
 * Answers questions about products from the kProducts table. The table's order must match
 * Product's values, because infoOf and productAt index it by position. Helpers that take an
 * optional product fall back to PLM's row, except isSectioned, which is false without a product.
 */
#include "core/Product.h"

namespace vantor {

const ProductInfo& infoOf(Product product) {
    // There is no range check, so only values of the enum may be passed.
    return kProducts[static_cast<size_t>(product)];
}

std::optional<Product> productAt(int index) {
    if (index < 0 || index >= static_cast<int>(kProducts.size())) {
        return std::nullopt;
    }
    return kProducts[static_cast<size_t>(index)].product;
}

std::optional<Product> productNamed(const QString& name) {
    for (const ProductInfo& info : kProducts) {
        // The comparison ignores case, so "guiplm" finds GuiPLM; an unknown name gives nothing.
        if (name.compare(QLatin1String(info.name), Qt::CaseInsensitive) == 0) {
            return info.product;
        }
    }
    return std::nullopt;
}

QStringList productNames() {
    QStringList names;
    for (const ProductInfo& info : kProducts) {
        names << QString::fromLatin1(info.name);
    }
    return names;
}

QString fileNameOf(std::optional<Product> product) {
    return QString::fromLatin1(infoOf(product.value_or(Product::PLM)).fileName);
}

bool isSectioned(std::optional<Product> product) {
    return product && infoOf(*product).sectioned;
}

QStringList fixedConnections(Product product) {
    QStringList names;
    for (const char* name : infoOf(product).connections) {
        // A nullptr slot pads a row that has fewer than two fixed connections, such as PLM's.
        if (name) {
            names << QString::fromLatin1(name);
        }
    }
    return names;
}

QString providerName(std::optional<Product> product, bool sqlServer) {
    const ProductInfo& info = infoOf(product.value_or(Product::PLM));
    // For example, GuiPLM with Oracle gives "OraOLEDB.Oracle", and no product with Oracle gives
    // PLM's "MSDAORA".
    return QString::fromLatin1(sqlServer ? info.sqlServerProvider : info.oracleProvider);
}

}  // namespace vantor
