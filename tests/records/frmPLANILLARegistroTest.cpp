#include "records/frmPLANILLA.h"

#include "common/CopiaBase.h"
#include "common/ModalDialogs.h"
#include "common/OtraHerramienta.h"
#include "common/Indicador.h"
#include "common/RecordingPrinter.h"
#include "common/ScriptedDialogs.h"
#include "common/TestDatabase.h"
#include "foundation/ControlDatos.h"
#include "foundation/Controles.h"
#include "foundation/Globals.h"
#include "foundation/ModeloPaginado.h"
#include "foundation/Settings.h"
#include "foundation/frmDataGrid.h"
#include "link/PuertoSerie.h"
#include "platform/Clock.h"
#include "platform/Printer.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

const QString kImpresora = QStringLiteral("No es posible imprimir!\nVerifique el correcto funcionamiento de la impresora.");

// The report browser on a database of its own: on SQLite alone (RegistroTest) or on each
// engine (BothEnginesTest as the base).
template <class Base>
class RegistroEn : public Base
{
protected:
    void SetUp() override
    {
        Base::SetUp();
        Lista_Abierta = false;
        Nivel_Usuario = QStringLiteral("Instalador");
        Fecha_Chr = QStringLiteral("#");
        Clock::setNow(QDateTime(QDate(2026, 12, 14), QTime(16, 45, 30)));
        Dialogs::install(&dialogos);
    }
    void TearDown() override
    {
        w.reset();
        Dialogs::install(&scripted());
        Printer::instalar({});
        Clock::setNow({});
        Nivel_Usuario.clear();
        Base::TearDown();
    }

    // Reports of the tickets given, each with `detalle` detail rows of its own.
    void reportes(const QList<int> &tickets, int detalle = 1)
    {
        for (int t : tickets) {
            this->base->ejecutar(
                QStringLiteral("INSERT INTO Reporte (TICKET, PATENTE, BRUTO, TARA, NETO, TM, DNI, INFO) "
                               "VALUES (?, ?, 12345, 2345, 10000, ?, 123456789, ?)"),
                {t, QStringLiteral("P%1").arg(t, 2, 10, QLatin1Char('0')), t == 7, QStringLiteral("R%1").arg(t)});
            for (int i = 0; i < detalle; ++i)
                this->base->ejecutar(QStringLiteral("INSERT INTO Detalles (FICHA, TICKET, P_NOMBRE, P_CODIGO, REMITO, NETO) "
                                                    "VALUES (?, ?, ?, 'C1', 'R-1', '500')"),
                                     {t * 10 + i, t, QStringLiteral("PROD %1-%2").arg(t).arg(i)});
        }
    }
    void abrir(int contador = 1)
    {
        Guardar_Config(QStringLiteral("Global"), QStringLiteral("Ticket"), contador, false, true);
        w = std::make_unique<frmPLANILLA>();
        ASSERT_TRUE(w->Form_Load());
    }
    // Reprints go to the label printer on `pty`, printing `plantilla`.
    void etiquetadora(const Pty &pty, const char *plantilla)
    {
        Guardar_Config(QStringLiteral("Puertos"), QStringLiteral("Com5"), pty.device());
        Guardar_Config(QStringLiteral("Global"), QStringLiteral("PuertoImp"), 5);
        Guardar_Config(QStringLiteral("Global"), QStringLiteral("ModoIDAP"), 1);
        this->writeFile(QStringLiteral("Ticket.txt"), plantilla);
    }
    // Shows the record at `posicion` of the list with the arrows.
    void mostrar(int posicion)
    {
        w->Data1->cmdPrimero->click();
        for (int i = 1; i < posicion; ++i)
            w->Data1->cmdSiguiente->click();
    }
    QString tickets(const char *tabla)
    {
        QStringList lista;
        Conexion c;
        c.Open(this->base->cadena());
        QSqlQuery q(c.db());
        Consultar(q, QStringLiteral("SELECT DISTINCT TICKET FROM %1 ORDER BY TICKET").arg(QString::fromLatin1(tabla)), {});
        while (q.next())
            lista << q.value(0).toString();
        return lista.join(QLatin1Char(' '));
    }

    ScriptedDialogs dialogos;
    std::unique_ptr<frmPLANILLA> w;
};

using RegistroTest = RegistroEn<DatabaseTest>;

// ---------------------------------------------------------------- deletion

