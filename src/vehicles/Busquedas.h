#pragma once

#include <QColor>
#include <QString>
#include <QVariant>

#include <optional>

// The entry fields' lookups in the master tables: transport companies, clients and products by
// name or code, drivers by name or document number. Each opens its table through its own
// address, binds the looked-up value and closes again; failures reach the caller as
// RuntimeError. Names compare without regard to case (Ñ and accented letters included).

// The text colour of a field whose last lookup matched a master record.
inline const QColor COLOR_ENCONTRADO(0, 0, 192);
// The first-tab driver name of a sanctioned driver.
inline const QColor COLOR_SANCIONADO(255, 0, 0);

// A row of Transportes, Clientes or Productos (which has no CUIT: an invalid value).
struct Fila_Maestra {
    qint32 Codigo = 0;
    QVariant Nombre;
    QVariant Cuit;
};

// The first row of the table of `palabra` whose NOMBRE equals `nombre`, without regard to case.
std::optional<Fila_Maestra> Buscar_Por_Nombre(const QString &palabra, const QString &nombre);
// The first row whose CODIGO equals `codigo`.
std::optional<Fila_Maestra> Buscar_Por_Codigo(const QString &palabra, qint32 codigo);

// A row of Choferes.
struct Fila_Chofer {
    qint32 DNI = 0;
    QVariant Nombre;
    bool Sancionado = false;
    QString Info;
};

// The first driver whose NOMBRE equals `nombre` without regard to case; by document number.
std::optional<Fila_Chofer> Buscar_Chofer_Por_Nombre(const QString &nombre);
std::optional<Fila_Chofer> Buscar_Chofer_Por_DNI(qint32 dni);
