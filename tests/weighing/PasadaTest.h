#pragma once

// The weighing window with a scale on a pseudo-terminal and scripted dialogs that note what the
// link was doing while each question was open: the fixture of the pass tests.

#include "common/PesoVentana.h"
#include "common/ScriptedDialogs.h"
#include "common/ServidorPostgres.h"
#include "common/TestDatabase.h"
#include "foundation/Globals.h"
#include "platform/Clock.h"
#include "platform/Conexion.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>
#include <utility>

namespace pasadas {

inline const QDateTime kMomento(QDate(2026, 12, 14), QTime(9, 5, 7));

// Scripted dialogs that also note what the link was doing while each question was open.
class DialogosObservados : public ScriptedDialogs
{
public:
    std::function<QString()> estado;
    QStringList vistos;

    int msgBox(const QString &prompt, int style, const QString &title) override
    {
        if (estado)
            vistos << estado();
        return ScriptedDialogs::msgBox(prompt, style, title);
    }
};

// Makes on `servidor`, running, the database "vorta" with the program's tables; gives its
// connection string.
inline QString Base_Vorta(const ServidorPostgres &servidor)
{
    Conexion admin;
    admin.Open(servidor.cadena());
    admin.Execute(QStringLiteral("CREATE DATABASE vorta"));
    admin.Close();
    const QString cadena = servidor.cadena(QStringLiteral("vorta"));
    Conexion c;
    c.Open(cadena);
    c.ExecuteScript(TestDatabase::archivoEsquema(Motor::PostgreSQL));
    c.Close();
    return cadena;
}

class PasadaTest : public PesoTest
{
protected:
    void SetUp() override
    {
        PesoTest::SetUp();
        Clock::setNow(kMomento);
        Usuario_Actual = QStringLiteral("ANA");
        Resultado_Control = true;
        Dialogs::install(&dialogos);
        ajuste(QStringLiteral("CtrlModulo"), 0, QStringLiteral("Control_Vehicular"));
        ajuste(QStringLiteral("CtrlChofer"), 0, QStringLiteral("Control_Vehicular"));
        ajuste(QStringLiteral("CtrlChasis"), 0, QStringLiteral("Control_Vehicular"));
        ajuste(QStringLiteral("CtrlAcoplado"), 0, QStringLiteral("Control_Vehicular"));
        ajuste(QStringLiteral("Copias"), 0);
        ajuste(QStringLiteral("D_AUX2"), QStringLiteral("LOTE"));
        ajuste(QStringLiteral("BalCam1"), QStringLiteral("BALANZA A"));
        // Training weights, so that no serial port is needed unless a test asks for one.
        ajuste(QStringLiteral("indicador_1"), 3);
    }
    // A new plate typed into the second-pass box, as the operator clicks into it and types.
    void teclearPatente(const QString &patente)
    {
        w->tbsOptions->setCurrentIndex(1);
        w->activateWindow();
        w->DBCombo_Patente_2->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), w->DBCombo_Patente_2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        for (const QChar c : patente)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
    }
    void TearDown() override
    {
        delete w.data();
        Dialogs::install(&scripted());
        Clock::setNow({});
        Usuario_Actual.clear();
        Resultado_Control = false;
        PesoTest::TearDown();
    }

    // The window as the operator finds it: loaded and active, the first-pass panel enabled.
    frmPeso *abrir()
    {
        PesoTest::abrir();
        w->Form_Activate();
        return w.data();
    }
    // A window with scale 1 on the pseudo-terminal, showing a good reading of `peso`.
    void abrirConLectura(double peso = 12000)
    {
        ajuste(QStringLiteral("indicador_1"), 1);
        puerto(2, pty);
        abrir();
        ASSERT_TRUE(w->Comm1->PortOpen());
        leer(peso);
        dialogos.estado = [this] {
            return QStringLiteral("%1%2").arg(w->Comm1->PortOpen() ? "abierto" : "cerrado",
                                              w->Timer1->Enabled() ? "+perro" : "");
        };
    }
    void leer(double peso) { w->Lectura_Balanza(1, Lectura{QString::number(peso), true, peso}); }
    void describir(const QString &patente)
    {
        w->DBCombo_Patente->setEditText(patente);
        w->DBCombo_Acoplado->setEditText(QStringLiteral("ACO1"));
        w->DBCombo_Transportista->setEditText(QStringLiteral("TRANSPORTES SUR"));
        w->DBC_T_Codigo->setEditText(QStringLiteral("4"));
        w->DBCombo_Producto->setEditText(QStringLiteral("MAIZ"));
        w->DBCombo_Chofer->setEditText(QStringLiteral("JUAN"));
        w->DBCombo_DNI->setEditText(QStringLiteral("0012345"));
        w->Text_Aux7->setText(QStringLiteral("X7"));
        w->Text_memo->setPlainText(QStringLiteral("NOTA"));
    }
    void sql(const QString &statement, const QVariantList &values = {}) { base->ejecutar(statement, values); }
    QVariant valor(const QString &query) { return base->valor(query); }
    QString tabla(const char *palabra) { return TestDatabase::tablaDe(QString::fromLatin1(palabra)); }
    qint64 reportes() { return valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabla("Reporte")).toLongLong(); }
    // Columns of the one report row, joined by the query.
    QString reporte(const QString &columnas)
    {
        return valor(QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM ") + tabla("Reporte")).toString();
    }
    qint64 pendientes() { return valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabla("Pendientes")).toLongLong(); }
    void controlado(const QString &patente)
    {
        sql(QStringLiteral("INSERT INTO ") + tabla("Controlados")
                + QStringLiteral(" (PATENTE, TICKET, CONTROLV) VALUES (?, 1, ?)"),
            {patente, true});
    }
    QString linkState() { return dialogos.estado(); }

    // Exchanges with the server of `pulsar` (Conexion::Contar_Vueltas on) before its first
    // question and after it; `alPreguntar` runs while that question is open.
    struct Vueltas {
        qint64 antes = 0, despues = 0;
    };
    Vueltas contarVueltas(const std::function<void()> &pulsar, const std::function<void()> &alPreguntar)
    {
        const qint64 inicio = Conexion::Vueltas_Del_Hilo();
        qint64 pregunta = -1;
        const auto anterior = std::exchange(dialogos.estado, [&] {
            if (pregunta < 0) {
                if (alPreguntar)
                    alPreguntar();
                pregunta = Conexion::Vueltas_Del_Hilo();
            }
            return QString();
        });
        pulsar();
        dialogos.estado = anterior;
        return {pregunta - inicio, Conexion::Vueltas_Del_Hilo() - pregunta};
    }

    DialogosObservados dialogos;
    Pty pty;
};

} // namespace pasadas