TEST_F(RegistroTest, DeletionFirstBringsBackTheWholeTableInTicketOrder)
{
    reportes({1, 2, 3, 4, 5, 6, 7, 8});
    struct Case {
        const char *name;
        int contador;
        std::function<void()> limitar;
    };
    const Case cases[] = {
        {"load-time range", 105, [] {}},
        {"sorted by plate", 1, [&] { w->Lbl_Campo_DblClick(10); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        abrir(c.contador);
        c.limitar();
        mostrar(3);
        w->cmdDelete->click();
        EXPECT_TRUE(dialogos.messages().isEmpty()) << "nothing asked";
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Reporte General de Pesadas realizadas"));
        EXPECT_EQ(w->Data1->Caption(), QStringLiteral("Reporte: 1/8  "));
        EXPECT_EQ(tickets("reporte"), QStringLiteral("1 2 3 4 5 6 7 8"));
    }
    // Sorted by ticket through its caption, with no condition, it asks at once.
    abrir();
    w->Lbl_Campo_DblClick(3);
    dialogos.answer(Msg::Cancel);
    w->cmdDelete->click();
    EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral("Desea eliminar los reportes del 1 al 1 ? ")});
}

TEST_F(RegistroTest, DeletesFromTheFirstReportToTheShownOneWithTheirDetail)
{
    reportes({11, 12, 13, 14, 15, 16, 17});
    base->ejecutar(QStringLiteral("INSERT INTO Detalles (FICHA, TICKET) VALUES (999, 12)"));
    abrir();
    mostrar(5);
    dialogos.answer(Msg::Cancel);
    w->cmdDelete->click();
    ASSERT_EQ(dialogos.messages().size(), 1);
    EXPECT_EQ(dialogos.messages().at(0).text, QStringLiteral("Desea eliminar los reportes del 1 al 5 ? "));
    EXPECT_EQ(dialogos.messages().at(0).title, QStringLiteral("Atencion"));
    EXPECT_EQ(dialogos.messages().at(0).style, Msg::OKCancel | Msg::Critical | Msg::DefaultButton2);
    EXPECT_EQ(tickets("reporte"), QStringLiteral("11 12 13 14 15 16 17")) << "Cancel changes nothing";

    dialogos.answer(Msg::OK);
    w->cmdDelete->click();
    EXPECT_EQ(tickets("reporte"), QStringLiteral("16 17"));
    EXPECT_EQ(tickets("detalles"), QStringLiteral("16 17"));
    EXPECT_EQ(w->Lbl_Dato.value(3)->text(), QStringLiteral("16"));
    EXPECT_EQ(w->Data1->Caption(), QStringLiteral("Reporte: 1/2  "));

    // The first shown: exactly that one.
    dialogos.answer(Msg::OK);
    w->cmdDelete->click();
    EXPECT_EQ(tickets("reporte"), QStringLiteral("17"));
    EXPECT_EQ(tickets("detalles"), QStringLiteral("17"));
}

TEST_F(RegistroTest, ADeletionThatFailsSaysSoAndAnEmptyListAsksNothing)
{
    reportes({1, 2, 3, 4});
    base->ejecutar(QStringLiteral("CREATE TRIGGER trabado BEFORE DELETE ON reporte WHEN OLD.TICKET = 3 "
                                  "BEGIN SELECT RAISE(ABORT, 'trabado'); END"));
    abrir();
    mostrar(4);
    dialogos.answer(Msg::OK);
    dialogos.answer(Msg::OK);
    w->cmdDelete->click();
    ASSERT_EQ(dialogos.texts().size(), 2);
    EXPECT_EQ(dialogos.messages().at(1).text, QStringLiteral("No se puede eliminar el registro."));
    EXPECT_EQ(dialogos.messages().at(1).title, QStringLiteral("Atención"));
    EXPECT_EQ(dialogos.messages().at(1).style, int(Msg::Critical));
    EXPECT_EQ(tickets("reporte"), QStringLiteral("1 2 3 4"));
    EXPECT_EQ(tickets("detalles"), QStringLiteral("1 2 3 4"));

    base->ejecutar(QStringLiteral("DROP TRIGGER trabado"));
    base->ejecutar(QStringLiteral("DELETE FROM reporte"));
    w->Lbl_Campo_DblClick(3); // read again, by ticket: no record
    dialogos.clear();
    w->cmdDelete->click();
    EXPECT_TRUE(dialogos.messages().isEmpty());
}

// ---------------------------------------------------------------- detail and grid

