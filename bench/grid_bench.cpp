// The report browser's grid ("Cuadrícula") on a million weighings, the whole table in ticket
// order, on SQLite and on PostgreSQL:
// - BM_AbrirCuadricula: from the press to the grid shown with its first rows painted (the
//   browser's list opened a page at a time, the grid window fitted and painted), beside a bare
//   grid in the same iterations: the count and the grid's first read (the page on screen and
//   the one after it) through the engine's own library shown in a plain table view.
// - BM_RecorrerCuadricula: the grid dragged from its first row to its last by its scroll bar in
//   200 steps, each painted: the longest step, the mean step and the painting in it, and the
//   resident memory the grid adds to the process from before its opening to the end of the drag.
// - BM_SaltarCuadricula: the grid of the whole list in plate order (a text column: the start of its
//   Spanish key, then the plate as stored, which the plate's index holds), in the plant's order
//   (a text of any length, which an index holds whole while every name fits its keys), in the
//   order of the gross weight, and in that of the first pass's date and time, jumped by its scroll bar to
//   places spread over the list, each painted, beside a bare grid that reads the same rows
//   (the page the grid reads and the one after it, from the nearer end) by the same statement on
//   the engine's own library and paints them: the longest jump and the mean one.
// - BM_SeguirCuadricula: in the plate's and the plant's order, the grid moved three pages on
//   from a jump, which reads on from the rows the jump read, beside a bare grid that reads the
//   same page by the index from the values of the last row it read.
// - BM_ExplorarCuadricula: the grid's list in plate order learnt a step at a time while the grid
//   is idle (ListaPaginada::Explorar, the grid's step), until a known row lies near every place:
//   the whole of it and the longest step, beside a bare walk that learns as many places by the
//   same index, each the row a step on from the last one learnt: the rows tied with that one
//   counted, then the row read from the part of the order's index that holds it (the bench's
//   plates are never empty, which spares the parts of the empty ones).
// - BM_SaltarFiltrada: the same jumps in the list the browser leaves after its driver's value is
//   double-clicked and a pattern typed in "Filtro de datos", in the driver's order: "peña*", the
//   fifth of the weighings whose driver starts so (sembrarChoferes), a range of the driver's
//   index; "peña*juan", a seventh of those, which the pattern then decides among.
// - BM_SaltarEnSeguida: the grid of "peña*" opened anew as the browser opens it (its far pages
//   read apart) and jumped at once to places spread over the list, while it learns where its
//   rows lie, the event loop running after each jump until its rows are in: the longest jump,
//   the longest run of the loop (a step of that learning, or rows that came) and the longest
//   wait for a jump's rows, beside a bare grid that reads the same rows by an OFFSET from the
//   nearer end.
// Each bare read of rows is the program's statement, prepared once as the program keeps its
// statements, and on PostgreSQL run under the settings the program gives its connection for
// that read and puts back after (EnUnProcesoDesnudo).
// The memory is that of the process: run the drag in a process of its own for it, e.g.
//   build/bench/grid_bench --benchmark_filter=Recorrer.*SQLite
// PostgreSQL runs need a server: VORTA_PG_FSYNC=on scripts/with-postgres build/bench/grid_bench
#include "BenchBare.h"
#include "BenchDatabase.h"
#include "BenchReportes.h"
#include "EnTurnos.h"
#include "VentanaBench.h"

#include "foundation/Exploracion.h"
#include "foundation/Globals.h"
#include "foundation/ListaPaginada.h"
#include "foundation/frmDataGrid.h"
#include "foundation/frmFiltro.h"
#include "records/ListaReporte.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QLineEdit>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

constexpr int kFilas = 1000000;
constexpr int kPasos = 200;

QString Preparar(benchmark::State &state, Motor motor)
{
    static const CarpetaBench carpeta;
    const QString cs = baseDelBench(state, motor, QStringLiteral("vorta_bench_cuadricula"),
                                    [](Conexion &c) { sembrarReportes(c, kFilas); });
    if (!cs.isEmpty())
        Fijar_Tabla(QStringLiteral("Reporte"), cs, QStringLiteral("reporte"));
    return cs;
}

// The browser's whole list, as the first press of "Eliminar" leaves it.
ListaReporte Lista_Entera()
{
    ListaReporte lista;
    lista.Iniciar(1);
    return lista;
}

// The whole list sorted by `campo`, as a double click on its caption leaves it.
ListaReporte Lista_En_Orden(const QString &campo)
{
    ListaReporte lista = Lista_Entera();
    lista.Campo_Orden = campo;
    return lista;
}

