/*
 * Prints a QString in gtest failure messages as a double-quoted, C-style escaped literal.
 */
#include "common/ImprimirQt.h"

void PrintTo(const QString &texto, std::ostream *os)
{
    QString citado;
    citado.reserve(texto.size() + 2);
    citado += QLatin1Char('"');
    for (const QChar c : texto) {
        switch (c.unicode()) {
        case '"':
            citado += QStringLiteral("\\\"");
            break;
        case '\\':
            citado += QStringLiteral("\\\\");
            break;
        case '\r':
            citado += QStringLiteral("\\r");
            break;
        case '\n':
            citado += QStringLiteral("\\n");
            break;
        case '\t':
            citado += QStringLiteral("\\t");
            break;
        default:
            // Other control characters and DEL become \x with two hex digits, so U+0001 prints as
            // \x01; characters from 0x80 up pass unchanged and leave as UTF-8.
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                citado += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else
                citado += c;
        }
    }
    citado += QLatin1Char('"');
    *os << citado.toStdString();
}
