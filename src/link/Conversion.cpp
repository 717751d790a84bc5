/*
 * Converts setting values to numbers and booleans and formats weights. CDbl is the base: numbers
 * pass through, a bool gives -1 or 0, and text goes through Numero_Ajuste. CSng, CInt and CLng
 * build on it and add range checks.
 */
#include "link/Conversion.h"

#include "foundation/Settings.h"
#include "foundation/TextHelpers.h"
#include "platform/RuntimeError.h"
#include "platform/TipoValor.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {

[[noreturn]] void mismatch()
{
    throw RuntimeError(QStringLiteral("No coinciden los tipos"), 13);
}

[[noreturn]] void overflow()
{
    throw RuntimeError(QStringLiteral("Desbordamiento"), 6);
}

template <typename T>
T whole(const QVariant &value)
{
    // Default rounding goes to even: 2.5 gives 2 and 3.5 gives 4. The range is checked after
    // rounding, so for qint16 32767.4 passes while 32767.5 rounds to 32768 and overflows.
    const double rounded = std::nearbyint(CDbl(value));
    if (rounded < double(std::numeric_limits<T>::min()) || rounded > double(std::numeric_limits<T>::max()))
        overflow();
    return T(rounded);
}

} // namespace

double CDbl(const QVariant &value)
{
    if (Es_Numero(value))
        return value.toDouble();
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1 : 0;
    const std::optional<double> number = Numero_Ajuste(value.toString());
    if (!number)
        mismatch();
    return *number;
}

float CSng(const QVariant &value)
{
    const double number = CDbl(value);
    if (std::fabs(number) > double(std::numeric_limits<float>::max()))
        overflow();
    return float(number);
}

qint16 CInt(const QVariant &value)
{
    return whole<qint16>(value);
}

qint32 CLng(const QVariant &value)
{
    return whole<qint32>(value);
}

bool CBool(const QVariant &value)
{
    // Valor_Logico falls back to its default only for a value it cannot read.
    const bool yes = Valor_Logico(value, true);
    // Only an unreadable value gives different answers for the two defaults, which turns it into
    // error 13.
    if (yes != Valor_Logico(value, false))
        mismatch();
    return yes;
}

QString Texto_Numero(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', QLocale::FloatingPointShortest);
}

double Peso_Redondeado(double kg)
{
    // Below 1e9, kg × 1e6 stays under 1e15, where doubles still hold every whole number exactly.
    if (!std::isfinite(kg) || std::fabs(kg) >= 1e9)
        return kg;
    // Adding 0 turns a rounded -0 into 0.
    return std::round(kg * 1e6) / 1e6 + 0.0;
}

QString Texto_Peso(double kg)
{
    return Texto_Numero(Peso_Redondeado(kg));
}

QString Texto_Peso_Caja(double kg)
{
    // The C locale groups no digits.
    return QLocale::c().toString(Peso_Redondeado(kg), 'f', QLocale::FloatingPointShortest);
}