// The rows of the grid window that the next press shows, with its caption first; none when
// the press shows no grid.
QStringList filasDelGrid(const std::function<void()> &press)
{
    QStringList filas;
    // The answer ends with this call: a press that shows no grid (a message instead) must not
    // leave it queued for a later grid, where it would write into this call's dead list.
    QObject vigencia;
    whenModal<frmDataGrid>(&vigencia, [&filas](frmDataGrid &grid) {
        filas << grid.windowTitle();
        const QAbstractItemModel *m = grid.grdDataGrid->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList celdas;
            for (int c = 0; c < m->columnCount(); ++c)
                celdas << m->index(r, c).data().toString();
            filas << celdas.join(QLatin1Char('|'));
        }
        grid.reject();
    });
    press();
    return filas;
}

TEST_F(RegistroTest, TheDetailOfTheShownTicketAndTheGridOfTheList)
{
    reportes({21, 22}, 2);
    reportes({23}, 0);
    abrir();
    mostrar(2);
    EXPECT_EQ(filasDelGrid([&] { w->cmdDetalle->click(); }),
              (QStringList{QStringLiteral("Detalle de Productos de Ticket 22"), QStringLiteral("PROD 22-0|C1|R-1|500"),
                           QStringLiteral("PROD 22-1|C1|R-1|500")}));
    mostrar(3);
    EXPECT_EQ(filasDelGrid([&] { w->cmdDetalle->click(); }),
              QStringList{QStringLiteral("Detalle de Productos de Ticket 23")});

    // A filtered list sorted by plate: its rows in its order.
    base->ejecutar(QStringLiteral("UPDATE Reporte SET PATENTE = 'ZZ' WHERE TICKET = 21"));
    Condicion tickets;
    tickets.sql = QStringLiteral("(TICKET BETWEEN ? AND ?)");
    tickets.valores = {21, 22};
    tickets.texto = QStringLiteral(" entre 21 y 22");
    w->Lista.Filtrar(tickets, 3, QStringLiteral("Ticket:"), false);
    w->Lista.Campo_Orden = QStringLiteral("PATENTE");
    w->setWindowTitle(QStringLiteral("Reporte Parcial de Pesadas realizadas"));
    const QStringList grid = filasDelGrid([&] { w->cmdGrid->click(); });
    ASSERT_EQ(grid.size(), 3);
    EXPECT_EQ(grid[0], QStringLiteral("Tabla de Reporte Parcial de Pesadas realizadas"));
    EXPECT_TRUE(grid[1].contains(QStringLiteral("|22|"))) << grid[1].toStdString();
    EXPECT_TRUE(grid[2].contains(QStringLiteral("|21|"))) << grid[2].toStdString();
}

// The grid is the list the browser read, in its order and as it counted it: opening it counts
// nothing again, and moving through it leaves the browser on its row.
TEST_F(RegistroTest, TheGridIsTheListTheBrowserReadWithoutCountingItAgain)
{
    reportes({31, 32, 33});
    Otra_Herramienta(*base, QStringLiteral("INSERT INTO Reporte (TICKET, PATENTE, NETO) VALUES (34, 'a34', 10000.3)"));
    abrir();
    w->Lbl_Campo_DblClick(10); // sorted by plate
    mostrar(2);
    const Corridas corridas(w->Data1->Conexion_Datos());
    const QStringList grid = filasDelGrid([&] { w->cmdGrid->click(); });
    ASSERT_EQ(grid.size(), 5);
    QStringList patentes;
    for (int i = 1; i < grid.size(); ++i)
        patentes << grid[i].section(QLatin1Char('|'), 1, 1);
    EXPECT_EQ(patentes, (QStringList{QStringLiteral("a34"), QStringLiteral("P31"), QStringLiteral("P32"),
                                     QStringLiteral("P33")}));
    EXPECT_EQ(corridas.de(QStringLiteral("COUNT(")), 0);
    EXPECT_EQ(w->Data1->Lista().Fields(QStringLiteral("TICKET")).toInt(), 31);
}

