#pragma once

#include <QString>

class QObject;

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

    // Appends the failure to "Datos.log"; false, with nothing written, when the operator's action
    // under way told it already (see Anotar_Fallo_Conexion).
    bool Anotar_Error() const;
    // Tells the operator of the failure: "Error de validacion Nº <paso>." and the message, with
    // `icono` (Msg::Critical or Msg::Exclamation).
    void Mostrar_Error(int icono) const;
};

// The operator's message when the database cannot be reached.
inline const QString SIN_CONEXION = QStringLiteral("No hay conexión con la bases de datos");

// The failure being handled of the routine `rutina` of `ventana`, a window that tells the operator
// in a box of its own (a browser, a master window): appended to "Datos.log" with the box's message,
// "Rutina: <rutina> (Formulario <the window's name>)" ("Rutina: <rutina>" for a routine of no
// window) and the cause in the engine's words, then shown as MsgBox(mensaje, estilo, titulo)
// shows it; neither for a failure the action under way told already (Anotar_Fallo_Conexion).
void Avisar_Fallo(const QString &rutina, const QObject *ventana, const QString &mensaje, int estilo,
                  const QString &titulo);
// The same for a routine that could not read the window's data: "La referencia de datos es
// incorrecta.".
void Referencia_Incorrecta(const QString &rutina, const QObject *ventana);

// Appends to "Datos.log" why a connection to the database failed, in the engine's own words
// (authentication, host, socket, certificate): the operator's message names no cause, and
// whoever sets the workstation up needs it. During the operator's action (Al_Fin_De_Accion) the
// block is held back: the next block the action logs gives that cause as its own, unless it has
// another, and stands for both; a block still held when the action ends is written then. Once
// the action has told a failure of the database, the later steps of it that find the database
// out of reach (a connection refused, a statement cut for a silent server) are that failure:
// nothing more is logged of them, and Avisar_Fallo shows no box for them. One action, one box,
// one block.
void Anotar_Fallo_Conexion(const QString &causa, const QString &rutina);
