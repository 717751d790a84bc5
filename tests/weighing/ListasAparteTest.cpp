// The plate lists and the master lists the weighing window reads apart at its load, while it
// goes on answering: what the operator does first in an entry box finds them shown, what a box
// shows when they come stays, and a list that cannot be read fails the load as before.

#include "common/OtraHerramienta.h"
#include "common/PesoVentana.h"
#include "common/ScriptedDialogs.h"
#include "common/Teclado.h"
#include "foundation/Globals.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

QString tabla(const char *palabra)
{
    return TestDatabase::tablaDe(QString::fromLatin1(palabra));
}

class ListasAparteTest : public OnBothEngines<PesoTest>
{
protected:
    void SetUp() override
    {
        OnBothEngines<PesoTest>::SetUp();
        ajuste(QStringLiteral("indicador_1"), 3);
        Nivel_Usuario = QStringLiteral("Instalador");
        otra("INSERT INTO " + tabla("Productos") + " (CODIGO, NOMBRE) VALUES (3, 'Trigo'), (8, 'avena'), (5, 'Maíz')");
        otra("INSERT INTO " + tabla("Transportes")
             + " (CODIGO, NOMBRE, CUIT) VALUES (5, 'RUTA SA', '30-5'), (6, 'ALFA', NULL)");
        // The plates the control station registered, and the trucks waiting for their second pass.
        otra("INSERT INTO " + tabla("Controlados")
             + " (PATENTE, TICKET, CONTROLV) VALUES ('ñan123', 1, TRUE), ('NAB456', 2, TRUE), ('MAZ789', 3, TRUE)");
        for (const auto &[patente, ticket] : {std::pair{"ZZZ111", 7}, {"aaa222", 8}, {"ÑOR333", 9}})
            pendiente(patente, ticket);
    }
    void TearDown() override
    {
        Nivel_Usuario.clear();
        OnBothEngines<PesoTest>::TearDown();
    }
    void otra(const QString &sql) { Otra_Herramienta(*base, sql); }
    void pendiente(const QString &patente, int ticket)
    {
        otra("INSERT INTO " + tabla("Pendientes")
             + QStringLiteral(" (PATENTE, PESO, FECHA_1, HORA_1, TICKET, BALPAS1, CONTROLV) VALUES ('%1', 15000.3, "
                              "'2026-12-13', '08:00:01', %2, 'BALANZA A', TRUE)")
                   .arg(patente)
                   .arg(ticket));
    }
    // The window loaded as the program loads it: its lists still being read.
    void cargar()
    {
        w = new frmPeso;
        ASSERT_TRUE(w->Form_Load());
    }
    static QStringList entradas(const QComboBox *box)
    {
        QStringList t;
        for (int i = 0; i < box->count(); ++i)
            t << box->itemText(i);
        return t;
    }
};

TEST_P(ListasAparteTest, TheFirstKeyInAnEntryBoxFindsItsListShown)
{
    cargar();
    w->show();
    Enfocar(w->DBCombo_Producto);
    // Down takes the list's next entry: the second of Spanish order, after the first one that
    // the filled list leaves current.
    Pulsar_Foco(Qt::Key_Down);
    EXPECT_EQ(w->DBCombo_Producto->currentText(), QStringLiteral("Maíz"));
    EXPECT_EQ(w->DBC_P_Codigo->currentText(), QStringLiteral("5"));
    EXPECT_EQ(entradas(w->DBCombo_Transportista), (QStringList{"ALFA", "RUTA SA"})) << "every list, not only its own";
}

// Each plate box, the first key sent where the keyboard sends it: Down takes the second plate
// of Spanish order, its list being there before the key.
TEST_P(ListasAparteTest, TheFirstKeyInAPlateBoxFindsItsListShown)
{
    const struct {
        QComboBox *frmPeso::*caja;
        int pestania;
        QStringList entradas;
    } casos[] = {
        {&frmPeso::DBCombo_Patente, 0, {"MAZ789", "NAB456", "ñan123"}},
        {&frmPeso::DBCombo_Patente_2, 1, {"aaa222", "ÑOR333", "ZZZ111"}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.pestania);
        cargar();
        w->show();
        w->tbsOptions->setCurrentIndex(caso.pestania);
        QComboBox *caja = w->*caso.caja;
        Enfocar(caja);
        Pulsar_Foco(Qt::Key_Down);
        EXPECT_EQ(entradas(caja), caso.entradas);
        EXPECT_EQ(caja->currentText(), caso.entradas.value(1));
        delete w.data();
    }
}

TEST_P(ListasAparteTest, WhatABoxShowsBeforeItsListComesStays)
{
    cargar();
    // A plate's combination writes its company before the lists are shown.
    w->Poner(w->DBCombo_Transportista, QStringLiteral("RUTA SA"));
    ASSERT_EQ(w->DBC_T_Codigo->currentText(), QStringLiteral("5"));
    w->Esperar_Listas();
    EXPECT_EQ(w->DBCombo_Transportista->currentText(), QStringLiteral("RUTA SA"));
    EXPECT_EQ(w->DBC_T_Codigo->currentText(), QStringLiteral("5"));
    EXPECT_EQ(w->Text_CUIT_T->text(), QStringLiteral("30-5"));
    EXPECT_EQ(entradas(w->DBCombo_Transportista), (QStringList{"ALFA", "RUTA SA"}));
    EXPECT_EQ(entradas(w->DBCombo_Producto), (QStringList{"avena", "Maíz", "Trigo"}));
    EXPECT_EQ(entradas(w->DBC_P_Codigo), (QStringList{"3", "5", "8"}));
    EXPECT_EQ(w->DBCombo_Producto->currentText(), QString());
}

