#pragma once
// The weighings the benchmarks of the report browser read: tickets 1 to n, 5,000 plates, 300
// clients, 40 products, a thousand weighings a day from 2020 on.
#include "platform/Conexion.h"

#include <QString>

inline void sembrarReportes(Conexion &c, int filas)
{
    const QString columnas = QStringLiteral(
        "INSERT INTO reporte (TICKET, PATENTE, R_NOMBRE, P_NOMBRE, FECHA_1, HORA_1, FECHA_2, HORA_2, BRUTO, TARA, NETO, "
        "ING_EGR, INFO) ");
    if (c.motor() == Motor::SQLite) {
        c.Execute(columnas
                  + QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) "
                                   "SELECT x, 'P' || (x % 5000), 'CLIENTE ' || (x % 300), 'PRODUCTO ' || (x % 40), "
                                   "date('2020-01-01', '+' || (x / 1000) || ' days'), '08:00:00', "
                                   "date('2020-01-01', '+' || (x / 1000) || ' days'), '09:30:00', 45000, 15000, 30000, "
                                   "'E', 'observaciones de la pesada' FROM n")
                        .arg(filas));
    } else {
        c.Execute(columnas
                  + QStringLiteral("SELECT g, 'P' || (g % 5000), 'CLIENTE ' || (g % 300), 'PRODUCTO ' || (g % 40), "
                                   "DATE '2020-01-01' + (g / 1000), TIME '08:00:00', DATE '2020-01-01' + (g / 1000), "
                                   "TIME '09:30:00', 45000, 15000, 30000, 'E', 'observaciones de la pesada' "
                                   "FROM generate_series(1, %1) g")
                        .arg(filas));
        // As the server's own vacuum leaves a table filled once: its pages known visible.
        c.Execute(QStringLiteral("VACUUM ANALYZE reporte"));
    }
}
