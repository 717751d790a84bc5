/*
 * Deletes old reports and their detail rows by ticket. It takes one transaction when both tables
 * share a database, and a pair of transactions per ticket when they do not. A local guard,
 * Deshacer, holds the open connections. When it leaves scope, whether by return or by exception,
 * it rolls back whatever transaction is still open.
 */
#include "records/BorradoReportes.h"

#include "foundation/CDatos.h"
#include "foundation/Globals.h"
#include "platform/Conexion.h"

#include <QList>
#include <QSqlQuery>

namespace {

// Rolls back the transactions still open on the way out of a failure.
class Deshacer
{
public:
    explicit Deshacer(const QList<Conexion *> &conexiones) : conexiones_(conexiones) { }
    // Rollback errors are swallowed: a destructor that throws while an exception is unwinding ends
    // the program.
    ~Deshacer()
    {
        for (Conexion *c : conexiones_) {
            try {
                if (c->IsOpen() && c->EnTransaccion())
                    c->RollbackTrans();
            } catch (const std::exception &) {
            }
        }
    }

private:
    QList<Conexion *> conexiones_;
};

} // namespace

void Eliminar_Reportes_Hasta(qint64 hasta)
{
    const QString reporte = Tabla_SQL(QStringLiteral("Reporte"));
    const QString detalles = Tabla_SQL(QStringLiteral("Detalles"));
    const QString cadenaReporte = DataCS(QStringLiteral("Reporte"));
    const QString cadenaDetalles = DataCS(QStringLiteral("Detalles"));

    // With one database the details go first, selected by a subquery on the report table: once the
    // reports were gone, that subquery would find no tickets.
    if (Misma_Base(cadenaReporte, cadenaDetalles)) {
        Conexion base;
        base.Open(cadenaReporte);
        Deshacer deshacer({&base});
        base.BeginTrans();
        base.Execute(QStringLiteral("DELETE FROM ") + detalles + QStringLiteral(" WHERE TICKET IN (SELECT TICKET FROM ")
                         + reporte + QStringLiteral(" WHERE TICKET <= ?)"),
                     {hasta});
        base.Execute(QStringLiteral("DELETE FROM ") + reporte + QStringLiteral(" WHERE TICKET <= ?"), {hasta});
        base.CommitTrans();
        base.Close();
        return;
    }

    Conexion baseReporte;
    Conexion baseDetalles;
    baseReporte.Open(cadenaReporte);
    baseDetalles.Open(cadenaDetalles);
    Deshacer deshacer({&baseReporte, &baseDetalles});
    // Every ticket is read and the query finished before any deletion, so the deletions never run
    // while the selection's cursor is open on that connection.
    QList<qint64> tickets;
    {
        QSqlQuery &q = baseReporte.Consultar(
            QStringLiteral("SELECT TICKET FROM ") + reporte + QStringLiteral(" WHERE TICKET <= ? ORDER BY TICKET"), {hasta});
        while (q.next())
            tickets << q.value(0).toLongLong();
        q.finish();
    }
    const QString borraReporte = QStringLiteral("DELETE FROM ") + reporte + QStringLiteral(" WHERE TICKET = ?");
    const QString borraDetalles = QStringLiteral("DELETE FROM ") + detalles + QStringLiteral(" WHERE TICKET = ?");
    // Each ticket opens and commits its own pair, so a failure partway leaves earlier tickets
    // deleted and later ones untouched.
    for (const qint64 ticket : std::as_const(tickets)) {
        baseReporte.BeginTrans();
        baseDetalles.BeginTrans();
        baseReporte.Execute(borraReporte, {ticket});
        baseDetalles.Execute(borraDetalles, {ticket});
        baseReporte.CommitTrans();
        baseDetalles.CommitTrans();
    }
    baseReporte.Close();
    baseDetalles.Close();
}
