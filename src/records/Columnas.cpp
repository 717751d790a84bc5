/*
 * Loads the report layout from the settings into process-wide lists. It also checks layout names
 * before they enter SQL and maps them onto a table's own spelling of its columns. Carga_Columnas
 * must run first: Columnas_De_Tabla reads CantColumnas and Campos as that load left them.
 */
#include "records/Columnas.h"

#include "foundation/Settings.h"
#include "platform/Conexion.h"
#include "platform/Recordset.h"
#include "platform/RuntimeError.h"

#include <QRegularExpression>

qint16 CantColumnas = 0;
QString ListaCampos;
QStringList Campos(kMaxColumnas + 1);
QStringList Posiciones(kMaxColumnas + 1);
QStringList Titulos(kMaxColumnas + 1);

namespace {

QString Leer_Clave(const QString &seccion, const QString &letra, int n)
{
    // The key is the letter and a two-digit number: letter "L" with 7 gives "L07". A missing key
    // reads as an empty text.
    return Leer_Config(seccion, letra + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')), QString()).toString();
}

} // namespace

void Carga_Columnas(const QString &seccion)
{
    CantColumnas = 0;
    if (Leer_Clave(seccion, QStringLiteral("C"), 1).isEmpty())
        return;
    ListaCampos.clear();
    for (int n = 1; n <= kMaxColumnas; ++n) {
        const QString campo = Leer_Clave(seccion, QStringLiteral("C"), n);
        if (campo.isEmpty())
            break;
        CantColumnas = qint16(n);
        Campos[n] = campo;
        Posiciones[n] = Leer_Clave(seccion, QStringLiteral("L"), n);
        Titulos[n] = Leer_Clave(seccion, QStringLiteral("T"), n);
        // ListaCampos ends as the names joined by comma and space: C01 "TICKET" and C02 "NETO"
        // give "TICKET, NETO".
        ListaCampos = n == 1 ? campo : ListaCampos + QStringLiteral(", ") + campo;
    }
}

bool Nombre_Columna_Valido(const QString &nombre)
{
    static const QRegularExpression simple(QStringLiteral("^[A-Za-z0-9_]+$"));
    return simple.match(nombre.trimmed()).hasMatch();
}

bool Es_Columna_Neto(const QString &nombre)
{
    return nombre.trimmed().compare(QLatin1String("NETO"), Qt::CaseInsensitive) == 0;
}

QStringList Columnas_De_Tabla(const Conexion &conexion, const QString &tabla)
{
    Recordset vacio;
    // WHERE 1 = 0 returns no rows, so only the table's column names are fetched.
    vacio.Open(QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" WHERE 1 = 0"), conexion);
    QStringList columnas;
    for (int n = 1; n <= CantColumnas; ++n) {
        const QString buscado = Campos[n].trimmed();
        QString hallado;
        // A name that fails the check is never compared, so it leaves hallado empty and throws
        // just like a missing column.
        if (Nombre_Columna_Valido(buscado))
            for (int i = 0; i < vacio.FieldCount() && hallado.isEmpty(); ++i)
                if (vacio.FieldName(i).compare(buscado, Qt::CaseInsensitive) == 0)
                    hallado = vacio.FieldName(i);
        if (hallado.isEmpty())
            throw RuntimeError(QStringLiteral("La tabla no tiene la columna %1").arg(Campos[n]));
        columnas << hallado;
    }
    vacio.Close();
    return columnas;
}
