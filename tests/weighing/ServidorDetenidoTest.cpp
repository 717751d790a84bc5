// A PostgreSQL server that stops where it stands (a paused machine, a stuck disk) while the
// weighing window keeps connections to it: each action waits for it no longer than the
// connection timeout, then tells the operator as for a lost connection, and the next action
// after the server went on works.

#include "weighing/PasadaTest.h"

#include "common/ComoAccion.h"
#include "common/ModalDialogs.h"
#include "common/ServidorPostgres.h"
#include "common/TestDatabase.h"
#include "foundation/Globals.h"
#include "foundation/frmFiltro.h"
#include "records/frmPLANILLA.h"
#include "tickets/ValoresTicket.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {
using namespace pasadas;

class ServidorDetenidoTest : public PasadaTest
{
protected:
    void SetUp() override
    {
        PasadaTest::SetUp();
        ajuste(QStringLiteral("Copias_2"), 0);
        ajuste(QStringLiteral("EncuestarPT"), 0, QStringLiteral("Control_Vehicular"));
        ASSERT_TRUE(servidor.iniciar()) << servidor.error().toStdString();
        Base_Vorta(servidor);
        // A second's wait: the window's connections are its own, apart from the test's.
        for (const QString &palabra : Palabras_Tabla())
            Fijar_Tabla(palabra, cadena() + QStringLiteral(";Connect Timeout=1"), TestDatabase::tablaDe(palabra));
    }
    void TearDown() override
    {
        servidor.reanudar();
        PasadaTest::TearDown();
    }
    QString cadena() const { return servidor.cadena(QStringLiteral("vorta")); }
    // What another workstation reads or writes.
    QVariant otra(const QString &sql)
    {
        Conexion c;
        c.Open(cadena());
        QSqlQuery &q = c.Consultar(sql, {});
        const QVariant valor = q.next() ? q.value(0) : QVariant();
        q.finish();
        c.Close();
        return valor;
    }
    qint64 contar(const QString &tabla, const QString &patente)
    {
        return otra(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PATENTE = '%2'").arg(tabla, patente)).toLongLong();
    }
    void pendiente(const QString &patente, int ticket)
    {
        otra(QStringLiteral("INSERT INTO Pendientes (PATENTE, T_NOMBRE, P_NOMBRE, PESO, FECHA_1, HORA_1, TICKET, "
                            "BALPAS1, CONTROLV) VALUES ('%1', 'TRANSPORTES SUR', 'MAIZ', 15000.3, '2026-12-13', "
                            "'08:00:01', %2, 'BALANZA A', TRUE) RETURNING ID")
                 .arg(patente)
                 .arg(ticket));
    }
    // The messages `accion` showed with the server stopped, after it ended within the limit.
    QStringList detenido(const std::function<void()> &accion)
    {
        const qsizetype antes = dialogos.texts().size();
        const Congelado congelado(servidor);
        EXPECT_TRUE(congelado.ok()) << servidor.error().toStdString();
        QElapsedTimer reloj;
        reloj.start();
        accion();
        // One second's limit, with room for a loaded machine; far below the rescue.
        EXPECT_LT(reloj.elapsed(), 6000) << "the window waited for the server";
        return dialogos.texts().mid(antes);
    }

    // The blocks of Datos.log.
    QStringList bloques() const
    {
        QStringList todos = QString::fromLatin1(readFile("Datos.log"))
                                .split(QStringLiteral("******************* Nuevo Error *******************"),
                                       Qt::SkipEmptyParts);
        return todos;
    }

    ServidorPostgres servidor;
    const QString corte = QStringLiteral("Causa: El servidor de la base de datos no respondió en 1 s: se cortó la conexión.");
};

TEST_F(ServidorDetenidoTest, EachActionWaitsOneConnectionTimeoutTellsItAndTheNextOneWorks)
{
    pendiente(QStringLiteral("ABC123"), 41);
    pendiente(QStringLiteral("XYZ789"), 42);
    abrirConLectura(12000.3);
    w->show();
    // The plate loads: the connections it took stay open, to be lent to the next action.
    teclearPatente(QStringLiteral("ABC123"));
    ASSERT_EQ(w->Label_ticket_2->text(), QStringLiteral("41"));
    const QString patente2 = QStringLiteral("Error de validacion Nº 400.\rError al actualizar la patente.(2)");

    // A pending plate typed: the box within the limit, no truck shown.
    teclearPatente(QStringLiteral("XYZ78"));
    dialogos.answer(Msg::OK);
    EXPECT_EQ(detenido([] { comoAccion([] { QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("9")); }); }),
              QStringList{patente2});
    EXPECT_TRUE(w->Label_ticket_2->text().isEmpty());
    EXPECT_EQ(w->ID_Pendiente, 0);
    // The lookups of the truck's boxes, emptied as the key fails, meet the same outage: one block.
    const QStringList clave = bloques();
    ASSERT_EQ(clave.size(), 1) << clave.join('\n').toStdString();
    EXPECT_TRUE(clave.first().contains(QStringLiteral("Rutina: Cambia_Patente_2\r\n") + corte)) << clave.first().toStdString();
    // The server back, "Actualizar" looks the plate up again, as after an outage.
    leer(12000.6);
    w->cmdActualizar2->click();
    EXPECT_EQ(w->Label_ticket_2->text(), QStringLiteral("42"));

