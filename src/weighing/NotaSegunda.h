#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <system_error>

// What a second pass leaves in the program folder while its report may be stored without the
// program knowing: written before the save is sent and removed once its outcome is known, so
// that a program killed (or a machine cut off) meanwhile finds out at its next weighing window
// whether the report was stored, and prints its ticket if it was. Each ticket has its own note,
// so that one truck's pass never hides another's.
struct Nota_Segunda {
    struct Captura {
        QDateTime momento; // the second pass's moment, as its report row would hold it
        int balanza = 1;   // the scale it was weighed on, which prints its ticket
    };
    qint64 id = 0; // the pending row
    qint32 ticket = 0;
    QString patente; // the truck's plate, typed again when its pending row is gone
    int copias = 0;  // of the ticket
    QList<Captura> capturas;
};

// The notes left, in the order of their tickets; a note that holds no ticket is removed.
QList<Nota_Segunda> Leer_Notas_Segunda();
// Writes the note of its ticket in place of the one it had, to a temporary file that is synced
// to the disk before it takes the note's name, so that a cut leaves the old note or the new one
// whole. False, with the system's reason in `fallo`, when it cannot be written.
bool Escribir_Nota_Segunda(const Nota_Segunda &nota, std::error_code *fallo = nullptr);
void Borrar_Nota_Segunda(qint32 ticket);

// What the report table holds of a ticket whose second pass may be stored.
struct Segunda_Hallada {
    enum Estado {
        Sin_Reporte, // no row yet: a server that has not yet taken the commit may still take it
        Ajena,       // another pass's row: the ticket is taken, none of the captures can be stored
        Propia,      // the row of the capture `captura`
    };
    Estado estado = Sin_Reporte;
    qsizetype captura = -1;
};
// Which of the moments of a truck's captures the report row of its ticket stored at `guardado`
// is, to the second the row holds.
Segunda_Hallada Captura_Guardada(const QList<QDateTime> &momentos, const std::optional<QDateTime> &guardado);
