#include "foundation/ListaPaginada.h"

#include "platform/RuntimeError.h"

#include <QSqlQuery>

namespace {

QString ordenSql(const QStringList &orden, bool invertido)
{
    const QString sentido = invertido ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    QStringList partes;
    for (const QString &termino : orden)
        partes << termino + sentido;
    partes << Identificador(QStringLiteral("ID")) + sentido;
    return partes.join(QStringLiteral(", "));
}

} // namespace

void ListaPaginada::Abrir(const Conexion &conexion, const QString &seleccion, const QStringList &orden,
                          const QVariantList &valores)
{
    Close();
    QSqlQuery &q = conexion.Consultar(QStringLiteral("SELECT COUNT(*) FROM (%1) lista").arg(seleccion), valores);
    cantidad_ = q.next() ? q.value(0).toInt() : 0;
    q.finish();

    conexion_ = &conexion;
    seleccion_ = seleccion;
    orden_ = orden;
    valores_ = valores;
    abierta_ = true;
    pos_ = cantidad_ > 0 ? 1 : 0;
    salto_ = true;
}

void ListaPaginada::Close()
{
    if (pagina_.IsOpen())
        pagina_.Close();
    abierta_ = false;
    cantidad_ = 0;
    pos_ = 0;
    paginaInicio_ = -1;
    conexion_ = nullptr;
}

void ListaPaginada::exigirAbierta() const
{
    if (!abierta_)
        FallarCerrado();
}

int ListaPaginada::AbsolutePosition() const
{
    if (!abierta_ || pos_ > cantidad_)
        return -3;
    return pos_ == 0 ? -2 : pos_;
}

bool ListaPaginada::Eof() const
{
    exigirAbierta();
    return cantidad_ == 0 || pos_ > cantidad_;
}

bool ListaPaginada::Bof() const
{
    exigirAbierta();
    return cantidad_ == 0 || pos_ == 0;
}

void ListaPaginada::MoveFirst()
{
    exigirAbierta();
    pos_ = cantidad_ > 0 ? 1 : 0;
    salto_ = true;
}

void ListaPaginada::MoveLast()
{
    exigirAbierta();
    pos_ = cantidad_;
    salto_ = true;
}

void ListaPaginada::MoveNext()
{
    if (Eof())
        throw RuntimeError(QStringLiteral("No hay registro actual."), ErrorDatos::SinRegistroActual);
    ++pos_;
    salto_ = false;
}

void ListaPaginada::MovePrevious()
{
    if (Bof())
        throw RuntimeError(QStringLiteral("No hay registro actual."), ErrorDatos::SinRegistroActual);
    --pos_;
    salto_ = false;
}

void ListaPaginada::SetAbsolutePosition(int posicion)
{
    exigirAbierta();
    if (posicion < 1 || posicion > cantidad_)
        throw RuntimeError(QStringLiteral("Posición fuera del rango."), ErrorDatos::ArgumentoInvalido);
    pos_ = posicion;
    salto_ = true;
}

Recordset &ListaPaginada::Fila()
{
    if (Eof() || Bof())
        throw RuntimeError(QStringLiteral("No hay registro actual."), ErrorDatos::SinRegistroActual);
    const int lugar = pos_ - 1;
    if (paginaInicio_ < 0 || lugar < paginaInicio_ || lugar >= paginaFin_) {
        // A jump shows one row, and the user may well jump again: the page waits for a step.
        if (salto_) {
            leer(lugar, lugar + 1);
        } else {
            const int inicio = lugar / kTamanioPagina * kTamanioPagina;
            leer(inicio, qMin(inicio + kTamanioPagina, cantidad_));
        }
    }
    const int indice = paginaInvertida_ ? paginaFin_ - 1 - lugar : lugar - paginaInicio_;
    pagina_.SetAbsolutePosition(indice + 1);
    return pagina_;
}

QVariant ListaPaginada::Fields(const QString &nombre)
{
    return Fila().Fields(nombre);
}

void ListaPaginada::leer(int inicio, int fin)
{
    paginaInicio_ = -1;
    // A page nearer the end is read from the end, so its OFFSET stays small.
    const bool invertida = inicio > cantidad_ - fin;
    QVariantList valores = valores_;
    valores << (fin - inicio) << (invertida ? cantidad_ - fin : inicio);
    pagina_.Open(QStringLiteral("%1 ORDER BY %2 LIMIT ? OFFSET ?").arg(seleccion_, ordenSql(orden_, invertida)),
                 *conexion_, valores);
    paginaInicio_ = inicio;
    paginaFin_ = fin;
    paginaInvertida_ = invertida;
}
