// A second pass whose save failed may be stored all the same: a connection cut while its commit
// was under way leaves it as the server took it, even later. The next press on that truck finds
// out first: a stored pass ends as any stored pass (told, its ticket, a clear tab); one that is
// not stored is made again; another workstation's pass of the truck is not taken for it.

#include "weighing/PasadaTest.h"

#include "common/EngineDatabase.h"
#include "common/RecordingPrinter.h"
#include "tickets/ValoresTicket.h"
#include "weighing/NotaSegunda.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <functional>
#include <utility>

namespace {
using namespace pasadas;

class SegundaInciertaTest : public OnBothEngines<PasadaTest>
{
protected:
    void SetUp() override
    {
        OnBothEngines<PasadaTest>::SetUp();
        ajuste(QStringLiteral("Copias_2"), 1);
        ajuste(QStringLiteral("EncuestarPT"), 0, QStringLiteral("Control_Vehicular"));
    }
    void pendiente(const QString &patente, qint32 ticket)
    {
        sql(QStringLiteral("INSERT INTO ") + tabla("Pendientes")
                + QStringLiteral(" (PATENTE, T_NOMBRE, P_NOMBRE, PESO, FECHA_1, HORA_1, TICKET, BALPAS1, CONTROLV) "
                                 "VALUES (?, 'TRANSPORTES SUR', 'MAIZ', 15000.3, ?, ?, ?, 'BALANZA A', ?)"),
            {patente, QDate(2026, 12, 13), QTime(8, 0, 1), ticket, true});
    }
    // What a server that took the commit late, or another workstation, leaves: the report row
    // of the ticket stored at `momento`, its pending row gone.
    void almacenado(const QString &patente, qint32 ticket, const QDateTime &momento, double bruto)
    {
        sql(QStringLiteral("INSERT INTO ") + tabla("Reporte")
                + QStringLiteral(" (TICKET, PATENTE, BRUTO, TARA, NETO, FECHA_2, HORA_2, TM) VALUES (?, ?, ?, 15000.3, "
                                 "?, ?, ?, ?)"),
            {ticket, patente, bruto, bruto - 15000.3, momento.date(), momento.time(), false});
        sql(QStringLiteral("DELETE FROM ") + tabla("Pendientes") + QStringLiteral(" WHERE TICKET = ?"), {ticket});
    }
    qint64 filas(const char *palabra, qint32 ticket)
    {
        return valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabla(palabra) + QStringLiteral(" WHERE TICKET = %1").arg(ticket))
            .toLongLong();
    }
    // The table out of reach while the pass is stored: the save fails, the truck stays.
    void fallida(const QString &patente)
    {
        w->tbsOptions->setCurrentIndex(1);
        w->Llena_Lista_Pendientes();
        w->DBCombo_Patente_2->setEditText(patente);
        leer(42000.6);
        sql(QStringLiteral("ALTER TABLE ") + tabla("Reporte") + QStringLiteral(" RENAME TO fuera"));
        dialogos.answer(Msg::Yes);
        dialogos.answer(Msg::OK);
        w->cmdActualizar2->click();
        sql(QStringLiteral("ALTER TABLE fuera RENAME TO ") + tabla("Reporte"));
        ASSERT_EQ(dialogos.texts().size(), 2);
        EXPECT_EQ(dialogos.texts().last(), QStringLiteral("Error de validacion Nº 203.\rNo se pudo guardar el reporte."));
        ASSERT_EQ(w->DBCombo_Patente_2->currentText(), patente) << "the truck stays on the tab";
        dialogos.clear();
    }
    // The tickets whose notes are left beside the program.
    QList<qint32> notas() const
    {
        QList<qint32> tickets;
        for (const Nota_Segunda &nota : Leer_Notas_Segunda())
            tickets << nota.ticket;
        return tickets;
    }
    void tabLimpia()
    {
        EXPECT_TRUE(w->DBCombo_Patente_2->currentText().isEmpty());
        EXPECT_EQ(w->tbsOptions->tabText(1), QStringLiteral("Segunda Pasada"));
        EXPECT_EQ(w->ID_Pendiente, 0);
        EXPECT_EQ(linkState(), QStringLiteral("abierto+perro"));
    }
};

