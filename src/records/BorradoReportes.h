#pragma once

#include <QtGlobal>

// Deletes the completed weighings whose ticket is at most `hasta`, each with its product-detail
// rows. With both tables in one database it is one transaction: all or nothing. With the tables
// in two databases it goes ticket by ticket in ticket order, each ticket under a transaction on
// both databases, the report's deletion committed before its details', so that no report is
// ever left without its detail rows. The first failure rolls back what is open and throws
// RuntimeError; the tickets done before it stay deleted.
void Eliminar_Reportes_Hasta(qint64 hasta);
