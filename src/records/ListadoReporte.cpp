/*
 * Builds the printed report list as a Listado: the opening lines, a table of rows, then the
 * closing lines. With no layout loaded it prints ten fixed columns from the browser's own paged
 * rows and puts that cursor back afterwards. With a layout it reads the whole report table again
 * on a connection of its own, under the list's conditions and order. It places each layout column
 * at its configured position and adds a net total. Layout positions that are not whole numbers, or
 * that leave a column no room, throw RuntimeError and stop the whole list.
 */
#include "records/ListadoReporte.h"

#include "foundation/CDatos.h"
#include "foundation/Globals.h"
#include "foundation/ListaPaginada.h"
#include "foundation/Settings.h"
#include "foundation/TextHelpers.h"
#include "platform/RuntimeError.h"
#include "records/Columnas.h"
#include "records/ListaReporte.h"
#include "records/SumaPesos.h"
#include "platform/Textos.h"

#include <QCoreApplication>
#include <QDate>
#include <QTime>

namespace {

const QString SECCION = QStringLiteral("Reporte");

// Right-aligned in `ancho` characters; a longer value keeps every character.
QString A_La_Derecha(const QVariant &valor, int ancho)
{
    return Texto_Dato(valor).rightJustified(ancho, QLatin1Char(' '));
}

QString Fecha_Texto(const QVariant &valor)
{
    // A real date goes through Texto_Fecha. Anything else, such as a date stored as text or a
    // Null, shows in its plain string form.
    return valor.typeId() == QMetaType::QDate ? Texto_Fecha(valor.toDate()) : valor.toString();
}

QString Hora_Texto(const QVariant &valor)
{
    return valor.typeId() == QMetaType::QTime ? Texto_Hora(valor.toTime()) : valor.toString();
}

} // namespace

void Lineas_Iniciales(Listado &l, const QString &titulo, const QString &lineaFecha)
{
    l.Fin_Linea();
    l.Regla();
    l.Fin_Linea();
    l.Texto_En(2, titulo);
    l.Fin_Linea();
    l.Fin_Linea();
    l.Regla();
    l.Fin_Linea();
    l.Texto_En(3, lineaFecha);
    l.Fin_Linea();
    l.Fin_Linea();
}