TEST_P(SegundaInciertaTest, TheNextPressFindsOutWhetherTheFailedSaveWasStored)
{
    const QDateTime despues = kMomento.addSecs(60);
    pendiente(QStringLiteral("ABC123"), 41);
    pendiente(QStringLiteral("DEF456"), 42);
    pendiente(QStringLiteral("GHI789"), 43);
    abrirConLectura(12000.3);

    // The server took the commit: the pass ends as stored, with its ticket, nothing doubled.
    fallida(QStringLiteral("ABC123"));
    almacenado(QStringLiteral("ABC123"), 41, kMomento, 42000.6);
    Clock::setNow(despues);
    dialogos.answer(Msg::OK);
    dialogos.answer(Msg::No);
    w->cmdActualizar2->click();
    EXPECT_EQ(dialogos.texts(),
              (QStringList{QStringLiteral("El reporte del Ticket 41 quedó guardado, aunque no se pudo confirmar al "
                                          "guardarlo.\rSe completa la pesada."),
                           QStringLiteral("¿Desea imprimir Ticket? ")}));
    EXPECT_EQ(w->Valores_Ticket[Casilla::Ticket].toString().trimmed(), QStringLiteral("41"));
    EXPECT_EQ(w->Valores_Ticket[Casilla::Neto].toString().simplified(), QStringLiteral("27000.3 kg"));
    EXPECT_EQ(filas("Reporte", 41), 1);
    EXPECT_EQ(filas("Pendientes", 41), 0);
    tabLimpia();
    EXPECT_EQ(w->DBCombo_Patente_2->findText(QStringLiteral("ABC123")), -1);

    // The plate emptied and typed again after the server took the commit: no longer pending,
    // and the pass ends as stored all the same.
    Clock::setNow(kMomento);
    dialogos.clear();
    pendiente(QStringLiteral("JKL012"), 44);
    fallida(QStringLiteral("JKL012"));
    almacenado(QStringLiteral("JKL012"), 44, kMomento, 42000.6);
    w->DBCombo_Patente_2->setEditText(QString());
    EXPECT_EQ(w->ID_Pendiente, 0);
    dialogos.answer(Msg::OK);
    dialogos.answer(Msg::No);
    w->DBCombo_Patente_2->setEditText(QStringLiteral("jkl012"));
    EXPECT_EQ(dialogos.texts(),
              (QStringList{QStringLiteral("El reporte del Ticket 44 quedó guardado, aunque no se pudo confirmar al "
                                          "guardarlo.\rSe completa la pesada."),
                           QStringLiteral("¿Desea imprimir Ticket? ")}));
    EXPECT_EQ(w->Valores_Ticket[Casilla::Ticket].toString().trimmed(), QStringLiteral("44"));
    EXPECT_EQ(filas("Reporte", 44), 1);
    tabLimpia();

    // Nothing stored: the pass is made again, and stored once.
    Clock::setNow(kMomento);
    dialogos.clear();
    fallida(QStringLiteral("DEF456"));
    Clock::setNow(despues);
    leer(42000.6);
    dialogos.answer(Msg::Yes);
    dialogos.answer(Msg::No);
    w->cmdActualizar2->click();
    EXPECT_EQ(dialogos.texts().size(), 2) << dialogos.texts().join('\n').toStdString();
    EXPECT_EQ(filas("Reporte", 42), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT HORA_2 FROM ") + tabla("Reporte") + QStringLiteral(" WHERE TICKET = 42")).toTime(),
              despues.time());
    EXPECT_EQ(filas("Pendientes", 42), 0);
    tabLimpia();

    // Another workstation completed the truck meanwhile: not this pass's row, refused as before.
    Clock::setNow(kMomento);
    dialogos.clear();
    fallida(QStringLiteral("GHI789"));
    almacenado(QStringLiteral("GHI789"), 43, despues, 41000.3);
    leer(42000.6);
    dialogos.answer(Msg::Yes);
    dialogos.answer(Msg::OK);
    w->cmdActualizar2->click();
    EXPECT_EQ(dialogos.texts().last(), QStringLiteral("Error de validacion Nº 203.\rYa existe el Ticket 43 en la tabla Reporte."));
    EXPECT_EQ(filas("Reporte", 43), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT BRUTO FROM ") + tabla("Reporte") + QStringLiteral(" WHERE TICKET = 43")).toDouble(),
              41000.3);
    EXPECT_TRUE(notas().isEmpty()) << "a ticket stored by another pass can take none of this one's captures";
    EXPECT_EQ(dialogos.pending(), 0);
}

