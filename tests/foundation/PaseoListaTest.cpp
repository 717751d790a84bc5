#include "foundation/Contador.h"
#include "foundation/CDatos.h"
#include "foundation/ControlDatos.h"
#include "foundation/ListaPaginada.h"
#include "foundation/ModeloPaginado.h"
#include "foundation/frmDataGrid.h"

#include "common/EngineDatabase.h"
#include "common/OtraHerramienta.h"
#include "common/Teclado.h"
#include "common/TestDatabase.h"
#include "platform/Conexion.h"
#include "platform/Recordset.h"
#include "platform/RuntimeError.h"

#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QSet>
#include <QToolButton>
#include <QSqlQuery>

#include <functional>
#include <random>

namespace {

// A row as the list showed it: its key and the value it was sorted by.
struct Mostrada {
    qlonglong id = 0;
    QVariant patente;
};

// An operator walks a paged list with the arrows, jumps, finds and saves while another
// workstation adds, deletes and renames rows around the row shown. After every arrow the rows
// nobody changed that lie between the row shown before and the row shown now, in the plain
// ORDER BY of the rows as they stand, must be none: the arrow showed the next one. The steps
// are drawn from a fixed seed; VORTA_PASOS_PASEO gives a longer walk (scripts/walk-lists).
class PaseoLista : public BothEnginesTest
{
protected:
    static constexpr int kFilas = 1200;

    void SetUp() override
    {
        BothEnginesTest::SetUp();
        if (HasFatalFailure())
            return;
        // Plates with ties, and empty ones, which the engines sort to either end.
        base->ejecutar(QStringLiteral(
            "WITH RECURSIVE t(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM t WHERE n < %1) "
            "INSERT INTO Reporte (TICKET, PATENTE) SELECT n, CASE WHEN n % 9 = 0 THEN NULL ELSE 'P' || (1000 + (n * 7) % 401) END FROM t")
                           .arg(kFilas));
        escritor_.Open(base->cadena());
        // Its many small writes need not wait for the disk, which the test never loses.
        if (base->motor() != Motor::PostgreSQL)
            escritor_.Execute(QStringLiteral("PRAGMA synchronous = OFF"));
    }
    void TearDown() override
    {
        // Closed before the database goes.
        if (escritor_.IsOpen())
            escritor_.Close();
        BothEnginesTest::TearDown();
    }

    // The keys of the rows the list would hold now, in its plain order.
    QList<qlonglong> Orden(const QString &condicion, const QVariantList &valores) const
    {
        QSqlQuery q(escritor_.db());
        Consultar(q, QStringLiteral("SELECT ID FROM reporte") + condicion + QStringLiteral(" ORDER BY PATENTE, ID"),
                  valores);
        QList<qlonglong> ids;
        while (q.next())
            ids << q.value(0).toLongLong();
        return ids;
    }

    // The rows of the list as they stand now, with the rows `mostradas` placed among them by the
    // values they were shown with, going `adelante` or back: for each two rows of `mostradas`
    // next to each other, the rows nobody changed between the two; for one row alone (an arrow
    // that stayed at an end), those past it. Fails when the rows shown do not lie in that order.
    QList<QList<qlonglong>> Saltadas(const QString &condicion, const QVariantList &valores,
                                     const QList<Mostrada> &mostradas, bool adelante,
                                     const QSet<qlonglong> &cambiadas) const
    {
        const QString texto = base->motor() == Motor::PostgreSQL ? QStringLiteral("varchar") : QStringLiteral("text");
        QString marcas;
        QVariantList todos = valores;
        for (int i = 0; i < mostradas.size(); ++i) {
            marcas += QStringLiteral(" UNION ALL SELECT CAST(? AS bigint), CAST(? AS %1), %2").arg(texto).arg(i + 1);
            todos << mostradas[i].id << mostradas[i].patente;
        }
        QSqlQuery q(escritor_.db());
        Consultar(q,
                  QStringLiteral("SELECT ID, m FROM (SELECT ID, PATENTE, 0 AS m FROM reporte%1%2) t "
                                 "ORDER BY PATENTE %3, ID %3, m %3")
                      .arg(condicion, marcas, adelante ? QStringLiteral("ASC") : QStringLiteral("DESC")),
                  todos);
        const int n = int(mostradas.size());
        QList<QList<qlonglong>> saltadas(std::max(1, n - 1));
        int vistas = 0;
        while (q.next() && (n == 1 || vistas < n)) {
            const int m = q.value(1).toInt();
            const qlonglong id = q.value(0).toLongLong();
            if (m != 0) {
                EXPECT_EQ(m, vistas + 1) << "a row shown lies before the one shown before it";
                ++vistas;
            } else if (vistas > 0) {
                const int hueco = n == 1 ? 0 : vistas - 1;
                if (id != mostradas[hueco].id && id != mostradas[n == 1 ? 0 : hueco + 1].id && !cambiadas.contains(id))
                    saltadas[hueco] << id;
            }
        }
        return saltadas;
    }

