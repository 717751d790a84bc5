#pragma once

#include <QString>

// The SQLite database file as a whole: a consistent copy and the compaction in place.
//
// Both read one snapshot of the database while other connections may go on reading and
// writing, write it into a temporary file, check that file and only then give it the target's
// name, so a failure leaves the target as it was. Another connection's write lock is waited
// for at most ESPERA_BLOQUEO_MS: the window that asked stays frozen no longer than that.
namespace ArchivoBase {

inline constexpr int ESPERA_BLOQUEO_MS = 2000;

// Writes a snapshot of the database `origen` into `temporal`, checks it and renames it over
// `destino`. Throws RuntimeError (with the number the messages show and what failed in the
// program's own words, never the engine's English) and removes `temporal` when anything fails.
void Volcar(const QString &origen, const QString &temporal, const QString &destino);

} // namespace ArchivoBase

// Copies the SQLite database file `origen` into `destino` as one consistent snapshot, also while
// other connections read or write it. An existing `destino` is replaced only by a complete copy,
// never by the database itself. Gives the empty text on success, else what failed.
QString Copiar_Base_Datos(const QString &origen, const QString &destino);
