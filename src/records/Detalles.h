#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The product lines of a weighing (table Detalles), without a window.

// The characters a line's columns keep: product name, code, delivery note and kg.
constexpr int LARGO_PRODUCTO_DETALLE = 30;
constexpr int LARGO_CODIGO_DETALLE = 10;
constexpr int LARGO_REMITO = 15;
constexpr int LARGO_NETO_DETALLE = 8;

// One line as the detail window's boxes hold it.
struct Linea_Detalle {
    QString producto, codigo, remito, neto;
};

// Stores one line under `ticket`, cut to its columns (name 30, code 10, note 15, kg 8), with the
// next FICHA drawn inside the insert. The line is stored whole or not at all: a refusal throws
// RuntimeError and leaves nothing.
void Agregar_Detalle(const QString &ticket, const Linea_Detalle &linea);

// The lines of `ticket` in the order they were stored. Failures reach the caller.
QList<Linea_Detalle> Lineas_Detalle(const QString &ticket);

// The kg of the lines of `ticket`: each text read by its leading digits, one that cannot be
// read counting 0. Failures to read the table reach the caller.
double Suma_Detalle(const QString &ticket);

// How far the lines' sum lies from the net in per cent, as sum / net * 100 - 100 in double
// arithmetic; none when the net is 0 or no number.
std::optional<double> Desvio_Detalle(double suma, double neto);

// The lines' sum may differ from the net by 10 % either way, the bounds included.
inline bool Desvio_Excesivo(double desvio)
{
    return desvio < -10 || desvio > 10;
}
