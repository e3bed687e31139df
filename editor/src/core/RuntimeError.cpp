/*
 * Turns the exception being handled into a numbered RuntimeError, and formats such an error into
 * the long failure message or the inline one.
 */
#include "core/RuntimeError.h"

#include <exception>
#include <new>

namespace vantor {

namespace {
constexpr int kOutOfMemory = 7;
constexpr int kInternalError = 51;
}  // namespace

RuntimeError currentError() {
    try {
        // Rethrowing lets the clauses below sort the exception by type, and they are tried in
        // order. RuntimeError and bad_alloc both derive from std::exception, so they must stay
        // above that clause or they would lose their own number.
        throw;
    } catch (const RuntimeError& error) {
        return error;
    } catch (const std::bad_alloc&) {
        return RuntimeError(kOutOfMemory, QStringLiteral("Memória insuficiente"));
    } catch (const std::exception& error) {
        return RuntimeError(kInternalError, QString::fromLocal8Bit(error.what()));
    } catch (...) {
        return RuntimeError(kInternalError, QStringLiteral("Erro interno"));
    }
}

QString failureMessage(const QString& lead, const RuntimeError& error) {
    return lead + QStringLiteral("\r\rErro (") + QString::number(error.number()) +
           QStringLiteral("): ") + error.description();
}

QString inlineFailureMessage(const QString& lead, const RuntimeError& error) {
    return lead + QString::number(error.number()) + QLatin1Char('-') + error.description();
}

}  // namespace vantor
