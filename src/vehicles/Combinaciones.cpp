/*
 * Reads what a plate entry needs from the master tables: the plate's control-station row, the
 * companies, trailers and drivers it was weighed with, its units' tares and types, and those
 * types' pictures. Consultar and Leer_Unidad_De_La_Base open a table's own connection per call,
 * bind the values and close again. Row callbacks decide whether to read on. Leer_Unidad answers
 * from the Unidades_Leidas living on the thread when one exists, failures included. Type pictures
 * are decoded once per file state through QPixmapCache.
 */
#include "vehicles/Combinaciones.h"

#include "foundation/CDatos.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "link/Conversion.h"
#include "platform/Paths.h"
#include "platform/RuntimeError.h"
#include "vehicles/EstadoControl.h"
#include "platform/TextoSql.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPixmapCache>

#include <cmath>
#include <sys/stat.h>

namespace {

// Runs `sql` ("%1" standing for the table) on the table of `palabra` and hands every row to
// `fila` until it returns false.
template <typename F>
void Consultar(const QString &palabra, const QString &sql, const QVariantList &valores, F &&fila)
{
    CDatos datos;
    datos.AbrirBase(DataCS(palabra));
    datos.AbreRegistro(sql.arg(Tabla_SQL(palabra)), valores);
    // Each row reaches `fila` before MoveNext. A callback that returns false stops at the first
    // row, which is how the single-row readers keep only the lowest ID.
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
    return valor.isNull() ? 0 : CDbl(valor);
}

} // namespace

std::optional<Registro_Controlado> Leer_Controlado(const QString &patente)
{
    std::optional<Registro_Controlado> registro;
    Consultar(QStringLiteral("Controlados"),
              QStringLiteral("SELECT * FROM %1 WHERE ") + Igual_Sin_Caso(QStringLiteral("PATENTE"))
                  + QStringLiteral(" ORDER BY ID"),
              {patente}, [&](const Recordset &r) {
                  Registro_Controlado c;
                  c.T_Nombre = Texto(r, "T_NOMBRE");
                  c.R_Nombre = Texto(r, "R_NOMBRE");
                  c.D_Nombre = Texto(r, "D_NOMBRE");
                  c.P_Nombre = Texto(r, "P_NOMBRE");
                  for (int n = 1; n <= 9; ++n)
                      c.Aux[size_t(n - 1)] = Texto_Valor(r.Fields(QStringLiteral("AUX") + QString::number(n)));
                  c.Info = Texto(r, "INFO");
                  c.Acoplado = Texto(r, "ACOPLADO");
                  c.Chofer = Texto(r, "CHOFER");
                  c.ControlV = r.Fields(QStringLiteral("CONTROLV"));
                  registro = c;
                  return false;
              });
    return registro;
}

QVariantList Valores_Combinacion(const QString &patente, const QString &columna)
{
    QVariantList valores;
    // The column goes in through replace, not arg. arg fills the lowest-numbered marker, so it
    // would fill %1 and leave no place for the table; replace leaves %1 for Consultar's own arg.
    // Example: columna "ACOPLADO" gives SELECT DISTINCT ACOPLADO FROM %1 ... ORDER BY ACOPLADO.
    Consultar(QStringLiteral("Vehiculos"),
              QString(QStringLiteral("SELECT DISTINCT %2 FROM %1 WHERE ") + Igual_Sin_Caso(QStringLiteral("PATENTE"))
                      + QStringLiteral(" ORDER BY %2"))
                  .replace(QStringLiteral("%2"), columna),
              {patente}, [&](const Recordset &r) {
                  valores << r.Fields(0);
                  return true;
              });
    return valores;
}

std::optional<QVariant> Nombre_Por_Numero(const QString &palabra, const QString &columna, qint64 valor)
{
    std::optional<QVariant> nombre;
    // `columna` is placed into the statement text as given; only `valor` is bound.
    Consultar(palabra, QStringLiteral("SELECT NOMBRE FROM %1 WHERE ") + columna + QStringLiteral(" = ? ORDER BY ID"),
              {valor}, [&](const Recordset &r) {
                  nombre = r.Fields(0);
                  return false;
              });
    return nombre;
}