namespace {

// The ten fixed columns come from `filas`, which is the browser's paged list. The captions are
// always printed, underlined, even when no rows follow.
void Lista_Fija(Listado &l, ListaPaginada &filas)
{
    static const std::pair<int, const char *> titulos[] = {
        {2, "Ticket"},     {11, "Patente"}, {23, "Fecha"},  {35, "Hora"},  {43, "Transporte"},
        {64, "Remitente"}, {85, "Destino"}, {106, "Bruto"}, {114, "Tara"}, {122, "Neto"}};
    l.Subrayado(true);
    for (const auto &[columna, titulo] : titulos)
        l.Texto_En(columna, QString::fromLatin1(titulo));
    l.Subrayado(false);
    l.Fin_Linea();
    // With no open list or no rows, only the caption line is printed, and the cursor is not
    // touched.
    if (!filas.IsOpen() || filas.RecordCount() == 0)
        return;

    // The cursor position is saved so the browser's window is left on the row it showed. Values
    // above 0 are a row; -3 is past the last row; anything else is before the first row.
    const int posicion = filas.AbsolutePosition();
    struct Volver {
        ListaPaginada &filas;
        int posicion;
        // The restore runs in a destructor, so it also happens when a row read throws. Its own
        // failures are swallowed, because a destructor that throws during unwinding would end the
        // program.
        ~Volver()
        {
            try {
                if (posicion > 0)
                    filas.SetAbsolutePosition(posicion);
                else if (posicion == -3) {
                    filas.MoveLast();
                    filas.MoveNext();
                } else {
                    filas.MoveFirst();
                    filas.MovePrevious();
                }
            } catch (const std::exception &) {
            }
        }
    } volver{filas, posicion};

    // Each text is cut to end before the next caption. For example, Patente starts at column 11
    // and is cut to 8 characters, so it ends at 18, before Fecha at 21. Only the numbers are
    // right-aligned in their width.
    for (filas.MoveFirst(); !filas.Eof(); filas.MoveNext()) {
        auto campo = [&](const char *nombre) { return filas.Fields(QString::fromLatin1(nombre)); };
        l.Texto_En(1, A_La_Derecha(campo("TICKET"), 8));
        l.Texto_En(11, Cortar_Texto(Texto_Dato(campo("PATENTE")), 8));
        l.Texto_En(21, Cortar_Texto(Fecha_Texto(campo("FECHA_2")), 10));
        l.Texto_En(34, Cortar_Texto(Hora_Texto(campo("HORA_2")), 5));
        l.Texto_En(41, Cortar_Texto(Texto_Dato(campo("T_NOMBRE")), 15));
        l.Texto_En(62, Cortar_Texto(Texto_Dato(campo("R_NOMBRE")), 15));
        l.Texto_En(83, Cortar_Texto(Texto_Dato(campo("D_NOMBRE")), 15));
        l.Texto_En(104, A_La_Derecha(campo("BRUTO"), 6));
        l.Texto_En(112, A_La_Derecha(campo("TARA"), 6));
        l.Texto_En(120, A_La_Derecha(campo("NETO"), 6));
        l.Fin_Linea();
    }
}

int Posicion(int n)
{
    // An unreadable position throws. This makes the whole list fail instead of printing columns on
    // top of each other.
    const std::optional<qint32> posicion = Entero_Ajuste(Posiciones.value(n));
    if (!posicion)
        throw RuntimeError(QStringLiteral("La posición de la columna %1 no es un número").arg(n));
    return *posicion;
}

// A number stored as text, such as " 1500 ", becomes 1500.0 so it prints and adds up as a number.
// Text that does not read as a number is returned unchanged.
QVariant Como_Numero(const QVariant &valor)
{
    if (valor.typeId() != QMetaType::QString)
        return valor;
    bool ok = false;
    const double n = valor.toString().trimmed().toDouble(&ok);
    return ok ? QVariant(n) : valor;
}

void Lista_Columnas(Listado &l, const ListaReporte &lista)
{
    l.Subrayado(true);
    // Every position from 1 to CantColumnas is checked, even for columns with a blank caption,
    // which are not printed.
    for (int n = 1; n <= CantColumnas; ++n) {
        const int columna = Posicion(n);
        if (!Titulos.value(n).trimmed().isEmpty())
            l.Texto_En(columna, Titulos.value(n));
    }
    l.Subrayado(false);
    l.Fin_Linea();

    // The rows are read here rather than from the browser's window. The table's columns are quoted
    // and selected by name, and Consulta gives the list's order: ascending, with the row key last.
    CDatos datos;
    datos.AbrirBase(DataCS(QStringLiteral("Reporte")));
    const QString tabla = Tabla_SQL(QStringLiteral("Reporte"));
    const QStringList columnas = Columnas_De_Tabla(datos.conexion, tabla);
    QStringList citadas;
    for (const QString &c : columnas)
        citadas << Identificador(c);
    datos.AbreRegistro(lista.Consulta(citadas.join(QStringLiteral(", "))), lista.Valores());

    SumaPesos total;
    int columnaTotal = 0;
    for (; !datos.registro.Eof(); datos.registro.MoveNext()) {
        for (int n = 1; n <= CantColumnas; ++n) {
            // Layout entry n reads the n-th selected column, so it is paired by position with the
            // table's n-th column as Columnas_De_Tabla lists them. Null values leave their place
            // blank.
            const QVariant valor = datos.registro.Fields(n - 1);
            if (valor.isNull())
                continue;
            const int columna = Posicion(n);
            const QString nombre = Campos.value(n).trimmed().toUpper();
            if (nombre == u"TICKET" || nombre == u"BRUTO" || nombre == u"TARA" || nombre == u"NETO") {
                const QString texto = Listado::Texto_Valor(Como_Numero(valor));
                // Ticket and weights end at the column's position plus 8. At position 100, "12345"
                // starts at 103 and ends at 107. A text longer than 8 characters starts left of
                // the position.
                l.Texto_En(columna + 8 - int(texto.size()), texto);
            } else if (nombre == u"FECHA_1" || nombre == u"FECHA_2") {
                l.Texto_En(columna, valor.toDate().isValid() ? valor.toDate().toString(QStringLiteral("dd/MM/yy"))
                                                             : valor.toString());
            } else if (nombre == u"HORA_1" || nombre == u"HORA_2") {
                l.Texto_En(columna,
                           valor.toTime().isValid() ? valor.toTime().toString(QStringLiteral("HH:mm")) : valor.toString());
            } else {
                // A text column is cut one character short of the next column's position. Position
                // 20 with the next at 35 allows 14 characters. The last column gets 10. A next
                // column placed before this one throws.
                int largo = 10;
                if (n < CantColumnas) {
                    largo = Posicion(n + 1) - columna - 1;
                    if (largo < 0)
                        throw RuntimeError(QStringLiteral("La columna %1 no deja lugar a la columna %2").arg(n).arg(n + 1));
                }
                l.Texto_En(columna, Cortar_Texto(Texto_Dato(valor), largo));
            }
            // Each net value is added, even one stored as text. columnaTotal stays 0 when no
            // layout column is a net column, and then no total line is printed.
            if (Es_Columna_Neto(Campos.value(n))) {
                total.Sumar(Como_Numero(valor).toDouble());
                columnaTotal = n;
            }
        }
        l.Fin_Linea();
    }
    if (columnaTotal >= 1 && columnaTotal <= 26) {
        l.Fin_Linea();
        l.Negrita(true);
        l.Texto_En(1, QStringLiteral("Neto Total: ") + Texto_Dato(total.Kilos()) + QStringLiteral(" kg"));
        l.Negrita(false);
        l.Fin_Linea();
    }
    datos.CierraRegistro();
    datos.CerrarBase();
    // Lets the application handle the events that queued up during the read.
    QCoreApplication::processEvents();
}

} // namespace

