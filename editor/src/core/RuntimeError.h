// A numbered run-time failure: what a procedure raises and what a failure handler shows.
#pragma once

#include <QString>
#include <stdexcept>

namespace vantor {

class RuntimeError : public std::runtime_error {
public:
    RuntimeError(int number, const QString& description, const QString& source = QString())
        : std::runtime_error(description.toStdString()),
          number_(number),
          description_(description),
          source_(source) {}

    int number() const { return number_; }
    const QString& description() const { return description_; }
    const QString& source() const { return source_; }

private:
    int number_;
    QString description_;
    QString source_;
};

// Describes the exception being handled; call only inside a catch block. Failures that do
// not carry a number of their own (allocation, library exceptions) get fixed numbers so the
// message still reads "Erro (n): text".
RuntimeError currentError();

// lead + two carriage returns + "Erro (n): description", the shape of every failure message.
QString failureMessage(const QString& lead, const RuntimeError& error);

// lead + "n-description", run together: the shorter form of the save, the connection test
// and the file path.
QString inlineFailureMessage(const QString& lead, const RuntimeError& error);

}  // namespace vantor
