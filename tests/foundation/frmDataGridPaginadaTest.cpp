#include "foundation/CDatos.h"
#include "foundation/ControlDatos.h"
#include "foundation/Exploracion.h"
#include "foundation/ListaPaginada.h"
#include "foundation/ModeloPaginado.h"
#include "foundation/frmDataGrid.h"

#include "common/EngineDatabase.h"
#include "common/ModalDialogs.h"
#include "common/OtraHerramienta.h"
#include "common/Teclado.h"
#include "common/TestDatabase.h"
#include "platform/Recordset.h"
#include "platform/TextoSql.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace {

// The column of `m` headed `nombre` (in any case); columnCount when there is none.
int Columna(const QAbstractItemModel &m, const char *nombre)
{
    int c = 0;
    while (c < m.columnCount() && m.headerData(c, Qt::Horizontal).toString().compare(QLatin1String(nombre), Qt::CaseInsensitive) != 0)
        ++c;
    return c;
}

// The grid of a long list read a page at a time, beside the grid of the same rows read whole.
class GrillaPaginada : public BothEnginesTest
{
protected:
    static constexpr int kFilas = 4 * ListaPaginada::kTamanioPagina + 9;

    void SetUp() override
    {
        BothEnginesTest::SetUp();
        if (HasFatalFailure())
            return;
        // Written by another tool, as an import would: dates, times, flags and weights with
        // fractions, and empty values, which the grid shows as the program reads them.
        QStringList filas;
        for (int t = 1; t <= kFilas; ++t)
            filas << QStringLiteral("(%1, %2, '2024-03-%3', '08:%4:00', %5, %6, %7)")
                         .arg(t)
                         .arg(t % 9 == 0 ? QStringLiteral("NULL") : QStringLiteral("'AB%1'").arg(t % 13))
                         .arg(t % 28 + 1, 2, 10, QLatin1Char('0'))
                         .arg(t % 60, 2, 10, QLatin1Char('0'))
                         .arg(t % 2 ? QStringLiteral("TRUE") : QStringLiteral("FALSE"))
                         .arg(30000.3 + t)
                         .arg(t % 5 ? QStringLiteral("0.6") : QStringLiteral("NULL"));
        Otra_Herramienta(*base, QStringLiteral("INSERT INTO Reporte (TICKET, PATENTE, FECHA_1, HORA_1, TM, BRUTO, NETO) "
                                               "VALUES ")
                                    + filas.join(QStringLiteral(", ")));
        conexion.Open(base->cadena());
    }

    // The grid of `lista`, shown and painted with its first rows.
    static void Mostrar(frmDataGrid &grid, ListaPaginada &lista)
    {
        grid.Asignar_Registros(lista);
        grid.resize(600, 300);
        grid.show();
        grid.grab();
    }

    // The grid's own texts of a row: what its cells show, hidden columns left out.
    static QStringList textos(const frmDataGrid &grid, int fila)
    {
        const QAbstractItemModel *m = grid.grdDataGrid->model();
        const auto *delegado = qobject_cast<QStyledItemDelegate *>(grid.grdDataGrid->itemDelegate());
        QStringList celdas;
        for (int c = 0; c < m->columnCount(); ++c)
            if (!grid.grdDataGrid->isColumnHidden(c))
                celdas << m->headerData(c, Qt::Horizontal).toString() + QLatin1Char('=')
                              + delegado->displayText(m->index(fila, c).data(), QLocale());
        return celdas;
    }

    Conexion conexion;
};

TEST_P(GrillaPaginada, ShowsWhatTheGridOfTheWholeRowsShows)
{
    Recordset todas;
    todas.Open(QStringLiteral("SELECT * FROM Reporte ORDER BY PATENTE ASC, ID ASC"), conexion);
    ListaPaginada lista;
    lista.Abrir(conexion, QStringLiteral("SELECT * FROM Reporte"), {QStringLiteral("PATENTE")});
    frmDataGrid entera;
    entera.Asignar_Registros(todas);
    frmDataGrid paginada;
    paginada.Asignar_Registros(lista);

    ASSERT_EQ(paginada.grdDataGrid->model()->rowCount(), kFilas);
    EXPECT_EQ(paginada.Data1->text(), entera.Data1->text());
    for (const int fila : {0, 1, ListaPaginada::kTamanioPagina, 2 * ListaPaginada::kTamanioPagina + 3, kFilas - 1, 5})
        EXPECT_EQ(textos(paginada, fila), textos(entera, fila)) << fila;
    EXPECT_EQ(paginada.grdDataGrid->verticalHeader()->model()->headerData(kFilas - 1, Qt::Vertical),
              entera.grdDataGrid->model()->headerData(kFilas - 1, Qt::Vertical));
    EXPECT_EQ(paginada.size(), entera.size());
}