void Lineas_Finales(Listado &l)
{
    l.Fin_Linea();
    l.Regla();
    l.Fin_Linea();
    l.Fin_Linea();
}

FormatoReporte Leer_Formato_Reporte()
{
    FormatoReporte formato;
    const std::optional<qint32> orientacion =
        Entero_Ajuste(Leer_Config(SECCION, QStringLiteral("Orientation"), QStringLiteral("2")).toString());
    // Only 1 gives portrait. Any other number, or an unreadable value, gives landscape (2).
    formato.orientacion = orientacion == 1 ? 1 : 2;
    formato.listado.fuente = Leer_Config(SECCION, QStringLiteral("Font"), QStringLiteral("Courier")).toString();
    const double puntos =
        Numero_Ajuste(Leer_Config(SECCION, QStringLiteral("Size"), QStringLiteral("10")).toString()).value_or(0);
    // A size of zero, a negative size or one that is not a number falls back to 10 points.
    formato.listado.puntos = puntos > 0 ? puntos : 10;
    formato.listado.grosorRegla = 2;
    return formato;
}

Listado Armar_Listado_Reporte(const QString &titulo, const ListaReporte &lista, ListaPaginada &filas)
{
    Listado l;
    Lineas_Iniciales(l, titulo,
                     Fecha_Sistema() + QStringLiteral(" - ") + Hora_Sistema() + QStringLiteral("  ") + lista.Filtro_Texto);
    if (CantColumnas == 0)
        Lista_Fija(l, filas);
    else
        Lista_Columnas(l, lista);
    Lineas_Finales(l);
    return l;
}
