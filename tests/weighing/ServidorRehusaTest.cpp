// A PostgreSQL server that is down while the weighing window is open: every connection to it is
// refused at once. Each action tells the operator once, and its failure is one block in
// Datos.log, naming the action's routine and giving the engine's reason.

#include "weighing/PasadaTest.h"

#include "common/ComoAccion.h"
#include "common/ModalDialogs.h"
#include "common/ServidorCaido.h"
#include "common/TestDatabase.h"
#include "foundation/Globals.h"
#include "foundation/frmFiltro.h"
#include "master/frmAcoplados.h"
#include "master/frmCLIENTES.h"
#include "master/frmChasis.h"
#include "master/frmChoferes.h"
#include "master/frmOperarios.h"
#include "master/frmPRODUCTO.h"
#include "master/frmTRANSPOR.h"
#include "master/frmVehiculos.h"
#include "records/frmControlados.h"
#include "records/frmPENDFILE.h"
#include "records/frmPLANILLA.h"
#include "records/frmTOTCLI.h"
#include "records/frmTotProducto.h"

#include <memory>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {
using namespace pasadas;

// Fixture for a server that refuses every connection. It starts from the weighing-window fixture,
// and each case moves every table between a reachable base and a refusing connection string.
class ServidorRehusaTest : public PasadaTest
{
protected:
    void SetUp() override
    {
        PasadaTest::SetUp();
        // Written after the base setup has run, so this value is the one in force before any
        // window opens.
        ajuste(QStringLiteral("EncuestarPT"), 0, QStringLiteral("Control_Vehicular"));
    }
    // Every table on `cadena`.
    static void direccionar(const QString &cadena)
    {
        // Maps each table word to `cadena` and to the table name TestDatabase gives for that word.
        // One call therefore moves all tables together, which is how each case switches between
        // the working base and the refusing string.
        for (const QString &palabra : Palabras_Tabla())
            Fijar_Tabla(palabra, cadena, TestDatabase::tablaDe(palabra));
    }
};