// A plate the control station wrote into the first-pass box before the plates came keeps it; the
// pending box is left empty for the next truck.
TEST_P(ListasAparteTest, ThePlatesComeUnderWhatTheBoxesShow)
{
    cargar();
    {
        const QSignalBlocker quieta(w->DBCombo_Patente);
        w->DBCombo_Patente->setEditText(QStringLiteral("NAB456"));
    }
    w->Esperar_Listas();
    EXPECT_EQ(w->DBCombo_Patente->currentText(), QStringLiteral("NAB456"));
    EXPECT_EQ(entradas(w->DBCombo_Patente), (QStringList{"MAZ789", "NAB456", "ñan123"}));
    EXPECT_EQ(entradas(w->DBCombo_Patente_2), (QStringList{"aaa222", "ÑOR333", "ZZZ111"}));
    EXPECT_EQ(w->DBCombo_Patente_2->currentText(), QString());
}

// A pending plate another tool added, one it took out and one it renamed while the window was
// open: the refill after a pass shows the table as it is then, not a list read before.
TEST_P(ListasAparteTest, ARefillShowsThePendingPlatesAsTheyAreThen)
{
    cargar();
    pendiente(QStringLiteral("BBB444"), 10);
    otra("DELETE FROM " + tabla("Pendientes") + " WHERE PATENTE = 'ZZZ111'");
    otra("UPDATE " + tabla("Pendientes") + " SET PATENTE = 'CCC555' WHERE PATENTE = 'aaa222'");
    w->Llena_Lista_Pendientes();
    QCoreApplication::processEvents();
    EXPECT_EQ(entradas(w->DBCombo_Patente_2), (QStringList{"BBB444", "CCC555", "ÑOR333"}));
}

// The same for the plates the control station registered, whose list was made where it was
// read: one added, one taken out and one renamed by another workstation come in at their places
// at the next refill, and the plate the box shows stays.
TEST_P(ListasAparteTest, ARefillShowsTheControlledPlatesAsTheyAreThen)
{
    cargar();
    w->Esperar_Listas();
    ASSERT_EQ(entradas(w->DBCombo_Patente), (QStringList{"MAZ789", "NAB456", "ñan123"}));
    w->Poner(w->DBCombo_Patente, QStringLiteral("ñan123"));
    otra("INSERT INTO " + tabla("Controlados") + " (PATENTE, TICKET, CONTROLV) VALUES ('ÑAA001', 4, TRUE)");
    otra("DELETE FROM " + tabla("Controlados") + " WHERE PATENTE = 'NAB456'");
    otra("UPDATE " + tabla("Controlados") + " SET PATENTE = 'AAA000' WHERE PATENTE = 'MAZ789'");
    w->Llena_Lista_Patentes();
    EXPECT_EQ(entradas(w->DBCombo_Patente), (QStringList{"AAA000", "ÑAA001", "ñan123"}));
    EXPECT_EQ(w->DBCombo_Patente->currentText(), QStringLiteral("ñan123"));
}

TEST_P(ListasAparteTest, AListThatCannotBeReadFailsTheLoadWhenItComes)
{
    otra("DROP TABLE " + tabla("Clientes"));
    scripted().answer(Msg::OK);
    scripted().answer(Msg::No);
    cargar();
    w->Esperar_Listas();
    ASSERT_EQ(scripted().messages().size(), 2) << scripted().texts().join(" | ").toStdString();
    EXPECT_EQ(scripted().messages()[0].text,
              QStringLiteral("Error de validacion Nº %1.\rLa referencia de datos es incorrecta.").arg(w->Paso_Error));
    EXPECT_EQ(scripted().messages()[1].text, QStringLiteral("Desea cerrar la ventana?"));
    QFile log(QStringLiteral("Datos.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Rutina: Form_Load (Formulario frmPeso)"));
    // The lists after it, the first one, are not shown over the failure.
    EXPECT_EQ(w->DBCombo_Chofer->count(), 0);
}

// The pending plates' table gone: the load fails when their list comes, and the lists after it
// are not shown.
TEST_P(ListasAparteTest, APendingListThatCannotBeReadFailsTheLoadWhenItComes)
{
    otra("DROP TABLE " + tabla("Pendientes"));
    scripted().answer(Msg::OK);
    scripted().answer(Msg::No);
    cargar();
    w->Esperar_Listas();
    ASSERT_EQ(scripted().messages().size(), 2) << scripted().texts().join(" | ").toStdString();
    EXPECT_EQ(scripted().messages()[0].text,
              QStringLiteral("Error de validacion Nº %1.\rLa referencia de datos es incorrecta.").arg(w->Paso_Error));
    EXPECT_EQ(w->DBCombo_Patente->count(), 3) << "the plates came before";
    EXPECT_EQ(w->DBCombo_Producto->count(), 0);
}

TEST_P(ListasAparteTest, AWindowClosedWhileItsListsAreReadGoesAtOnce)
{
    cargar();
    delete w.data();
    EXPECT_TRUE(w.isNull());
    // Nothing of the reading is left to come to a window that is gone.
    QCoreApplication::processEvents();
}

VORTA_ON_BOTH_ENGINES(ListasAparteTest);

} // namespace