namespace {

// The innermost Unidades_Leidas of this thread, or null when none lives. Each one keeps the one it
// hides in anterior_.
thread_local Unidades_Leidas *unidadesLeidas = nullptr;

Unidad Leer_Unidad_De_La_Base(const QString &palabra, const QString &patente)
{
    CDatos datos;
    datos.AbrirBase(DataCS(palabra));
    datos.AbreRegistro(Consulta_Unidad(palabra), {patente});
    // No row gives Unidad{}, tare 0 and type 0. Otherwise column 0 is TARA and column 1 TIPO, in
    // the order Consulta_Unidad selects them.
    const Unidad unidad = datos.registro.Eof() ? Unidad{} : Unidad_Leida(datos.registro.Fields(0), datos.registro.Fields(1));
    datos.CierraRegistro();
    datos.CerrarBase();
    return unidad;
}

} // namespace

QString Consulta_Unidad(const QString &palabra, const QString &patente)
{
    // Both sides go through Mayusculas_SQL so plates match without regard to case. With the
    // default "?" the plate is the one bound value; a caller may pass an expression of its own
    // statement instead.
    return QStringLiteral("SELECT TARA, TIPO FROM ") + Tabla_SQL(palabra) + QStringLiteral(" WHERE ")
           + Mayusculas_SQL(QStringLiteral("PATENTE")) + QStringLiteral(" = ") + Mayusculas_SQL(patente)
           + QStringLiteral(" ORDER BY ID");
}

Unidad Unidad_Leida(const QVariant &tara, const QVariant &tipo)
{
    // A Null TIPO gives type 0, which Leer_Limites treats as no type. A Null TARA gives 0 through
    // Numero.
    return {Numero(tara), qint16(tipo.isNull() ? 0 : CInt(tipo))};
}

void Recordar_Unidad(const QString &palabra, const QString &patente, const Unidad &unidad)
{
    if (unidadesLeidas)
        unidadesLeidas->respuestas_.insert(palabra + QChar(0) + patente, {unidad, nullptr});
}

Unidades_Leidas::Unidades_Leidas() : anterior_(unidadesLeidas)
{
    // Scopes nest: the newest takes over, and the destructor hands the thread back to the one it
    // hid. They must therefore end in reverse order of creation, which objects on the stack do.
    unidadesLeidas = this;
}

Unidades_Leidas::~Unidades_Leidas()
{
    unidadesLeidas = anterior_;
}

Unidad Leer_Unidad(const QString &palabra, const QString &patente)
{
    if (!unidadesLeidas)
        return Leer_Unidad_De_La_Base(palabra, patente);
    const QString clave = palabra + QChar(0) + patente;
    auto it = unidadesLeidas->respuestas_.find(clave);
    if (it == unidadesLeidas->respuestas_.end()) {
        Unidades_Leidas::Respuesta respuesta;
        try {
            // A failure is stored under the key too. A second request for that table and plate
            // rethrows the same exception instead of trying again while this scope lives.
            respuesta.unidad = Leer_Unidad_De_La_Base(palabra, patente);
        } catch (...) {
            respuesta.fallo = std::current_exception();
        }
        it = unidadesLeidas->respuestas_.insert(clave, respuesta);
    }
    if (it->fallo)
        std::rethrow_exception(it->fallo);
    return it->unidad;
}

Tipo_Unidad Leer_Tipo(const QString &palabra, qint16 tipo)
{
    std::optional<Tipo_Unidad> leido;
    Consultar(palabra, QStringLiteral("SELECT PESO_MAX, DESCRIPCION FROM %1 WHERE TIPO = ? ORDER BY ID"), {tipo},
              [&](const Recordset &r) {
                  leido = Tipo_Unidad{Numero(r.Fields(0)), r.Fields(1)};
                  return false;
              });
    if (!leido)
        throw RuntimeError(
            QStringLiteral("No hay registro del tipo ") + QString::number(tipo) + QStringLiteral(" en ") + palabra, 3021);
    return *leido;
}

