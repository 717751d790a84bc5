// A second pass on PostgreSQL talks to the server twice: once when the plate is typed (the
// pending row and the plate's chassis), once after the answer (the report row stored, its
// pending row removed, both lists read). What that exchange cannot store is stored the careful
// way, with its checks and messages.

#include "common/OtraHerramienta.h"
#include "platform/Conexion.h"
#include "weighing/PasadaTest.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <functional>

namespace {
using namespace pasadas;

class SegundaPostgresTest : public PasadaTest
{
protected:
    Motor motorDePrueba() const override { return Motor::PostgreSQL; }
    void SetUp() override
    {
        PasadaTest::SetUp();
        ajuste(QStringLiteral("Copias_2"), 0);
        ajuste(QStringLiteral("EncuestarPT"), 0, QStringLiteral("Control_Vehicular"));
        Conexion::Contar_Vueltas(true);
    }
    void TearDown() override
    {
        Conexion::Contar_Vueltas(false);
        PasadaTest::TearDown();
    }
    void otra(const QString &sql) { Otra_Herramienta(*base, sql); }
    void pendiente(const QString &patente, qint32 ticket)
    {
        otra("INSERT INTO " + tabla("Pendientes")
             + " (PATENTE, T_NOMBRE, P_NOMBRE, ACOPLADO, CHOFER, DNI, PESO, "
               "FECHA_1, HORA_1, TICKET, BALPAS1, CONTROLV, CANTPASADASMALAS, ULTIMALECTURAMALA) VALUES ('"
             + patente + "', 'TRANSPORTES SUR', 'MAIZ', 'ACO1', 'JUAN', 12345, 15000.3, '2026-12-13', '08:00:01', "
             + QString::number(ticket) + ", 'BALANZA A', TRUE, 0, 41000)");
    }
    // Exchanges with the server of typing `patente` into the second-pass tab.
    qint64 tipear(const QString &patente)
    {
        w->tbsOptions->setCurrentIndex(1);
        const qint64 inicio = Conexion::Vueltas_Del_Hilo();
        w->DBCombo_Patente_2->setEditText(patente);
        return Conexion::Vueltas_Del_Hilo() - inicio;
    }
    // Exchanges after the answer of one press of the capture button, the weight accepted;
    // `alPreguntar` runs while the question is open, `respuestas` answer what follows it.
    qint64 pasar(const std::function<void()> &alPreguntar = {}, const QList<int> &respuestas = {})
    {
        leer(42000.6);
        dialogos.answer(Msg::Yes);
        for (int respuesta : respuestas)
            dialogos.answer(respuesta);
        const Vueltas vueltas = contarVueltas([this] { w->cmdActualizar2->click(); }, alPreguntar);
        EXPECT_EQ(dialogos.pending(), 0);
        return vueltas.despues;
    }
};

TEST_F(SegundaPostgresTest, APassLoadsInOneExchangeAndStoresInOneMoreOrTheCarefulWay)
{
    otra("UPDATE " + tabla("TChasis") + " SET PESO_MAX = 30000 WHERE TIPO = 3");
    otra("UPDATE " + tabla("TAcoplados") + " SET PESO_MAX = 15000 WHERE TIPO = 5");
    otra("INSERT INTO " + tabla("Chasis") + " (PATENTE, TIPO, TARA) VALUES ('abc123', 3, 9000.6)");
    otra("INSERT INTO " + tabla("Acoplados") + " (PATENTE, TIPO, TARA) VALUES ('aco1', 5, 6000.3)");
    pendiente("ABC123", 41);
    pendiente("OTRO99", 42);
    pendiente("ZZ1234", 43);
    abrir();
    // The run's first statement on the database brings it in line first.
    tipear("NADA00");

    // The chassis and the trailer come with the pending row (the first truck also looks up the
    // master data its boxes name).
    tipear("ABC123");
    EXPECT_EQ(w->Label_ticket_2->text(), "41");
    EXPECT_EQ(w->PesoMax2, 30000 + 15000);
    EXPECT_EQ(pasar(), 1);
    EXPECT_EQ(dialogos.texts().size(), 1) << dialogos.texts().join('\n').toStdString();
    EXPECT_EQ(valor("SELECT PATENTE || '|' || TICKET || '|' || BRUTO || '|' || TARA || '|' || NETO || '|' || TM || '|' "
                    "|| OPCION1 || '|' || PI || '|' || PM || '|' || CONTROLV || '|' || OPCION2 || '|' || HORA_1 || '|' "
                    "|| HORA_2 || '|' || FECHA_2 || '|' || OPERADOR || '|' || CHOFER || '|' || DNI || '|' || VALOR1 || "
                    "'|' || CANTPASADASMALAS || '|' || ULTIMALECTURAMALA || '|' || CTRLPESOMAX FROM "
                    + tabla("Reporte"))
                  .toString()
                  .toStdString(),
              "ABC123|41|42000.6|15000.3|27000.3|false|false|false|false|true|0|08:00:01|09:05:07|2026-12-14|ANA|"
              "JUAN|12345|0|0|41000|true");
    EXPECT_EQ(pendientes(), 2);
    EXPECT_EQ(w->DBCombo_Patente_2->findText("ABC123"), -1) << "the lists came after the commit";
    EXPECT_NE(w->DBCombo_Patente_2->findText("OTRO99"), -1);
    EXPECT_TRUE(w->DBCombo_Patente_2->currentText().isEmpty());

    // Another workstation stores the ticket while the question is open: refused as before with
    // the careful path's message, the truck still pending.
    // The trailer's type row is read apart for the maximum.
    EXPECT_EQ(tipear("OTRO99"), 2);
    pasar([this] { otra("INSERT INTO " + tabla("Reporte") + " (TICKET, PATENTE, TM) VALUES (42, 'VIEJO', FALSE)"); },
          {Msg::OK});
    EXPECT_EQ(dialogos.texts().last(), "Error de validacion Nº 203.\rYa existe el Ticket 42 en la tabla Reporte.");
    EXPECT_EQ(valor("SELECT PATENTE FROM " + tabla("Reporte") + " WHERE TICKET = 42").toString(), "VIEJO");
    EXPECT_EQ(pendientes(), 2);

    // A truck kept pending by an intermediate weighing stays in the list the pass refills.
    ajuste(QStringLiteral("Repesada"), 1);
    otra("INSERT INTO " + tabla("Global") + " (VARIABLE, VALOR, DESCRIPCION) VALUES ('TICKET', '90', '-')");
    tipear("ZZ1234");
    dialogos.answer(Msg::Yes);
    w->Chk_Repesada_2->setChecked(true);
    pasar({}, {Msg::Yes});
    EXPECT_EQ(valor("SELECT TICKET FROM " + tabla("Pendientes") + " WHERE PATENTE = 'ZZ1234'").toInt(), 90);
    EXPECT_NE(w->DBCombo_Patente_2->findText("ZZ1234"), -1);
}

} // namespace
