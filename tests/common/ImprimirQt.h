#pragma once

// How a failure shows Qt's texts: gtest prints a value through a PrintTo that argument-dependent
// lookup finds, else as raw bytes. Every test source gets this header before its own (the
// test-support library's compile options), so that each one prints a QString alike.

#include <QString>

#include <ostream>

// The text in double quotes, quotes, backslashes and control characters escaped as in C ("\r").
void PrintTo(const QString &texto, std::ostream *os);
