#pragma once

#include <QVariant>

// Conversions of a setting's value (a number, or the text the settings store returns) as the
// program's readers make them. A text must hold a number in the user's locale or with a point;
// blanks around it are allowed. Failures throw RuntimeError: 13 for a text that is no number,
// 6 for a number outside the type's range.
double CDbl(const QVariant &value);
float CSng(const QVariant &value);
// Whole numbers round halves to the even neighbour.
qint16 CInt(const QVariant &value);
qint32 CLng(const QVariant &value);
// "True", "False", "Verdadero", "Falso" in any case, or a number (non-zero is true).
bool CBool(const QVariant &value);

// A number as the program writes it into fields: the user's locale, no digit grouping, the
// shortest text that gives the number back.
QString Texto_Numero(double value);
