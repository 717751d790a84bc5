#pragma once
// The weighings the benchmarks of the report browser read: tickets 1 to n, 5,000 plates, 300
// clients, 40 products, two plants, a thousand weighings a day from 2020 on.
#include "platform/Conexion.h"

#include <QList>
#include <QPair>
#include <QString>

// Runs `sql`, which fills or rewrites the report rows; on PostgreSQL then vacuums the table as the
// server's own vacuum leaves a table filled once: its pages known visible, its statistics read.
inline void llenarReporte(Conexion &c, const QString &sql)
{
    c.Execute(sql);
    if (c.motor() == Motor::PostgreSQL)
        c.Execute(QStringLiteral("VACUUM ANALYZE reporte"));
}

// `mas`: further columns, each with its value as an expression of the weighing's number x, so
// that every row is written once, as the gate writes it.
inline void sembrarReportes(Conexion &c, int filas, const QList<QPair<QString, QString>> &mas = {})
{
    QString columnas = QStringLiteral(
        "TICKET, PATENTE, R_NOMBRE, P_NOMBRE, FECHA_1, HORA_1, FECHA_2, HORA_2, BRUTO, TARA, NETO, ING_EGR, INFO, PLANTA");
    QString valores;
    for (const auto &[columna, valor] : mas) {
        columnas += QStringLiteral(", ") + columna;
        valores += QStringLiteral(", ") + valor;
    }
    const QString inserta = QStringLiteral("INSERT INTO reporte (%1) ").arg(columnas);
    if (c.motor() == Motor::SQLite) {
        llenarReporte(c, inserta
                  + QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) "
                                   "SELECT x, 'P' || (x % 5000), 'CLIENTE ' || (x % 300), 'PRODUCTO ' || (x % 40), "
                                   "date('2020-01-01', '+' || (x / 1000) || ' days'), '08:00:00', "
                                   "date('2020-01-01', '+' || (x / 1000) || ' days'), '09:30:00', 45000, 15000, 30000, "
                                   "'E', 'observaciones de la pesada', CASE WHEN x % 4 = 0 THEN 'Planta Sur' "
                                   "ELSE 'Planta Norte' END%2 FROM n")
                        .arg(filas)
                        .arg(valores));
    } else {
        llenarReporte(c, inserta
                  + QStringLiteral("SELECT x, 'P' || (x % 5000), 'CLIENTE ' || (x % 300), 'PRODUCTO ' || (x % 40), "
                                   "DATE '2020-01-01' + (x / 1000), TIME '08:00:00', DATE '2020-01-01' + (x / 1000), "
                                   "TIME '09:30:00', 45000, 15000, 30000, 'E', 'observaciones de la pesada', "
                                   "CASE WHEN x % 4 = 0 THEN 'Planta Sur' ELSE 'Planta Norte' END%2 "
                                   "FROM generate_series(1, %1) AS s(x)")
                        .arg(filas)
                        .arg(valores));
    }
}

// The drivers of the weighings of sembrarReportes (which leaves them empty): two Spanish surnames
// and a first name, 770 drivers written in capitals or in small letters as different tools write
// them; a fifth start with "PEÑA" ("PEÑA", "Peñaloza").
inline void sembrarChoferes(Conexion &c)
{
    llenarReporte(c, QStringLiteral(
        "UPDATE reporte SET CHOFER = (CASE TICKET % 10 WHEN 0 THEN 'PEÑA' WHEN 1 THEN 'Peñaloza' WHEN 2 THEN 'PÉREZ' "
        "WHEN 3 THEN 'Gómez' WHEN 4 THEN 'NÚÑEZ' WHEN 5 THEN 'RODRÍGUEZ' WHEN 6 THEN 'Fernández' WHEN 7 THEN 'GARCÍA' "
        "WHEN 8 THEN 'López' ELSE 'MARTÍNEZ' END) || ' ' || (CASE (TICKET / 10) % 11 WHEN 0 THEN 'ÁLVAREZ' WHEN 1 "
        "THEN 'Sánchez' WHEN 2 THEN 'DÍAZ' WHEN 3 THEN 'Muñoz' WHEN 4 THEN 'ROMERO' WHEN 5 THEN 'IBÁÑEZ' WHEN 6 THEN "
        "'Castro' WHEN 7 THEN 'ORTIZ' WHEN 8 THEN 'RUIZ' WHEN 9 THEN 'Peña' ELSE 'SUÁREZ' END) || ', ' || (CASE "
        "(TICKET / 110) % 7 WHEN 0 THEN 'JUAN' WHEN 1 THEN 'María' WHEN 2 THEN 'JOSÉ' WHEN 3 THEN 'ANA' WHEN 4 THEN "
        "'Luis' WHEN 5 THEN 'CARMEN' ELSE 'PEDRO' END)"));
}
