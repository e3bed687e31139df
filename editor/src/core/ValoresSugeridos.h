// The values the window proposes when a connection has no line of its own.
#pragma once

#include <QString>
#include <optional>

namespace vantor {

// An optional value that is absent leaves its control showing what it showed before.
struct ValoresSugeridos {
    QString dataSource;
    QString initialCatalog;
    QString userId;
    QString password;
    std::optional<QString> versao;
    std::optional<QString> cache;
    std::optional<QString> trace;
    std::optional<QString> qtdConexoes;
    std::optional<QString> templates;
    std::optional<QString> timeConexoes;
    std::optional<QString> timeProced;
};

// The version is proposed for PLM and GuiPLM only while the window is in the mode of the
// sectioned products, which in practice means for GuiPLM.
ValoresSugeridos valoresSugeridos(int produto, int modoTela);

}  // namespace vantor
