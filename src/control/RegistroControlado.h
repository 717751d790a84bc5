#pragma once

#include "foundation/CDatos.h"
#include "tickets/Pesada.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <array>

// The texts of the control station that a controlled-vehicle record is written from, as its
// fields hold them.
struct Datos_Controlado : Partes_Vehiculo {
    std::array<QString, 6> Aux; // aux fields 1 to 6
    QString Ing_Egr;            // the direction mark: "I", "E" or empty
    QString Memo, Acoplado, Chofer, DNI;
    QString Balanza, Operador;
    bool ControlV = false;
};

// The columns of a controlled-vehicle row in the order they are written: names cut to 30, tax
// numbers to 15, AUX1 and AUX4 to 8, AUX2 and AUX5 to 10; trailer, driver and remarks whole;
// codes and the document number read as the number their text begins with, 0 when empty.
QList<CampoValor> Campos_Controlado(const Datos_Controlado &datos, qint32 numero, const QDateTime &momento);

// Whether the plate (as Patente_Registro cut it) has a record, without regard to case.
// Failures reach the caller.
bool Patente_Ya_Controlada(const QString &patente);

// Stores one controlled-vehicle row, its plate tested and the row added in one transaction.
// False, with nothing stored, when the plate already has a record, also when another station
// stored it in the same moment (the table's unique plate index refuses the second). Throws
// RuntimeError when the row cannot be stored for any other reason; nothing is then stored.
bool Guardar_Controlado(const QList<CampoValor> &campos);