    // "Actualizar" of the second pass: the answer's exchange cut within the limit; the pass is
    // stored whole or not at all, as the server took it before it stopped.
    leer(42000.6);
    dialogos.answer(Msg::Yes);
    dialogos.answer(Msg::OK);
    const QStringList segunda = detenido([this] { w->cmdActualizar2->click(); });
    ASSERT_EQ(segunda.size(), 2) << segunda.join('\n').toStdString();
    EXPECT_EQ(otra(QStringLiteral("SELECT (SELECT COUNT(*) FROM Reporte WHERE PATENTE = 'XYZ789') + (SELECT COUNT(*) "
                                  "FROM Pendientes WHERE PATENTE = 'XYZ789')"))
                  .toInt(),
              1)
        << "whole or nothing, in one look";
    // The next truck's pass works.
    teclearPatente(QStringLiteral("ABC123"));
    ASSERT_EQ(w->Label_ticket_2->text(), QStringLiteral("41"));
    leer(42000.3);
    dialogos.answer(Msg::Yes);
    w->cmdActualizar2->click();
    EXPECT_EQ(contar(QStringLiteral("Reporte"), QStringLiteral("ABC123")), 1);
    EXPECT_EQ(contar(QStringLiteral("Pendientes"), QStringLiteral("ABC123")), 0);

    // "Actualizar" of the first pass: told before anything is stored; the next press stores it.
    w->tbsOptions->setCurrentIndex(0);
    describir(QStringLiteral("NUE111"));
    leer(12000.3);
    dialogos.answer(Msg::OK);
    EXPECT_EQ(detenido([this] { w->cmdActualizar1->click(); }),
              QStringList{QStringLiteral("Error de validacion Nº 1003.\rNo se pudo verificar si la patente esta en pendientes.")});
    EXPECT_EQ(contar(QStringLiteral("Pendientes"), QStringLiteral("NUE111")), 0);
    leer(12000.6);
    dialogos.answer(Msg::Yes);
    w->cmdActualizar1->click();
    EXPECT_EQ(contar(QStringLiteral("Pendientes"), QStringLiteral("NUE111")), 1);
    EXPECT_EQ(dialogos.pending(), 0);
}

// One action, one wait: once the statement of an action was cut for a silent server, no step of
// the same action connects to it again, and the operator gets one box and the log one block.
TEST_F(ServidorDetenidoTest, ABrowsersFilterWaitsForASilentServerOnceAndLogsIt)
{
    otra(QStringLiteral("INSERT INTO Reporte (TICKET, PATENTE, T_NOMBRE, NETO) VALUES (1, 'ABC123', 'TRANSPORTES SUR', "
                        "18000.6), (2, 'XYZ789', 'FLETES NORTE', 12000.3)"));
    Nivel_Usuario = QStringLiteral("Operador");
    frmPLANILLA w;
    ASSERT_TRUE(w.Form_Load());
    const quint64 cortadas = Conexion::Cortadas_Del_Hilo();
    {
        const Congelado congelado(servidor);
        ASSERT_TRUE(congelado.ok()) << servidor.error().toStdString();
        dialogos.answer(Msg::OK);
        comoAccion([&] {
            whenModal<frmFiltro>([](frmFiltro &d) {
                d.TxtDato->setText(QStringLiteral("TRANSPORTES"));
                d.CmdOkDato->click();
            });
            w.Lbl_Dato_DblClick(8); // the transport company's name
        });
    }
    EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral("La referencia de datos es incorrecta.")});
    EXPECT_EQ(Conexion::Cortadas_Del_Hilo(), cortadas + 1);
    const QStringList log = bloques();
    ASSERT_EQ(log.size(), 1) << log.join('\n').toStdString();
    EXPECT_TRUE(log.first().contains(QStringLiteral("La referencia de datos es incorrecta.\r\nRutina: Leer_Lista "
                                                    "(Formulario frmPLANILLA)\r\n")
                                     + corte))
        << log.first().toStdString();
    EXPECT_EQ(dialogos.pending(), 0);
}

TEST_F(ServidorDetenidoTest, ACaptionsMasterWindowThatCannotLoadOnASilentServerIsOneBoxAndOneBlock)
{
    abrirConLectura(12000.3);
    w->show();
    {
        const Congelado congelado(servidor);
        ASSERT_TRUE(congelado.ok()) << servidor.error().toStdString();
        dialogos.answer(Msg::OK);
        comoAccion([&] { QTest::mouseDClick(w->Label_1.value(11), Qt::LeftButton); }); // "PRODUCTO:"
    }
    EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral("La referencia de datos es incorrecta.")});
    const QStringList log = bloques();
    ASSERT_EQ(log.size(), 1) << log.join('\n').toStdString();
    EXPECT_TRUE(log.first().contains(QStringLiteral("La referencia de datos es incorrecta.\r\nRutina: Form_Load "
                                                    "(Formulario frmPRODUCTO)\r\n")
                                     + corte))
        << log.first().toStdString();
    EXPECT_EQ(dialogos.pending(), 0);
}

