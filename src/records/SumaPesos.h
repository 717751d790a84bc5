#pragma once

#include <QString>
#include <QVariant>

// Sums of weights as exact decimals. Added up as doubles, many weights with a fraction binary
// cannot hold (0.1, 0.7) leave noise in the last digits of the sum (800.000000000011 for
// 800), noise that also changes with the order in which the rows are added. Every sum of
// weights counts each weight in whole millionths of a kilogram, the finest place a weight is
// held to (Peso_Redondeado), and adds those as whole numbers: in the database with
// Suma_Pesos_SQL, in the program with SumaPesos.

// The sum of the weights of `columna` in whole millionths, as a whole number on both engines
// (Null when no row has a weight): it reads no column but `columna`, so an index that covers
// the column still serves the sum. Kilos_Suma turns it into kilograms.
QString Suma_Pesos_SQL(const QString &columna);

// The kilograms of a sum that Suma_Pesos_SQL gave: the double nearest to the exact decimal,
// which shows as that decimal; Null stays Null.
QVariant Kilos_Suma(const QVariant &millonesimas);

// The same sum, of weights read one by one.
class SumaPesos
{
public:
    void Sumar(double kg);
    double Kilos() const;

private:
    qint64 millonesimas_ = 0;
    double fuera_ = 0; // values that are no weight (beyond a million tonnes, not a number)
};
