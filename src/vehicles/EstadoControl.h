#pragma once

#include <QDate>
#include <QPixmap>
#include <QString>

#include <array>

// The document-check state of the run, shared by the weighing window, the control station and
// the warning dialog (what the dialog and the driver, chassis and trailer windows tell each other
// is in master/Advertencia.h). Every value lives for the whole run and starts False, empty or 0. The outcome of a check, Resultado_Control, is declared with
// the other process-wide values in foundation/Globals.h.

// Due date of each document slot: 0 to 2 the driver's licence, policy and receipt, 3 to 5 the
// chassis's technical inspection, policy and receipt, 6 to 8 the trailer's; Fec_Defecto where
// the part was not checked, has no row or the column is empty.
extern std::array<QDate, 9> Vencimientos;
// The checked chassis has its reverse horn.
extern bool Bocina_OK;
// The driver, chassis or trailer has no master row (or was not looked up) in the last check.
extern bool Chofer_Nuevo, Chasis_Nuevo, Acoplado_Nuevo;
// A vehicle entering for the first time: the plate entry sets it for a plate without any vehicle
// combination and clears it for one with combinations; the check clears it when it finds the
// driver, the chassis and the trailer on record.
extern bool Vehiculo_Nuevo;
// Transport company, chassis plate, trailer plate and driver name shown by the warning dialog.
extern std::array<QString, 4> Advertencia_Datos;
// Description of the vehicle's types and its maximum gross weight (kg).
extern QString Descripcion_Vehiculo;
extern qint32 Peso_Maximo;

// The maximum gross weight that stands when the vehicle's types give none.
constexpr qint32 PESO_MAXIMO_DEFECTO = 45500;

// Document slots and the horn's picture index.
constexpr int SLOTS_DOCUMENTO = 9;
constexpr int IMAGEN_BOCINA = 9;

// The pass and fail pictures (32 x 32 pixels) of the check.
QPixmap Imagen_Control(bool ok);

// A due date of the check passes when it is today or later and is not the no-date value. Dates
// are calendar dates (no time of day), today the clock's date.
bool Fecha_Vigente(const QDate &vencimiento, const QDate &hoy);