TEST_P(GrillaPaginada, TheListFollowsTheGridFromItsCurrentRow)
{
    ListaPaginada lista;
    lista.Abrir(conexion, QStringLiteral("SELECT * FROM Reporte"), {QStringLiteral("TICKET")});
    lista.SetAbsolutePosition(70);
    frmDataGrid grid;
    grid.Asignar_Registros(lista);
    whenModal<frmDataGrid>([&lista](frmDataGrid &g) {
        EXPECT_EQ(g.Data1->text(), QStringLiteral("Dato: 70/%1").arg(kFilas));
        Enfocar(g.grdDataGrid);
        Pulsar_Foco(Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(lista.AbsolutePosition(), kFilas);
        EXPECT_EQ(lista.Fields(QStringLiteral("TICKET")).toInt(), kFilas);
        Pulsar_Foco(Qt::Key_Up);
        g.close();
    });
    grid.exec();
    EXPECT_EQ(lista.AbsolutePosition(), kFilas - 1);
    EXPECT_EQ(lista.Fields(QStringLiteral("TICKET")).toInt(), kFilas - 1);
}

TEST_P(GrillaPaginada, ReadsTheRowsWhenItShowsThem)
{
    ListaPaginada lista;
    lista.Abrir(conexion, QStringLiteral("SELECT * FROM Reporte"), {QStringLiteral("TICKET")});
    frmDataGrid grid;
    Mostrar(grid, lista);
    const QAbstractItemModel *m = grid.grdDataGrid->model();
    const int ticket = Columna(*m, "TICKET");
    EXPECT_EQ(m->index(0, ticket).data().toInt(), 1);

    // Rows gone since the grid opened: those shown keep what was read, those not yet shown are
    // read when the grid scrolls to them.
    Otra_Herramienta(*base, QStringLiteral("DELETE FROM Reporte"));
    Enfocar(grid.grdDataGrid);
    Pulsar_Foco(Qt::Key_End, Qt::ControlModifier);
    grid.grab();
    EXPECT_EQ(grid.Data1->text(), QStringLiteral("Dato: %1/%1").arg(kFilas));
    EXPECT_FALSE(m->index(kFilas - 1, ticket).data().isValid());
    EXPECT_EQ(m->index(0, ticket).data().toInt(), 1);
    // The read that found no rows counted the list again: the grid and its caption follow.
    QCoreApplication::processEvents();
    EXPECT_EQ(m->rowCount(), 0);
    EXPECT_EQ(grid.Data1->text(), QStringLiteral("Dato: 0/0"));
}

// Tickets from 1000 on, more than a step and a half of exploring, written by another tool; the
// tickets in the engine's order.
QStringList Sembrar_Lista_Larga(const TestDatabase &base)
{
    Otra_Herramienta(base, QStringLiteral("WITH RECURSIVE t(n) AS (SELECT 1000 UNION ALL SELECT n + 1 FROM t "
                                          "WHERE n < %1) INSERT INTO Reporte (TICKET) SELECT n FROM t")
                               .arg(1000 + 3 * Exploracion::kPaso / 2));
    Conexion otra;
    otra.Open(base.cadena());
    QSqlQuery q(otra.db());
    Consultar(q, QStringLiteral("SELECT TICKET FROM Reporte ORDER BY TICKET, ID"), {});
    QStringList leidos;
    while (q.next())
        leidos << q.value(0).toString();
    return leidos;
}

// Runs the event loop until the timer of the steps under `padre` stops, as an idle window does.
// What the steps learn is at test here, not how quick they are: on a busy machine a step may
// well take longer than the window lets it, and the steps would end with the list unknown, so
// each may take a minute.
void Dejar_Explorar(const QObject &padre)
{
    auto *pasos = padre.findChild<Exploracion *>();
    ASSERT_NE(pasos, nullptr);
    pasos->Plazo(60000);
    auto *exploracion = padre.findChild<QTimer *>(QStringLiteral("exploracion"));
    ASSERT_NE(exploracion, nullptr);
    for (int i = 0; i < 100 && exploracion->isActive(); ++i)
        QCoreApplication::processEvents();
    ASSERT_FALSE(exploracion->isActive()) << "the steps did not end";
}

// The grid's scroll bar dragged to the middle shows the rows the engine's sort puts there, read
// on from a row near them rather than walked to from an end.
void Saltar_Al_Medio_Sin_Caminar(frmDataGrid &grid, const QStringList &tickets, const Corridas &corridas)
{
    const int caminatas = corridas.de(QStringLiteral(") lista ORDER BY"));
    const int medio = int(tickets.size()) / 2;
    QScrollBar *barra = grid.grdDataGrid->verticalScrollBar();
    barra->setValue(barra->maximum() / 2);
    grid.grab();
    const int arriba = grid.grdDataGrid->rowAt(0);
    ASSERT_GT(arriba, medio - 100);
    ASSERT_LT(arriba, medio + 100);
    const QAbstractItemModel *m = grid.grdDataGrid->model();
    const int ticket = Columna(*m, "TICKET");
    for (const int fila : {arriba, arriba + 5})
        EXPECT_EQ(m->index(fila, ticket).data().toString(), tickets[fila]) << fila;
    EXPECT_EQ(corridas.de(QStringLiteral(") lista ORDER BY")), caminatas) << "the jump walked from an end";
}

// While it is idle, the grid of a long list learns where the list's rows lie: the scroll bar
// dragged far then reads on from a row near the rows it shows.
TEST_P(GrillaPaginada, AnIdleGridLearnsItsListSoThatAFarJumpWalksNoOffset)
{
    const QStringList tickets = Sembrar_Lista_Larga(*base);
    const Corridas corridas(conexion);
    ListaPaginada lista;
    lista.Abrir(conexion, QStringLiteral("SELECT * FROM Reporte"), {QStringLiteral("TICKET")});
    frmDataGrid grid;
    Mostrar(grid, lista);
    Dejar_Explorar(grid);
    EXPECT_FALSE(lista.Explorar(Exploracion::kPaso)) << "the grid stopped before its list was known";
    Saltar_Al_Medio_Sin_Caminar(grid, tickets, corridas);
}

// The browser's list learns where its rows lie while the browser is idle, so that its grid,
// opened on a copy of it, jumps far at once.
TEST_P(GrillaPaginada, AnIdleBrowsersListIsKnownToTheGridOpenedOnIt)
{
    const QStringList tickets = Sembrar_Lista_Larga(*base);
    ControlDatos datos(QStringLiteral("Data1"));
    datos.ConnectionString = base->cadena();
    datos.RecordSource = QStringLiteral("SELECT * FROM Reporte");
    datos.Orden = {QStringLiteral("TICKET")};
    datos.Explorar_En_Reposo = true;
    datos.Refresh();
    Dejar_Explorar(datos);
    EXPECT_EQ(datos.Lista().Fields(QStringLiteral("TICKET")).toString(), tickets.first());

    const Corridas corridas(datos.Conexion_Datos());
    ListaPaginada lista;
    lista.Abrir(datos.Lista());
    EXPECT_FALSE(lista.Explorar(Exploracion::kPaso)) << "the browser's list was not known";
    frmDataGrid grid;
    Mostrar(grid, lista);
    Saltar_Al_Medio_Sin_Caminar(grid, tickets, corridas);
}

VORTA_ON_BOTH_ENGINES(GrillaPaginada);

// Values at their widest written by another tool, as each engine hands them back to the grid of
// a browser's list and to the grid of a record window's rows.
class GrillaValores : public BothEnginesTest
{
};

TEST_P(GrillaValores, ShowsEveryDigitAndTheWholeYear)
{
    const struct {
        double bruto;
        const char *texto;
    } pesos[] = {{99999999, "99999999"}, {-99999999, "-99999999"}, {99999.999, "99999.999"}, {88888.888, "88888.888"},
                 {0.1, "0.1"}};
    for (int t = 0; t < int(std::size(pesos)); ++t)
        Otra_Herramienta(*base, QStringLiteral("INSERT INTO Reporte (TICKET, PATENTE, FECHA_1, T_CODIGO, BRUTO) "
                                               "VALUES (%1, 'WWWWWWWW', '2026-11-30', 2147483647, %2)")
                                    .arg(t + 1)
                                    .arg(pesos[t].bruto, 0, 'g', 17));
    Conexion conexion;
    conexion.Open(base->cadena());
    ListaPaginada lista;
    lista.Abrir(conexion, QStringLiteral("SELECT * FROM Reporte"), {QStringLiteral("TICKET")});
    Recordset todas;
    todas.Open(QStringLiteral("SELECT * FROM Reporte ORDER BY TICKET"), conexion);
    frmDataGrid paginada;
    paginada.Asignar_Registros(lista);
    frmDataGrid entera;
    entera.Asignar_Registros(todas);

    for (const frmDataGrid *grid : {&paginada, &entera}) {
        const QTableView &vista = *grid->grdDataGrid;
        const auto *delegado = qobject_cast<QStyledItemDelegate *>(vista.itemDelegate());
        auto celda = [&](int fila, const char *columna) {
            for (int c = 0; c < vista.model()->columnCount(); ++c)
                if (vista.model()->headerData(c, Qt::Horizontal).toString().compare(QLatin1String(columna), Qt::CaseInsensitive) == 0)
                    return delegado->displayText(vista.model()->index(fila, c).data(), vista.locale());
            return QStringLiteral("no column ") + QLatin1String(columna);
        };
        for (int f = 0; f < int(std::size(pesos)); ++f) {
            EXPECT_EQ(celda(f, "BRUTO"), QLatin1String(pesos[f].texto));
            EXPECT_EQ(celda(f, "FECHA_1"), QStringLiteral("30/11/2026"));
            EXPECT_EQ(celda(f, "PATENTE"), QStringLiteral("WWWWWWWW"));
            EXPECT_EQ(celda(f, "T_CODIGO"), QStringLiteral("2147483647"));
        }
    }
}

VORTA_ON_BOTH_ENGINES(GrillaValores);

// The tickets at 0-based places [desde, hasta) of the report rows in the order of `orden`, as
// the engine sorts them now.
QStringList Tickets_En_Orden(const TestDatabase &base, const QStringList &orden, int desde, int hasta)
{
    QStringList terminos;
    for (const QString &t : orden)
        terminos << t + QStringLiteral(" ASC");
    Conexion otra;
    otra.Open(base.cadena());
    QSqlQuery q(otra.db());
    Consultar(q,
              QStringLiteral("SELECT TICKET FROM Reporte ORDER BY %1, ID ASC LIMIT %2 OFFSET %3")
                  .arg(terminos.join(QStringLiteral(", ")))
                  .arg(hasta - desde)
                  .arg(desde),
              {});
    QStringList tickets;
    while (q.next())
        tickets << q.value(0).toString();
    return tickets;
}

// The tickets of rows [desde, hasta) as the grid's cells hold them now, without scrolling.
QStringList Tickets_En_Celdas(const frmDataGrid &grid, int desde, int hasta)
{
    const QAbstractItemModel *m = grid.grdDataGrid->model();
    const int ticket = Columna(*m, "TICKET");
    QStringList tickets;
    for (int fila = desde; fila < hasta; ++fila)
        tickets << m->index(fila, ticket).data().toString();
    return tickets;
}

// The tickets the grid shows in its rows [desde, hasta), scrolled to show them from its top.
QStringList Tickets_Mostrados(frmDataGrid &grid, int desde, int hasta)
{
    // By a column the grid shows: a hidden one (the key) scrolls nothing.
    const QAbstractItemModel *m = grid.grdDataGrid->model();
    grid.grdDataGrid->scrollTo(m->index(desde, Columna(*m, "TICKET")), QAbstractItemView::PositionAtTop);
    grid.grab();
    return Tickets_En_Celdas(grid, desde, hasta);
}

// Another workstation deletes rows the grid has not shown yet, near the list's end, which the
// page after those shown is counted from: scrolled on, the grid shows the rows that follow those
// it showed where the page it read first meets the one it reads now, not the rows that now stand
// at those places.
TEST_P(GrillaPaginada, ThePageScrolledToFollowsTheRowsShownWhateverAnotherWorkstationDeleted)
{
    ListaPaginada lista;
    lista.Abrir(conexion, QStringLiteral("SELECT * FROM Reporte"), {QStringLiteral("TICKET")});
    frmDataGrid grid;
    Mostrar(grid, lista);
    const int pagina = ListaPaginada::kTamanioPagina;
    ASSERT_EQ(Tickets_En_Celdas(grid, 2 * pagina - 1, 2 * pagina), QStringList{QString::number(2 * pagina)});
    Otra_Herramienta(*base, QStringLiteral("DELETE FROM Reporte WHERE TICKET BETWEEN %1 AND %2").arg(kFilas - 15).arg(kFilas - 10));
    Tickets_Mostrados(grid, 2 * pagina + 20, 2 * pagina + 21);
    QStringList encuentro;
    for (int ticket = 2 * pagina - 1; ticket <= 2 * pagina + 2; ++ticket)
        encuentro << QString::number(ticket);
    EXPECT_EQ(Tickets_En_Celdas(grid, 2 * pagina - 2, 2 * pagina + 2), encuentro);
}

// What another workstation does before the rows a grid or a list read: the first rows in the
// list's order deleted, or rows added before every other.
struct CambioAntes {
    const char *nombre;
    int borradas;
    int agregadas;
};
constexpr CambioAntes kCambiosAntes[] = {{"five rows before it deleted", 5, 0}, {"three rows added before it", 0, 3}};

// Makes `cambio` in the order `orden`, the tickets of the rows added counted down from `nuevo`.
void Cambiar_Antes(const TestDatabase &base, const QStringList &orden, const CambioAntes &cambio, int &nuevo)
{
    if (cambio.borradas > 0)
        Otra_Herramienta(base, QStringLiteral("DELETE FROM Reporte WHERE ID IN (SELECT ID FROM (SELECT ID "
                                              "FROM Reporte ORDER BY %1, ID LIMIT %2) primeras)")
                                   .arg(orden.join(QStringLiteral(", ")))
                                   .arg(cambio.borradas));
    for (int i = 0; i < cambio.agregadas; ++i) {
        --nuevo;
        Otra_Herramienta(base, QStringLiteral("INSERT INTO Reporte (TICKET, PATENTE) VALUES (%1, 'AA%2')").arg(nuevo).arg(-nuevo));
    }
}

// The tickets of the rows around the grid's current row, up to `cuantas` before it and after
// it, beside the rows around ticket `ticket` in the order `orden` as the engine sorts them now;
// the tickets of the rows before the current row are as many on either side.
void Esperar_Vecinas(const frmDataGrid &grid, const TestDatabase &base, const QStringList &orden, const QString &ticket,
                     int cuantas)
{
    const QStringList ahora = Tickets_En_Orden(base, orden, 0, 100000);
    const qsizetype suya = ahora.indexOf(ticket);
    ASSERT_GE(suya, 0) << ticket.toStdString();
    const int fila = grid.Fila();
    const int antes = int(std::min<qsizetype>({cuantas, suya, fila}));
    EXPECT_EQ(Tickets_En_Celdas(grid, fila, fila + 1), QStringList{ticket}) << "the grid stands on another row";
    EXPECT_EQ(Tickets_En_Celdas(grid, fila - antes, fila + cuantas + 1), ahora.mid(suya - antes, antes + cuantas + 1));
}

// Another workstation adds or deletes rows before the row the list shows, then the grid opens
// on the list: it stands on that row, not on the row that now stands at its place, with the
// rows next to it around it, and the list stays on it. On a row within a page, on the first of a
// page and on one all of whose rows before it are deleted; in ticket order and in plate order.
TEST_P(GrillaPaginada, TheGridOpensOnTheListsRowWhateverAnotherWorkstationAddedOrDeletedBeforeIt)
{
    const QStringList ordenes[] = {{QStringLiteral("TICKET")},
                                   Orden_Columna(conexion, QStringLiteral("Reporte"), QStringLiteral("PATENTE"))};
    int nuevo = 0;
    for (const QStringList &orden : ordenes) {
        for (const CambioAntes &cambio : kCambiosAntes) {
            for (const int lugar : {100, 2 * ListaPaginada::kTamanioPagina, 5}) {
                SCOPED_TRACE((&orden == ordenes ? "ticket order, " : "plate order, ") + std::string(cambio.nombre) + ", row "
                             + std::to_string(lugar));
                ListaPaginada lista;
                lista.Abrir(conexion, QStringLiteral("SELECT * FROM Reporte"), orden);
                lista.SetAbsolutePosition(lugar + 1);
                const QString elegido = lista.Fields(QStringLiteral("TICKET")).toString();
                Cambiar_Antes(*base, orden, cambio, nuevo);
                frmDataGrid grid;
                Mostrar(grid, lista);
                QCoreApplication::processEvents();
                Esperar_Vecinas(grid, *base, orden, elegido, 3);
                EXPECT_EQ(lista.Fields(QStringLiteral("TICKET")).toString(), elegido);
            }
        }
    }
}

// Another workstation adds or deletes rows before those the grid read; the operator then
// chooses a row the grid shows, by a click or by the keys: the list stands on that row, not on
// the row that now stands at its place, and its arrows show the rows next to it as the order
// holds them now. In ticket order and in plate order, whose ties and empty plates the engines
// sort apart.
TEST_P(GrillaPaginada, TheRowChosenInTheGridIsTheListsAndItsArrowsShowItsNeighbours)
{
    const QStringList ordenes[] = {{QStringLiteral("TICKET")},
                                   Orden_Columna(conexion, QStringLiteral("Reporte"), QStringLiteral("PATENTE"))};
    const char *formas[] = {"a click", "a click on the row above it and the down arrow"};
    const int fila = 100;
    int nuevo = 0; // the tickets added, below every other
    for (const QStringList &orden : ordenes) {
        for (const CambioAntes &cambio : kCambiosAntes) {
            for (const char *forma : formas) {
                for (const bool adelante : {true, false}) {
                    SCOPED_TRACE(orden.first().toStdString() + ", " + cambio.nombre + ", " + forma + (adelante ? ", >" : ", <"));
                    ListaPaginada lista;
                    lista.Abrir(conexion, QStringLiteral("SELECT * FROM Reporte"), orden);
                    frmDataGrid grid;
                    Mostrar(grid, lista);
                    Enfocar(grid.grdDataGrid);
                    // Scrolled on past the row and back: the list's last read is of other rows.
                    Tickets_Mostrados(grid, 2 * fila, 2 * fila + 1);
                    Tickets_Mostrados(grid, fila - 5, fila + 3);
                    Cambiar_Antes(*base, orden, cambio, nuevo);
                    const QString elegido = Tickets_En_Celdas(grid, fila, fila + 1).value(0);
                    const bool teclas = forma == formas[1];
                    const QModelIndex celda =
                        grid.grdDataGrid->model()->index(teclas ? fila - 1 : fila, Columna(*grid.grdDataGrid->model(), "TICKET"));
                    QTest::mouseClick(grid.grdDataGrid->viewport(), Qt::LeftButton, {},
                                      grid.grdDataGrid->visualRect(celda).center());
                    if (teclas)
                        Pulsar_Foco(Qt::Key_Down);
                    ASSERT_EQ(lista.Fields(QStringLiteral("TICKET")).toString(), elegido);

                    const QStringList ahora = Tickets_En_Orden(*base, orden, 0, 100000);
                    const qsizetype suya = ahora.indexOf(elegido);
                    ASSERT_GE(suya, 3);
                    QStringList vecinas;
                    for (int i = 0; i < 3; ++i) {
                        adelante ? lista.MoveNext() : lista.MovePrevious();
                        vecinas << lista.Fields(QStringLiteral("TICKET")).toString();
                    }
                    QStringList esperadas;
                    for (int i = 1; i <= 3; ++i)
                        esperadas << ahora.value(suya + (adelante ? i : -i));
                    EXPECT_EQ(vecinas, esperadas);
                }
            }
        }
    }
}

// The grid of the report rows in plate order, 3,265 of them, scrolled to its middle: it has read
// the pages that end at kLeida; another workstation then changes rows, and the grid scrolls on.
class GrillaCambiadaPorOtro : public GrillaPaginada
{
protected:
    static constexpr int kLeida = 17 * ListaPaginada::kTamanioPagina - 1;

    void SetUp() override
    {
        GrillaPaginada::SetUp();
        if (HasFatalFailure())
            return;
        Otra_Herramienta(*base, QStringLiteral("WITH RECURSIVE t(n) AS (SELECT 1001 UNION ALL SELECT n + 1 FROM t "
                                               "WHERE n < 4000) INSERT INTO Reporte (TICKET, PATENTE) "
                                               "SELECT n, 'B' || n FROM t"));
        orden = Orden_Columna(conexion, QStringLiteral("Reporte"), QStringLiteral("PATENTE"));
        lista.Abrir(conexion, QStringLiteral("SELECT * FROM Reporte"), orden);
        Mostrar(grid, lista);
        ASSERT_EQ(Tickets_Mostrados(grid, 1000, 1010), Tickets_En_Orden(*base, orden, 1000, 1010));
        leida = Tickets_En_Orden(*base, orden, kLeida, kLeida + 1).value(0).toInt();
        ASSERT_GT(leida, 1000);
    }

    QStringList orden;
    ListaPaginada lista;
    frmDataGrid grid;
    int leida = 0; // the ticket of the row at place kLeida
};

// The row the grid read last is renamed to come first, a row after it deleted and one added:
// the rows that follow it are read on from it as the grid read it, in their places.
TEST_P(GrillaCambiadaPorOtro, RowsReadOnFromARowAnotherWorkstationRenamedAreInTheirPlaces)
{
    for (const QString &cambio : {QStringLiteral("UPDATE Reporte SET PATENTE = 'A000' WHERE TICKET = %1").arg(leida),
                                  QStringLiteral("DELETE FROM Reporte WHERE TICKET = %1").arg(leida + 5),
                                  QStringLiteral("INSERT INTO Reporte (TICKET, PATENTE) VALUES (5000, 'B%1A')").arg(leida + 8)})
        Otra_Herramienta(*base, cambio);
    EXPECT_EQ(Tickets_Mostrados(grid, kLeida + 3, kLeida + 13), Tickets_En_Orden(*base, orden, kLeida + 3, kLeida + 13));
}

// Every row after the one the grid read last is deleted, and a thousand rows are added before
// it: the rows after it are those that follow it in the order now (none on SQLite, the empty
// plates on PostgreSQL), never the rows that now stand at those places, which it showed before;
// the grid ends after them.
TEST_P(GrillaCambiadaPorOtro, ThePageAfterTheRowsReadFollowsTheLastOfThemWhateverCameBefore)
{
    Otra_Herramienta(*base, QStringLiteral("DELETE FROM Reporte WHERE TICKET > %1").arg(leida));
    Otra_Herramienta(*base, QStringLiteral("WITH RECURSIVE t(n) AS (SELECT 6001 UNION ALL SELECT n + 1 FROM t "
                                           "WHERE n < 7000) INSERT INTO Reporte (TICKET, PATENTE) "
                                           "SELECT n, 'A' || n FROM t"));
    const QStringList ahora = Tickets_En_Orden(*base, orden, 0, 100000);
    const qsizetype suya = ahora.indexOf(QString::number(leida));
    ASSERT_GE(suya, 2);
    const qsizetype despues = ahora.size() - suya - 1;
    Tickets_Mostrados(grid, kLeida - 2, kLeida + 14);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.grdDataGrid->model()->rowCount(), kLeida + 1 + despues);
    const int hasta = int(kLeida + 1 + std::min<qsizetype>(despues, 13));
    EXPECT_EQ(Tickets_Mostrados(grid, kLeida - 2, hasta), ahora.mid(suya - 2, hasta - kLeida + 2));
}

