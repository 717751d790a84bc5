#pragma once

#include <QDateTime>
#include <QString>

// What the capture log records of one press of the first-pass button.
struct Datos_Auditoria {
    QString Ticket; // the counter as read before the pass takes a number; empty when unreadable
    QString Patente, Acoplado, DNI, Chofer;
    bool Controlado = false;
    bool Resultado = false;
    QDateTime Momento;
    QString Usuario;
};

// The ten fields of the capture line joined by ", ", without the line end.
QString Linea_Auditoria(const Datos_Auditoria &datos);

// The capture log: "C:\Vorta.log" on Windows, "Vorta.log" in the program folder elsewhere.
QString Archivo_Captura();

// Appends `linea` and a CR LF to the capture log. A log that cannot be written loses the line
// and nothing is said: the capture goes on.
void Escribir_Captura(const QString &linea);