QString Archivo_Imagen_Tipo(bool chasis, qint16 tipo)
{
    // The type number follows the fixed prefix without padding: chassis type 5 gives
    // Gif/CAM05.gif, and trailer type 12 gives Gif/ACO012.gif.
    return Paths::inProgramFolder(QStringLiteral("Gif/") + (chasis ? QStringLiteral("CAM0") : QStringLiteral("ACO0"))
                                  + QString::number(tipo) + QStringLiteral(".gif"));
}

namespace {

// A company code or driver number of a combination: empty counts as 0.
qint64 Numero_Combinacion(const QVariant &valor)
{
    return valor.isNull() ? 0 : qint64(CDbl(valor));
}

const QString kTransportes = QStringLiteral("Transportes");
const QString kChoferes = QStringLiteral("Choferes");

} // namespace

bool Tomar_Combinaciones(const QString &patente, const Campos_Vehiculo &campos)
{
    const QVariantList transportes = Valores_Combinacion(patente, QStringLiteral("TRANSPORTE"));
    // A plate without any combination has not been weighed here before.
    Vehiculo_Nuevo = transportes.isEmpty();
    if (Vehiculo_Nuevo)
        return false;

    // With several companies, each code becomes a name and the operator picks one. A code without
    // a row is left out of the list. A row whose name is Null throws before the list is shown and
    // before any field is written.
    if (transportes.size() > 1) {
        QStringList nombres;
        for (const QVariant &codigo : transportes) {
            if (const auto nombre = Nombre_Por_Numero(kTransportes, QStringLiteral("CODIGO"), Numero_Combinacion(codigo))) {
                if (nombre->isNull())
                    throw RuntimeError(QStringLiteral("Uso no válido de Null"), 94);
                nombres << nombre->toString();
            }
        }
        if (const QString elegido = campos.Elegir(QStringLiteral("TRANSPORTES"), nombres); !elegido.isEmpty())
            campos.Poner(Campos_Vehiculo::Transportista, elegido);
    } else if (const auto nombre =
                   Nombre_Por_Numero(kTransportes, QStringLiteral("CODIGO"), Numero_Combinacion(transportes.first()))) {
        // A single company's name goes through Texto_Valor, so a Null name does not throw here as
        // it does in the pick-list branch. A code with no row writes nothing.
        campos.Poner(Campos_Vehiculo::Transportista, Texto_Valor(*nombre));
    }

    const QVariantList acoplados = Valores_Combinacion(patente, QStringLiteral("ACOPLADO"));
    if (acoplados.size() > 1) {
        QStringList entradas;
        for (const QVariant &acoplado : acoplados)
            entradas << Texto_Valor(acoplado);
        if (const QString elegido = campos.Elegir(QStringLiteral("ACOPLADOS"), entradas); !elegido.isEmpty())
            campos.Poner(Campos_Vehiculo::Acoplado, elegido);
    } else if (acoplados.size() == 1) {
        campos.Poner(Campos_Vehiculo::Acoplado, Texto_Valor(acoplados.first()));
    }

    const QVariantList choferes = Valores_Combinacion(patente, QStringLiteral("CHOFER"));
    if (choferes.size() > 1) {
        QStringList nombres;
        for (const QVariant &dni : choferes) {
            if (const auto nombre = Nombre_Por_Numero(kChoferes, QStringLiteral("DNI"), Numero_Combinacion(dni)))
                nombres << Texto_Valor(*nombre);
        }
        if (const QString elegido = campos.Elegir(QStringLiteral("CHOFERES"), nombres); !elegido.isEmpty())
            campos.Poner(Campos_Vehiculo::Chofer, elegido);
    } else if (choferes.size() == 1) {
        // If the one driver has no row, the number itself goes to the DNI field. A 0, from Null or
        // empty, writes nothing.
        const qint64 dni = Numero_Combinacion(choferes.first());
        if (const auto nombre = Nombre_Por_Numero(kChoferes, QStringLiteral("DNI"), dni))
            campos.Poner(Campos_Vehiculo::Chofer, Texto_Valor(*nombre));
        else if (dni != 0)
            campos.Poner(Campos_Vehiculo::DNI, QString::number(dni));
    }
    return true;
}

