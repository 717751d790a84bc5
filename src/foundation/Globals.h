#pragma once

// The main window of the run, frmMainInstance, is kept with the placing of windows.
#include "platform/Centrado.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The program's title: the caption of the main window and the application under which the
// per-user store keeps its place.
extern const QString TITULO_PROGRAMA;

// Process-wide values of the run, filled at start-up and by the login.

// The table words, in the order start-up reads their addresses.
const QStringList &Palabras_Tabla();

// Connection string and table name of a table word ("Clientes", "Global", ...).
QString DataCS(const QString &word);
QString DataTb(const QString &word);
void Fijar_Tabla(const QString &word, const QString &connection, const QString &table);
// Whether any table's connection string names a database (an engine and what it needs to reach
// it). A settings file that is empty, damaged or not the program's names none.
bool Alguna_Base_Nombrada();

extern QString Fecha_Frm;             // format of dates stored and compared
extern QString Fecha_Chr;             // date delimiter; any other value than "#" marks a networked workstation
extern QString Fecha_Msk;             // input mask of date boxes
extern QDate Fec_Defecto;             // the date that means no date
extern const QDate FECHA_POR_DEFECTO; // 25/05/1810: Fec_Defecto when the settings name none

extern QString Usuario_Actual;
extern QString Nivel_Usuario;
extern bool Lista_Abierta;
// The vehicle on the first-pass tab passed the document check.
extern bool Resultado_Control;
// The vehicle being taken down enters for the first time: the control station's activation
// then reads its plate, driver and trailer lists again.
extern bool Vehiculo_Nuevo;

// True on a workstation that reaches a networked database.
inline bool Terminal_En_Red()
{
    return Fecha_Chr != QLatin1String("#");
}
