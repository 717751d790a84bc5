// A first pass on PostgreSQL talks to the server twice: once before the accept question (the
// counter for the capture line and the plate's pending row), once after the answer (the row
// stored, the plate's control-station row removed, both lists read). What that exchange cannot
// store is stored the careful way, with its checks and messages.

#include "common/OtraHerramienta.h"
#include "platform/Conexion.h"
#include "weighing/PasadaTest.h"

#include <QPushButton>

#include <functional>

namespace {
using namespace pasadas;

class PrimeraPostgresTest : public PasadaTest
{
protected:
    Motor motorDePrueba() const override { return Motor::PostgreSQL; }
    void SetUp() override
    {
        PasadaTest::SetUp();
        Conexion::Contar_Vueltas(true);
    }
    void TearDown() override
    {
        Conexion::Contar_Vueltas(false);
        PasadaTest::TearDown();
    }
    void otra(const QString &sql) { Otra_Herramienta(*base, sql); }
    QString contador() { return valor("SELECT VALOR FROM " + tabla("Global") + " WHERE UPPER(VARIABLE) = 'TICKET'").toString(); }
    qint64 controlados() { return valor("SELECT COUNT(*) FROM " + tabla("Controlados")).toLongLong(); }
    QVariant ticketDe(const QString &patente)
    {
        return valor("SELECT TICKET FROM " + tabla("Pendientes") + " WHERE PATENTE = '" + patente + "'");
    }

    // Exchanges with the server of one press of the first-pass button, the weight accepted
    // (and the refusal after it acknowledged when `rechazada`): before the question and after
    // it. `alPreguntar` runs while the question is open.
    Vueltas pasar(const QString &patente, const std::function<void()> &alPreguntar = {}, bool rechazada = false)
    {
        describir(patente);
        leer(12000.3);
        dialogos.answer(Msg::Yes);
        if (rechazada)
            dialogos.answer(Msg::OK);
        const Vueltas vueltas = contarVueltas([this] { w->cmdActualizar1->click(); }, alPreguntar);
        EXPECT_EQ(dialogos.pending(), 0);
        return vueltas;
    }
};

TEST_F(PrimeraPostgresTest, APassAsksAfterOneExchangeAndStoresInOneMoreOrTheCarefulWay)
{
    otra("INSERT INTO " + tabla("Global") + " (VARIABLE, VALOR, DESCRIPCION) VALUES ('TICKET', '7', '-')");
    controlado("KLM300");
    controlado("ZZ1");
    abrirConLectura(12000.3);

    const Vueltas primera = pasar("KLM300");
    EXPECT_EQ(primera.antes, 1);
    // The pass's own writes and lists take one; clearing the tab looks up its emptied
    // transport box, which may take another.
    EXPECT_LE(primera.despues, 2);
    EXPECT_EQ(ticketDe("KLM300").toInt(), 7);
    EXPECT_EQ(valor("SELECT PESO FROM " + tabla("Pendientes")).toDouble(), 12000.3);
    EXPECT_EQ(contador(), "8");
    EXPECT_EQ(controlados(), 1) << "the plate's control-station row is removed";
    EXPECT_EQ(w->DBCombo_Patente_2->findText("KLM300"), 0);
    EXPECT_TRUE(w->DBCombo_Patente->currentText().isEmpty());
    EXPECT_TRUE(readFile("Vorta.log").startsWith("7, KLM300, ACO1, 12345, JUAN, "));

    // A number another tool stored is skipped as the careful take skips it.
    otra("INSERT INTO " + tabla("Reporte") + " (TICKET, PATENTE, FECHA_1, FECHA_2, TM) VALUES "
         "(8, 'OTRO', '2026-12-13', '2026-12-13', FALSE)");
    pasar("NOP456");
    EXPECT_EQ(ticketDe("NOP456").toInt(), 9);
    EXPECT_EQ(contador(), "10");

    // Another workstation stores the plate while the question is open: refused as before, the
    // control-station row kept, the number the careful take drew lost.
    const qsizetype preguntas = dialogos.texts().size();
    pasar("ZZ1", [this] {
        otra("INSERT INTO " + tabla("Pendientes") + " (PATENTE, PESO, FECHA_1, HORA_1, TICKET, BALPAS1, CONTROLV) "
             "VALUES ('zz1', 9000.6, '2026-12-13', '08:00:01', 50, 'B', TRUE)");
    }, true);
    EXPECT_EQ(dialogos.texts().mid(preguntas),
              (QStringList{dialogos.texts().value(preguntas), "¡Este vehiculo se encuentra pendiente!"}));
    EXPECT_EQ(pendientes(), 3);
    EXPECT_EQ(controlados(), 1);
    EXPECT_EQ(contador(), "11");
}

} // namespace
