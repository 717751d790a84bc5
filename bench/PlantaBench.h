#pragma once
// The master tables of a plant made for a benchmark: rows 1 to n of each from a recursive
// series, names in no order the lists keep.
#include "BenchDatabase.h"

struct Planta {
    int clientes = 0;
    int transportes = 0;
    int choferes = 0;
    int acoplados = 0;
    int productos = 0;
    int combinaciones = 0; // two a truck: its trailer and driver on two companies
};

// The large plant of the benchmarks: 20,000 clients, 2,000 transport companies, 100,000
// drivers, 50,000 trailers, 5,000 products and 100,000 vehicle combinations of 50,000 trucks.
constexpr Planta kPlantaGrande{20000, 2000, 100000, 50000, 5000, 100000};

inline void Serie(Conexion &c, int n, const QString &insert)
{
    if (n > 0)
        c.Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(n)
                  + insert);
}

inline void Llenar_Planta(Conexion &c, const Planta &p)
{
    const QString mezcla = QStringLiteral("CAST((i * 7919) % 1000003 AS VARCHAR(10))");
    Serie(c, p.clientes,
          QStringLiteral("INSERT INTO Clientes (CODIGO, NOMBRE, CUIT) SELECT i, 'CLIENTE ' || ") + mezcla
              + QStringLiteral(", '30-' || CAST(i AS VARCHAR(10)) FROM n"));
    Serie(c, p.transportes,
          QStringLiteral("INSERT INTO Transportes (CODIGO, NOMBRE) SELECT i, 'TRANSPORTE ' || ") + mezcla
              + QStringLiteral(" FROM n"));
    Serie(c, p.choferes,
          QStringLiteral("INSERT INTO Choferes (DNI, NOMBRE) SELECT 20000000 + i, 'CHOFER ' || ") + mezcla
              + QStringLiteral(" FROM n"));
    Serie(c, p.acoplados,
          QStringLiteral("INSERT INTO Acoplados (PATENTE) SELECT 'AC' || ") + mezcla + QStringLiteral(" FROM n"));
    Serie(c, p.productos,
          QStringLiteral("INSERT INTO Productos (CODIGO, NOMBRE) SELECT i, 'PRODUCTO ' || ") + mezcla
              + QStringLiteral(" FROM n"));
    Serie(c, p.combinaciones,
          QStringLiteral("INSERT INTO Vehiculos (FICHA, PATENTE, TRANSPORTE, ACOPLADO, CHOFER) SELECT i, 'P' || "
                         "CAST((i + 1) / 2 AS VARCHAR(10)), 1 + i % %1, 'AC' || CAST(i % %2 AS VARCHAR(10)), "
                         "20000000 + i FROM n")
              .arg(std::max(p.transportes, 1))
              .arg(std::max(p.acoplados, 1)));
}
