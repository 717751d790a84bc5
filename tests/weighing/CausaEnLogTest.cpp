// A pass the database fails leaves in "Datos.log" what the engine said, so that whoever looks
// after the workstation sees why the box said "No se pudo guardar el pendiente.".

#include "common/OtraHerramienta.h"
#include "weighing/PasadaTest.h"

#include <QPushButton>
#include <QSqlQuery>
#include <QThread>
#include <thread>

namespace {
using namespace pasadas;

class CausaEnLogTest : public PasadaTest, public ::testing::WithParamInterface<Motor>
{
protected:
    Motor motorDePrueba() const override { return GetParam(); }
    void SetUp() override
    {
        PasadaTest::SetUp();
        ajuste(QStringLiteral("EncuestarPT"), 0, QStringLiteral("Control_Vehicular"));
    }

    // Presses the first-pass button on a described truck, accepting the weight; gives the
    // message of the failure.
    QString pasarPrimera()
    {
        describir(QStringLiteral("AB123"));
        dialogos.answer(Msg::Yes); // the weight
        dialogos.answer(Msg::OK);  // the failure
        w->cmdActualizar1->click();
        return dialogos.texts().value(dialogos.texts().size() - 1);
    }
    QString log() const { return QString::fromLatin1(readFile(QStringLiteral("Datos.log"))); }
};

TEST_P(CausaEnLogTest, APendingRowTheDatabaseRefusesLeavesTheEnginesTextInTheLog)
{
    abrirConLectura(12000.3);
    Otra_Herramienta_Rechaza(*base, tabla("Pendientes"), QStringLiteral("INSERT"),
                             QStringLiteral("No space left on device"));
    EXPECT_EQ(pasarPrimera(), QStringLiteral("Error de validacion Nº 110.\rNo se pudo guardar el pendiente."));
    const QString bloque = log();
    const qsizetype mensaje = bloque.indexOf(QStringLiteral("\r\nNo se pudo guardar el pendiente.\r\n"));
    const qsizetype causa = bloque.indexOf(QStringLiteral("\r\nCausa: "));
    EXPECT_TRUE(mensaje >= 0 && causa > mensaje) << bloque.toStdString();
    EXPECT_TRUE(bloque.indexOf(QStringLiteral("No space left on device"), causa) > causa) << bloque.toStdString();
    EXPECT_EQ(pendientes(), 0);
}

VORTA_ON_BOTH_ENGINES(CausaEnLogTest);

class CausaEnLogPostgres : public CausaEnLogTest
{
protected:
    Motor motorDePrueba() const override { return Motor::PostgreSQL; }
};

// Ends, from a connection of its own, every connection of the database that waits for a lock,
// once one does.
void Terminar_Al_Esperar(const QString &cadena)
{
    Conexion c;
    c.Open(cadena);
    for (int intento = 0; intento < 20000; ++intento) {
        QSqlQuery q(c.db());
        if (q.exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                  "WHERE datname = current_database() AND wait_event_type = 'Lock'"))
            && q.next())
            return;
        QThread::msleep(1);
    }
    ADD_FAILURE() << "ninguna conexión esperó el bloqueo";
}

TEST_F(CausaEnLogPostgres, AConnectionEndedWhileInUseLeavesItsCauseInTheLog)
{
    abrirConLectura(12000.3);
    // Another workstation holds the pending table, so the pass's connection waits on it, and
    // the server ends that connection meanwhile.
    Conexion otra;
    otra.Open(base->cadena());
    otra.BeginTrans();
    otra.Execute(QStringLiteral("LOCK TABLE pendientes IN EXCLUSIVE MODE"));
    std::thread terminar(Terminar_Al_Esperar, base->cadena());
    const QString mensaje = pasarPrimera();
    terminar.join();
    otra.RollbackTrans();
    EXPECT_EQ(mensaje, QStringLiteral("Error de validacion Nº 110.\rNo se pudo guardar el pendiente."));
    const QString bloque = log();
    EXPECT_TRUE(bloque.contains(QStringLiteral("\r\nCausa: ")) && bloque.contains(QStringLiteral("administrator command")))
        << bloque.toStdString();
    EXPECT_EQ(pendientes(), 0);
}

} // namespace
