#pragma once

#include "common/OtraHerramienta.h"
#include "common/TestDatabase.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

using Columnas = QList<QPair<QString, QVariant>>;

// A report row with TICKET and the given columns.
inline void Insertar(const TestDatabase &base, int ticket, const Columnas &columnas = {})
{
    QStringList nombres{QStringLiteral("TICKET")};
    QStringList marcas{QStringLiteral("?")};
    QVariantList valores{ticket};
    for (const auto &[nombre, valor] : columnas) {
        nombres << nombre;
        marcas << QStringLiteral("?");
        valores << valor;
    }
    base.ejecutar(QStringLiteral("INSERT INTO Reporte (%1) VALUES (%2)").arg(nombres.join(','), marcas.join(',')), valores);
}

// Weighings of fractions binary cannot hold, all booked to ACME and completed on 1 March 2024,
// their weights written by another tool: tickets 1 to 2000 entries of MAIZ (code 1) of 0.1 and
// 0.7 kg in turn (800 kg), tickets 2001 to 5000 exits of 555.235 kg of SOJA (code 2) and
// ticket 5001 an entry of 151.295 kg of it (a balance of -1665553.705 kg); NETO holds the
// balance, so all the nets add up to -1664753.705 kg. Added up as doubles, in any order, each
// of these sums leaves binary noise in its last digits.
inline void Insertar_Fracciones(const TestDatabase &base)
{
    Otra_Herramienta(base, QStringLiteral(
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5001) "
                               "INSERT INTO Reporte (TICKET, P_CODIGO, P_NOMBRE, C_NOMBRE, INGRESO, EGRESO, BALANCE, NETO) "
                               "SELECT i, CASE WHEN i <= 2000 THEN 1 ELSE 2 END, "
                               "CASE WHEN i <= 2000 THEN 'MAIZ' ELSE 'SOJA' END, 'ACME', "
                               "CASE WHEN i > 5000 THEN 151.295 WHEN i > 2000 THEN 0 WHEN i % 2 = 0 THEN 0.1 ELSE 0.7 END, "
                               "CASE WHEN i > 2000 AND i <= 5000 THEN 555.235 ELSE 0 END, "
                               "CASE WHEN i > 5000 THEN 151.295 WHEN i > 2000 THEN -555.235 WHEN i % 2 = 0 THEN 0.1 "
                               "ELSE 0.7 END, "
                               "CASE WHEN i > 5000 THEN 151.295 WHEN i > 2000 THEN -555.235 WHEN i % 2 = 0 THEN 0.1 "
                               "ELSE 0.7 END FROM n"));
    base.ejecutar(QStringLiteral("UPDATE Reporte SET FECHA_2 = ?"), {QDate(2024, 3, 1)});
}

// A hundred weighings of 99999999.999 kg (tickets 1 to 100), written by another tool, in NETO,
// INGRESO and BALANCE: 9999999999.9 kg in all, a sum that doubles added one by one leave at
// 9999999999.89999.
inline void Insertar_Toneladas(const TestDatabase &base)
{
    Otra_Herramienta(base, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
                                          "INSERT INTO Reporte (TICKET, P_CODIGO, P_NOMBRE, C_NOMBRE, INGRESO, EGRESO, "
                                          "BALANCE, NETO) SELECT i, 1, 'MAIZ', 'ACME', 99999999.999, 0, 99999999.999, "
                                          "99999999.999 FROM n"));
}