// A program ended (killed, a power cut) while its second pass was being stored leaves no window
// that knows of it: its next weighing window finds out from the note the save left beside the
// program. The failed save stands for the cut: it leaves that note as a cut would, and the window
// goes as a killed program's does, without closing.
class SegundaCortadaTest : public SegundaInciertaTest
{
protected:
    void SetUp() override
    {
        SegundaInciertaTest::SetUp();
        // Two copies: a ticket printed twice would show four pages.
        ajuste(QStringLiteral("Copias_2"), 2);
        ajuste(QStringLiteral("Imprimir"), 0);
        papel.instalar();
        cortar();
    }
    // Truck ABC123 (ticket 41) pending, its second pass cut while it was being stored: the
    // program is gone, its note left, nothing of the pass stored.
    void cortar()
    {
        Clock::setNow(kMomento);
        sql(QStringLiteral("DELETE FROM ") + tabla("Reporte") + QStringLiteral(" WHERE TICKET = 41"));
        sql(QStringLiteral("DELETE FROM ") + tabla("Pendientes") + QStringLiteral(" WHERE TICKET = 41"));
        pendiente(QStringLiteral("ABC123"), 41);
        delete w.data();
        dialogos.clear();
        abrirConLectura(12000.3);
        fallida(QStringLiteral("ABC123"));
        ASSERT_EQ(notas(), QList<qint32>{41}) << "the save leaves its note before it is sent";
        delete w.data();
        limpiarPapel();
    }
    // What a server that had not yet taken the cut commit leaves when it takes it.
    void tomada() { almacenado(QStringLiteral("ABC123"), 41, kMomento, 42000.6); }
    // The next program's weighing window, its dialogs those of its load alone, answered by
    // `respuestas`.
    void reabrir(std::initializer_list<int> respuestas = {})
    {
        delete w.data();
        dialogos.clear();
        for (const int respuesta : respuestas)
            dialogos.answer(respuesta);
        abrir();
    }
    void cargar(const QString &patente)
    {
        w->tbsOptions->setCurrentIndex(1);
        w->Llena_Lista_Pendientes();
        w->DBCombo_Patente_2->setEditText(patente);
    }
    QString impreso() const
    {
        QString texto;
        for (const RecordingDevice::Texto &t : papel.textos)
            texto += t.texto + QLatin1Char('|');
        return texto;
    }
    void limpiarPapel()
    {
        papel.textos.clear();
        papel.paginas = 1;
    }
    static QString aviso(qint32 ticket)
    {
        return QStringLiteral("El reporte del Ticket %1 quedó guardado, aunque no se pudo confirmar al guardarlo.\r"
                              "Se completa la pesada.")
            .arg(ticket);
    }
    // The pass of `ticket` told stored, after `preguntas` other questions, its ticket printed
    // once from the row the cut pass stored, its note gone.
    void guardadoYImpreso(qint32 ticket = 41, const QString &patente = QStringLiteral("ABC123"), qsizetype preguntas = 0)
    {
        ASSERT_EQ(dialogos.texts().size(), preguntas + 1) << dialogos.texts().join('\n').toStdString();
        EXPECT_EQ(dialogos.texts().last(), aviso(ticket));
        EXPECT_EQ(papel.paginas, 2) << "the ticket printed once, in its two copies";
        for (const QString &dato : {QStringLiteral("%1").arg(ticket, 8), patente, QStringLiteral(" 42000.6 kg"),
                                    QStringLiteral(" 15000.3 kg"), QStringLiteral(" 27000.3 kg")})
            EXPECT_TRUE(impreso().contains(dato)) << dato.toStdString() << " in " << impreso().toStdString();
        EXPECT_FALSE(notas().contains(ticket));
        EXPECT_EQ(filas("Reporte", ticket), 1);
        EXPECT_EQ(filas("Pendientes", ticket), 0);
        EXPECT_EQ(dialogos.pending(), 0);
    }
    RecordingDevice papel;
};

