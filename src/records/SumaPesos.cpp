#include "records/SumaPesos.h"

#include <cmath>

namespace {

constexpr double MILLONESIMAS = 1e6;

double Kilos_De(qint64 millonesimas)
{
    // One division of two doubles that hold their values exactly gives the double nearest to
    // the quotient.
    return double(millonesimas) / MILLONESIMAS;
}

} // namespace

QString Suma_Pesos_SQL(const QString &columna)
{
    return QStringLiteral("CAST(SUM(CAST(ROUND(%1 * 1000000) AS BIGINT)) AS BIGINT)").arg(columna);
}

QVariant Kilos_Suma(const QVariant &millonesimas)
{
    if (millonesimas.isNull())
        return millonesimas;
    return Kilos_De(millonesimas.toLongLong());
}

void SumaPesos::Sumar(double kg)
{
    // The bound of Peso_Redondeado: weights it holds to the millionth count in millionths.
    if (std::isfinite(kg) && std::fabs(kg) < 1e9)
        millonesimas_ += std::llround(kg * MILLONESIMAS);
    else
        fuera_ += kg;
}

double SumaPesos::Kilos() const
{
    return Kilos_De(millonesimas_) + fuera_;
}