// The operator chooses a row of the grid; another workstation adds or deletes rows before it;
// the grid scrolls far, through more pages than it keeps, to the list's start and down again to
// the rows just above it: the page of the row chosen, read again on from the start, holds other
// rows there now, and the grid stands on the row chosen where it shows now, with the rows next
// to it around it, while the rows in sight stay where they were scrolled to; the list stays on it.
TEST_P(GrillaCambiadaPorOtro, TheRowChosenStaysChosenWhenItsPageIsReadAgain)
{
    int nuevo = 0;
    const CambioAntes cambios[] = {kCambiosAntes[0], kCambiosAntes[1], {"150 rows before it deleted", 150, 0}};
    for (const CambioAntes &cambio : cambios) {
        SCOPED_TRACE(cambio.nombre);
        Tickets_Mostrados(grid, 1000, 1010);
        const QAbstractItemModel *m = grid.grdDataGrid->model();
        const QModelIndex celda = m->index(1005, Columna(*m, "TICKET"));
        const QString elegido = celda.data().toString();
        QTest::mouseClick(grid.grdDataGrid->viewport(), Qt::LeftButton, {}, grid.grdDataGrid->visualRect(celda).center());
        ASSERT_EQ(lista.Fields(QStringLiteral("TICKET")).toString(), elegido);
        Cambiar_Antes(*base, orden, cambio, nuevo);
        for (int lejos = 1200; lejos < 1200 + 2 * ModeloPaginado::kPaginasGuardadas * ListaPaginada::kTamanioPagina;
             lejos += 2 * ListaPaginada::kTamanioPagina)
            Tickets_Mostrados(grid, lejos, lejos + 10);
        // From the list's start, read by its place, down to the screen above the row chosen.
        for (int arriba = 0; arriba < 940; arriba += 2 * ListaPaginada::kTamanioPagina)
            Tickets_Mostrados(grid, arriba, arriba + 10);
        Tickets_Mostrados(grid, 940, 950);
        QCoreApplication::processEvents();
        EXPECT_EQ(grid.grdDataGrid->rowAt(0), 940) << "the rows in sight moved";
        Tickets_Mostrados(grid, 990, 1010);
        QCoreApplication::processEvents();
        Esperar_Vecinas(grid, *base, orden, elegido, 3);
        EXPECT_EQ(lista.Fields(QStringLiteral("TICKET")).toString(), elegido);
    }
}

