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

// A weight in kilograms held to the millionth, far below any scale's division: sums and
// differences of readings with a fraction (42345.6 - 12345.3) leave binary noise in their last
// bits, which would otherwise show as 30000.299999999996. Weights beyond a million tonnes and
// values that are no number stay as they are.
double Peso_Redondeado(double kg);

// A weight as the program shows, asks about, prints and stores it in text: the number the
// indicator sent (12345.6), plainly, with the user's decimal separator.
QString Texto_Peso(double kg);

// A weight as a weight box of the weighing window holds it, in the form the pass reads back
// from the box whatever the locale (Peso_Tecleado): as Texto_Peso, with the point as decimal
// separator. As long as Texto_Peso.
QString Texto_Peso_Caja(double kg);
