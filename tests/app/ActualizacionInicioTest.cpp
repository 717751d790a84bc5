#include "common/EngineDatabase.h"
#include "common/ModalDialogs.h"
#include "common/OtraHerramienta.h"
#include "common/ScriptedDialogs.h"
#include "app/Startup.h"
#include "app/frmActualizacion.h"
#include "app/frmMain.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "platform/ActualizacionIndices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

// Start-up on a program folder whose every table address names the test's database.
class ActualizacionInicioTest : public OnBothEngines<EngineDatabaseTest>
{
protected:
    void SetUp() override
    {
        OnBothEngines<EngineDatabaseTest>::SetUp();
        writeFile("vorta.ini", "");
        for (const QString &palabra : Palabras_Tabla()) {
            Guardar_Config("BaseDeDatos", "DataCS" + palabra, base->cadena(), true);
            Guardar_Config("BaseDeDatos", "DataTb" + palabra, TestDatabase::tablaDe(palabra), true);
        }
        Fijar_Ventana_Modal([this](const QString &nombre) {
            shown << nombre;
            return false;
        });
    }
    void TearDown() override
    {
        Fijar_Ventana_Modal({});
        for (const QString &palabra : Palabras_Tabla())
            Fijar_Tabla(palabra, QString(), QString());
        OnBothEngines<EngineDatabaseTest>::TearDown();
    }

    // From the next turn of the event loop on, notes the text of the progress window at every
    // turn while it is up, and tries to close it there with Escape and its close box.
    void seguirVentana()
    {
        QTimer::singleShot(0, [this] {
            auto *ventana = qobject_cast<frmActualizacion *>(QApplication::activeModalWidget());
            if (!ventana)
                return;
            rotulos << ventana->labelText();
            botones += int(ventana->findChildren<QAbstractButton *>().size());
            ventana->activateWindow();
            QApplication::setActiveWindow(ventana);
            // With nothing in it to take the focus, the window takes the keys.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : ventana, Qt::Key_Escape);
            ventana->close();
            cerrada = cerrada || !ventana->isVisible();
            seguirVentana();
        });
    }

    QStringList shown;   // start-up's modal windows, in order
    QStringList rotulos; // what the progress window said, turn by turn
    int botones = 0;
    bool cerrada = false;
};
VORTA_ON_BOTH_ENGINES(ActualizacionInicioTest);

QStringList actualizando(int m)
{
    QStringList textos;
    for (int n = 1; n <= m; ++n)
        textos << QStringLiteral("Actualizando los índices de la base de datos: %1 de %2").arg(n).arg(m);
    return textos;
}

TEST_P(ActualizacionInicioTest, AnOldDatabaseIsUpdatedBehindAProgressWindowBeforeTheLogin)
{
    const QMap<QString, QString> esquema = Indices_Base(*base);
    const QStringList cambiados = Base_Vieja(*base);
    Nueva_Corrida();

    seguirVentana();
    EXPECT_FALSE(Main());
    EXPECT_EQ(rotulos, actualizando(int(cambiados.size())));
    EXPECT_EQ(botones, 0);
    EXPECT_FALSE(cerrada) << "Escape or the close box closed the progress window";
    EXPECT_EQ(shown, QStringList({"frmLogin1"}));
    EXPECT_EQ(Indices_Base(*base), esquema);

    // Nothing left to do: no window.
    Nueva_Corrida();
    rotulos.clear();
    shown.clear();
    seguirVentana();
    EXPECT_FALSE(Main());
    EXPECT_EQ(rotulos, QStringList());
    EXPECT_EQ(shown, QStringList({"frmLogin1"}));
}

TEST_P(ActualizacionInicioTest, AStartWhileAnotherWorkstationUpdatesWaitsForItOrEnds)
{
    const QMap<QString, QString> esquema = Indices_Base(*base);
    Base_Vieja(*base);
    Nueva_Corrida();
    // Another workstation at work on it.
    Actualizacion_Indices otro;
    otro.Abrir(base->cadena());
    const QList<Paso_Indices> pasos = otro.Pasos();
    ASSERT_EQ(pasos.size(), 5);
    ASSERT_TRUE(otro.Tomar());
    Nueva_Corrida();

    const QString pregunta = QStringLiteral("La base de datos se está actualizando en otro puesto. ¿Desea esperar a que "
                                            "termine?\n\nSi responde No, el programa se cerrará.");
    scripted().answer(Msg::No);
    EXPECT_FALSE(Main());
    expectLastMessage(pregunta, Msg::YesNo | Msg::Question, QString());
    EXPECT_EQ(shown, QStringList()) << "the program opened beside the workstation at work";
    EXPECT_FALSE(Indices_Base(*base).contains("ix_pendientes_patente_ci"));

    // Waiting: the window follows the other workstation's steps, and makes those it left.
    Nueva_Corrida();
    scripted().answer(Msg::Yes);
    QStringList esperando;
    whenModal<frmActualizacion>([&](frmActualizacion &espera) {
        espera.Probar();
        esperando << espera.labelText();
        otro.Dar(pasos[0]);
        otro.Dar(pasos[1]);
        espera.Probar();
        esperando << espera.labelText();
        EXPECT_TRUE(espera.isVisible());
        otro.Soltar();
        espera.Probar();
        EXPECT_FALSE(espera.isVisible());
        seguirVentana();
    });
    EXPECT_FALSE(Main());
    const QString otroPuesto = QStringLiteral("Otro puesto actualiza los índices de la base de datos: %1 de 5");
    EXPECT_EQ(esperando, QStringList({otroPuesto.arg(1), otroPuesto.arg(3)}));
    EXPECT_EQ(rotulos, actualizando(3));
    EXPECT_EQ(shown, QStringList({"frmLogin1"}));
    EXPECT_EQ(Indices_Base(*base), esquema);
}

} // namespace