    int Tirar(int desde, int hasta) { return std::uniform_int_distribution<int>(desde, hasta)(azar_); }

    // Another workstation writes a few rows around the row `actual` of the list of `condicion`:
    // its neighbours in the order as it stands now. The rows it adds, deletes and renames join
    // `cambiadas`.
    void Escribir(const QString &condicion, const QVariantList &valores, qlonglong actual, QSet<qlonglong> &cambiadas)
    {
        const QList<qlonglong> orden = Orden(condicion, valores);
        const qsizetype aqui = std::max<qsizetype>(0, orden.indexOf(actual));
        for (int n = Tirar(0, 3) == 0 ? Tirar(2, 8) : Tirar(0, 1); n > 0 && !orden.isEmpty(); --n) {
            const qlonglong cerca =
                orden[std::clamp<qsizetype>(aqui + Tirar(-ListaPaginada::kTamanioPagina - 6, ListaPaginada::kTamanioPagina + 6),
                                            0, orden.size() - 1)];
            const int que = Tirar(0, 9);
            if (que < 4) {
                // Tied with a neighbour, or just past it; a plate takes 8 characters at most.
                escritor_.Execute(QStringLiteral("INSERT INTO Reporte (TICKET, PATENTE) SELECT ?, %1 FROM reporte WHERE ID = ?")
                                      .arg(que < 2 ? QStringLiteral("PATENTE") : QStringLiteral("SUBSTR(PATENTE, 1, 7) || 'A'")),
                                  {++ticket_, cerca});
                QSqlQuery q(escritor_.db());
                Consultar(q, QStringLiteral("SELECT ID FROM reporte WHERE TICKET = ?"), {ticket_});
                if (q.next())
                    cambiadas << q.value(0).toLongLong();
            } else if (que < 7) {
                escritor_.Execute(QStringLiteral("DELETE FROM Reporte WHERE ID = ?"), {cerca});
                cambiadas << cerca;
            } else {
                // Renamed to a far plate, an empty one, or a neighbour's.
                const qlonglong otraFila = orden[Tirar(0, int(orden.size()) - 1)];
                if (que == 9)
                    escritor_.Execute(QStringLiteral("UPDATE Reporte SET PATENTE = NULL WHERE ID = ?"), {cerca});
                else
                    escritor_.Execute(QStringLiteral("UPDATE Reporte SET PATENTE = (SELECT PATENTE FROM reporte "
                                                     "WHERE ID = ?) WHERE ID = ?"),
                                      {otraFila, cerca});
                cambiadas << cerca;
            }
        }
    }

    // The steps a walk takes: VORTA_PASOS_PASEO, else `pocos`.
    static int Pasos(int pocos)
    {
        return qEnvironmentVariableIsSet("VORTA_PASOS_PASEO") ? qEnvironmentVariableIntValue("VORTA_PASOS_PASEO") : pocos;
    }

