/*
 * Reads single lookups from the configured tables: a plate's control-station row, the distinct
 * values of a vehicle column, a name found by a number column, a unit's tare and type, a type's
 * maximum weight and description, and a type's picture path. Every query goes through Consultar,
 * which opens the table's database, puts the table name in place of "%1", hands rows to a callback
 * and then closes the record and the base. The callbacks that return false after their first row
 * take the lowest ID, since their statements order by ID.
 */
#include "weighing/Combinaciones.h"

#include "foundation/CDatos.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "link/Conversion.h"
#include "platform/Paths.h"
#include "platform/RuntimeError.h"

namespace {

// Runs `sql` ("%1" standing for the table) on the table of `palabra` and hands every row to
// `fila` until it returns false.
template <typename F>
void Consultar(const QString &palabra, const QString &sql, const QVariantList &valores, F &&fila)
{
    CDatos datos;
    datos.AbrirBase(DataCS(palabra));
    datos.AbreRegistro(sql.arg(Tabla_SQL(palabra)), valores);
    // Eof is checked before each call, so an empty result never reaches `fila`. A false from the
    // callback stops the loop before MoveNext, so the row it read stays current until the close.
    while (!datos.registro.Eof() && fila(datos.registro))
        datos.registro.MoveNext();
    datos.CierraRegistro();
    datos.CerrarBase();
}

QString Texto(const Recordset &r, const char *campo)
{
    return Texto_Valor(r.Fields(QString::fromLatin1(campo)));
}

// A number column read as the program reads it: empty counts as 0.
double Numero(const QVariant &valor)
{
    // A Null cell gives 0, so a TARA left empty reads as a tare of 0; any other value goes through
    // CDbl.
    return valor.isNull() ? 0 : CDbl(valor);
}

} // namespace

std::optional<Registro_Controlado> Leer_Controlado(const QString &patente)
{
    // Stays empty when no row has the plate; otherwise the first row by ID fills it and the loop
    // stops.
    std::optional<Registro_Controlado> registro;
    Consultar(QStringLiteral("Controlados"), QStringLiteral("SELECT * FROM %1 WHERE UPPER(PATENTE) = UPPER(?) ORDER BY ID"),
              {patente}, [&](const Recordset &r) {
                  Registro_Controlado c;
                  c.T_Nombre = Texto(r, "T_NOMBRE");
                  c.R_Nombre = Texto(r, "R_NOMBRE");
                  c.D_Nombre = Texto(r, "D_NOMBRE");
                  c.P_Nombre = Texto(r, "P_NOMBRE");
                  // AUX1 to AUX9 go into Aux[0] to Aux[8].
                  for (int n = 1; n <= 9; ++n)
                      c.Aux[size_t(n - 1)] = Texto_Valor(r.Fields(QStringLiteral("AUX") + QString::number(n)));
                  c.Info = Texto(r, "INFO");
                  c.Acoplado = Texto(r, "ACOPLADO");
                  c.Chofer = Texto(r, "CHOFER");
                  // CONTROLV is kept as the raw field value, not turned into text like the other
                  // columns.
                  c.ControlV = r.Fields(QStringLiteral("CONTROLV"));
                  registro = c;
                  return false;
              });
    return registro;
}

QVariantList Valores_Combinacion(const QString &patente, const QString &columna)
{
    QVariantList valores;
    // The column goes into the statement text itself, both in the select list and in ORDER BY,
    // through replace rather than arg; only the plate is bound. The callback returns true, so
    // every distinct value is collected.
    Consultar(QStringLiteral("Vehiculos"),
              QStringLiteral("SELECT DISTINCT %2 FROM %1 WHERE UPPER(PATENTE) = UPPER(?) ORDER BY %2").replace(QStringLiteral("%2"), columna),
              {patente}, [&](const Recordset &r) {
                  valores << r.Fields(0);
                  return true;
              });
    return valores;
}

std::optional<QVariant> Nombre_Por_Numero(const QString &palabra, const QString &columna, qint64 valor)
{
    std::optional<QVariant> nombre;
    // The column name becomes part of the text; only `valor` is bound.
    Consultar(palabra, QStringLiteral("SELECT NOMBRE FROM %1 WHERE ") + columna + QStringLiteral(" = ? ORDER BY ID"), {valor},
              [&](const Recordset &r) {
                  nombre = r.Fields(0);
                  return false;
              });
    return nombre;
}

Unidad Leer_Unidad(const QString &palabra, const QString &patente)
{
    // A plate without a row gives the Unidad as default-constructed.
    Unidad unidad;
    Consultar(palabra, QStringLiteral("SELECT TARA, TIPO FROM %1 WHERE UPPER(PATENTE) = UPPER(?) ORDER BY ID"), {patente},
              [&](const Recordset &r) {
                  unidad.Tara = Numero(r.Fields(0));
                  // A Null TIPO reads as 0, as Numero does for TARA.
                  unidad.Tipo = r.Fields(1).isNull() ? 0 : CInt(r.Fields(1));
                  return false;
              });
    return unidad;
}

Tipo_Unidad Leer_Tipo(const QString &palabra, qint16 tipo)
{
    std::optional<Tipo_Unidad> leido;
    Consultar(palabra, QStringLiteral("SELECT PESO_MAX, DESCRIPCION FROM %1 WHERE TIPO = ? ORDER BY ID"), {tipo},
              [&](const Recordset &r) {
                  leido = Tipo_Unidad{Numero(r.Fields(0)), r.Fields(1)};
                  return false;
              });
    // Unlike the other lookups, a missing type is an error here, thrown with code 3021.
    if (!leido)
        throw RuntimeError(QStringLiteral("No hay registro del tipo ") + QString::number(tipo) + QStringLiteral(" en ") + palabra, 3021);
    return *leido;
}

QString Archivo_Imagen_Tipo(bool chasis, qint16 tipo)
{
    // A chassis of type 5 gives Gif/CAM05.gif in the program folder, a trailer of type 5 gives
    // Gif/ACO05.gif, and type 12 gives CAM012.gif.
    return Paths::inProgramFolder(QStringLiteral("Gif/") + (chasis ? QStringLiteral("CAM0") : QStringLiteral("ACO0"))
                                  + QString::number(tipo) + QStringLiteral(".gif"));
}
