#pragma once

#include <QString>
#include <stdexcept>

// An error that a routine passes on to its caller's own error handling, with a
// number and a description as the caller's messages show them.
class RuntimeError : public std::runtime_error
{
public:
    explicit RuntimeError(const QString &description, int number = 5, const QString &cause = QString())
        : std::runtime_error(description.toStdString()), number_(number), description_(description), cause_(cause)
    {
    }

    int number() const { return number_; }
    QString description() const { return description_; }
    // The engine's account of the failure when the description is the program's own, such as
    // why an object it used was left closed; empty when there is none.
    QString cause() const { return cause_; }

private:
    int number_;
    QString description_;
    QString cause_;
};
