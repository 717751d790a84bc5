#pragma once

#include "foundation/CDatos.h"
#include "tickets/Pesada.h"

#include <QList>
#include <QString>
#include <QVariant>

// The characters of a plate that the weighing records and the control station keep.
constexpr int LARGO_PATENTE = 8;
// The characters of a plate that the chassis, trailer and vehicle tables keep.
constexpr int LARGO_PATENTE_MAESTRO = 30;
// The characters of a party's, product's or driver's name that the same records keep.
constexpr int LARGO_NOMBRE = 30;
// The characters a party's tax number keeps.
constexpr int LARGO_CUIT = 15;

// The plate as the weighing records and the control station keep it: its first 8 characters.
// The pending check, the records, the refusal of a plate already controlled and the removal of
// the control-station row all use this one value, so a long plate typed twice is still found.
QString Patente_Registro(const QString &texto);

// A text column of a weighing or control record: the first `n` characters (all of them when
// `n` is negative); an empty field stores the empty text, not Null.
QVariant Texto_Columna(const QString &texto, qsizetype n = -1);

// The columns of the vehicle and its parties as the pending and the controlled-vehicle rows
// write them, in their order: the plate as Patente_Registro keeps it, names to 30, tax numbers to 15, codes as the
// record stores a code typed as text (Numero_Registro).
QList<CampoValor> Campos_Partes(const Partes_Vehiculo &partes);

// The plate a column list stores (invalid when it stores none): what a writer checks against the
// plates already stored before it adds the row.
QVariant Patente_De(const QList<CampoValor> &campos);
