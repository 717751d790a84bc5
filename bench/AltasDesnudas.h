#pragma once

// The rows a pass stores, as a bench's bare side writes them: the same columns the window
// writes, each value as text for the engine to type, so that the bare side stores as much as
// the program does.
#include "foundation/CDatos.h"
#include "platform/TextoSql.h"
#include "weighing/RegistroReporte.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

struct AltaDesnuda {
    QString sql;
    QStringList columnas;      // every column written, those bound at each run last
    QList<QByteArray> valores; // the values of the columns written as they are
};

// The INSERT into the table of `palabra` of `campos` (their null values left to the table),
// with the columns `atados` bound last, in that order, to values the caller adds at each run,
// and `cola` after it (a RETURNING).
inline AltaDesnuda altaDesnuda(const QString &palabra, const QList<CampoValor> &campos, const QStringList &atados,
                               const QString &cola = QString())
{
    QStringList columnas, marcas;
    AltaDesnuda alta;
    for (const CampoValor &campo : campos) {
        const QVariant &v = campo.second;
        if (v.isNull() || atados.contains(campo.first))
            continue;
        columnas << campo.first;
        marcas << QStringLiteral("?");
        switch (v.typeId()) {
        case QMetaType::Bool:
            alta.valores << (v.toBool() ? "1" : "0");
            break;
        case QMetaType::Double:
            alta.valores << QByteArray::number(v.toDouble(), 'g', 17);
            break;
        case QMetaType::QDate:
            alta.valores << v.toDate().toString(Qt::ISODate).toUtf8();
            break;
        case QMetaType::QTime:
            alta.valores << v.toTime().toString(QStringLiteral("hh:mm:ss")).toUtf8();
            break;
        default:
            alta.valores << v.toString().toUtf8();
        }
    }
    for (const QString &atado : atados) {
        columnas << atado;
        marcas << QStringLiteral("?");
    }
    alta.columnas = columnas;
    alta.sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)%4")
                   .arg(Tabla_SQL(palabra), columnas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")), cola);
    return alta;
}

// The columns of a second pass's report row of the truck `tab` weighed 42,000.6 kg gross.
inline QList<CampoValor> camposReporteDesnudo(const Datos_Pendiente &tab)
{
    Datos_Reporte d;
    d.tab = tab;
    d.fecha1 = d.fecha2 = QDate(2026, 12, 13);
    d.hora1 = QTime(8, 0);
    d.hora2 = QTime(9, 0);
    d.balpas1 = d.balpas2 = QStringLiteral("1");
    d.planta = QStringLiteral("PLANTA");
    d.operador = QStringLiteral("BENCH");
    d.pesos = {42000.6, 15000, 27000.6};
    QList<CampoValor> campos;
    for (const Grupo_Reporte &g : Campos_Reporte(d))
        campos += g.campos;
    return campos;
}
