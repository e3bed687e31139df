// The three products the editor configures and everything that follows from the choice:
// the file name, the shape of the text, the connections offered and the providers.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace vantor {

// The values are the list positions of the product box.
enum class Product : int { PLM = 0, GuiPLM = 1, TVD = 2 };

struct ProductInfo {
    Product product;
    const char* name;
    const char* fileName;
    bool sectioned;  // the text is made of named sections, one per connection
    // The selector's fixed entries; TVD adds every other section of the loaded text.
    std::array<const char*, 2> connections;
    const char* sqlServerProvider;
    const char* oracleProvider;
};

inline constexpr std::array<ProductInfo, 3> kProducts{{
    {Product::PLM, "PLM", "parambdxkq.dat", false, {"Operacao", nullptr}, "SQLOLEDB", "MSDAORA"},
    {Product::GuiPLM,
     "GuiPLM",
     "wbn_config.wbn",
     true,
     {"Operacao", "Historico"},
     "SQLOLEDB",
     "OraOLEDB.Oracle"},
    {Product::TVD, "TVD", "dbconfig.cfg", true, {"Tvd", "Historico"}, "SQLOLEDB", "MSDAORA"},
}};

const ProductInfo& infoOf(Product product);

// The product at a list position; nothing for -1 (no choice) or any other position.
std::optional<Product> productAt(int index);

// The product whose name is given, in any letter case.
std::optional<Product> productNamed(const QString& name);

// Names in list order.
QStringList productNames();

// The configuration file's name; without a product the PLM name, as the window shows it.
QString fileNameOf(std::optional<Product> product);

bool isSectioned(std::optional<Product> product);

// The fixed connections the selector offers before sections of a loaded text are added.
QStringList fixedConnections(Product product);

// The provider name for a product and database kind; the connection test takes the same name
// as its ODBC driver. Without a product the Oracle name is PLM's.
QString providerName(std::optional<Product> product, bool sqlServer);

}  // namespace vantor