// Each case prepares against the reachable base, then points every table at the refusing string
// and runs one action. It checks the exact box texts, that every queued answer was used, the
// routines of the log blocks and one engine reason per block.
TEST_F(ServidorRehusaTest, EachActionIsOneBoxAndItsBlockGivesTheEnginesReason)
{
    abrirConLectura(12000.3);
    w->show();
    // Shared by both plate-key cases; the "\r" inside is part of the box text the window shows.
    const QString patente2 = QStringLiteral("Error de validacion Nº 400.\rError al actualizar la patente.(2)");
    // `respuestas` are queued in the order the boxes will ask. `textos` must match exactly, and
    // `rutinas` lists the routine line of each log block.
    struct Case {
        const char *name;
        std::function<void()> preparar; // with the database reachable
        std::function<void()> accion;
        QList<int> respuestas;
        QStringList textos;
        QStringList rutinas; // of the blocks, in order
    };
    // The cases share the one open window and run in order. Whatever one leaves on the tabs, such
    // as the typed plate or the tab index, is where the next case's preparation starts.
    const Case cases[] = {
        {"a key of the second pass's plate", [&] { teclearPatente(QStringLiteral("ABC12")); },
         [] { QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3")); }, {Msg::OK}, {patente2},
         {QStringLiteral("Rutina: Cambia_Patente_2")}},
        // The tab empties the truck it showed: the lookups its boxes run as they empty meet the
        // same outage within the same key, and add no block of their own.
        {"a key of the second pass's plate with a truck shown",
         [&] {
             // Ticket 43 is the number the preparation's check expects the tab to show once the
             // plate is typed.
             sql(QStringLiteral("INSERT INTO Pendientes (PATENTE, T_NOMBRE, R_NOMBRE, D_NOMBRE, P_NOMBRE, PESO, FECHA_1, "
                                "HORA_1, TICKET, BALPAS1, CONTROLV) VALUES ('LMN456', 'TRANSPORTES SUR', 'ACME', "
                                "'ACME', 'MAIZ', 15000.3, '2026-12-13', '08:00:01', 43, 'BALANZA A', 1)"));
             teclearPatente(QStringLiteral("LMN456"));
             // An ASSERT inside this lambda returns only from the lambda. The test records the
             // failure and the loop goes on to the action.
             ASSERT_EQ(w->Label_ticket_2->text(), QStringLiteral("43"));
         },
         [] { QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7")); }, {Msg::OK}, {patente2},
         {QStringLiteral("Rutina: Cambia_Patente_2")}},
        {"Actualizar of the second pass",
         [&] {
             sql(QStringLiteral("INSERT INTO Pendientes (PATENTE, T_NOMBRE, P_NOMBRE, PESO, FECHA_1, HORA_1, TICKET, "
                                "BALPAS1, CONTROLV) VALUES ('XYZ789', 'TRANSPORTES SUR', 'MAIZ', 15000.3, '2026-12-13', "
                                "'08:00:01', 42, 'BALANZA A', 1)"));
             teclearPatente(QStringLiteral("XYZ789"));
             // The expected box follows from these numbers: 42000.6 read minus the 15000.3 stored
             // in the pending row gives the net 27000.3 it shows.
             leer(42000.6);
         },
         [&] { w->cmdActualizar2->click(); }, {Msg::Yes, Msg::OK},
         {QStringLiteral("Acepta Peso: 42000.6 kg.\rCon Peso Neto de 27000.3 kg."),
          QStringLiteral("Error de validacion Nº 203.\rNo se pudo guardar el reporte.")},
         {QStringLiteral("Rutina: SaveReporte - Ticket : 42")}},
        {"a caption's master window", [] {}, [&] { QTest::mouseDClick(w->Label_1.value(11), Qt::LeftButton); },
         {Msg::OK}, {QStringLiteral("La referencia de datos es incorrecta.")},
         {QStringLiteral("Rutina: Form_Load (Formulario frmPRODUCTO)")}},
        {"Actualizar of the first pass",
         [&] {
             w->tbsOptions->setCurrentIndex(0);
             describir(QStringLiteral("NUE111"));
             leer(12000.6);
         },
         [&] { w->cmdActualizar1->click(); }, {Msg::OK},
         {QStringLiteral("Error de validacion Nº 1003.\rNo se pudo verificar si la patente esta en pendientes.")},
         {QStringLiteral("Rutina: cmdActualizar1_Click (Primera pasada)")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left the tables on the refusing string, so the preparation would fail
        // without this.
        direccionar(base->cadena());
        c.preparar();
        // Removed after the preparation and before the action, so the blocks counted below come
        // from the action alone.
        QFile::remove(path(QStringLiteral("Datos.log")));
        dialogos.clear();
        for (int respuesta : c.respuestas)
            dialogos.answer(respuesta);
        // Switched only after the answers are queued. The preparation ran on a working database,
        // and the refusal is met only by the action.
        direccionar(Cadena_Rehusada());
        comoAccion(c.accion);

        EXPECT_EQ(dialogos.texts(), c.textos);
        // Zero pending answers means each expected box appeared. A box that never showed would
        // leave its answer queued.
        EXPECT_EQ(dialogos.pending(), 0);
        const QString log = QString::fromLatin1(readFile(QStringLiteral("Datos.log")));
        EXPECT_EQ(rutinasLog(), c.rutinas) << log.toStdString();
        // Counting the engine's message prefix ties every block to its own reason. With two blocks
        // but one reason, the count would differ from `rutinas.size()`.
        EXPECT_EQ(log.count(QStringLiteral("Causa: connection to server at \"127.0.0.1\"")), c.rutinas.size())
            << "each block gives the engine's reason: " << log.toStdString();
    }
}

// The browsers and the master windows with their tables on a PostgreSQL server that stops: one
// opened when the server is down, or used after it went down while the window was open. Each
// action that tells the operator is one box, and one block naming the window's routine.
class NavegadoresRehusaTest : public ServidorRehusaTest
{
protected:
    // Starts a real server and routes all tables to it. The user level and `Lista_Abierta` are
    // globals, and TearDown restores them.
    void SetUp() override
    {
        ServidorRehusaTest::SetUp();
        // A failure here ends the test before any case runs.
        ASSERT_TRUE(servidor.iniciar()) << servidor.error().toStdString();
        direccionar(Base_Vorta(servidor));
        Nivel_Usuario = QStringLiteral("Superior");
        Lista_Abierta = true;
    }
    void TearDown() override
    {
        // Reset because these globals outlive the fixture and would carry into later tests.
        Nivel_Usuario.clear();
        Lista_Abierta = false;
        ServidorRehusaTest::TearDown();
    }
    // What another workstation writes.
    void otra(const QString &sql)
    {
        // Uses its own connection to the "vorta" database, apart from those of the windows under
        // test.
        Conexion c;
        c.Open(servidor.cadena(QStringLiteral("vorta")));
        c.Execute(sql);
        c.Close();
    }
    // Each case stops this server after its window loaded, and restarts it at the end of the case.
    ServidorPostgres servidor;
};

// The window V open on its rows with the server running, kept in `ventana`; the action that
// follows, once the server stopped: `usar` on it.
template <class V>
std::function<std::function<void()>()> usada(std::unique_ptr<QDialog> &ventana, std::function<void(V &)> usar)
{
    // The returned factory is called with the server running. It creates the window, hands
    // ownership to `ventana`, loads it, and returns an action bound to the raw pointer. That
    // pointer stays valid only until `ventana` is reset, and `ventana` is captured by reference,
    // so it must outlive the call.
    return [&ventana, usar] {
        auto *w = new V;
        ventana.reset(w);
        // A failed load is recorded, but the action is still returned and run.
        EXPECT_TRUE(w->Form_Load());
        return std::function<void()>([w, usar] { usar(*w); });
    };
}

// Two kinds of case appear here. Thirteen only create a window, whose load happens inside `exec`
// once the server is stopped. Seven load their window while the server runs and act on it after
// the stop.
TEST_F(NavegadoresRehusaTest, EachActionOfABrowserOrAMasterWindowIsOneBoxAndOneBlock)
{
    // Ticket 1 is why the delete box reads "del 1 al 1". The pending row XYZ789 and client ACME
    // give the texts of the other delete boxes.
    otra(QStringLiteral("INSERT INTO Reporte (TICKET, PATENTE, T_NOMBRE, NETO) VALUES (1, 'ABC123', 'TRANSPORTES SUR', "
                        "18000.6)"));
    otra(QStringLiteral("INSERT INTO Pendientes (PATENTE, T_NOMBRE, P_NOMBRE, PESO, FECHA_1, HORA_1, TICKET, BALPAS1, "
                        "CONTROLV) VALUES ('XYZ789', 'TRANSPORTES SUR', 'MAIZ', 15000.3, '2026-12-13', '08:00:01', 42, "
                        "'BALANZA A', TRUE)"));
    otra(QStringLiteral("INSERT INTO Clientes (CODIGO, NOMBRE) VALUES (7, 'ACME')"));
    const QString referencia = QStringLiteral("La referencia de datos es incorrecta.");
    std::unique_ptr<QDialog> ventana;
    // The window the main window opens: loaded as it is shown, never shown when it cannot load.
    auto abrir = [&](QDialog *w) {
        ventana.reset(w);
        // `exec` runs only after the server stopped, so the load it triggers meets the stop and
        // must not end accepted.
        return [w] { EXPECT_NE(w->exec(), QDialog::Accepted); };
    };
    struct Case {
        const char *name;
        std::function<std::function<void()>()> preparar; // with the server running: the action
        QList<int> respuestas;
        // Prefixes, because boxes such as "No se pudo guardar el registro: " end with text that
        // varies.
        QStringList textos; // each the start of a box's text
        QStringList rutinas; // of the blocks, in order
    };
    // Every opening case expects one OK answer, the reference box, and one block naming Form_Load
    // of the class passed in `formulario`.
    auto apertura = [&](const char *name, std::function<QDialog *()> crear, const char *formulario) {
        return Case{name, [=] { return abrir(crear()); }, {Msg::OK}, {referencia},
                    {QStringLiteral("Rutina: Form_Load (Formulario %1)").arg(QLatin1String(formulario))}};
    };
    const Case cases[] = {
        apertura("the report browser opens", [] { return new frmPLANILLA; }, "frmPLANILLA"),
        apertura("the pending browser opens", [] { return new frmPENDFILE; }, "frmPENDFILE"),
        apertura("the controlled list opens", [] { return new frmControlados; }, "frmControlados"),
        apertura("the client totals open", [] { return new frmTOTCLI; }, "frmTOTCLI"),
        apertura("the product totals open", [] { return new frmTotProducto; }, "frmTotProducto"),
        apertura("the clients open", [] { return new frmCLIENTES; }, "frmCLIENTES"),
        apertura("the products open", [] { return new frmPRODUCTO; }, "frmPRODUCTO"),
        apertura("the transport companies open", [] { return new frmTRANSPOR; }, "frmTRANSPOR"),
        apertura("the drivers open", [] { return new frmChoferes; }, "frmChoferes"),
        apertura("the chassis open", [] { return new frmChasis; }, "frmChasis"),
        apertura("the trailers open", [] { return new frmAcoplados; }, "frmAcoplados"),
        apertura("the operators open", [] { return new frmOperarios; }, "frmOperarios"),
        apertura("the vehicles open", [] { return new frmVehiculos; }, "frmVehiculos"),
        {"a filter of the report browser",
         usada<frmPLANILLA>(ventana,
                            [](frmPLANILLA &w) {
                                // Registered before the double-click that opens the filter, so the
                                // dialog is answered as soon as it becomes modal.
                                whenModal<frmFiltro>([](frmFiltro &d) {
                                    d.TxtDato->setText(QStringLiteral("TRANSPORTES"));
                                    d.CmdOkDato->click();
                                });
                                w.Lbl_Dato_DblClick(8); // the transport company's name
                            }),
         {Msg::OK}, {referencia}, {QStringLiteral("Rutina: Leer_Lista (Formulario frmPLANILLA)")}},
        {"an order of the report browser",
         usada<frmPLANILLA>(ventana, [](frmPLANILLA &w) { w.Lbl_Campo_DblClick(8); }),
         {Msg::OK}, {referencia}, {QStringLiteral("Rutina: Leer_Lista (Formulario frmPLANILLA)")}},
        {"a reprint from the report browser",
         usada<frmPLANILLA>(ventana, [](frmPLANILLA &w) { w.Cmd_Ticket_Click(); }),
         {Msg::Yes, Msg::OK}, {QStringLiteral("Desea imprimir Ticket? "), referencia},
         {QStringLiteral("Rutina: Cmd_Ticket_Click (Formulario frmPLANILLA)")}},
        {"the reports deleted from the report browser",
         usada<frmPLANILLA>(ventana, [](frmPLANILLA &w) { w.cmdDelete_Click(); }),
         {Msg::OK, Msg::OK},
         {QStringLiteral("Desea eliminar los reportes del 1 al 1 ? "), QStringLiteral("No se puede eliminar el registro.")},
         {QStringLiteral("Rutina: cmdDelete_Click (Formulario frmPLANILLA)")}},
        {"a pending weighing deleted",
         usada<frmPENDFILE>(ventana, [](frmPENDFILE &w) { w.cmdDelete_Click(); }),
         {Msg::OK, Msg::OK},
         {QStringLiteral("Desea eliminar el pendiente XYZ789 ? "), QStringLiteral("No se pudo eliminar el pendiente.")},
         {QStringLiteral("Rutina: cmdDelete_Click (Formulario frmPENDFILE)")}},
        {"a client saved",
         usada<frmCLIENTES>(ventana,
                            [](frmCLIENTES &w) {
                                // Edit, change field 0, then save. Only the save reaches the
                                // stopped server.
                                w.cmdEditar_Click();
                                w.Fijar_Texto(0, QStringLiteral("ACME SA"));
                                w.cmdActualizar_Click();
                            }),
         {Msg::OK}, {QStringLiteral("No se pudo guardar el registro: ")},
         {QStringLiteral("Rutina: cmdActualizar_Click (Formulario frmCLIENTES)")}},
        {"a client deleted",
         usada<frmCLIENTES>(ventana, [](frmCLIENTES &w) { w.cmdDelete_Click(); }),
         {Msg::OK, Msg::OK},
         {QStringLiteral("Desea eliminar el cliente ACME ? "), QStringLiteral("No se puede eliminar el registro.")},
         {QStringLiteral("Rutina: cmdDelete_Click (Formulario frmCLIENTES)")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Runs with the server still up and returns the action for after the stop.
        const std::function<void()> accion = c.preparar();
        // Stops the loop once a fatal failure is on record, instead of running further cases on a
        // broken state.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(servidor.detener()) << servidor.error().toStdString();
        QFile::remove(path(QStringLiteral("Datos.log")));
        dialogos.clear();
        for (int respuesta : c.respuestas)
            dialogos.answer(respuesta);
        comoAccion(accion);

        const QStringList textos = dialogos.texts();
        EXPECT_EQ(textos.size(), c.textos.size()) << textos.join('\n').toStdString();
        // Only the overlapping entries are compared, since a size mismatch was already reported
        // above.
        for (qsizetype i = 0; i < std::min(textos.size(), c.textos.size()); ++i)
            EXPECT_TRUE(textos[i].startsWith(c.textos[i])) << textos[i].toStdString();
        EXPECT_EQ(dialogos.pending(), 0);
        const QString log = QString::fromLatin1(readFile(QStringLiteral("Datos.log")));
        EXPECT_EQ(rutinasLog(), c.rutinas) << log.toStdString();
        EXPECT_EQ(log.count(QStringLiteral("Causa: ")), c.rutinas.size())
            << "each block gives the cause: " << log.toStdString();
        // Deleting the window also ends the pointer the action captured, so the action must not
        // run after this line.
        ventana.reset();
        // Restarted so the next case's preparation finds the server running.
        ASSERT_TRUE(servidor.iniciar()) << servidor.error().toStdString();
    }
}

} // namespace
