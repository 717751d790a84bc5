#pragma once

#include <QString>

// Appends a failure to "Datos.log" in the program folder: a block with the version, the step it
// failed at, the moment, the message and the routine. A log that cannot be written loses the
// block; the operator still sees the failure.
void Anotar_Datos_Log(qint32 paso, const QString &mensaje, const QString &rutina);

// The operator's message when the database cannot be reached.
inline const QString SIN_CONEXION = QStringLiteral("No hay conexión con la bases de datos");

// Appends to "Datos.log" why a connection to the database failed, in the engine's own words
// (authentication, host, socket, certificate): the operator's message names no cause, and
// whoever sets the workstation up needs it.
void Anotar_Fallo_Conexion(const QString &causa, const QString &rutina);

// Tells the operator of a failure: "Error de validacion Nº <paso>." and the message, with `icono`
// (Msg::Critical or Msg::Exclamation).
void Mostrar_Error_Validacion(qint32 paso, const QString &mensaje, int icono);