VORTA_ON_BOTH_ENGINES(GrillaCambiadaPorOtro);

// The grid of a list longer than three steps of learning it, given the connection string of its
// database, so that a page far from every row it knows is read apart: tickets from 1000 on, their
// plates with Spanish letters and empty ones, their gross weights with fractions, written by
// another tool.
class GrillaLejana : public GrillaPaginada
{
protected:
    static constexpr int kLargas = 3 * Exploracion::kPaso + 100;

    void SetUp() override
    {
        GrillaPaginada::SetUp();
        if (HasFatalFailure())
            return;
        Otra_Herramienta(*base, QStringLiteral("WITH RECURSIVE t(n) AS (SELECT 1000 UNION ALL SELECT n + 1 FROM t "
                                               "WHERE n < %1) INSERT INTO Reporte (TICKET, PATENTE, BRUTO) "
                                               "SELECT n, CASE WHEN n % 11 = 0 THEN NULL ELSE 'Ñ' || (n % 997) END, "
                                               "30000.3 + (n % 499) * 0.6 FROM t")
                                    .arg(1000 + kLargas - 1));
    }

    // The grid of `lista`, far pages read apart, shown and painted with its first rows.
    void Mostrar_Aparte(frmDataGrid &grid, ListaPaginada &lista)
    {
        grid.Asignar_Registros(lista, base->cadena());
        grid.resize(600, 300);
        grid.show();
        grid.grab();
    }

