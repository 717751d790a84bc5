#pragma once

#include "platform/Conexion.h"
#include "platform/TextoSql.h"

#include <QList>
#include <QString>
#include <memory>

class QLockFile;

// Start-up's own alignment of the indexes of one database (Pasos_Indices), one step at a time
// so that a window can show how far it is, under a mark that another workstation's start sees
// before it touches the database: on SQLite a lock file beside the database file, on PostgreSQL
// a session advisory lock of the program's own key. Neither outlives the program: PostgreSQL
// drops the lock with the session, and a lock file whose program is gone counts as free (at
// once on its own machine, after kCaducaMarca from the last step on another one).
// What may wait on another workstation's writing (a step, or reading the catalogue while
// another workstation's step writes) runs on a thread of its own, on a connection of its own,
// while the caller's thread goes on serving its events: the windows stay painted and the
// desktop answered.
class Actualizacion_Indices
{
public:
    Actualizacion_Indices();
    ~Actualizacion_Indices();
    Actualizacion_Indices(const Actualizacion_Indices &) = delete;
    Actualizacion_Indices &operator=(const Actualizacion_Indices &) = delete;

    // Opens the database of `cadena` (Conexion::AbrirParaAlinear). False when the run has seen
    // it before: its alignment is done. Throws RuntimeError as Conexion::Open does.
    bool Abrir(const QString &cadena);
    // The steps the database needs now, read afresh from its catalogue.
    QList<Paso_Indices> Pasos() const;
    // The same with how many of the database's changes are made (Leer_Estado_Indices).
    Estado_Indices Estado() const;
    // Estado read on a thread of its own, while this thread serves its events: it may wait for
    // another workstation's step to end.
    Estado_Indices Estado_Aparte() const;
    // Takes the mark; false while another workstation holds it.
    bool Tomar();
    // Makes one step while holding the mark, and shows the mark still in use.
    void Dar(const Paso_Indices &paso);
    // Makes the step of the index `indice` where the database still needs it, as Dar does, on a
    // thread of its own while this thread serves its events.
    void Dar_Aparte(const QString &indice);
    // Gives the mark back, as the object going does.
    void Soltar();

    // How long a lock file left untouched counts as another workstation's at work.
    static constexpr int kCaducaMarca = 10 * 60 * 1000;

private:
    // Shows the mark still in use: a long upgrade's lock file stays fresh.
    void Renovar();

    Conexion conexion_;
    QString cadena_;
    std::unique_ptr<QLockFile> archivo_;
    bool asesor_ = false; // PostgreSQL: the advisory lock is held
};
