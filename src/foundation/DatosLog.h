#pragma once

#include <QString>

// The error log of a window that reports its failures as the weighing window and the control
// station do: each step that can fail sets where it is (`Paso_Error`), what it tells the
// operator (`Msg_Error`) and the routine (`Rutina_Error`) before it runs, and the window hands
// the failure on to the log and to the operator.
class DatosLog
{
public:
    QString Msg_Error;
    QString Rutina_Error;
    qint32 Paso_Error = 0;

    // Appends the failure to "Datos.log".
    void Anotar_Error() const;
    // Tells the operator of the failure: "Error de validacion Nº <paso>." and the message, with
    // `icono` (Msg::Critical or Msg::Exclamation).
    void Mostrar_Error(int icono) const;
};

// The operator's message when the database cannot be reached.
inline const QString SIN_CONEXION = QStringLiteral("No hay conexión con la bases de datos");

// Appends to "Datos.log" why a connection to the database failed, in the engine's own words
// (authentication, host, socket, certificate): the operator's message names no cause, and
// whoever sets the workstation up needs it.
void Anotar_Fallo_Conexion(const QString &causa, const QString &rutina);
