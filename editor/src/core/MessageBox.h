// The modal message box the editor talks to, by numeric style, caption and answer.
// The window uses one implementation on screen; tests hand in one that answers from a script.
#pragma once

#include <QString>

namespace vantor {

class MessageBox {
public:
    // Styles are sums of the flags below, as the calling code writes them (0, 16, 64, 80, 292).
    static constexpr int kOkOnly = 0;
    static constexpr int kYesNo = 4;
    static constexpr int kCritical = 16;
    static constexpr int kQuestion = 32;
    static constexpr int kExclamation = 48;
    static constexpr int kInformation = 64;
    static constexpr int kDefaultButton2 = 256;

    static constexpr int kStyleCriticalInfo = kCritical + kInformation;         // 80
    static constexpr int kStyleConfirm = kYesNo + kQuestion + kDefaultButton2;  // 292

    // Answers.
    static constexpr int kOk = 1;
    static constexpr int kYes = 6;
    static constexpr int kNo = 7;

    static inline const QString kCaptionAttention = QStringLiteral("Atenção");
    static inline const QString kCaptionError = QStringLiteral("Erro");
    static inline const QString kCaptionSuccess = QStringLiteral("SUCESSO");
    // Shown when the caller gives no caption (style 0 in the size check).
    static inline const QString kApplicationTitle = QStringLiteral("Vantor");

    virtual ~MessageBox() = default;

    // Shows text modally and returns the answer. A carriage return in text starts a new
    // line; an empty caption stands for the application's own title.
    virtual int show(const QString& text, int style = kOkOnly, const QString& caption = {}) = 0;
};

}  // namespace vantor
