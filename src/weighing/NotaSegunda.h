#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <system_error>

// What a second pass leaves in the program folder while its report may be stored without the
// program knowing: written before the save is sent and removed once its outcome is known, so
// that a program killed (or a machine cut off) meanwhile finds out at its next weighing window
// whether the report was stored, and prints its ticket if it was.
struct Nota_Segunda {
    struct Captura {
        QDateTime momento; // the second pass's moment, as its report row would hold it
        int balanza = 1;   // the scale it was weighed on, which prints its ticket
    };
    qint64 id = 0; // the pending row
    qint32 ticket = 0;
    int copias = 0; // of the ticket
    QList<Captura> capturas;
};

// True when a note is left: one look at the folder.
bool Hay_Nota_Segunda();
// The note left, or nothing when there is none or it holds no ticket.
std::optional<Nota_Segunda> Leer_Nota_Segunda();
// Writes the note in place of any other, to a temporary file that is synced to the disk before
// it takes the note's name, so that a cut leaves the old note or the new one whole. False, with
// the system's reason in `fallo`, when it cannot be written.
bool Escribir_Nota_Segunda(const Nota_Segunda &nota, std::error_code *fallo = nullptr);
void Borrar_Nota_Segunda();

// Which of the moments of a truck's captures the report row of its ticket stored at `guardado`
// is, to the second the row holds; -1 when none is (no row, or another workstation's).
qsizetype Captura_Guardada(const QList<QDateTime> &momentos, const std::optional<QDateTime> &guardado);