// The rows of `sql` read through the engine's own library, each field as the library gives its text.
// Prepared once, as the program keeps each statement it runs.
QList<QByteArrayList> Leidas(ConexionDesnuda &desnuda, const QString &sql, const QList<QByteArray> &valores)
{
    QList<QByteArrayList> leidas;
    desnuda.recorrer(
        sql, valores,
        [&leidas](const std::vector<QByteArrayView> &campos) {
            QByteArrayList fila;
            for (const QByteArrayView campo : campos)
                fila << campo.toByteArray();
            leidas << fila;
        },
        true);
    return leidas;
}

// The list's rows as they are read in its order: with the condition that lets the order's
// index serve, when there is one (ListaPaginada's).
QString Ordenada(const ListaReporte &lista, const ListaReporte::Orden &enOrden)
{
    return enOrden.condicion.isEmpty()
               ? lista.Seleccion()
               : QStringLiteral("SELECT * FROM (%1) ordenada WHERE %2").arg(lista.Seleccion(), enOrden.condicion);
}

// The list's order made whole by the key, each term ascending or, `invertido`, descending.
QString Orden_Sql(const ListaReporte::Orden &enOrden, bool invertido)
{
    QStringList partes;
    for (const QString &t : enOrden.terminos + QStringList{QStringLiteral("id")})
        partes << t + (invertido ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    return partes.join(QStringLiteral(", "));
}

// The statements the paged list reads a page far into the list with, by an OFFSET from the first
// row ([0]) or the last ([1]): the keys of the rows skipped walked in the order of the list, then
// the page's rows read whole; and the list's values, which its "?" take before LIMIT and OFFSET.
struct PaginasPorOffset {
    QString sql[2];
    QList<QByteArray> valores;
};
PaginasPorOffset Paginas_Por_Offset(const ListaReporte &lista, const ListaReporte::Orden &enOrden)
{
    PaginasPorOffset p;
    for (const bool invertido : {false, true})
        p.sql[invertido] = QStringLiteral("SELECT * FROM reporte WHERE id IN (SELECT id FROM (%1) lista ORDER BY %2 "
                                          "LIMIT ? OFFSET ?) ORDER BY %2")
                               .arg(Ordenada(lista, enOrden), Orden_Sql(enOrden, invertido));
    for (const QVariant &valor : lista.Valores())
        p.valores << valor.toString().toUtf8();
    return p;
}



// What the paged list does on PostgreSQL around each read of its rows (EnUnProceso): the
// server's parallel workers turned off for it and, with `generico`, one plan kept for every
// value, each setting read first and put back after, one plain statement each way. A read
// with the workers on walks the rows skipped otherwise, faster on an idle machine and slower
// on a busy one, which is no measure of the program's read. Nothing on SQLite.
class EnUnProcesoDesnudo
{
public:
    EnUnProcesoDesnudo(ConexionDesnuda &desnuda, Motor motor, bool generico = false) : desnuda_(desnuda)
    {
        if (motor != Motor::PostgreSQL)
            return;
        desnuda_.recorrer(Sql_En_Un_Proceso(generico), [&](const std::vector<QByteArrayView> &campos) {
            antes_ << QString::fromUtf8(campos[0]);
            if (generico)
                antes_ << QString::fromUtf8(campos[1]);
        });
    }
    ~EnUnProcesoDesnudo()
    {
        if (antes_.isEmpty())
            return;
        desnuda_.recorrer(Sql_Reponer_Proceso(antes_), [](const std::vector<QByteArrayView> &) {});
    }
    EnUnProcesoDesnudo(const EnUnProcesoDesnudo &) = delete;
    EnUnProcesoDesnudo &operator=(const EnUnProcesoDesnudo &) = delete;

private:
    ConexionDesnuda &desnuda_;
    QStringList antes_;
};

// What the grid window does from the press on: the browser's list opened a page at a time on
// the browser's connection, handed to a new grid window that is shown and painted. With
// `cadena`, the browser's connection string, the grid reads its far pages apart, as the
// browser's grid does.
struct Cuadricula {
    Cuadricula(const Conexion &c, const ListaReporte &lista, const QString &cadena = {})
    {
        const ListaReporte::Orden orden = lista.Orden_En(c);
        filas.Abrir(c, lista.Seleccion(), orden.terminos, lista.Valores(), orden.condicion, orden.valoresEnOrden);
        grid.setWindowTitle(QStringLiteral("Tabla de Reporte General de Pesadas realizadas"));
        grid.Asignar_Registros(filas, cadena);
        grid.show();
        grid.grab();
    }
    ListaPaginada filas;
    frmDataGrid grid;
};

// A bare grid: the count and a page of rows from place `inicio` on, each field as the library
// gives its text.
class ModeloDesnudo : public QAbstractTableModel
{
public:
    ModeloDesnudo(int filas, QList<QByteArrayList> pagina, int inicio = 0)
        : filas_(filas), pagina_(std::move(pagina)), inicio_(inicio)
    {
    }
    // Another page, from place `inicio` on.
    void Poner(QList<QByteArrayList> pagina, int inicio)
    {
        beginResetModel();
        pagina_ = std::move(pagina);
        inicio_ = inicio;
        endResetModel();
    }
    int rowCount(const QModelIndex &) const override { return filas_; }
    int columnCount(const QModelIndex &) const override { return pagina_.isEmpty() ? 0 : int(pagina_[0].size()); }
    QVariant data(const QModelIndex &i, int rol) const override
    {
        const int lugar = i.row() - inicio_;
        if (rol != Qt::DisplayRole || lugar < 0 || lugar >= pagina_.size())
            return {};
        return QString::fromUtf8(pagina_[lugar].value(i.column()));
    }

private:
    int filas_;
    QList<QByteArrayList> pagina_;
    int inicio_;
};

// A bare grid shown: a plain table view of the bare rows, of the size of the program's grid.
struct GrillaDesnuda {
    GrillaDesnuda(int filas, QList<QByteArrayList> pagina, QSize tamanio) : modelo(filas, std::move(pagina))
    {
        vista.setModel(&modelo);
        vista.resize(tamanio);
        vista.show();
    }
    ModeloDesnudo modelo;
    QTableView vista;
};

void BM_AbrirCuadricula(benchmark::State &state, Motor motor)
{
    const QString cs = Preparar(state, motor);
    if (cs.isEmpty())
        return;
    const ListaReporte lista = Lista_Entera();
    Conexion c;
    c.Open(cs);
    ConexionDesnuda desnuda(cs);
    const QString cuenta = QStringLiteral("SELECT COUNT(*) FROM (%1) lista").arg(lista.Seleccion());
    // The grid's first read: the page on screen and the one after it, the LIMIT written in.
    const ListaReporte::Orden enOrden = lista.Orden_En(c);
    const QString pagina = QStringLiteral("%1 ORDER BY %2 LIMIT %3")
                               .arg(Ordenada(lista, enOrden), Orden_Sql(enOrden, false))
                               .arg(2 * ListaPaginada::kTamanioPagina);
    EnTurnos(
        state,
        [&] {
            Cuadricula abierta(c, lista);
            benchmark::DoNotOptimize(abierta.grid.Data1->text());
        },
        [&] {
            const int filas = desnuda.ejecutar(cuenta).first.toInt();
            QList<QByteArrayList> primeras;
            {
                const EnUnProcesoDesnudo unProceso(desnuda, motor);
                primeras = Leidas(desnuda, pagina, {});
            }
            ModeloDesnudo modelo(filas, primeras);
            QTableView vista;
            vista.setModel(&modelo);
            vista.resize(1000, 700);
            vista.show();
            vista.grab();
        });
    describirBench(state, cs, kFilas);
}

void BM_RecorrerCuadricula(benchmark::State &state, Motor motor)
{
    const QString cs = Preparar(state, motor);
    if (cs.isEmpty())
        return;
    Conexion c;
    c.Open(cs);
    const long antes = MemoriaKb("VmRSS");
    Cuadricula abierta(c, Lista_Entera());
    QScrollBar *barra = abierta.grid.grdDataGrid->verticalScrollBar();
    double pasoMasLargo = 0;
    double total = 0;
    double pintura = 0;
    long pasos = 0;
    for (auto _ : state) {
        for (int i = 0; i <= kPasos; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            barra->setValue(int(qint64(barra->maximum()) * i / kPasos));
            abierta.grid.grab();
            const double paso = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            pasoMasLargo = std::max(pasoMasLargo, paso);
            // The same rows painted again, read already: what of a step is the painting.
            const auto t1 = std::chrono::steady_clock::now();
            abierta.grid.grab();
            pintura += std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
            total += paso;
            ++pasos;
        }
        barra->setValue(0);
        abierta.grid.grab();
    }
    describirBench(state, cs, kFilas);
    state.counters["paso_medio_ms"] = total / double(std::max(pasos, 1L)) * 1000;
    state.counters["paso_max_ms"] = pasoMasLargo * 1000;
    state.counters["pintura_ms"] = pintura / double(std::max(pasos, 1L)) * 1000;
    state.counters["mas_MB"] = double(MemoriaKb("VmRSS") - antes) / 1024;
    state.counters["pico_MB"] = double(PicoMemoriaKb()) / 1024;
    state.counters["ultima_fila"] = abierta.grid.grdDataGrid->rowAt(abierta.grid.grdDataGrid->viewport()->height() - 1);
}

// The places the scroll bar jumps to, as parts of its length: spread over the list, one new
// place each time, so that no jump finds its rows read already.
double Lugar(int salto)
{
    const double lugar = 0.5 + 0.381966 * salto;
    return lugar - std::floor(lugar);
}

// Jumps the grid of `lista` by its scroll bar to places spread over the list, each painted, in
// turns with a bare grid that reads the same rows (the page the grid reads and the one after it,
// from the nearer end) by the same statement on the engine's own library and paints them.
void Saltar(benchmark::State &state, const QString &cs, const ListaReporte &lista)
{
    Conexion c;
    c.Open(cs);
    Cuadricula abierta(c, lista);
    QScrollBar *barra = abierta.grid.grdDataGrid->verticalScrollBar();
    const int filas = abierta.filas.RecordCount();

    ConexionDesnuda desnuda(cs);
    const Motor motor = c.motor();
    const PaginasPorOffset paginas = Paginas_Por_Offset(lista, lista.Orden_En(c));
    const auto leer = [&](bool invertida, int desde) {
        const EnUnProcesoDesnudo unProceso(desnuda, motor);
        return Leidas(desnuda, paginas.sql[invertida],
                      paginas.valores + QList<QByteArray>{QByteArray::number(2 * ListaPaginada::kTamanioPagina), QByteArray::number(desde)});
    };
    GrillaDesnuda grilla(filas, leer(false, 0), abierta.grid.size());
    ModeloDesnudo &modelo = grilla.modelo;
    QTableView &vista = grilla.vista;

    int salto = 0;
    int saltoBase = 0;
    double saltoMasLargo = 0;
    double baseMasLargo = 0;
    Turnos turnos;
    for (auto _ : state) {
        // Each jump as the first far one in its order: the rows read before are forgotten, so
        // that no jump is read on from an earlier one (BM_SeguirCuadricula times that).
        abierta.filas.Olvidar();
        const auto t0 = std::chrono::steady_clock::now();
        barra->setValue(int(barra->maximum() * Lugar(++salto)));
        abierta.grid.grab();
        const double programa = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        turnos.programaMedido(state, programa);
        saltoMasLargo = std::max(saltoMasLargo, programa);

        const auto t1 = std::chrono::steady_clock::now();
        turnos.desnudo([&] {
            const int arriba = int(filas * Lugar(++saltoBase));
            const int inicio = arriba / ListaPaginada::kTamanioPagina * ListaPaginada::kTamanioPagina;
            const int fin = std::min(inicio + 2 * ListaPaginada::kTamanioPagina, filas);
            const bool invertida = inicio > filas - fin;
            QList<QByteArrayList> leidas = leer(invertida, invertida ? filas - fin : inicio);
            if (invertida)
                std::reverse(leidas.begin(), leidas.end());
            modelo.Poner(leidas, inicio);
            vista.verticalScrollBar()->setValue(arriba);
            vista.grab();
        });
        baseMasLargo = std::max(baseMasLargo, std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count());
    }
    turnos.informar(state);
    state.counters["salto_max_ms"] = saltoMasLargo * 1000;
    state.counters["base_max_ms"] = baseMasLargo * 1000;
    state.counters["filas_lista"] = filas;
}

void BM_SaltarCuadricula(benchmark::State &state, Motor motor, const QString &orden)
{
    const QString cs = Preparar(state, motor);
    if (cs.isEmpty())
        return;
    Saltar(state, cs, Lista_En_Orden(orden));
    describirBench(state, cs, kFilas);
}

// The rows past a row on the order's term `i` and equal to it on the terms before, its values
// bound in order: a range of the order's index (the bench's terms are never empty).
QString Pasadas_Del_Termino(const QStringList &terminos, qsizetype i)
{
    QStringList condiciones;
    for (qsizetype j = 0; j < i; ++j)
        condiciones << terminos[j] + QStringLiteral(" = ?");
    condiciones << terminos[i] + QStringLiteral(" > ?");
    return condiciones.join(QStringLiteral(" AND "));
}

// The grid moved on from a jump by a few pages, as the operator scrolls on from where a jump of
// the scroll bar took the list: the jump (not timed) reads by an OFFSET, the move (timed) reads
// on from the rows the jump read. Beside it, a bare grid does the same on the engine's own
// library: its jump by the same OFFSET statement, then the values of the order's terms of the
// last row it read, the keys of the rows after it up to the row before the page read part by
// part from those values by the order's index (the bench's names are never empty, which spares
// the parts of the empty ones), that row's values, and the page in one statement: the first
// keys of each part after that row, the page's rows by the first of them.
void BM_SeguirCuadricula(benchmark::State &state, Motor motor, const QString &campo)
{
    const QString cs = Preparar(state, motor);
    if (cs.isEmpty())
        return;
    const ListaReporte lista = Lista_En_Orden(campo);
    Conexion c;
    c.Open(cs);
    Cuadricula abierta(c, lista);
    QScrollBar *barra = abierta.grid.grdDataGrid->verticalScrollBar();
    const int filas = abierta.filas.RecordCount();
    const int pagina = ListaPaginada::kTamanioPagina;
    // Past the two pages the jump read, so that the move reads.
    const int adelante = 3 * pagina;

    ConexionDesnuda desnuda(cs);
    const ListaReporte::Orden enOrden = lista.Orden_En(c);
    QStringList terminos = enOrden.terminos;
    terminos << QStringLiteral("id");
    QStringList ascendente;
    for (const QString &t : std::as_const(terminos))
        ascendente << t + QStringLiteral(" ASC");
    const QString orden = ascendente.join(QStringLiteral(", "));
    const QString ordenada = enOrden.condicion.isEmpty()
                                 ? QStringLiteral("SELECT * FROM reporte")
                                 : QStringLiteral("SELECT * FROM reporte WHERE %1").arg(enOrden.condicion);
    const QString salto = QStringLiteral("SELECT * FROM reporte WHERE id IN (SELECT id FROM (%1) lista ORDER BY %2 LIMIT ? "
                                         "OFFSET ?) ORDER BY %2")
                              .arg(ordenada, orden);
    const QString valores = QStringLiteral("SELECT %1 FROM reporte WHERE id = ?").arg(terminos.join(QStringLiteral(", ")));
    // The rows after a row, part by part: equal to it on the terms before i and past it on
    // term i, deepest first, each sorted by the terms from i on, which its index walks.
    QStringList siguientes;
    QStringList tramos; // the same, each its page's first keys
    for (qsizetype i = terminos.size() - 1; i >= 0; --i) {
        siguientes << QStringLiteral("SELECT id FROM (%1) lista WHERE %2 ORDER BY %3 LIMIT ?")
                          .arg(ordenada, Pasadas_Del_Termino(terminos, i), ascendente.mid(i).join(QStringLiteral(", ")));
        tramos << QStringLiteral("SELECT id FROM (SELECT id FROM (%1) lista WHERE %2 ORDER BY %3 LIMIT %4) tramo%5")
                      .arg(ordenada, Pasadas_Del_Termino(terminos, i), ascendente.mid(i).join(QStringLiteral(", ")))
                      .arg(2 * pagina)
                      .arg(i);
    }
    const QString pagina2 = QStringLiteral("SELECT * FROM reporte WHERE id IN (SELECT id FROM (%1) siguientes LIMIT %2) "
                                           "ORDER BY %3")
                                .arg(tramos.join(QStringLiteral(" UNION ALL ")))
                                .arg(2 * pagina)
                                .arg(orden);
    const auto leer = [&desnuda](const QString &sql, const QList<QByteArray> &parametros) {
        return Leidas(desnuda, sql, parametros);
    };
    GrillaDesnuda grilla(filas, {}, abierta.grid.size());
    ModeloDesnudo &modelo = grilla.modelo;
    QTableView &vista = grilla.vista;

    int vez = 0;
    double masLargo = 0;
    Turnos turnos;
    for (auto _ : state) {
        // Away from either end, where the list reads a page from the end.
        const int arriba = int(filas * (0.1 + 0.6 * Lugar(++vez))) / pagina * pagina;
        abierta.filas.Olvidar();
        barra->setValue(arriba);
        abierta.grid.grab();
        const auto t0 = std::chrono::steady_clock::now();
        barra->setValue(arriba + adelante);
        abierta.grid.grab();
        const double programa = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        turnos.programaMedido(state, programa);
        masLargo = std::max(masLargo, programa);

        const QList<QByteArrayList> saltadas = leer(salto, {QByteArray::number(2 * pagina), QByteArray::number(arriba)});
        modelo.Poner(saltadas, arriba);
        vista.verticalScrollBar()->setValue(arriba);
        vista.grab();
        turnos.desnudo([&] {
            // As the program reads on from a row: one plan for every value, no workers.
            const EnUnProcesoDesnudo unProceso(desnuda, motor, true);
            const QByteArrayList ultima = leer(valores, {saltadas.last().first()}).value(0);
            // The keys of the rows after it up to the row before the page, part after part.
            const int hasta = adelante - 2 * pagina;
            QByteArrayList ids;
            for (qsizetype p = 0; p < siguientes.size() && ids.size() < hasta; ++p) {
                QList<QByteArray> parametros = ultima.mid(0, terminos.size() - p);
                parametros << QByteArray::number(hasta - ids.size());
                for (const QByteArrayList &fila : leer(siguientes[p], parametros))
                    ids << fila.first();
            }
            // The page after that row in one statement.
            const QByteArrayList borde = leer(valores, {ids.last()}).value(0);
            QList<QByteArray> parametros;
            for (qsizetype p = 0; p < tramos.size(); ++p)
                parametros << borde.mid(0, terminos.size() - p);
            modelo.Poner(leer(pagina2, parametros), arriba + adelante);
            vista.verticalScrollBar()->setValue(arriba + adelante);
            vista.grab();
        });
    }
    turnos.informar(state);
    state.counters["paso_max_ms"] = masLargo * 1000;
    describirBench(state, cs, kFilas);
}

void BM_ExplorarCuadricula(benchmark::State &state, Motor motor)
{
    const QString cs = Preparar(state, motor);
    if (cs.isEmpty())
        return;
    const ListaReporte lista = Lista_En_Orden(QStringLiteral("PATENTE"));
    Conexion c;
    c.Open(cs);
    const ListaReporte::Orden enOrden = lista.Orden_En(c);
    const int paso = Exploracion::kPaso;

    ConexionDesnuda desnuda(cs);
    QStringList terminos = enOrden.terminos;
    terminos << QStringLiteral("id");
    QStringList ascendente;
    for (const QString &t : std::as_const(terminos))
        ascendente << t + QStringLiteral(" ASC");
    const QString ordenada = Ordenada(lista, enOrden);
    QList<QByteArray> valores;
    for (const QVariant &valor : lista.Valores())
        valores << valor.toString().toUtf8();
    const QString primera = QStringLiteral("SELECT %1 FROM (%2) lista ORDER BY %3 LIMIT 1")
                                .arg(terminos.join(QStringLiteral(", ")), ordenada, ascendente.join(QStringLiteral(", ")));
    // The rows after a row, part by part as BM_SeguirCuadricula's: the tied ones counted, the
    // row a step on read from the part that holds it.
    QStringList cuentas, lugares;
    for (qsizetype i = terminos.size() - 1; i >= 0; --i) {
        const QString parte = QStringLiteral("SELECT %1 FROM (%2) lista WHERE %3")
                                  .arg(terminos.join(QStringLiteral(", ")), ordenada, Pasadas_Del_Termino(terminos, i));
        cuentas << QStringLiteral("SELECT COUNT(*) FROM (%1 LIMIT ?) parte").arg(parte);
        lugares << QStringLiteral("%1 ORDER BY %2 LIMIT 1 OFFSET ?").arg(parte, ascendente.mid(i).join(QStringLiteral(", ")));
    }
    // The row `paso` places after the row of the terms `fila`; empty past the last.
    const auto siguiente = [&](const QByteArrayList &fila) {
        int faltan = paso;
        for (qsizetype p = 0; p < cuentas.size(); ++p) {
            const QList<QByteArray> ancla = valores + fila.mid(0, terminos.size() - p);
            const bool ultima = p == cuentas.size() - 1;
            const int cuantas =
                ultima ? faltan : Leidas(desnuda, cuentas[p], ancla + QList<QByteArray>{QByteArray::number(faltan)}).value(0).value(0).toInt();
            if (cuantas >= faltan)
                return Leidas(desnuda, lugares[p], ancla + QList<QByteArray>{QByteArray::number(faltan - 1)}).value(0);
            faltan -= cuantas;
        }
        return QByteArrayList();
    };

    Turnos turnos;
    double pasoMasLargo = 0;
    int pasos = 0;
    int aprendidos = 0;
    for (auto _ : state) {
        ListaPaginada filas;
        filas.Abrir(c, lista.Seleccion(), enOrden.terminos, lista.Valores(), enOrden.condicion, enOrden.valoresEnOrden);
        double programa = 0;
        pasos = 0;
        for (bool sigue = true; sigue;) {
            const auto t0 = std::chrono::steady_clock::now();
            sigue = filas.Explorar(paso);
            const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            programa += segundos;
            pasoMasLargo = std::max(pasoMasLargo, segundos);
            pasos += sigue;
        }
        turnos.programaMedido(state, programa);
        turnos.desnudo([&] {
            aprendidos = 0;
            QByteArrayList fila = Leidas(desnuda, primera, valores).value(0);
            while (aprendidos < pasos && !fila.isEmpty()) {
                fila = siguiente(fila);
                aprendidos += !fila.isEmpty();
            }
        });
    }
    if (aprendidos != pasos)
        state.SkipWithError("the bare walk learnt fewer places than the list");
    turnos.informar(state);
    state.counters["pasos"] = pasos;
    state.counters["paso_max_ms"] = pasoMasLargo * 1000;
    describirBench(state, cs, kFilas, "in plate order");
}

// The list as the browser leaves it when the operator double-clicks the driver's value and
// types `patron` in "Filtro de datos": only the rows of the pattern, in the driver's order.
ListaReporte Lista_Choferes(const QString &patron, Motor motor)
{
    Responder_Filtro(patron);
    ListaReporte lista = Lista_Entera();
    lista.Campo_Orden = QStringLiteral("CHOFER");
    lista.Filtrar(Arma_Filtro(QStringLiteral("CHOFER"), frmFiltro::TipoTexto, motor), 21, QStringLiteral("Chofer:"), false);
    return lista;
}

QString PrepararChoferes(benchmark::State &state, Motor motor)
{
    static const CarpetaBench carpeta;
    const QString cs = baseDelBench(state, motor, QStringLiteral("vorta_bench_cuadricula_choferes"), [](Conexion &c) {
        sembrarReportes(c, kFilas);
        sembrarChoferes(c);
    });
    if (!cs.isEmpty())
        Fijar_Tabla(QStringLiteral("Reporte"), cs, QStringLiteral("reporte"));
    return cs;
}

// The database of the drivers and, in `lista`, the list "Filtro de datos" leaves for `patron`:
// an empty connection string, the benchmark skipped, when either cannot be had.
QString Preparar_Filtrada(benchmark::State &state, Motor motor, const char *patron, ListaReporte &lista)
{
    const QString cs = PrepararChoferes(state, motor);
    if (cs.isEmpty())
        return {};
    lista = Lista_Choferes(QString::fromUtf8(patron), motor);
    if (lista.condiciones.isEmpty()) {
        state.SkipWithError("the filter was not given");
        return {};
    }
    return cs;
}

// The grid of the drivers of `patron` jumped as BM_SaltarCuadricula's.
void BM_SaltarFiltrada(benchmark::State &state, Motor motor, const char *patron)
{
    ListaReporte lista;
    const QString cs = Preparar_Filtrada(state, motor, patron, lista);
    if (cs.isEmpty())
        return;
    Saltar(state, cs, lista);
    describirBench(state, cs, kFilas, std::string("drivers \"") + patron + "\", in the driver's order");
}

// A grid opened on the list a filter just left, as the browser opens it, and jumped by its
// scroll bar at once, while it learns where the rows lie: each iteration a new grid (its
// opening not timed) set to places spread over the list, each painted, the event loop running
// after each until the rows of the place are in, as the operator's desktop runs it, each such
// run timed (a step of that learning or the rows read apart coming in, at most: the longest),
// and the wait for the rows; beside a bare grid that reads the same rows (the page the grid reads and the one
// after it) by an OFFSET from the nearer end, as a grid that knows no row near them does, on
// the engine's own library, and paints them. Each side goes first every other iteration and
// jumps to places of its own, the same sequence, so that neither finds the other's rows read.
void BM_SaltarEnSeguida(benchmark::State &state, Motor motor, const char *patron)
{
    ListaReporte lista;
    const QString cs = Preparar_Filtrada(state, motor, patron, lista);
    if (cs.isEmpty())
        return;
    Conexion c;
    c.Open(cs);
    const PaginasPorOffset paginas = Paginas_Por_Offset(lista, lista.Orden_En(c));
    ConexionDesnuda desnuda(cs);
    const int pagina = ListaPaginada::kTamanioPagina;
    constexpr int kSaltos = 4;

    double saltoMasLargo = 0;
    double pasoMasLargo = 0;
    double llegadaMasLarga = 0;
    double baseMasLargo = 0;
    int filas = 0;
    QSize tamanio;
    int salto = 0;
    int saltoBase = 0;
    bool programaPrimero = true;
    Turnos turnos;
    for (auto _ : state) {
        const auto programa = [&] {
            Cuadricula abierta(c, lista, cs);
            QScrollBar *barra = abierta.grid.grdDataGrid->verticalScrollBar();
            const QAbstractItemModel *modelo = abierta.grid.grdDataGrid->model();
            // The ticket, which every row has.
            int ticket = 0;
            while (ticket < modelo->columnCount()
                   && modelo->headerData(ticket, Qt::Horizontal).toString().compare(QLatin1String("TICKET"), Qt::CaseInsensitive))
                ++ticket;
            filas = abierta.filas.RecordCount();
            tamanio = abierta.grid.size();
            double total = 0;
            for (int i = 0; i < kSaltos; ++i) {
                const auto t0 = std::chrono::steady_clock::now();
                barra->setValue(int(barra->maximum() * Lugar(++salto)));
                abierta.grid.grab();
                const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                total += segundos;
                saltoMasLargo = std::max(saltoMasLargo, segundos);
                // The event loop run until the rows of the jump are in, a page read apart
                // meanwhile, each run of it timed.
                const int arriba = abierta.grid.grdDataGrid->rowAt(0);
                do {
                    const auto t1 = std::chrono::steady_clock::now();
                    QCoreApplication::processEvents();
                    pasoMasLargo =
                        std::max(pasoMasLargo, std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count());
                } while (!modelo->index(arriba, ticket).data().isValid()
                         && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(60));
                llegadaMasLarga =
                    std::max(llegadaMasLarga, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
            }
            turnos.programaMedido(state, total);
        };
        const auto base = [&] {
            GrillaDesnuda grilla(filas, {}, tamanio);
            turnos.desnudo([&] {
                for (int i = 0; i < kSaltos; ++i) {
                    const auto t0 = std::chrono::steady_clock::now();
                    const int arriba = int(filas * Lugar(++saltoBase));
                    const int inicio = arriba / pagina * pagina;
                    const int fin = std::min(inicio + 2 * pagina, filas);
                    const bool invertida = inicio > filas - fin;
                    QList<QByteArrayList> leidas;
                    {
                        const EnUnProcesoDesnudo unProceso(desnuda, motor);
                        leidas = Leidas(desnuda, paginas.sql[invertida],
                                        paginas.valores + QList<QByteArray>{QByteArray::number(fin - inicio),
                                                                    QByteArray::number(invertida ? filas - fin : inicio)});
                    }
                    if (invertida)
                        std::reverse(leidas.begin(), leidas.end());
                    grilla.modelo.Poner(leidas, inicio);
                    grilla.vista.verticalScrollBar()->setValue(arriba);
                    grilla.vista.grab();
                    baseMasLargo =
                        std::max(baseMasLargo, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
                }
            });
        };
        // The bare side's first turn needs the list's count and the grid's size.
        if (programaPrimero || filas == 0) {
            programa();
            base();
        } else {
            base();
            programa();
        }
        programaPrimero = !programaPrimero;
    }
    turnos.informar(state);
    state.counters["salto_max_ms"] = saltoMasLargo * 1000;
    state.counters["paso_max_ms"] = pasoMasLargo * 1000;
    state.counters["filas_max_ms"] = llegadaMasLarga * 1000;
    state.counters["base_max_ms"] = baseMasLargo * 1000;
    state.counters["filas_lista"] = filas;
    describirBench(state, cs, kFilas, std::string("drivers \"") + patron + "\", in the driver's order, jumped at once");
}

void Registrar()
{
    for (Motor motor : {Motor::SQLite, Motor::PostgreSQL}) {
        const std::string sufijo = std::string("/") + nombreMotor(motor);
        benchmark::RegisterBenchmark(("BM_AbrirCuadricula" + sufijo).c_str(), BM_AbrirCuadricula, motor)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
        benchmark::RegisterBenchmark(("BM_RecorrerCuadricula" + sufijo).c_str(), BM_RecorrerCuadricula, motor)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2);
        // A text, a text of any length, a number and a date, each as the browser sorts by it.
        for (const char *orden : {"PATENTE", "PLANTA", "BRUTO", "FECHA_1, HORA_1"})
            benchmark::RegisterBenchmark(("BM_SaltarCuadricula" + sufijo + "/" + orden).c_str(), BM_SaltarCuadricula,
                                         motor, QString::fromLatin1(orden))
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(8);
        for (const char *orden : {"PATENTE", "PLANTA"})
            benchmark::RegisterBenchmark(("BM_SeguirCuadricula" + sufijo + "/" + orden).c_str(), BM_SeguirCuadricula,
                                         motor, QString::fromLatin1(orden))
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(8);
        benchmark::RegisterBenchmark(("BM_ExplorarCuadricula" + sufijo).c_str(), BM_ExplorarCuadricula, motor)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(4);
        for (const char *patron : {"peña*", "peña*juan"})
            benchmark::RegisterBenchmark(("BM_SaltarFiltrada" + sufijo + "/" + patron).c_str(), BM_SaltarFiltrada, motor, patron)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(8);
        benchmark::RegisterBenchmark(("BM_SaltarEnSeguida" + sufijo + "/peña*").c_str(), BM_SaltarEnSeguida, motor, "peña*")
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(4);
    }
}

} // namespace

int main(int argc, char **argv)
{
    Registrar();
    return benchWidgetsMain(argc, argv);
}
