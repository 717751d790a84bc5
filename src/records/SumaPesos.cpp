#include "records/SumaPesos.h"

#include <QString>

#include <cmath>

namespace {

constexpr double MILLONESIMAS = 1e6;

double Kilos_De(qint64 millonesimas)
{
    // Read as the decimal it is: a count beyond 2^53 millionths (a plant's all-time totals pass
    // nine million tonnes) is no double, and a division of its nearest one may miss the double
    // nearest to the decimal, which then shows a digit of noise (72499999999.27501).
    const QString cifras = QString::number(millonesimas < 0 ? -millonesimas : millonesimas).rightJustified(7, u'0');
    const QString decimal = (millonesimas < 0 ? QStringLiteral("-") : QString()) + cifras.left(cifras.size() - 6)
                            + QLatin1Char('.') + cifras.right(6);
    return decimal.toDouble();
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