    // The grid's scroll bar set to `parte` of its length, as a drag of its handle ends: the top
    // row then shown.
    static int Saltar(frmDataGrid &grid, double parte)
    {
        QScrollBar *barra = grid.grdDataGrid->verticalScrollBar();
        barra->setValue(int(barra->maximum() * parte));
        grid.grab();
        return grid.grdDataGrid->rowAt(0);
    }

    // Runs the event loop until rows read apart come into the grid.
    static void Esperar_Filas(frmDataGrid &grid)
    {
        QSignalSpy llegadas(grid.grdDataGrid->model(), &QAbstractItemModel::dataChanged);
        ASSERT_TRUE(llegadas.wait(60000)) << "the rows read apart never came";
        grid.grab();
    }

    // Waits until the thread that reads the grid's far pages has done what it was asked so far.
    static void Esperar_Lector(const frmDataGrid &grid)
    {
        auto *hilo = grid.findChild<QThread *>(QStringLiteral("lectorPaginas"));
        ASSERT_NE(hilo, nullptr) << "the grid reads no page apart";
        auto *marca = new QObject;
        marca->moveToThread(hilo);
        QMetaObject::invokeMethod(marca, [marca] { delete marca; }, Qt::BlockingQueuedConnection);
    }

    static QStringList Vacias(int n) { return QStringList(n, QString()); }

