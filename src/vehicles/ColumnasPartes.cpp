/*
 * Turns the vehicle and party entries into the column values that weighing and control rows store.
 * Each text is cut to its column's width, and an empty text is stored as the empty string rather
 * than Null.
 */
#include "vehicles/ColumnasPartes.h"

#include "foundation/TextHelpers.h"
#include "platform/Textos.h"

QString Patente_Registro(const QString &texto)
{
    return Cortar_Texto(texto, LARGO_PATENTE);
}

QVariant Texto_Columna(const QString &texto, qsizetype n)
{
    // Example: texto "ABC123XYZ" with n 8 gives "ABC123XY", and with n -1 keeps all nine
    // characters. An empty texto gives the empty string, not Null, whatever n is.
    return texto.isEmpty() ? QVariant(QStringLiteral("")) : QVariant(n < 0 ? texto : Cortar_Texto(texto, n));
}

QList<CampoValor> Campos_Partes(const Partes_Vehiculo &d)
{
    // The plate is cut to 8 first and then stored whole, so the stored value equals what
    // Patente_Registro gives for later lookups.
    return {
        {QStringLiteral("PATENTE"), Texto_Columna(Patente_Registro(d.Patente))},
        {QStringLiteral("T_NOMBRE"), Texto_Columna(d.Transportista, LARGO_NOMBRE)},
        {QStringLiteral("T_CODIGO"), Numero_Registro(d.T_Codigo)},
        {QStringLiteral("T_CUIT"), Texto_Columna(d.T_Cuit, LARGO_CUIT)},
        {QStringLiteral("R_NOMBRE"), Texto_Columna(d.Remitente, LARGO_NOMBRE)},
        {QStringLiteral("R_CODIGO"), Numero_Registro(d.R_Codigo)},
        {QStringLiteral("R_CUIT"), Texto_Columna(d.R_Cuit, LARGO_CUIT)},
        {QStringLiteral("D_NOMBRE"), Texto_Columna(d.Destinatario, LARGO_NOMBRE)},
        {QStringLiteral("D_CODIGO"), Numero_Registro(d.D_Codigo)},
        {QStringLiteral("D_CUIT"), Texto_Columna(d.D_Cuit, LARGO_CUIT)},
        {QStringLiteral("P_CODIGO"), Numero_Registro(d.P_Codigo)},
        {QStringLiteral("P_NOMBRE"), Texto_Columna(d.Producto, LARGO_NOMBRE)},
    };
}

QVariant Patente_De(const QList<CampoValor> &campos)
{
    for (const CampoValor &campo : campos)
        if (campo.first == QLatin1String("PATENTE"))
            return campo.second;
    return {};
}
