#pragma once

#include <QDateTime>
#include <QString>
#include <array>

// One weighing as the program captures and stores it, with no window and no database: what a
// pass reads of its tab, the weights as numbers, and what a reprint reads back from the row.

// The vehicle's plate, its transport company, sender, recipient and product as the entry fields
// of the weighing window and of the control station hold them.
struct Partes_Vehiculo {
    QString Patente;
    QString Transportista, T_Codigo, T_Cuit;
    QString Remitente, R_Codigo, R_Cuit;
    QString Destinatario, D_Codigo, D_Cuit;
    QString Producto, P_Codigo;
};

// The texts of the pass tab that a pending record is written from, as its controls hold them
// (read back from a stored row: its numbers written as the program writes them into fields).
struct Datos_Pendiente : Partes_Vehiculo {
    QString Acoplado;
    std::array<QString, 9> Aux; // aux fields 1 to 9
    QString Ing_Egr;            // caption of the direction label
    QString Memo, Chofer, DNI;
    bool PM = false;
    bool ControlV = false;
    // A first pass also keeps AUX6 as the number VALOR1 and the container box as OPCION2; the
    // pending record of an intermediate weighing leaves both at their column defaults.
    bool Primera = true;
    bool Contenedor = false;
};

struct Pesos_Pasada {
    double bruto = 0;
    double tara = 0;
    double neto = 0;
};

// One capture of the weighing window: the pass tab's fields read once, the weights as numbers,
// the ticket number and the moment. A pass builds it once; the pending, report and
// controlled-vehicle writers and the pass's ticket all take this one value. A reprint builds
// the same value from the stored row, so that its ticket prints what the first one printed.
struct Pesada {
    Datos_Pendiente tab;
    Pesos_Pasada pesos;
    qint32 ticket = 0;
    QDateTime momento;
};