    // Whether the page of row `fila` and the one after it lie farther than the grid reads in the
    // window from either end of the list.
    static bool Lejos(int fila)
    {
        const int tamanio = ListaPaginada::kTamanioPagina;
        const int inicio = fila / tamanio * tamanio;
        return inicio > ModeloPaginado::kLejos && kFilas + kLargas - (inicio + 2 * tamanio) > ModeloPaginado::kLejos;
    }
};

// A jump far from the rows read shows empty cells at once, without walking the list on the
// window's connection, then the rows of its place; the screen after them is read at once, on
// from the rows the jump read: in the order of a number, of a text with empty values and of a
// weight.
TEST_P(GrillaLejana, AFarJumpShowsItsRowsWhenReadApartAndTheRowsAfterThemAtOnce)
{
    const QStringList ordenes[] = {{QStringLiteral("TICKET")},
                                   Orden_Columna(conexion, QStringLiteral("Reporte"), QStringLiteral("PATENTE")),
                                   {QStringLiteral("BRUTO")}};
    for (const QStringList &orden : ordenes) {
        SCOPED_TRACE(orden.join(QLatin1Char(',')).toStdString());
        ListaPaginada lista;
        lista.Abrir(conexion, QStringLiteral("SELECT * FROM Reporte"), orden);
        frmDataGrid grid;
        Mostrar_Aparte(grid, lista);
        const Corridas corridas(conexion);
        const int caminatas = corridas.de(QStringLiteral(") lista ORDER BY"));

        const int arriba = Saltar(grid, 0.5);
        ASSERT_TRUE(Lejos(arriba)) << arriba;
        EXPECT_EQ(Tickets_En_Celdas(grid, arriba, arriba + 10), Vacias(10));
        EXPECT_EQ(corridas.de(QStringLiteral(") lista ORDER BY")), caminatas) << "the jump walked in the window";
        Esperar_Filas(grid);
        EXPECT_EQ(Tickets_En_Celdas(grid, arriba, arriba + 10), Tickets_En_Orden(*base, orden, arriba, arriba + 10));

        const int caminadas = corridas.de(QStringLiteral(") lista ORDER BY"));
        const int despues = (arriba / ListaPaginada::kTamanioPagina + 2) * ListaPaginada::kTamanioPagina + 3;
        EXPECT_EQ(Tickets_Mostrados(grid, despues, despues + 10), Tickets_En_Orden(*base, orden, despues, despues + 10));
        EXPECT_EQ(corridas.de(QStringLiteral(") lista ORDER BY")), caminadas) << "scrolling on walked from an end";
    }
}

