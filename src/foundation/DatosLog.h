#pragma once

#include <QString>

// Appends a failure to "Datos.log" in the program folder: a block with the version, the step it
// failed at, the moment, the message and the routine. A log that cannot be written loses the
// block; the operator still sees the failure.
void Anotar_Datos_Log(qint32 paso, const QString &mensaje, const QString &rutina);

// Tells the operator of a failure: "Error de validacion Nº <paso>." and the message, with `icono`
// (Msg::Critical or Msg::Exclamation).
void Mostrar_Error_Validacion(qint32 paso, const QString &mensaje, int icono);
