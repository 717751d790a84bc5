// A PostgreSQL server that stops answering in the middle of an operator's action: the action
// waits for it once. After its statement on a kept connection was cut, no step of the same
// action connects to that server again, even after a box the action showed was answered; the
// next action tries again and finds the server that went on.

#include "common/ComoAccion.h"
#include "common/ServidorPostgres.h"
#include "platform/Conexion.h"
#include "platform/RuntimeError.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <functional>

namespace {

// What a step did: "hecho", or the text of its failure.
QString resultado(const std::function<void()> &paso)
{
    try {
        paso();
    } catch (const RuntimeError &e) {
        return e.description();
    }
    return QStringLiteral("hecho");
}

QString abrirYLeer(const QString &cadena)
{
    return resultado([&] {
        Conexion c;
        c.Open(cadena);
        c.Execute(QStringLiteral("SELECT 1"));
    });
}

// What the operator answers in a box the action shows, in the box's own loop.
void enCaja(const std::function<void()> &respuesta)
{
    comoAccion(respuesta);
}

class ServidorSilenciosoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(servidor.iniciar()) << servidor.error().toStdString();
        cadena = servidor.cadena() + QStringLiteral(";Connect Timeout=1");
        otraBase = servidor.cadena(QStringLiteral("template1")) + QStringLiteral(";Connect Timeout=1");
        guardada.Open(cadena);
        guardada.Execute(QStringLiteral("SELECT 1"));
    }

    ServidorPostgres servidor;
    QString cadena;
    QString otraBase; // another database of the same server
    Conexion guardada; // a connection kept open, as a window keeps its list's
    const QString corte = QStringLiteral("El servidor de la base de datos no respondió en 1 s: se cortó la conexión.");
};

TEST_F(ServidorSilenciosoTest, AnActionWhoseStatementWasCutOpensNoNewConnectionToThatServer)
{
    const quint64 cortadas = Conexion::Cortadas_Del_Hilo();
    QStringList pasos;
    {
        const Congelado congelado(servidor);
        ASSERT_TRUE(congelado.ok()) << servidor.error().toStdString();
        comoAccion([&] {
            pasos << resultado([&] { guardada.Execute(QStringLiteral("SELECT 1")); });
            // A new connection would wait its own limit and then say the connecting timed out.
            pasos << abrirYLeer(cadena);
            pasos << abrirYLeer(otraBase);
            // The operator answers a box the failure showed; the action goes on after it.
            enCaja([] {});
            pasos << abrirYLeer(cadena);
        });
    }
    EXPECT_EQ(pasos, QStringList(4, corte));
    EXPECT_EQ(Conexion::Cortadas_Del_Hilo(), cortadas + 1) << "one wait";

    // The server went on: the next action connects again.
    comoAccion([&] { pasos = {abrirYLeer(cadena), abrirYLeer(otraBase)}; });
    EXPECT_EQ(pasos, (QStringList{"hecho", "hecho"}));
}

// Without an event loop running, nothing bounds an action: each opening tries again, as a
// thread of its own or a caller outside the loop always did.
TEST_F(ServidorSilenciosoTest, OutsideAnEventLoopEachOpeningTriesAgain)
{
    QStringList pasos;
    {
        const Congelado congelado(servidor);
        ASSERT_TRUE(congelado.ok()) << servidor.error().toStdString();
        pasos << resultado([&] { guardada.Execute(QStringLiteral("SELECT 1")); });
    }
    pasos << abrirYLeer(cadena);
    EXPECT_EQ(pasos, (QStringList{corte, "hecho"}));
}

} // namespace