Limites_Vehiculo Leer_Limites(const QString &patente, const QString &acoplado)
{
    const Unidad chasis = Leer_Unidad(QStringLiteral("Chasis"), patente);
    const Unidad remolque = acoplado.isEmpty() ? Unidad{} : Leer_Unidad(QStringLiteral("Acoplados"), acoplado);

    Limites_Vehiculo limites;
    limites.Tara = chasis.Tara + remolque.Tara;
    double maximo = 0;
    // Type 0 means no type and reads no type row. A nonzero type without a row throws from
    // Leer_Tipo.
    if (chasis.Tipo != 0) {
        const Tipo_Unidad tipo = Leer_Tipo(QStringLiteral("TChasis"), chasis.Tipo);
        if (tipo.Descripcion.isNull())
            throw RuntimeError(QStringLiteral("Uso no válido de Null"), 94);
        maximo += tipo.Peso_Max;
        limites.Descripcion = tipo.Descripcion.toString();
    }
    if (remolque.Tipo != 0) {
        const Tipo_Unidad tipo = Leer_Tipo(QStringLiteral("TAcoplados"), remolque.Tipo);
        maximo += tipo.Peso_Max;
        // Without a chassis type the trailer's description stands alone.
        limites.Descripcion = chasis.Tipo != 0
                                  ? limites.Descripcion + QStringLiteral(" con ") + Texto_Valor(tipo.Descripcion)
                                  : Texto_Valor(tipo.Descripcion);
    }
    // Example: maxima of 18000.4 and 27000 give 45000.4, stored as 45000. A total that rounds to
    // 0, such as no types or two empty maxima, takes PESO_MAXIMO_DEFECTO.
    const double redondeado = std::nearbyint(maximo);
    limites.Peso_Maximo = redondeado == 0 ? PESO_MAXIMO_DEFECTO : qint32(redondeado);
    return limites;
}

std::optional<QPixmap> Imagen_Tipo(bool chasis, const QString &patente)
{
    qint16 tipo = 0;
    try {
        // Any std::exception while reading the unit gives no picture, so the caller keeps the one
        // shown. A plate without a row reads type 0 and looks for that type's file.
        tipo = Leer_Unidad(chasis ? QStringLiteral("Chasis") : QStringLiteral("Acoplados"), patente).Tipo;
    } catch (const std::exception &) {
        return std::nullopt;
    }
    return Imagen_Archivo(Archivo_Imagen_Tipo(chasis, tipo));
}

std::optional<QPixmap> Imagen_Archivo(const QString &archivo)
{
    // A plate change shows one of a few pictures again and again: each is decoded once while its
    // file stays as it was, and read anew when someone replaces it.
    // One look at the disk gives what the key needs: the file's own time (no time zone to work
    // out at every plate) and its size.
    struct stat estado {};
    // stat fails for a missing file, and S_ISREG rejects directories and other non-regular files.
    // Both give no picture without any attempt to decode.
    if (::stat(QFile::encodeName(archivo).constData(), &estado) != 0 || !S_ISREG(estado.st_mode))
        return std::nullopt;
    // The key joins the absolute path, the modification time in seconds and nanoseconds, and the
    // size. Rewriting the file changes its time or size and so its key, and the old entry is never
    // asked for again.
    const QString clave = QStringLiteral("tipo:%1:%2.%3:%4")
                              .arg(QFileInfo(archivo).absoluteFilePath())
                              .arg(qint64(estado.st_mtim.tv_sec))
                              .arg(qint64(estado.st_mtim.tv_nsec))
                              .arg(qint64(estado.st_size));
    QPixmap picture;
    if (QPixmapCache::find(clave, &picture))
        return picture;
    if (!picture.load(archivo))
        return std::nullopt;
    QPixmapCache::insert(clave, picture);
    return picture;
}

void Mostrar_Imagen_Tipo(QLabel *imagen, bool chasis, const QString &patente)
{
    const std::optional<QPixmap> picture = Imagen_Tipo(chasis, patente);
    // The same picture again repaints nothing.
    if (picture && imagen->pixmap().cacheKey() != picture->cacheKey())
        imagen->setPixmap(*picture);
}
