#pragma once

#include <QString>
#include <stdexcept>

// An error that a routine passes on to its caller's own error handling, with a
// number and a description as the caller's messages show them.
class RuntimeError : public std::runtime_error
{
public:
    explicit RuntimeError(const QString &description, int number = 5)
        : std::runtime_error(description.toStdString()), number_(number), description_(description)
    {
    }

    int number() const { return number_; }
    QString description() const { return description_; }

private:
    int number_;
    QString description_;
};