TEST_P(SegundaCortadaTest, AStoredPassIsToldAndItsTicketPrintedAtTheNextWindow)
{
    // The row as the server took the commit, its moment to the second of the capture.
    tomada();
    reabrir({Msg::OK});
    guardadoYImpreso();

    // Told once: the window after it has nothing to tell.
    limpiarPapel();
    reabrir();
    EXPECT_TRUE(dialogos.texts().isEmpty()) << dialogos.texts().join('\n').toStdString();
    EXPECT_TRUE(papel.textos.isEmpty());
}

TEST_P(SegundaCortadaTest, APassNotStoredIsKeptUntilItIsMadeAgain)
{
    reabrir();
    EXPECT_TRUE(dialogos.texts().isEmpty()) << dialogos.texts().join('\n').toStdString();
    EXPECT_TRUE(papel.textos.isEmpty());
    // A server that has not yet taken the commit may still take it.
    EXPECT_EQ(notas(), QList<qint32>{41});

    cargar(QStringLiteral("ABC123"));
    ASSERT_EQ(w->Ticket_Pendiente, 41);
    Clock::setNow(kMomento.addSecs(60));
    leer(42000.6);
    dialogos.answer(Msg::Yes);
    w->cmdActualizar2->click();
    EXPECT_EQ(filas("Reporte", 41), 1);
    EXPECT_EQ(filas("Pendientes", 41), 0);
    EXPECT_EQ(papel.paginas, 2);
    EXPECT_TRUE(notas().isEmpty()) << "a stored pass leaves no note";
    EXPECT_EQ(dialogos.pending(), 0);

    // The next window has nothing to tell.
    reabrir();
    EXPECT_TRUE(dialogos.texts().isEmpty()) << dialogos.texts().join('\n').toStdString();
}

// The server had not taken the cut pass's commit when the next window looked, and takes it
// later: the next action on that truck finds it stored and finishes it.
TEST_P(SegundaCortadaTest, APassTheServerTakesAfterTheNextWindowLookedIsFinishedAtTheNextAction)
{
    struct Caso {
        const char *accion;
        std::function<void()> hacer;
        qsizetype preguntas; // asked before the notice
        bool enPestania;     // the truck was on the second-pass tab
    };
    const auto pesarOtraVez = [this](int respuesta) {
        Clock::setNow(kMomento.addSecs(60));
        leer(43000.3);
        dialogos.answer(respuesta);
        w->cmdActualizar2->click();
    };
    const Caso casos[] = {
        {"the plate typed after it was taken", [&] {
             tomada();
             dialogos.answer(Msg::OK);
             cargar(QStringLiteral("abc123"));
         }, 0, true},
        {"a press on the truck loaded before it was taken", [&] {
             cargar(QStringLiteral("ABC123"));
             tomada();
             pesarOtraVez(Msg::OK);
         }, 0, true},
        {"taken while the new weight is being accepted", [&] {
             cargar(QStringLiteral("ABC123"));
             // Taken while the first question is open.
             auto estado = std::exchange(dialogos.estado, [&, tomar = true]() mutable {
                 if (std::exchange(tomar, false))
                     tomada();
                 return QString();
             });
             dialogos.answer(Msg::Yes);
             pesarOtraVez(Msg::OK);
             dialogos.estado = estado;
         }, 1, true},
        {"the window after it", [&] {
             tomada();
             reabrir({Msg::OK});
         }, 0, false},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.accion);
        cortar();
        reabrir();
        ASSERT_TRUE(dialogos.texts().isEmpty()) << dialogos.texts().join('\n').toStdString();
        caso.hacer();
        guardadoYImpreso(41, QStringLiteral("ABC123"), caso.preguntas);
        EXPECT_EQ(valor(QStringLiteral("SELECT BRUTO FROM ") + tabla("Reporte") + QStringLiteral(" WHERE TICKET = 41")).toDouble(),
                  42000.6);
        if (caso.enPestania)
            tabLimpia();
    }
}

