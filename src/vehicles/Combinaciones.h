#pragma once

#include <QHash>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <array>
#include <exception>
#include <functional>
#include <optional>

class QLabel;

// The plate entry's queries: the control-station record of a plate, the known vehicle
// combinations, the tares, types and maxima of chassis and trailers. Each opens its table
// through its own address, binds the plate, code or type and closes again; failures (a table
// that cannot be opened or read) reach the caller as RuntimeError. Plates compare without
// regard to case.

// The control-station record of a plate, as the columns read (a Null as the empty text).
struct Registro_Controlado {
    QString T_Nombre, R_Nombre, D_Nombre, P_Nombre;
    std::array<QString, 9> Aux; // AUX1 to AUX9
    QString Info, Acoplado, Chofer;
    QVariant ControlV; // Null when the column is empty
};

// The first control-station row of the plate, none when it has no row.
std::optional<Registro_Controlado> Leer_Controlado(const QString &patente);

// The distinct values of one column of the plate's vehicle combinations ("TRANSPORTE",
// "ACOPLADO" or "CHOFER"), a Null as an invalid value; empty when the plate has no combination.
QVariantList Valores_Combinacion(const QString &patente, const QString &columna);

// NOMBRE of the first row of table `palabra` whose numeric key column equals `valor`: none when
// there is no such row, an invalid value when the row has no name.
std::optional<QVariant> Nombre_Por_Numero(const QString &palabra, const QString &columna, qint64 valor);

// Tare (kg) and type of a chassis ("Chasis") or trailer ("Acoplados") by plate; 0 and 0 when it
// has no row, each empty column counting as 0.
struct Unidad {
    double Tara = 0;
    qint16 Tipo = 0;
};
Unidad Leer_Unidad(const QString &palabra, const QString &patente);

// The statement Leer_Unidad reads a unit with, the plate the expression `patente` (by default
// its one bound value): its first row is the unit. A caller that reads it inside another
// statement gives the columns to Unidad_Leida and the unit to Recordar_Unidad.
QString Consulta_Unidad(const QString &palabra, const QString &patente = QStringLiteral("?"));
// A unit from its TARA and TIPO as the statement gives them (no row: both Null).
Unidad Unidad_Leida(const QVariant &tara, const QVariant &tipo);
// Keeps `unidad` as the answer of table `palabra` and plate `patente` for the Unidades_Leidas
// that lives on this thread, when one lives.
void Recordar_Unidad(const QString &palabra, const QString &patente, const Unidad &unidad);

// While one lives on a thread, Leer_Unidad gives a table and plate it was asked for before the
// answer it had then, or throws the failure it had then: the steps of one plate load (type
// pictures, maximum weight) see one reading of each unit instead of reading it each.
class Unidades_Leidas
{
public:
    Unidades_Leidas();
    ~Unidades_Leidas();
    Unidades_Leidas(const Unidades_Leidas &) = delete;
    Unidades_Leidas &operator=(const Unidades_Leidas &) = delete;

private:
    friend Unidad Leer_Unidad(const QString &palabra, const QString &patente);
    friend void Recordar_Unidad(const QString &palabra, const QString &patente, const Unidad &unidad);
    struct Respuesta {
        Unidad unidad;
        std::exception_ptr fallo;
    };
    QHash<QString, Respuesta> respuestas_;
    Unidades_Leidas *anterior_;
};

// The type row of "TChasis" or "TAcoplados": its maximum gross weight (an empty one counts as
// 0) and its description (an invalid value when empty). Throws when the type has no row.
struct Tipo_Unidad {
    double Peso_Max = 0;
    QVariant Descripcion;
};
Tipo_Unidad Leer_Tipo(const QString &palabra, qint16 tipo);

// The file of a type picture in the program folder: "Gif/CAM0<type>.gif" for a chassis,
// "Gif/ACO0<type>.gif" for a trailer, found without regard to case.
QString Archivo_Imagen_Tipo(bool chasis, qint16 tipo);

// ---------------------------------------------------------------------------------------------
// The plate entry from the vehicle combinations, shared by the weighing window and the control
// station: each window says how its fields are written and how it asks the operator to choose.

struct Campos_Vehiculo {
    enum Campo { Transportista, Acoplado, Chofer, DNI };
    // Writes the field as the window's own writes do (its change handling runs).
    std::function<void(Campo campo, const QString &texto)> Poner;
    // Shows the pick list `titulo` with `entradas` in that order; the chosen entry, empty for
    // none.
    std::function<QString(const QString &titulo, const QStringList &entradas)> Elegir;
};

// Fills the transport company, trailer and driver of `patente` from its combinations, asking
// through a pick list where they differ; an empty answer keeps the field. False, with no field
// touched, when the plate has no combination. Vehiculo_Nuevo tells which of the two it was. A listed company without a stored name and a
// table that cannot be read throw RuntimeError, the fields written so far staying.
bool Tomar_Combinaciones(const QString &patente, const Campos_Vehiculo &campos);

// What the chassis and trailer types of a vehicle allow: the tare of both units, the maximum
// gross weight (PESO_MAXIMO_DEFECTO when the types give none) and the type description
// ("<chassis> con <trailer>"; a trailer's description alone when the chassis has no type).
struct Limites_Vehiculo {
    double Tara = 0;
    qint32 Peso_Maximo = 0;
    QString Descripcion;
};
// The limits of chassis `patente` with trailer `acoplado` (none when empty). Throws when a type
// has no row in its type table, when a chassis type has no description or a table cannot be
// read: nothing is given half-read.
Limites_Vehiculo Leer_Limites(const QString &patente, const QString &acoplado);

// The type picture of the chassis ("Chasis") or trailer ("Acoplados") of plate `patente`
// (type 0 when it has no row); none when its table cannot be read or the file is missing or
// cannot be loaded, so the caller keeps the picture it shows.
std::optional<QPixmap> Imagen_Tipo(bool chasis, const QString &patente);
// The picture in `archivo`, decoded once while the file stays unchanged; nothing when it cannot be read.
std::optional<QPixmap> Imagen_Archivo(const QString &archivo);
// Shows that picture in `imagen`; a picture that cannot be had keeps the picture shown.
void Mostrar_Imagen_Tipo(QLabel *imagen, bool chasis, const QString &patente);