// The browser's grid of a long list reads a page far from the rows it knows apart: dragged to its
// middle it shows empty cells at once, then the rows of that place.
TEST_F(RegistroTest, TheGridOfALongListReadsAFarPageApart)
{
    Otra_Herramienta(*base, QStringLiteral("WITH RECURSIVE t(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM t "
                                           "WHERE n < %1) INSERT INTO Reporte (TICKET, PATENTE, NETO) "
                                           "SELECT n, 'P' || n, 10000.3 FROM t")
                                .arg(3 * ModeloPaginado::kLejos));
    abrir();
    QStringList vistos;
    whenModal<frmDataGrid>([&vistos](frmDataGrid &grid) {
        QTableView *vista = grid.grdDataGrid;
        const QAbstractItemModel *m = vista->model();
        int ticket = 0;
        while (ticket < m->columnCount() && m->headerData(ticket, Qt::Horizontal).toString() != QLatin1String("TICKET"))
            ++ticket;
        vista->verticalScrollBar()->setValue(vista->verticalScrollBar()->maximum() / 2);
        grid.grab();
        const int arriba = vista->rowAt(0);
        vistos << QString::number(arriba) << m->index(arriba, ticket).data().toString();
        QSignalSpy llegadas(m, &QAbstractItemModel::dataChanged);
        if (vistos.last().isEmpty() && !llegadas.wait(60000))
            vistos << QStringLiteral("the rows read apart never came");
        else
            vistos << m->index(arriba, ticket).data().toString();
        grid.reject();
    });
    w->cmdGrid->click();
    ASSERT_EQ(vistos.size(), 3);
    const int arriba = vistos[0].toInt();
    ASSERT_GT(arriba, ModeloPaginado::kLejos);
    EXPECT_EQ(vistos[1], QString()) << "the far page was read in the window";
    // Tickets 1 on, in ticket order.
    EXPECT_EQ(vistos[2], QString::number(arriba + 1));
}

// ---------------------------------------------------------------- reprint

TEST_F(RegistroTest, TheReprintGoesToTheEngineAsAManualTareOrASecondPass)
{
    for (int item = 0; item <= 43; ++item)
        Guardar_Config(QStringLiteral("Ticket1"), QString::number(item) + QStringLiteral("_E"), item == 17 || item == 19);
    for (int item : {17, 19}) {
        auto clave = [item](const char *sufijo) { return QString::number(item) + QLatin1String(sufijo); };
        Guardar_Config(QStringLiteral("Ticket1"), clave("_Y"), 400 * item);
        Guardar_Config(QStringLiteral("Ticket1"), clave("_X"), 200);
        Guardar_Config(QStringLiteral("Ticket1"), clave("_C"), 1);
        Guardar_Config(QStringLiteral("Ticket1"), clave("_T"),
                       item == 17 ? QStringLiteral("Tara:") : QStringLiteral("Tara ingresada manualmente"));
        Guardar_Config(QStringLiteral("Ticket1"), clave("_F"), QStringLiteral("Arial"));
        Guardar_Config(QStringLiteral("Ticket1"), clave("_S"), 10);
        Guardar_Config(QStringLiteral("Ticket1"), clave("_B"), 0);
    }
    Guardar_Config(QStringLiteral("Global"), QStringLiteral("ImpLogo"), 0);
    reportes({6, 7}); // 7 is a manual-tare weighing
    abrir();
    struct Case {
        int posicion;
        QStringList impreso;
    };
    for (const Case &c : {Case{1, {"Tara:    2345 kg"}}, Case{2, {"Tara:    2345 kg", "Tara ingresada manualmente"}}}) {
        RecordingDevice papel;
        papel.instalar();
        mostrar(c.posicion);
        dialogos.answer(Msg::Yes);
        w->Cmd_Ticket->click();
        QStringList impreso;
        for (const RecordingDevice::Texto &t : papel.textos)
            impreso << t.texto;
        EXPECT_EQ(impreso, c.impreso) << c.posicion;
        EXPECT_EQ(papel.paginas, 1) << "one copy";
        EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral("Desea imprimir Ticket? ")});
        EXPECT_EQ(dialogos.messages().value(0).style, Msg::YesNo | Msg::Information | Msg::DefaultButton2);
        dialogos.clear();
    }
}