// Several trucks' passes may be left unknown at once: each keeps its own note and is found out
// on its own, whatever other trucks are weighed meanwhile.
TEST_P(SegundaCortadaTest, EachTicketsPassIsFoundOutOnItsOwn)
{
    // The server took 41's commit, but the next window cannot look: its note stays.
    tomada();
    sql(QStringLiteral("ALTER TABLE ") + tabla("Reporte") + QStringLiteral(" RENAME TO fuera"));
    reabrir({Msg::OK});
    sql(QStringLiteral("ALTER TABLE fuera RENAME TO ") + tabla("Reporte"));
    ASSERT_EQ(dialogos.texts().size(), 1);

    // In that window one truck's save is cut and another truck is weighed and stored.
    pendiente(QStringLiteral("DEF456"), 42);
    pendiente(QStringLiteral("GHI789"), 43);
    dialogos.clear();
    fallida(QStringLiteral("DEF456"));
    w->DBCombo_Patente_2->setEditText(QStringLiteral("GHI789"));
    leer(43000.3);
    dialogos.answer(Msg::Yes);
    w->cmdActualizar2->click();
    ASSERT_EQ(filas("Reporte", 43), 1);

    // The server takes 42's commit: its plate typed again finishes it.
    almacenado(QStringLiteral("DEF456"), 42, kMomento, 42000.6);
    limpiarPapel();
    dialogos.clear();
    dialogos.answer(Msg::OK);
    w->DBCombo_Patente_2->setEditText(QString());
    w->DBCombo_Patente_2->setEditText(QStringLiteral("DEF456"));
    guardadoYImpreso(42, QStringLiteral("DEF456"));
    tabLimpia();

    // 41's note is there still, for the next window to find it stored.
    limpiarPapel();
    reabrir({Msg::OK});
    guardadoYImpreso(41, QStringLiteral("ABC123"));
    EXPECT_TRUE(notas().isEmpty());
}

TEST_P(SegundaCortadaTest, AnUncheckedNoteWaitsForTheNextWindow)
{
    tomada();
    sql(QStringLiteral("ALTER TABLE ") + tabla("Reporte") + QStringLiteral(" RENAME TO fuera"));
    reabrir({Msg::OK});
    sql(QStringLiteral("ALTER TABLE fuera RENAME TO ") + tabla("Reporte"));
    EXPECT_EQ(dialogos.texts(),
              QStringList{QStringLiteral("Error de validacion Nº 209.\rNo se pudo verificar si el reporte del Ticket 41 "
                                         "quedó guardado.")});
    EXPECT_TRUE(papel.textos.isEmpty());
    EXPECT_EQ(notas(), QList<qint32>{41});

    reabrir({Msg::OK});
    guardadoYImpreso();
}

VORTA_ON_BOTH_ENGINES(SegundaInciertaTest);
VORTA_ON_BOTH_ENGINES(SegundaCortadaTest);

} // namespace