// A first pass asked about the missing vehicle control, with the server stopped: the openings its
// later steps try are refused at once, and none of them adds a block of its own to the pass's.
TEST_F(ServidorDetenidoTest, AFirstPassOnASilentServerIsOneWaitOneBoxAndOneBlockNamingThePass)
{
    ajuste(QStringLiteral("CtrlModulo"), 1, QStringLiteral("Control_Vehicular"));
    abrirConLectura(12000.3);
    w->show();
    describir(QStringLiteral("NUE111"));
    leer(12000.6);
    const quint64 cortadas = Conexion::Cortadas_Del_Hilo();
    {
        const Congelado congelado(servidor);
        ASSERT_TRUE(congelado.ok()) << servidor.error().toStdString();
        dialogos.answer(Msg::Yes);
        dialogos.answer(Msg::OK);
        comoAccion([this] { w->cmdActualizar1->click(); });
    }
    EXPECT_EQ(dialogos.texts(),
              (QStringList{QStringLiteral("Falta hacer control vehicular.\r¿Desea continuar?"),
                           QStringLiteral("Error de validacion Nº 1003.\rNo se pudo verificar si la patente esta en "
                                          "pendientes.")}));
    EXPECT_EQ(Conexion::Cortadas_Del_Hilo(), cortadas + 1) << "one wait";
    const QStringList log = bloques();
    ASSERT_EQ(log.size(), 1) << log.join('\n').toStdString();
    EXPECT_TRUE(log.first().contains(QStringLiteral("No se pudo verificar si la patente esta en pendientes.\r\nRutina: "
                                                    "cmdActualizar1_Click (Primera pasada)\r\n")))
        << log.first().toStdString();
    EXPECT_EQ(contar(QStringLiteral("Pendientes"), QStringLiteral("NUE111")), 0);
    EXPECT_EQ(dialogos.pending(), 0);
}

// The commit of a second pass sent as the server stopped is taken by the server when it goes
// on, after the operator was told the save failed: the next press on the truck finds its report
// stored, ends the pass with its ticket and clears the tab, with nothing stored twice.
TEST_F(ServidorDetenidoTest, ASecondPassTheServerStoredAfterItWentOnEndsAtTheNextPress)
{
    ajuste(QStringLiteral("Copias_2"), 1);
    pendiente(QStringLiteral("XYZ789"), 42);
    abrirConLectura(12000.3);
    w->show();
    teclearPatente(QStringLiteral("XYZ789"));
    ASSERT_EQ(w->Label_ticket_2->text(), QStringLiteral("42"));

    leer(42000.6);
    dialogos.answer(Msg::Yes);
    dialogos.answer(Msg::OK);
    const QStringList segunda = detenido([this] { w->cmdActualizar2->click(); });
    ASSERT_EQ(segunda.size(), 2) << segunda.join('\n').toStdString();
    EXPECT_TRUE(segunda.last().startsWith(QStringLiteral("Error de validacion Nº 203.\rNo se pudo guardar el reporte.")))
        << segunda.last().toStdString();
    EXPECT_EQ(w->Label_ticket_2->text(), QStringLiteral("42")) << "the truck stays on the tab";
    // The server went on and takes what it had been sent, as soon as its process runs again.
    QElapsedTimer espera;
    espera.start();
    while (contar(QStringLiteral("Pendientes"), QStringLiteral("XYZ789")) != 0 && espera.elapsed() < 20000) {
    }
    EXPECT_EQ(contar(QStringLiteral("Reporte"), QStringLiteral("XYZ789")), 1);
    EXPECT_EQ(contar(QStringLiteral("Pendientes"), QStringLiteral("XYZ789")), 0);

    leer(42000.6);
    dialogos.answer(Msg::OK);
    dialogos.answer(Msg::No);
    const qsizetype antes = dialogos.texts().size();
    w->cmdActualizar2->click();
    EXPECT_EQ(dialogos.texts().mid(antes),
              (QStringList{QStringLiteral("El reporte del Ticket 42 quedó guardado, aunque no se pudo confirmar al "
                                          "guardarlo.\rSe completa la pesada."),
                           QStringLiteral("¿Desea imprimir Ticket? ")}));
    EXPECT_EQ(w->Valores_Ticket[Casilla::Ticket].toString().trimmed(), QStringLiteral("42"));
    EXPECT_TRUE(w->DBCombo_Patente_2->currentText().isEmpty());
    EXPECT_EQ(w->tbsOptions->tabText(1), QStringLiteral("Segunda Pasada"));
    EXPECT_EQ(contar(QStringLiteral("Reporte"), QStringLiteral("XYZ789")), 1);
    EXPECT_EQ(dialogos.pending(), 0);
}

} // namespace
