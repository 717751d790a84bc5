/*
 * Reads a yes/no answer from text, trying the four words before a number.
 */
#include "platform/YesNo.h"

std::optional<bool> Texto_SiNo(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("Verdadero"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0
        || t.compare(QLatin1String("Falso"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double number = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    // Any number but zero is yes: "0.0" gives false, "-3" true.
    return number != 0;
}