TEST_F(RegistroTest, TheReprintOnTheLabelPrinter)
{
    Pty pty;
    ASSERT_TRUE(pty.ok());
    etiquetadora(pty, "T[I 087]{ N[N 080][M]}|[L103]|[L203]|[L303]|[E609]");
    base->ejecutar(QStringLiteral("INSERT INTO Choferes (DNI, INFO) VALUES (123456789, 'DNI-ARG')"));
    reportes({6, 7});
    base->ejecutar(QStringLiteral("UPDATE Reporte SET INFO = ? WHERE TICKET = 6"),
                   {QStringLiteral("A\r\nB\r\nC\r\nD\r\nE")});
    base->ejecutar(QStringLiteral("UPDATE Reporte SET INFO = ? WHERE TICKET = 7"), {QStringLiteral("X\r\nY")});
    abrir();

    mostrar(1);
    dialogos.answer(Msg::Yes);
    w->Cmd_Ticket->click();
    EXPECT_EQ(pty.read(), QByteArray("T00000006 N   10000|A  |B  |C  |123456789"));
    EXPECT_EQ(w->DatosEtiqueta.LineaMemo[4], QStringLiteral("E"));
    EXPECT_FALSE(w->Comm3->PortOpen());

    // A manual-tare record, two remark lines after five.
    mostrar(2);
    dialogos.answer(Msg::Yes);
    w->Cmd_Ticket->click();
    EXPECT_EQ(pty.read(), QByteArray("T00000007 N   10000Tara ingresada manualmente|X  |Y  |   |123456789"));
    for (size_t i = 2; i < 9; ++i)
        EXPECT_EQ(w->DatosEtiqueta.LineaMemo[i], QString()) << i;

    // No prints nothing; a port that cannot be opened is told.
    Guardar_Config(QStringLiteral("Puertos"), QStringLiteral("Com5"), path(QStringLiteral("no-such-tty")));
    dialogos.clear();
    dialogos.answer(Msg::No);
    w->Cmd_Ticket->click();
    EXPECT_EQ(dialogos.texts().size(), 1);
    dialogos.answer(Msg::Yes);
    dialogos.answer(Msg::OK);
    w->Cmd_Ticket->click();
    EXPECT_EQ(dialogos.texts().value(2), kImpresora);
    EXPECT_EQ(dialogos.messages().value(2).title, QStringLiteral("Error!!!"));
    EXPECT_EQ(avisosLog(), QStringList{kImpresora + QStringLiteral("\r\nRutina: Cmd_Ticket_Click (Formulario frmPLANILLA)")});
    EXPECT_FALSE(w->Comm3->PortOpen());
    EXPECT_TRUE(pty.read(50).isEmpty());
}

TEST_F(RegistroTest, AnEmptyListPrintsNoTicket)
{
    RecordingDevice papel;
    papel.instalar();
    abrir();
    ASSERT_FALSE(w->Data1->Hay_Registro());
    w->Cmd_Ticket->click();
    EXPECT_TRUE(dialogos.messages().isEmpty());
    EXPECT_TRUE(papel.textos.isEmpty());
}

TEST_F(RegistroTest, TheReprintOfAFractionalWeighingWithoutADriver)
{
    Pty pty;
    ASSERT_TRUE(pty.ok());
    etiquetadora(pty, "[F]|[B 080]|[T 080]|[N 080]|[D603]|[E603]");
    // As the weighing window stores a second pass without a driver.
    base->ejecutar(QStringLiteral("INSERT INTO Reporte (TICKET, PATENTE, BRUTO, TARA, NETO, FECHA_2, HORA_2, CHOFER, DNI) "
                                  "VALUES (8, 'AB123', 42345.6, 12345.3, 30000.3, ?, ?, '-', 0)"),
                   {QDate(2027, 1, 5), QTime(8, 5, 9)});
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    abrir();
    dialogos.answer(Msg::Yes);
    w->Cmd_Ticket->click();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(pty.read(), QByteArray("05/01/2027| 42345,6| 12345,3| 30000,3|   |   "));
}

TEST_F(RegistroTest, AReprintThatCannotBeBuiltIsToldAfterTheOperatorAsked)
{
    reportes({6});
    abrir();
    Guardar_Config(QStringLiteral("Global"), QStringLiteral("FechaHora"), QStringLiteral("x"));
    dialogos.answer(Msg::Yes);
    dialogos.answer(Msg::OK);
    w->Cmd_Ticket->click();
    EXPECT_EQ(dialogos.texts(), (QStringList{QStringLiteral("Desea imprimir Ticket? "), kImpresora}));
    EXPECT_EQ(avisosLog(), QStringList{kImpresora + QStringLiteral("\r\nRutina: Cmd_Ticket_Click (Formulario frmPLANILLA)")});
    EXPECT_EQ(w->Lbl_Dato.value(3)->text(), QStringLiteral("6")) << "the browser stays as it was";
}

// ---------------------------------------------------------------- a copy restored under the window