// A row clicked while its page is being read apart: the list stands at its place until its rows
// come, then on the row the grid shows there, so that rows another workstation deletes just
// before it afterwards leave the list, and its arrows, on that row.
TEST_P(GrillaLejana, ARowClickedWhileItsPageIsReadApartIsTheListsOnceItsRowsCome)
{
    ListaPaginada lista;
    lista.Abrir(conexion, QStringLiteral("SELECT * FROM Reporte"), {QStringLiteral("TICKET")});
    frmDataGrid grid;
    Mostrar_Aparte(grid, lista);
    const int arriba = Saltar(grid, 0.5);
    ASSERT_TRUE(Lejos(arriba)) << arriba;
    const QAbstractItemModel *m = grid.grdDataGrid->model();
    const QModelIndex celda = m->index(arriba + 3, Columna(*m, "TICKET"));
    ASSERT_FALSE(celda.data().isValid()) << "the far page was read in the window";
    QTest::mouseClick(grid.grdDataGrid->viewport(), Qt::LeftButton, {}, grid.grdDataGrid->visualRect(celda).center());
    ASSERT_FALSE(celda.data().isValid()) << "the rows came before the click";
    Esperar_Filas(grid);
    const int elegido = celda.data().toInt();
    ASSERT_GT(elegido, 0);
    Otra_Herramienta(*base, QStringLiteral("DELETE FROM Reporte WHERE TICKET BETWEEN %1 AND %2").arg(elegido - 3).arg(elegido - 1));
    EXPECT_EQ(lista.Fields(QStringLiteral("TICKET")).toInt(), elegido);
    lista.MoveNext();
    EXPECT_EQ(lista.Fields(QStringLiteral("TICKET")).toInt(), elegido + 1);
}

// Rows read apart widen their columns as they come, as the rows scrolled to do.
TEST_P(GrillaLejana, RowsReadApartWidenTheirColumns)
{
    Otra_Herramienta(*base, QStringLiteral("UPDATE Reporte SET PATENTE = 'WWWWWWWW' WHERE TICKET BETWEEN %1 AND %2")
                                .arg(1000 + kLargas / 2 - 300)
                                .arg(1000 + kLargas / 2 + 300));
    ListaPaginada lista;
    lista.Abrir(conexion, QStringLiteral("SELECT * FROM Reporte"), {QStringLiteral("TICKET")});
    frmDataGrid grid;
    Mostrar_Aparte(grid, lista);
    const QAbstractItemModel *m = grid.grdDataGrid->model();
    const int patente = Columna(*m, "PATENTE");
    const int antes = grid.grdDataGrid->columnWidth(patente);
    const int ancho = QFontMetrics(grid.grdDataGrid->font()).horizontalAdvance(QStringLiteral("WWWWWWWW"));
    ASSERT_LT(antes, ancho);

    const int arriba = Saltar(grid, 0.5);
    ASSERT_TRUE(Lejos(arriba)) << arriba;
    EXPECT_EQ(grid.grdDataGrid->columnWidth(patente), antes);
    Esperar_Filas(grid);
    ASSERT_EQ(m->index(arriba, patente).data().toString(), QStringLiteral("WWWWWWWW"));
    EXPECT_GT(grid.grdDataGrid->columnWidth(patente), ancho);
}

