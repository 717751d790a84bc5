// A PostgreSQL server that is down while the weighing window is open: every connection to it is
// refused at once. Each action tells the operator once, and its failure is one block in
// Datos.log, naming the action's routine and giving the engine's reason.

#include "weighing/PasadaTest.h"

#include "common/ComoAccion.h"
#include "common/ServidorCaido.h"
#include "common/TestDatabase.h"
#include "foundation/Globals.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {
using namespace pasadas;

class ServidorRehusaTest : public PasadaTest
{
protected:
    void SetUp() override
    {
        PasadaTest::SetUp();
        ajuste(QStringLiteral("EncuestarPT"), 0, QStringLiteral("Control_Vehicular"));
    }
    // Every table on `cadena`.
    static void direccionar(const QString &cadena)
    {
        for (const QString &palabra : Palabras_Tabla())
            Fijar_Tabla(palabra, cadena, TestDatabase::tablaDe(palabra));
    }
};

TEST_F(ServidorRehusaTest, EachActionIsOneBoxAndItsBlockGivesTheEnginesReason)
{
    abrirConLectura(12000.3);
    w->show();
    const QString patente2 = QStringLiteral("Error de validacion Nº 400.\rError al actualizar la patente.(2)");
    struct Case {
        const char *name;
        std::function<void()> preparar; // with the database reachable
        std::function<void()> accion;
        QList<int> respuestas;
        QStringList textos;
        QStringList rutinas; // of the blocks, in order
    };
    const Case cases[] = {
        {"a key of the second pass's plate", [&] { teclearPatente(QStringLiteral("ABC12")); },
         [] { QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3")); }, {Msg::OK}, {patente2},
         {QStringLiteral("Rutina: Cambia_Patente_2")}},
        // The tab empties the truck it showed: the lookups its boxes run as they empty meet the
        // same outage within the same key, and add no block of their own.
        {"a key of the second pass's plate with a truck shown",
         [&] {
             sql(QStringLiteral("INSERT INTO Pendientes (PATENTE, T_NOMBRE, R_NOMBRE, D_NOMBRE, P_NOMBRE, PESO, FECHA_1, "
                                "HORA_1, TICKET, BALPAS1, CONTROLV) VALUES ('LMN456', 'TRANSPORTES SUR', 'ACME', "
                                "'ACME', 'MAIZ', 15000.3, '2026-12-13', '08:00:01', 43, 'BALANZA A', 1)"));
             teclearPatente(QStringLiteral("LMN456"));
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
        direccionar(base->cadena());
        c.preparar();
        QFile::remove(path(QStringLiteral("Datos.log")));
        dialogos.clear();
        for (int respuesta : c.respuestas)
            dialogos.answer(respuesta);
        direccionar(Cadena_Rehusada());
        comoAccion(c.accion);

        EXPECT_EQ(dialogos.texts(), c.textos);
        EXPECT_EQ(dialogos.pending(), 0);
        const QString log = QString::fromLatin1(readFile(QStringLiteral("Datos.log")));
        EXPECT_EQ(rutinasLog(), c.rutinas) << log.toStdString();
        EXPECT_EQ(log.count(QStringLiteral("Causa: connection to server at \"127.0.0.1\"")), c.rutinas.size())
            << "each block gives the engine's reason: " << log.toStdString();
    }
}

} // namespace
