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
#include <QImage>
#include <QScreen>
#include <QSqlQuery>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

// The texts the progress windows had each time one was painted, one note for each new text.
class Pintados : public QObject
{
public:
    Pintados() { QCoreApplication::instance()->installEventFilter(this); }
    ~Pintados() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        auto *ventana = qobject_cast<frmActualizacion *>(objeto);
        if (ventana && evento->type() == QEvent::Paint && (textos.isEmpty() || textos.back() != ventana->labelText()))
            textos << ventana->labelText();
        return false;
    }
    QStringList textos;
};

// Where the indexes of the test's database stand, read as another run of the program would.
Estado_Indices estadoDe(const TestDatabase &base)
{
    Conexion conexion;
    conexion.AbrirParaAlinear(base.cadena());
    Estado_Indices estado = Leer_Estado_Indices(conexion.db(), conexion.motor());
    estado.pasos.clear(); // they would run on a connection given back: the counts are kept
    conexion.Close();
    Nueva_Corrida();
    return estado;
}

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

    // From the next turn of the event loop on, notes each new text of the progress window at
    // the turns while it is up, and tries to close it there with Escape and its close box.
    void seguirVentana()
    {
        QTimer::singleShot(0, [this] {
            auto *ventana = qobject_cast<frmActualizacion *>(QApplication::activeModalWidget());
            if (!ventana)
                return;
            if (rotulos.isEmpty() || rotulos.back() != ventana->labelText())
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

// "Actualizando ...: n de m" for n from `desde` to m.
QStringList actualizando(int desde, int m)
{
    QStringList textos;
    for (int n = desde; n <= m; ++n)
        textos << QStringLiteral("Actualizando los índices de la base de datos: %1 de %2").arg(n).arg(m);
    return textos;
}

TEST_P(ActualizacionInicioTest, AnOldDatabaseIsUpdatedBehindAProgressWindowBeforeTheLogin)
{
    const QMap<QString, QString> esquema = Indices_Base(*base);
    const Estado_Indices nuevo = estadoDe(*base);
    const QStringList cambiados = Base_Vieja(*base);
    Nueva_Corrida();
    const Estado_Indices viejo = estadoDe(*base);
    const int total = viejo.total;
    // The count holds the changes made as done: one total before, during and after.
    EXPECT_EQ(total, nuevo.total);
    EXPECT_EQ(viejo.hechos, total - int(cambiados.size()));

    Pintados pintados;
    seguirVentana();
    EXPECT_FALSE(Main());
    // Each step's text painted before it ran, the first one too.
    EXPECT_EQ(pintados.textos, actualizando(viejo.hechos + 1, total));
    EXPECT_EQ(rotulos, actualizando(viejo.hechos + 1, total));
    EXPECT_EQ(botones, 0);
    EXPECT_FALSE(cerrada) << "Escape or the close box closed the progress window";
    EXPECT_EQ(shown, QStringList({"frmLogin1"}));
    EXPECT_EQ(Indices_Base(*base), esquema);
    EXPECT_EQ(estadoDe(*base).total, total);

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
    Conexion escritura; // the other workstation's step, writing
    escritura.Open(base->cadena());
    Base_Vieja(*base);
    Nueva_Corrida();
    // Another workstation at work on it.
    Actualizacion_Indices otro;
    otro.Abrir(base->cadena());
    const Estado_Indices estado = otro.Estado();
    const QList<Paso_Indices> &pasos = estado.pasos;
    ASSERT_EQ(pasos.size(), 5);
    const int total = estado.total;
    ASSERT_TRUE(otro.Tomar());
    Nueva_Corrida();

    // Asked before the catalogue is read: a step writing keeps it from being read meanwhile.
    QSqlQuery bloqueo(escritura.db());
    ASSERT_TRUE(bloqueo.exec(base->motor() == Motor::SQLite ? "BEGIN EXCLUSIVE" : "BEGIN"));
    if (base->motor() == Motor::PostgreSQL) {
        ASSERT_TRUE(bloqueo.exec("LOCK TABLE Reporte IN ACCESS EXCLUSIVE MODE"));
    }
    const QString pregunta = QStringLiteral("La base de datos se está actualizando en otro puesto. ¿Desea esperar a que "
                                            "termine?\n\nSi responde No, el programa se cerrará.");
    scripted().answer(Msg::No);
    EXPECT_FALSE(Main());
    expectLastMessage(pregunta, Msg::YesNo | Msg::Question, QString());
    EXPECT_EQ(shown, QStringList()) << "the program opened beside the workstation at work";
    ASSERT_TRUE(bloqueo.exec("ROLLBACK"));
    EXPECT_FALSE(Indices_Base(*base).contains("ix_pendientes_patente_ci"));

    // Waiting: the window follows the other workstation's steps, counted as it counts them,
    // and makes those it left.
    Nueva_Corrida();
    scripted().answer(Msg::Yes);
    QStringList esperando;
    Pintados pintados;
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
    const QString otroPuesto = QStringLiteral("Otro puesto actualiza los índices de la base de datos: %1 de %2");
    const int hechos = total - 5;
    EXPECT_EQ(esperando, QStringList({otroPuesto.arg(hechos + 1).arg(total), otroPuesto.arg(hechos + 3).arg(total)}));
    EXPECT_EQ(rotulos, actualizando(hechos + 3, total));
    EXPECT_EQ(pintados.textos.mid(pintados.textos.indexOf(actualizando(hechos + 3, total).front())),
              actualizando(hechos + 3, total));
    EXPECT_EQ(shown, QStringList({"frmLogin1"}));
    EXPECT_EQ(Indices_Base(*base), esquema);
}

// While a step waits for another workstation's write to end, the window shows that step's text
// painted on the screen and the program serves its event loop (and so answers the desktop);
// the write is kept.
TEST_P(ActualizacionInicioTest, TheWindowStaysPaintedAndTheProgramAnswersWhileAnIndexIsBuilt)
{
    const QMap<QString, QString> esquema = Indices_Base(*base);
    Conexion puesto; // another workstation
    puesto.Open(base->cadena());
    Base_Vieja(*base);
    Nueva_Corrida();
    const Estado_Indices viejo = estadoDe(*base);
    // Its client written but not yet committed: the first step, the clients' names' index, waits.
    puesto.BeginTransEscritura();
    puesto.Execute(QStringLiteral("INSERT INTO Clientes (CODIGO, NOMBRE) VALUES (2, 'Ñandú Sur')"));

    const QString primero = actualizando(viejo.hechos + 1, viejo.total).front();
    bool pintada = false; // the screen shows the window as it is, the first step's text in it
    int vueltas = 0;      // turns of the event loop since, the first step's text still up
    std::function<void()> vuelta = [&] {
        auto *ventana = qobject_cast<frmActualizacion *>(QApplication::activeModalWidget());
        const bool primera = ventana && ventana->labelText() == primero;
        if (primera && !pintada)
            pintada = ventana->screen()->grabWindow(ventana->winId()).toImage().convertToFormat(QImage::Format_RGB32)
                      == ventana->grab().toImage().convertToFormat(QImage::Format_RGB32);
        else if (primera)
            ++vueltas;
        if (primera && vueltas < 3)
            QTimer::singleShot(0, vuelta);
        else
            puesto.CommitTrans();
    };
    QTimer::singleShot(0, vuelta);
    EXPECT_FALSE(Main());
    EXPECT_TRUE(pintada) << "the first step's text was not on the screen";
    EXPECT_EQ(vueltas, 3) << "the event loop stood still while the first index was built";
    EXPECT_FALSE(puesto.EnTransaccion());
    EXPECT_EQ(Indices_Base(*base), esquema);
    EXPECT_EQ(base->valor("SELECT NOMBRE FROM Clientes WHERE CODIGO = 2").toString(), QStringLiteral("Ñandú Sur"));
}

} // namespace