// The database file is replaced under the open browser by a copy made before report 8 was stored
// and before report 7's gross was corrected; report 9 is stored in the copy since. Each action on
// the report shown reads the copy: a report it holds as the copy holds it, one it does not hold
// is said to be gone, and nothing is printed, shown or deleted of the file the browser opened.
TEST_F(RegistroTest, TheActionsOnTheShownReportAfterARestoreReadTheRestoredFile)
{
    Pty pty;
    ASSERT_TRUE(pty.ok());
    etiquetadora(pty, "[I 037][B 080]");
    const QString ausente = QStringLiteral("El registro ya no está en la base de datos.");
    const QString aviso = ausente + QStringLiteral("\r\nRutina: %1 (Formulario frmPLANILLA)");
    struct Case {
        const char *name;
        int posicion; // in the list read from the file the browser opened: 6, 7, 8
        std::function<QString()> accion; // what the action printed or showed
        QList<int> respuestas;
        QString visto;
        QStringList textos;
        QString log; // the last block's message and routine
    };
    const auto reimprimir = [&] {
        w->Cmd_Ticket->click();
        return QString::fromLatin1(pty.read(200));
    };
    const auto grilla = [&] {
        QStringList patentes;
        for (const QString &fila : filasDelGrid([&] { w->cmdGrid->click(); }).mid(1))
            patentes << fila.section(QLatin1Char('|'), 1, 1);
        return patentes.join(QLatin1Char(' '));
    };
    const auto detalle = [&] {
        return filasDelGrid([&] { w->cmdDetalle->click(); }).join(QLatin1Char('\n'));
    };
    const auto eliminar = [&] {
        w->cmdDelete->click();
        return tickets("reporte");
    };
    const QString pregunta = QStringLiteral("Desea imprimir Ticket? ");
    const Case cases[] = {
        {"reprint of a report the copy holds", 2, reimprimir, {Msg::Yes}, QStringLiteral("007   12345"), {pregunta}, {}},
        {"grid", 2, grilla, {}, QStringLiteral("P06 P07 P09"), {}, {}},
        {"reprint of a report the copy lacks", 3, reimprimir, {Msg::Yes, Msg::OK}, {}, {pregunta, ausente},
         aviso.arg(QStringLiteral("Cmd_Ticket_Click"))},
        {"detail of a report the copy lacks", 3, detalle, {Msg::OK}, {}, {ausente},
         aviso.arg(QStringLiteral("cmdDetalle_Click"))},
        {"deletion up to a report the copy lacks", 3, eliminar, {Msg::OK, Msg::OK}, QStringLiteral("6 7 9"),
         {QStringLiteral("Desea eliminar los reportes del 1 al 3 ? "), QStringLiteral("No se puede eliminar el registro.")},
         QStringLiteral("No se puede eliminar el registro.\r\nRutina: cmdDelete_Click (Formulario frmPLANILLA)")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        w.reset();
        base->ejecutar(QStringLiteral("DELETE FROM Reporte"));
        base->ejecutar(QStringLiteral("DELETE FROM Detalles"));
        QFile::remove(path(QStringLiteral("Datos.log")));
        reportes({6, 7});
        Copiar_Base(*base, path(QStringLiteral("copia.db")));
        reportes({8});
        base->ejecutar(QStringLiteral("UPDATE Reporte SET BRUTO = 99999.6 WHERE TICKET = 7"));
        abrir();
        mostrar(c.posicion);
        Poner_Copia(path(QStringLiteral("copia.db")), path(QStringLiteral("data.db")));
        reportes({9});
        dialogos.clear();
        for (int respuesta : c.respuestas)
            dialogos.answer(respuesta);

        EXPECT_EQ(c.accion(), c.visto);
        EXPECT_EQ(dialogos.texts(), c.textos);
        EXPECT_EQ(avisosLog().value(avisosLog().size() - 1), c.log);
        EXPECT_EQ(dialogos.pending(), 0);
    }
}

// ---------------------------------------------------------------- reprint from the stored row

class ReimpresionMotor : public RegistroEn<BothEnginesTest>
{
};

// The reprint prints the weights the row stores, as the first print of the pass printed them,
// not the texts the browser shows: another tool that wrote a weight with digits below the
// millionth (a conversion from another unit) makes the browser show them all.
TEST_P(ReimpresionMotor, TheWeightsComeFromTheStoredRowAsTheFirstPrintWritesThem)
{
    Pty pty;
    ASSERT_TRUE(pty.ok());
    etiquetadora(pty, "[B 080]|[T 080]|[N 080]|[E609]");
    Otra_Herramienta(*base, QStringLiteral("INSERT INTO Reporte (TICKET, PATENTE, BRUTO, TARA, NETO, DNI) VALUES "
                                           "(31, 'AB123', 12000.3, 7800.1, 12000.3 - 7800.1, 123456789), "
                                           "(32, 'CD456', 12000.3000004, 7800.1, 12000.3000004 - 7800.1, 0)"));
    abrir();
    struct Case {
        int posicion;
        const char *mostrado; // the gross as the browser shows it
        const char *impreso;
    };
    for (const Case &c : {Case{1, "12000.3", " 12000.3|  7800.1|  4200.2|123456789"},
                          Case{2, "12000.3000004", " 12000.3|  7800.1|  4200.2|         "}}) {
        mostrar(c.posicion);
        EXPECT_EQ(w->Lbl_Dato.value(17)->text(), QString::fromLatin1(c.mostrado)) << c.posicion;
        dialogos.answer(Msg::Yes);
        w->Cmd_Ticket->click();
        EXPECT_EQ(QString::fromLatin1(pty.read()), QString::fromLatin1(c.impreso)) << c.posicion;
    }
}

// Another workstation deletes reports after the one shown; the operator saves a remark on it,
// which reads the list's rows again. The reprint and the deletion still act on the report the
// window shows, never on the one that now stands at its place.
TEST_P(ReimpresionMotor, TheActionsOnTheShownReportActOnItAfterARemarkIsSaved)
{
    Pty pty;
    ASSERT_TRUE(pty.ok());
    etiquetadora(pty, "[B 080]");
    Otra_Herramienta(*base, QStringLiteral("WITH RECURSIVE t(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM t WHERE n < 300) "
                                           "INSERT INTO Reporte (TICKET, PATENTE, BRUTO, TARA, NETO, DNI) "
                                           "SELECT n, 'P' || n, 1000.3 + n, 100.1, 900.2 + n, 0 FROM t"));
    abrir();
    // Report 200, walked to back from the last one.
    w->Data1->cmdUltimo->click();
    for (int i = 0; i < 100; ++i)
        w->Data1->cmdAnterior->click();
    ASSERT_EQ(w->Lbl_Dato.value(3)->text(), QStringLiteral("200"));
    Otra_Herramienta(*base, QStringLiteral("DELETE FROM Reporte WHERE TICKET BETWEEN 250 AND 259"));
    w->txt_Dato_DblClick();
    ASSERT_TRUE(w->Editando_Observaciones());
    w->txt_Dato_0->setPlainText(QStringLiteral("revisado"));
    w->txt_Dato_LostFocus();
    ASSERT_FALSE(w->Editando_Observaciones());
    EXPECT_EQ(base->valor(QStringLiteral("SELECT INFO FROM Reporte WHERE TICKET = 200")).toString(), "revisado");

    dialogos.answer(Msg::Yes);
    w->Cmd_Ticket->click();
    EXPECT_EQ(QString::fromLatin1(pty.read()), QStringLiteral("  1200.3")) << "the reprint of another report";
    dialogos.answer(Msg::OK);
    w->cmdDelete->click();
    EXPECT_EQ(base->valor(QStringLiteral("SELECT MIN(TICKET) FROM Reporte")).toInt(), 201) << "deleted up to another report";
}

VORTA_ON_BOTH_ENGINES(ReimpresionMotor);

// The browser's grid on 300 reports written by another tool, on either engine.
class CuadriculaMotor : public RegistroEn<BothEnginesTest>
{
protected:
    void SetUp() override
    {
        RegistroEn<BothEnginesTest>::SetUp();
        if (HasFatalFailure())
            return;
        Otra_Herramienta(*base, QStringLiteral("WITH RECURSIVE t(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM t WHERE n < 300) "
                                               "INSERT INTO Reporte (TICKET, PATENTE, NETO) SELECT n, 'P' || n, 900.3 FROM t"));
    }

    // The cell of the ticket in the grid's row `fila`.
    static QModelIndex Ticket(const frmDataGrid &grid, int fila)
    {
        const QAbstractItemModel *m = grid.grdDataGrid->model();
        int ticket = 0;
        while (ticket < m->columnCount()
               && m->headerData(ticket, Qt::Horizontal).toString().compare(QLatin1String("TICKET"), Qt::CaseInsensitive) != 0)
            ++ticket;
        return m->index(fila, ticket);
    }
};

// Another workstation deletes reports before the one the browser shows, or adds reports before
// it; the operator opens the grid: it stands on that report, not on the one that now stands at
// its place, and closed as it opened it leaves the browser on it.
TEST_P(CuadriculaMotor, TheGridOpensOnTheReportTheBrowserShows)
{
    abrir();
    const std::pair<const char *, QString> cambios[] = {
        {"ten reports before it deleted", QStringLiteral("DELETE FROM Reporte WHERE TICKET BETWEEN %1 AND %2")},
        {"five reports added before it", QStringLiteral("INSERT INTO Reporte (TICKET, PATENTE) SELECT -TICKET - %2, 'A' "
                                                        "FROM Reporte WHERE TICKET BETWEEN %1 AND %1 + 4")},
    };
    for (const auto &[nombre, cambio] : cambios) {
        SCOPED_TRACE(nombre);
        w->Data1->SetAbsolutePosition(150);
        const int mostrado = w->Lbl_Dato.value(3)->text().toInt();
        Otra_Herramienta(*base, cambio.arg(mostrado - 140).arg(mostrado - 131));
        int abierto = 0;
        // Painted, then looked at once the grid has taken in what the painting read.
        whenModal<frmDataGrid>([&abierto](frmDataGrid &grid) {
            grid.grab();
            whenModal<frmDataGrid>([&abierto](frmDataGrid &pintada) {
                abierto = Ticket(pintada, pintada.Fila()).data().toInt();
                pintada.reject();
            });
        });
        w->cmdGrid->click();
        EXPECT_EQ(abierto, mostrado);
        EXPECT_EQ(w->Lbl_Dato.value(3)->text().toInt(), mostrado);
    }
}

// Another workstation deletes ten reports before the one the browser shows; the operator opens
// the grid, chooses a report it shows and closes it: the browser shows that report, not the one
// that now stands at its place in the browser's rows, and its arrows go on from it.
TEST_P(CuadriculaMotor, TheBrowserShowsTheReportChosenInTheGridAndItsArrowsGoOnFromIt)
{
    abrir();
    for (const bool adelante : {true, false}) {
        SCOPED_TRACE(adelante ? ">" : "<");
        w->Data1->SetAbsolutePosition(200);
        const int mostrado = w->Lbl_Dato.value(3)->text().toInt();
        Otra_Herramienta(*base, QStringLiteral("DELETE FROM Reporte WHERE TICKET BETWEEN %1 AND %2")
                                    .arg(mostrado - 190)
                                    .arg(mostrado - 181));
        int elegido = 0;
        whenModal<frmDataGrid>([&elegido](frmDataGrid &grid) {
            QTableView *vista = grid.grdDataGrid;
            grid.grab();
            const QModelIndex celda = Ticket(grid, grid.Fila() - 2);
            elegido = celda.data().toInt();
            QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(celda).center());
            grid.accept();
        });
        w->cmdGrid->click();
        ASSERT_GT(elegido, 0);
        EXPECT_EQ(w->Lbl_Dato.value(3)->text().toInt(), elegido);
        QList<int> vecinos;
        for (int i = 0; i < 3; ++i) {
            (adelante ? w->Data1->cmdSiguiente : w->Data1->cmdAnterior)->click();
            vecinos << w->Lbl_Dato.value(3)->text().toInt();
        }
        const int paso = adelante ? 1 : -1;
        EXPECT_EQ(vecinos, (QList<int>{elegido + paso, elegido + 2 * paso, elegido + 3 * paso}));
    }
}