// A page read apart and then no longer wanted, the grid having jumped elsewhere while it was
// being read (then stopped or dropped) or once it was read (and then changed by another
// workstation), is neither shown nor kept: the grid shows the rows of the place it jumped to and,
// back where it was, the rows that place holds now.
TEST_P(GrillaLejana, APageJumpedAwayFromIsNeitherShownNorKept)
{
    const QStringList orden = {QStringLiteral("TICKET")};
    for (const bool leida : {false, true}) {
        SCOPED_TRACE(leida ? "read before the second jump" : "being read at the second jump");
        ListaPaginada lista;
        lista.Abrir(conexion, QStringLiteral("SELECT * FROM Reporte"), orden);
        frmDataGrid grid;
        Mostrar_Aparte(grid, lista);
        // Both places read from the list's start, whose rows the change moves.
        const int primera = Saltar(grid, 0.35);
        ASSERT_TRUE(Lejos(primera)) << primera;
        EXPECT_EQ(Tickets_En_Celdas(grid, primera, primera + 10), Vacias(10));
        if (leida) {
            Esperar_Lector(grid);
            // Its rows are read; the window has not taken them yet.
            Otra_Herramienta(*base, QStringLiteral("DELETE FROM Reporte WHERE TICKET < 1500"));
        }
        const int segunda = Saltar(grid, 0.48);
        ASSERT_TRUE(Lejos(segunda)) << segunda;
        ASSERT_GT(segunda, primera + 4 * ListaPaginada::kTamanioPagina);
        EXPECT_EQ(Tickets_En_Celdas(grid, segunda, segunda + 10), Vacias(10));
        Esperar_Filas(grid);
        EXPECT_EQ(Tickets_En_Celdas(grid, segunda, segunda + 10), Tickets_En_Orden(*base, orden, segunda, segunda + 10));

        // Back there its rows are read again, unless the rows read since lie near enough.
        ASSERT_EQ(Saltar(grid, 0.35), primera);
        if (Tickets_En_Celdas(grid, primera, primera + 10) == Vacias(10))
            Esperar_Filas(grid);
        EXPECT_EQ(Tickets_En_Celdas(grid, primera, primera + 10), Tickets_En_Orden(*base, orden, primera, primera + 10));
    }
}

// Rows another workstation renamed, deleted or added while the grid is open: a far jump reads the
// rows its place holds now, and the screen after them follows on from them.
TEST_P(GrillaLejana, AFarJumpAfterAnotherWorkstationChangedTheListShowsItsRowsAsTheyAre)
{
    const QString cambios[] = {
        QStringLiteral("UPDATE Reporte SET PATENTE = 'A' || TICKET WHERE TICKET BETWEEN 9000 AND 9500"),
        QStringLiteral("DELETE FROM Reporte WHERE TICKET BETWEEN 2000 AND 2600"),
        QStringLiteral("INSERT INTO Reporte (TICKET, PATENTE) SELECT TICKET + 100000, 'B' || TICKET FROM Reporte "
                       "WHERE TICKET BETWEEN 3000 AND 3300"),
    };
    const QStringList orden = Orden_Columna(conexion, QStringLiteral("Reporte"), QStringLiteral("PATENTE"));
    for (const QString &cambio : cambios) {
        SCOPED_TRACE(cambio.toStdString());
        ListaPaginada lista;
        lista.Abrir(conexion, QStringLiteral("SELECT * FROM Reporte"), orden);
        frmDataGrid grid;
        Mostrar_Aparte(grid, lista);
        Otra_Herramienta(*base, cambio);
        const int arriba = Saltar(grid, 0.4);
        ASSERT_TRUE(Lejos(arriba)) << arriba;
        Esperar_Filas(grid);
        EXPECT_EQ(Tickets_En_Celdas(grid, arriba, arriba + 10), Tickets_En_Orden(*base, orden, arriba, arriba + 10));
        const int despues = (arriba / ListaPaginada::kTamanioPagina + 2) * ListaPaginada::kTamanioPagina;
        EXPECT_EQ(Tickets_Mostrados(grid, despues, despues + 10), Tickets_En_Orden(*base, orden, despues, despues + 10));
    }
}

// Within a transaction of the list's connection, whose rows no other connection sees, a far page
// is read in the window as before: a row the transaction changed shows as changed, at once.
TEST_P(GrillaLejana, WithinATransactionAFarPageIsReadInTheWindow)
{
    const QStringList orden = {QStringLiteral("TICKET")};
    ListaPaginada lista;
    lista.Abrir(conexion, QStringLiteral("SELECT * FROM Reporte"), orden);
    frmDataGrid grid;
    Mostrar_Aparte(grid, lista);
    const int lugar = kFilas + kLargas / 2;
    const QString ticket = Tickets_En_Orden(*base, orden, lugar, lugar + 1).value(0);
    conexion.BeginTrans();
    conexion.Execute(QStringLiteral("UPDATE Reporte SET PATENTE = 'ZZ' WHERE TICKET = ?"), {ticket.toInt()});
    const QAbstractItemModel *m = grid.grdDataGrid->model();
    const int patente = Columna(*m, "PATENTE");
    EXPECT_EQ(Tickets_Mostrados(grid, lugar, lugar + 1), QStringList{ticket});
    EXPECT_EQ(m->index(lugar, patente).data().toString(), QStringLiteral("ZZ"));
    conexion.RollbackTrans();
}

VORTA_ON_BOTH_ENGINES(GrillaLejana);

} // namespace
