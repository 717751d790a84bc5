#pragma once

#include "common/TestDatabase.h"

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