    std::mt19937 azar_;
    int ticket_ = 100000;
    Conexion escritor_;
};

// The rows of a list another workstation writes to while the list stands on a row.
using ListaAcortada = BothEnginesTest;

TEST_P(PaseoLista, TheArrowsShowTheRowNextToTheOneShownWhileAnotherWorkstationWrites)
{
    const int pasos = Pasos(300);
    const struct {
        const char *que;
        QString condicion;
        QVariantList valores;
        bool aparte; // counted on a connection of its own
    } listas[] = {
        {"every row", {}, {}, false},
        {"a filtered list counted apart", QStringLiteral(" WHERE (TICKET BETWEEN ? AND ?)"), {40, 900000}, true},
    };
    Conexion conexion;
    conexion.Open(base->cadena());
    Contador contador;
    for (const auto &l : listas) {
        SCOPED_TRACE(l.que);
        azar_.seed(83);
        ListaPaginada lista;
        QSet<qlonglong> cambiadas; // since the list was opened
        const auto abrir = [&] {
            if (l.aparte)
                lista.Contar_Aparte(&contador, base->cadena(), [] { });
            lista.Abrir(conexion, QStringLiteral("SELECT * FROM reporte") + l.condicion, {QStringLiteral("PATENTE")},
                        l.valores);
            cambiadas.clear();
        };
        const auto mostrada = [&] {
            return Mostrada{lista.Fields(QStringLiteral("ID")).toLongLong(), lista.Fields(QStringLiteral("PATENTE"))};
        };
        abrir();
        Mostrada antes = mostrada();
        for (int paso = 0; paso < pasos; ++paso) {
            if (Tirar(0, 9) < 6)
                Escribir(l.condicion, l.valores, antes.id, cambiadas);
            const int que = Tirar(0, 99);
            QString hecho;
            bool flecha = false, adelante = true;
            if (que < 36) {
                hecho = QStringLiteral(">");
                flecha = true;
                // As the window's arrow: it stops on the last row.
                if (!lista.Eof())
                    lista.MoveNext();
                if (lista.Eof())
                    lista.MoveLast();
            } else if (que < 72) {
                hecho = QStringLiteral("<");
                flecha = true;
                adelante = false;
                if (!lista.Bof())
                    lista.MovePrevious();
                if (lista.Bof())
                    lista.MoveFirst();
            } else if (que < 80) {
                const int lugar = Tirar(1, lista.RecordCount());
                hecho = QStringLiteral("place %1").arg(lugar);
                lista.SetAbsolutePosition(lugar);
            } else if (que < 84) {
                hecho = QStringLiteral("first");
                lista.MoveFirst();
            } else if (que < 88) {
                hecho = QStringLiteral("last");
                lista.MoveLast();
            } else if (que < 93) {
                const QList<qlonglong> orden = Orden(l.condicion, l.valores);
                const qlonglong buscada = orden[Tirar(0, int(orden.size()) - 1)];
                hecho = QStringLiteral("find %1").arg(buscada);
                ASSERT_TRUE(lista.Ubicar(QStringLiteral("ID = ?"), {buscada})) << hecho.toStdString();
                ASSERT_EQ(lista.Fields(QStringLiteral("ID")).toLongLong(), buscada) << hecho.toStdString();
            } else if (que < 98) {
                // A remark saved on the row shown, on a connection of its own, as the browser
                // saves it: the list reads the row again.
                // The row shown, unless another workstation deleted it, is the one read again.
                hecho = QStringLiteral("save");
                escritor_.Execute(QStringLiteral("UPDATE Reporte SET INFO = ? WHERE ID = ?"),
                                  {QStringLiteral("visto %1").arg(paso), antes.id});
                lista.Olvidar();
                const Mostrada ahora = mostrada();
                if (base->valor(QStringLiteral("SELECT COUNT(*) FROM reporte WHERE ID = ?"), {antes.id}).toInt() == 1)
                    ASSERT_EQ(ahora.id, antes.id) << "step " << paso << ": another row shown after a save";
                else
                    antes = ahora;
                continue;
            } else {
                hecho = QStringLiteral("open again");
                abrir();
            }
            ASSERT_FALSE(lista.Eof() || lista.Bof()) << paso << " " << hecho.toStdString();
            const Mostrada ahora = mostrada();
            if (qEnvironmentVariableIsSet("TRAZA")) qDebug() << paso << hecho << ahora.id << ahora.patente << lista.AbsolutePosition() << lista.RecordCount();
            if (flecha) {
                const QList<qlonglong> saltadas =
                    Saltadas(l.condicion, l.valores, antes.id == ahora.id ? QList<Mostrada>{antes} : QList<Mostrada>{antes, ahora},
                             adelante, cambiadas)
                        .value(0);
                ASSERT_TRUE(saltadas.isEmpty())
                    << "step " << paso << " " << hecho.toStdString() << " from row " << antes.id << " ("
                    << antes.patente.toString().toStdString() << ") to row " << ahora.id << " ("
                    << ahora.patente.toString().toStdString() << ") passed over " << saltadas.size()
                    << " rows nobody changed, the first " << saltadas.first() << ", at "
                    << lista.AbsolutePosition() << "/" << lista.RecordCount();
                ASSERT_FALSE(HasFailure()) << "step " << paso << " " << hecho.toStdString();
            }
            antes = ahora;
        }
    }
}

// An operator moves through the grid of a paged list (arrows, pages, both ends, the scroll bar
// dragged anywhere, a click on a row shown) while another workstation adds, deletes and renames
// rows around the rows shown. After every move the rows the grid shows, each next to the one
// above it, have between them none of the rows nobody changed, in the plain ORDER BY of the rows
// as they stand: where two pages read at different times meet, as within a page. After a click
// the list stands on the row clicked, and the arrows of a window that takes that row pass over
// none of those rows either. The grid's current row, when shown, is the list's row.
TEST_P(PaseoLista, TheGridShowsTheRowsNextToEachOtherWhileAnotherWorkstationWrites)
{
    const int pasos = Pasos(300);
    Conexion conexion;
    conexion.Open(base->cadena());
    azar_.seed(84);
    ListaPaginada lista;
    std::unique_ptr<frmDataGrid> grid;
    QSet<qlonglong> cambiadas; // since the list was opened
    const auto abrir = [&] {
        grid.reset();
        lista.Abrir(conexion, QStringLiteral("SELECT * FROM reporte"), {QStringLiteral("PATENTE")});
        cambiadas.clear();
        grid = std::make_unique<frmDataGrid>();
        grid->Asignar_Registros(lista);
        grid->resize(600, 500);
        grid->show();
        Enfocar(grid->grdDataGrid);
    };
    // The grid's columns of the key and of the plate.
    struct Columna_Clave_Patente {
        int id = 0;
        int patente = 0;
    };
    const auto Columnas = [&] {
        const QAbstractItemModel *modelo = grid->grdDataGrid->model();
        Columna_Clave_Patente columnas;
        for (int c = 0; c < modelo->columnCount(); ++c) {
            const QString nombre = modelo->headerData(c, Qt::Horizontal).toString().toUpper();
            columnas.id = nombre == QLatin1String("ID") ? c : columnas.id;
            columnas.patente = nombre == QLatin1String("PATENTE") ? c : columnas.patente;
        }
        return columnas;
    };
    // The row the grid shows at `fila`, as its cells hold it.
    const auto enGrilla = [&](int fila) {
        const QAbstractItemModel *modelo = grid->grdDataGrid->model();
        const Columna_Clave_Patente c = Columnas();
        return Mostrada{modelo->index(fila, c.id).data().toLongLong(), modelo->index(fila, c.patente).data()};
    };
    // The rows the grid shows, from its top row down, as its cells hold them; painted first, and
    // again once the grid has followed what its reads found of the list's count.
    const auto mostradas = [&] {
        grid->grab();
        QCoreApplication::processEvents();
        grid->grab();
        QTableView &vista = *grid->grdDataGrid;
        const auto *modelo = grid->findChild<ModeloPaginado *>();
        const auto [id, patente] = Columnas();
        const int arriba = vista.rowAt(0);
        const int abajo = vista.rowAt(vista.viewport()->height() - 1);
        QList<Mostrada> filas;
        for (int f = arriba; f >= 0 && f <= (abajo < 0 ? modelo->rowCount() - 1 : abajo); ++f) {
            const QVariant clave = modelo->index(f, id).data();
            EXPECT_TRUE(clave.isValid()) << "row " << f << " of " << modelo->rowCount() << " shows nothing";
            if (clave.isValid())
                filas << Mostrada{clave.toLongLong(), modelo->index(f, patente).data()};
        }
        return filas;
    };

    abrir();
    QList<Mostrada> antes = mostradas();
    for (int paso = 0; paso < pasos; ++paso) {
        if (Tirar(0, 9) < 6)
            Escribir({}, {}, antes.value(antes.size() / 2).id, cambiadas);
        const int que = Tirar(0, 109);
        QString hecho;
        if (que < 22) {
            const int n = Tirar(1, 3);
            hecho = QStringLiteral("down %1").arg(n);
            for (int i = 0; i < n; ++i)
                Pulsar_Foco(Qt::Key_Down);
        } else if (que < 44) {
            const int n = Tirar(1, 3);
            hecho = QStringLiteral("up %1").arg(n);
            for (int i = 0; i < n; ++i)
                Pulsar_Foco(Qt::Key_Up);
        } else if (que < 56) {
            hecho = QStringLiteral("page down");
            Pulsar_Foco(Qt::Key_PageDown);
        } else if (que < 68) {
            hecho = QStringLiteral("page up");
            Pulsar_Foco(Qt::Key_PageUp);
        } else if (que < 74) {
            hecho = QStringLiteral("first");
            Pulsar_Foco(Qt::Key_Home, Qt::ControlModifier);
        } else if (que < 80) {
            hecho = QStringLiteral("last");
            Pulsar_Foco(Qt::Key_End, Qt::ControlModifier);
        } else if (que < 97) {
            // The scroll bar's handle dropped anywhere, and the row at the top clicked, for the
            // arrows to go on from there.
            QScrollBar *barra = grid->grdDataGrid->verticalScrollBar();
            const int valor = Tirar(0, barra->maximum());
            hecho = QStringLiteral("scroll bar at %1 of %2").arg(valor).arg(barra->maximum());
            barra->setValue(valor);
            grid->grab();
            QTest::mouseClick(grid->grdDataGrid->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        } else if (que < 100) {
            hecho = QStringLiteral("open again");
            abrir();
        } else {
            // A row the grid shows clicked, as it was read before another workstation's writes:
            // the list stands on that row, unless it was deleted since, and its arrows go on from
            // it as the grid showed it.
            QTableView &vista = *grid->grdDataGrid;
            int fila = vista.rowAt(0) + Tirar(0, int(antes.size()) - 1);
            // Another than the grid's current row, which a click leaves where it is.
            if (fila == vista.currentIndex().row())
                fila += fila > vista.rowAt(0) ? -1 : 1;
            Mostrada desde = enGrilla(fila);
            const bool adelante = Tirar(0, 1) == 0;
            const int n = Tirar(1, 3);
            hecho = QStringLiteral("click on row %1, then %2 %3").arg(fila).arg(adelante ? ">" : "<").arg(n);
            const QModelIndex celda = vista.model()->index(fila, Columnas().patente);
            QTest::mouseClick(vista.viewport(), Qt::LeftButton, {}, vista.visualRect(celda).center());
            // The grid's list is the window's once the grid is closed: a list of its own stands
            // where the grid's stands, as the browser's does, and its arrows go on from there.
            ListaPaginada ventana;
            ventana.Abrir(lista);
            ventana.Situar(lista.AbsolutePosition(), lista.Ancla_Mostrada());
            if (base->valor(QStringLiteral("SELECT COUNT(*) FROM reporte WHERE ID = ?"), {desde.id}).toInt() == 1)
                ASSERT_EQ(ventana.Fields(QStringLiteral("ID")).toLongLong(), desde.id)
                    << "step " << paso << " " << hecho.toStdString() << ": the list stands on another row";
            else
                desde = Mostrada{ventana.Fields(QStringLiteral("ID")).toLongLong(), ventana.Fields(QStringLiteral("PATENTE"))};
            for (int i = 0; i < n; ++i) {
                // As the window's arrows: they stop on either end.
                if (adelante) {
                    ventana.MoveNext();
                    if (ventana.Eof())
                        ventana.MoveLast();
                } else {
                    ventana.MovePrevious();
                    if (ventana.Bof())
                        ventana.MoveFirst();
                }
                const Mostrada siguiente{ventana.Fields(QStringLiteral("ID")).toLongLong(),
                                         ventana.Fields(QStringLiteral("PATENTE"))};
                const QList<qlonglong> saltadas =
                    Saltadas({}, {}, desde.id == siguiente.id ? QList<Mostrada>{desde} : QList<Mostrada>{desde, siguiente},
                             adelante, cambiadas)
                        .value(0);
                ASSERT_TRUE(saltadas.isEmpty())
                    << "step " << paso << " " << hecho.toStdString() << ": from row " << desde.id << " to row "
                    << siguiente.id << " the list's arrow passed over " << saltadas.size()
                    << " rows nobody changed, the first " << saltadas.first();
                ASSERT_FALSE(HasFailure()) << "step " << paso << " " << hecho.toStdString();
                desde = siguiente;
            }
        }
        const QList<Mostrada> ahora = mostradas();
        ASSERT_FALSE(ahora.isEmpty()) << "step " << paso << " " << hecho.toStdString();
        // The grid stands on the list's row, wherever that row's page was read again since,
        // unless that row was deleted.
        const QVariant suya = lista.Clave(lista.Ancla_Mostrada());
        const int actual = grid->grdDataGrid->currentIndex().row();
        const int arriba = grid->grdDataGrid->rowAt(0);
        if (suya.isValid() && actual >= arriba && actual < arriba + ahora.size()
            && base->valor(QStringLiteral("SELECT COUNT(*) FROM reporte WHERE ID = ?"), {suya}).toInt() == 1) {
            ASSERT_EQ(enGrilla(actual).id, suya.toLongLong())
                << "step " << paso << " " << hecho.toStdString() << ": the grid stands on another row than its list";
        }
        const QList<QList<qlonglong>> saltadas = Saltadas({}, {}, ahora, true, cambiadas);
        for (int i = 0; i + 1 < ahora.size(); ++i) {
            ASSERT_NE(ahora[i].id, ahora[i + 1].id) << "step " << paso << " " << hecho.toStdString() << ": row "
                                                    << ahora[i].id << " shown twice";
            ASSERT_TRUE(saltadas[i].isEmpty())
                << "step " << paso << " " << hecho.toStdString() << ": between row " << ahora[i].id << " ("
                << ahora[i].patente.toString().toStdString() << ") and row " << ahora[i + 1].id << " ("
                << ahora[i + 1].patente.toString().toStdString() << "), grid rows "
                << grid->grdDataGrid->rowAt(0) + i << " and " << grid->grdDataGrid->rowAt(0) + i + 1 << " of "
                << grid->grdDataGrid->model()->rowCount() << ", lie " << saltadas[i].size()
                << " rows nobody changed, the first " << saltadas[i].first();
        }
        ASSERT_FALSE(HasFailure()) << "step " << paso << " " << hecho.toStdString();
        antes = ahora;
    }
}

VORTA_ON_BOTH_ENGINES(PaseoLista);

// Tickets 1 to `n` by another tool, their plates in ticket order.
void Sembrar_Tickets(const TestDatabase &base, int n)
{
    base.ejecutar(QStringLiteral("DELETE FROM Reporte"));
    Otra_Herramienta(base, QStringLiteral("WITH RECURSIVE t(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM t WHERE n < %1) "
                                          "INSERT INTO Reporte (TICKET, PATENTE) SELECT n, 'B' || (100000 + n) FROM t")
                               .arg(n));
}

// However the list came to the row shown, the arrows show the rows next to it after another
// workstation added or deleted rows elsewhere in the list.
TEST_P(ListaAcortada, TheArrowsReadOnFromTheRowShownWhateverBroughtTheListThere)
{
    const int n = 1500;
    ListaPaginada lista;
    const auto a = [&](int lugar) {
        return [&lista, lugar] {
            for (lista.MoveFirst(); lista.AbsolutePosition() < lugar; lista.MoveNext())
                lista.Fields(QStringLiteral("TICKET"));
        };
    };
    const struct {
        const char *que;
        std::function<void()> llegar;
        int ticket; // shown after llegar
        QString cambio;
        int paso;
        QList<int> siguientes; // the rows nobody changed shown next, in order
        QList<int> borradas = {}; // rows the arrows may show as they read them before, or not
    } casos[] = {
        {"the last row, rows added after it", [&] { lista.MoveLast(); }, n,
         QStringLiteral("INSERT INTO Reporte (TICKET, PATENTE) VALUES (1501, 'B101501'), (1502, 'B101502'), "
                        "(1503, 'B101503'), (1504, 'B101504'), (1505, 'B101505')"),
         -1, {1499, 1498, 1497}},
        {"the first row of a page walked to, rows of the page before deleted", a(641), 641,
         QStringLiteral("DELETE FROM Reporte WHERE TICKET BETWEEN 600 AND 604"), -1, {640, 639, 638}},
        {"a typed place, rows before it deleted", [&] { lista.SetAbsolutePosition(1000); }, 1000,
         QStringLiteral("DELETE FROM Reporte WHERE TICKET BETWEEN 500 AND 509"), +1, {1001, 1002, 1003}},
        {"a typed place, rows added before it", [&] { lista.SetAbsolutePosition(1000); }, 1000,
         QStringLiteral("INSERT INTO Reporte (TICKET, PATENTE) SELECT TICKET + 5000, PATENTE || 'A' FROM reporte "
                        "WHERE TICKET BETWEEN 500 AND 509"),
         +1, {1001, 1002, 1003}},
        {"a row of the first page, rows of that page deleted", a(11), 11,
         QStringLiteral("DELETE FROM Reporte WHERE TICKET IN (30, 64, 65)"), +1,
         [] {
             QList<int> t;
             for (int i = 12; i <= 80; ++i)
                 if (i != 30 && i != 64 && i != 65)
                     t << i;
             return t;
         }(),
         {30, 64, 65}},
        {"a row of the last page, rows of that page deleted", [&] { lista.SetAbsolutePosition(n - 10); }, n - 10,
         QStringLiteral("DELETE FROM Reporte WHERE TICKET IN (1480, 1437, 1436)"), -1,
         [] {
             QList<int> t;
             for (int i = 1489; i >= 1420; --i)
                 if (i != 1480 && i != 1437 && i != 1436)
                     t << i;
             return t;
         }(),
         {1480, 1437, 1436}},
        {"a row found, rows before it deleted", [&] { lista.Ubicar(QStringLiteral("TICKET = ?"), {900}); }, 900,
         QStringLiteral("DELETE FROM Reporte WHERE TICKET BETWEEN 100 AND 109"), +1, {901, 902, 903}},
    };
    Conexion conexion;
    conexion.Open(base->cadena());
    for (const auto &c : casos) {
        SCOPED_TRACE(c.que);
        Sembrar_Tickets(*base, n);
        lista.Abrir(conexion, QStringLiteral("SELECT * FROM reporte"), {QStringLiteral("PATENTE")});
        c.llegar();
        ASSERT_EQ(lista.Fields(QStringLiteral("TICKET")).toInt(), c.ticket);
        Otra_Herramienta(*base, c.cambio);
        QList<int> siguientes;
        for (int pasos = 0; siguientes.size() < c.siguientes.size() && pasos < 2 * n; ++pasos) {
            c.paso > 0 ? lista.MoveNext() : lista.MovePrevious();
            const int ticket = lista.Fields(QStringLiteral("TICKET")).toInt();
            if (!c.borradas.contains(ticket))
                siguientes << ticket;
        }
        EXPECT_EQ(siguientes, c.siguientes);
    }
}

// The row shown is renamed by another workstation to lie past where it stood: the arrows read on
// from it as the list read it, and show the rows that followed it then, never the row itself
// again where it lies now (for the last and the first rows, nothing: the list ends there).
TEST_P(ListaAcortada, TheRowShownRenamedElsewhereIsNotTheRowNextToItself)
{
    Sembrar_Tickets(*base, 100);
    Conexion conexion;
    conexion.Open(base->cadena());
    const struct {
        const char *que;
        int lugar; // where the list stands: shows ticket `lugar`
        QString patente; // its plate renamed to
        bool adelante;
        int siguiente; // the ticket then shown; 0: none, the arrow leaves the list
    } casos[] = {
        {"the last row renamed past the end", 100, QStringLiteral("C"), true, 0},
        {"the first row renamed before the start", 1, QStringLiteral("A"), false, 0},
        {"a row renamed to lie just after itself", 50, QStringLiteral("B100050A"), true, 51},
        {"a row renamed to lie just before itself", 50, QStringLiteral("B100049A"), false, 49},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.que);
        Sembrar_Tickets(*base, 100);
        ListaPaginada lista;
        lista.Abrir(conexion, QStringLiteral("SELECT * FROM reporte"), {QStringLiteral("PATENTE")});
        lista.SetAbsolutePosition(c.lugar);
        ASSERT_EQ(lista.Fields(QStringLiteral("TICKET")).toInt(), c.lugar);
        Otra_Herramienta(*base, QStringLiteral("UPDATE Reporte SET PATENTE = '%1' WHERE TICKET = %2").arg(c.patente).arg(c.lugar));
        c.adelante ? lista.MoveNext() : lista.MovePrevious();
        if (c.siguiente == 0)
            EXPECT_TRUE(c.adelante ? lista.Eof() : lista.Bof()) << "shows ticket " << lista.Fields(QStringLiteral("TICKET")).toInt();
        else
            EXPECT_EQ(lista.Fields(QStringLiteral("TICKET")).toInt(), c.siguiente);
    }
}

// A remark saved on the row shown reads it again: by its key, the same row, whatever rows
// another workstation deleted before it, and the arrows go on from it.
TEST_P(ListaAcortada, TheRowShownReadAgainAfterASaveIsTheSameRowAndTheArrowsGoOnFromIt)
{
    Sembrar_Tickets(*base, 1500);
    Conexion conexion;
    conexion.Open(base->cadena());
    ListaPaginada lista;
    lista.Abrir(conexion, QStringLiteral("SELECT * FROM reporte"), {QStringLiteral("PATENTE")});
    lista.SetAbsolutePosition(1000);
    ASSERT_EQ(lista.Fields(QStringLiteral("TICKET")).toInt(), 1000);
    Otra_Herramienta(*base, QStringLiteral("DELETE FROM Reporte WHERE TICKET BETWEEN 100 AND 109"));
    base->ejecutar(QStringLiteral("UPDATE Reporte SET INFO = 'visto' WHERE TICKET = 1000"));
    lista.Olvidar();
    EXPECT_EQ(lista.Fields(QStringLiteral("TICKET")).toInt(), 1000);
    EXPECT_EQ(lista.Fields(QStringLiteral("INFO")).toString(), "visto");
    lista.MoveNext();
    EXPECT_EQ(lista.Fields(QStringLiteral("TICKET")).toInt(), 1001);
}

// Another workstation deletes 150 of a list's 200 rows: a place past the rows left shows the
// last one, the arrows stop there, and the count the window writes is the rows left.
TEST_P(ListaAcortada, AListWhoseRowsWereDeletedElsewhereEndsWhereRowsRemain)
{
    Sembrar_Tickets(*base, 200);
    QWidget ventana;
    ControlDatos datos(QStringLiteral("Data1"), &ventana);
    datos.ConnectionString = base->cadena();
    datos.RecordSource = QStringLiteral("SELECT * FROM reporte");
    datos.Orden = {QStringLiteral("PATENTE")};
    datos.Refresh();
    ASSERT_EQ(datos.Cantidad(), 200);
    Otra_Herramienta(*base, QStringLiteral("DELETE FROM Reporte WHERE TICKET > 50"));

    datos.SetAbsolutePosition(120);
    EXPECT_EQ(datos.Cantidad(), 50);
    EXPECT_EQ(datos.Posicion(), 50);
    EXPECT_EQ(datos.Lista().Fields(QStringLiteral("TICKET")).toInt(), 50);

    datos.SetAbsolutePosition(40);
    QList<int> tickets;
    for (int i = 0; i < 15; ++i) {
        datos.cmdSiguiente->click();
        tickets << datos.Lista().Fields(QStringLiteral("TICKET")).toInt();
    }
    EXPECT_EQ(tickets, (QList<int>{41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 50, 50, 50, 50, 50}));
    EXPECT_EQ(datos.Cantidad(), 50);
    EXPECT_EQ(datos.Posicion(), 50);
}

// The page an arrow reads on from the row shown is one statement that walks the indexes of the
// order from the row and looks the page's rows up by their keys, in every order a list takes:
// a plate in the browser's order, a unique ticket, a date and a time.
TEST_P(ListaAcortada, ThePageAfterTheRowShownIsReadByWalkingTheOrdersIndex)
{
    Otra_Herramienta(*base, QStringLiteral("WITH RECURSIVE t(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM t WHERE n < 3000) "
                                           "INSERT INTO Reporte (TICKET, PATENTE, FECHA_1, HORA_1) SELECT n, "
                                           "CASE WHEN n % 7 = 0 THEN NULL ELSE 'P' || (n % 500) END, '2026-12-01', "
                                           "'08:00:00' FROM t"));
    Conexion conexion;
    conexion.Open(base->cadena());
    const struct {
        const char *que;
        QStringList orden;
    } ordenes[] = {
        {"a plate", Orden_Columna(conexion, QStringLiteral("Reporte"), QStringLiteral("PATENTE"))},
        {"a ticket", {QStringLiteral("TICKET")}},
        {"a date and a time", {QStringLiteral("FECHA_1"), QStringLiteral("HORA_1")}},
    };
    for (const auto &o : ordenes) {
        SCOPED_TRACE(o.que);
        Conexion propia;
        propia.Open(base->cadena());
        ListaPaginada lista;
        lista.Abrir(propia, QStringLiteral("SELECT * FROM reporte"), o.orden);
        lista.SetAbsolutePosition(1500);
        // The values the read binds: those of the row's columns the order names, in the table's order.
        QVariantList valores;
        const QString terminos = (o.orden + QStringList{QStringLiteral("ID")}).join(QLatin1Char(' ')).toLower();
        Recordset &fila = lista.Fila();
        for (int c = 0; c < fila.FieldCount(); ++c)
            if (QRegularExpression(QStringLiteral("\\b%1\\b").arg(fila.FieldName(c).toLower())).match(terminos).hasMatch())
                valores << fila.Fields(c);
        lista.MoveNext();
        ASSERT_FALSE(lista.Fields(QStringLiteral("ID")).isNull());
        // The pool may lend the connection of another order's list: this order's statement.
        const QString sentencia =
            Preparada(propia, QStringLiteral("siguientes LIMIT %1) ORDER BY %2 ASC")
                                  .arg(ListaPaginada::kTamanioPagina)
                                  .arg(o.orden.first()));
        ASSERT_FALSE(sentencia.isEmpty()) << "the page was not read on from the row";
        const QString plan = Plan_Guardado(*base, sentencia, valores);
        if (base->motor() == Motor::PostgreSQL) {
            EXPECT_FALSE(plan.contains(QLatin1String("Seq Scan"))) << plan.toStdString();
            EXPECT_TRUE(plan.contains(QLatin1String("Index Scan using reporte_pkey on reporte"))) << plan.toStdString();
        } else {
            // Every look at the table is a search of an index or of the keys.
            EXPECT_FALSE(QRegularExpression(QStringLiteral("SCAN (reporte|lista)\\b(?! USING)")).match(plan).hasMatch())
                << plan.toStdString();
            EXPECT_TRUE(plan.contains(QLatin1String("SEARCH reporte USING INTEGER PRIMARY KEY"))) << plan.toStdString();
        }
    }
}

VORTA_ON_BOTH_ENGINES(ListaAcortada);

} // namespace