VORTA_ON_BOTH_ENGINES(CuadriculaMotor);

// A plant's name of exactly 200 characters, as many as the plant order's index holds whole,
// keeps its report in the list sorted by plant, in its place.
class ListaPorPlanta : public RegistroEn<BothEnginesTest>
{
};

TEST_P(ListaPorPlanta, ANameAsLongAsTheIndexHoldsStaysInTheList)
{
    const QString larga = QStringLiteral("Planta ñ") + QString(192, QLatin1Char('m'));
    ASSERT_EQ(larga.size(), 200);
    const std::pair<int, QString> plantas[] = {{1, QStringLiteral("Oeste")}, {2, larga}, {3, QStringLiteral("Norte")},
                                               {4, QStringLiteral("Sur")}};
    for (const auto &[ticket, planta] : plantas)
        base->ejecutar(QStringLiteral("INSERT INTO Reporte (TICKET, PLANTA) VALUES (?, ?)"), {ticket, planta});
    abrir();
    w->Lbl_Campo_DblClick(23); // sorted by plant
    EXPECT_EQ(w->Data1->Caption(), QStringLiteral("Reporte: 1/4  "));
    QList<int> tickets;
    mostrar(1);
    for (int i = 0; i < 4 && !w->Data1->Lista().Eof(); ++i) {
        tickets << w->Data1->Lista().Fields(QStringLiteral("TICKET")).toInt();
        w->Data1->cmdSiguiente->click();
    }
    EXPECT_EQ(tickets, (QList<int>{3, 1, 2, 4}));
}

VORTA_ON_BOTH_ENGINES(ListaPorPlanta);

} // namespace
