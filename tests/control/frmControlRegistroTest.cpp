/*
 * Checks how the station stores a controlled truck in the Controlados table. It covers which
 * questions cmdActualizar1 asks, how each field is cut or converted, and how the control number is
 * taken from the 'Control' row of Tabla_Global. It also covers how a plate that is already stored,
 * in any case or beyond its stored length, is refused. RegistroTest answers the dialogs through
 * DialogosConAccion, which can also run a step of the test at the moment a given question shows,
 * such as another station storing the same plate. RegistroVentanaTest, on a single engine, looks
 * at the window afterwards: the truck animation, the emptied fields, failures at their step
 * numbers and the list of controlled vehicles.
 */
#include "common/ModalDialogs.h"
#include "common/ScriptedDialogs.h"
#include "common/TestDatabase.h"
#include "control/RegistroControlado.h"
#include "control/frmControl.h"
#include "foundation/ControlDatos.h"
#include "foundation/Controles.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "foundation/TextHelpers.h"
#include "platform/Clock.h"
#include "records/frmControlados.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <atomic>
#include <functional>
#include <thread>

namespace {

// The fixed now: FECHA_1 and HORA_1 of every stored row must equal it, seconds included.
const QDateTime kMomento(QDate(2026, 12, 14), QTime(9, 5, 7));

// Scripted dialogs that run an action of the test when a message with a given text shows.
class DialogosConAccion : public ScriptedDialogs
{
public:
    // The question text that triggers accion; it is compared whole, so it must match the text of
    // the box exactly.
    QString al;
    // Runs before the scripted answer is returned, so its effects land between the question and
    // whatever the window does with the answer.
    std::function<void()> accion;

    int msgBox(const QString &prompt, int style, const QString &title) override
    {
        if (accion && prompt == al)
            accion();
        return ScriptedDialogs::msgBox(prompt, style, title);
    }
};

class RegistroTest : public BothEnginesTest
{
protected:
    void SetUp() override
    {
        // The base is set up before the clock is fixed and the operator named; the OPERADOR column
        // of a stored row comes from Usuario_Actual.
        BothEnginesTest::SetUp();
        Clock::setNow(kMomento);
        Usuario_Actual = QStringLiteral("ANA");
        Resultado_Control = false;
        // The window's message boxes go to dialogos for these tests, and TearDown puts the shared
        // scripted dialogs back.
        Dialogs::install(&dialogos);
    }
    void TearDown() override
    {
        // The window is destroyed while dialogos is still installed.
        w.reset();
        Dialogs::install(&scripted());
        Clock::setNow({});
        Usuario_Actual.clear();
        Resultado_Control = false;
        BothEnginesTest::TearDown();
    }

    // A loaded station; the hide-data layout unless `todos`.
    frmControl &abrir(bool todos, const QByteArray &global = {})
    {
        // Each value ends in a period that the stored value lacks: BalCam1=BAL A. is stored in
        // BALPAS1 as BAL A. Extra Global keys go in before the Control_Vehicular section.
        writeFile("Vorta.ini", "[Global]\r\nModTicket=1.\r\nBalCam1=BAL A.\r\n" + global
                                   + "[Control_Vehicular]\r\nOcultarDatos=" + (todos ? "0" : "1") + ".\r\n");
        w = std::make_unique<frmControl>();
        EXPECT_TRUE(w->Form_Load());
        // Animar is turned off, so registering skips the truck animation and the window is ready
        // again as soon as the click returns.
        w->Animar = false;
        return *w;
    }
    // "Actualizar" with the answers to its questions, in order.
    void registrar(std::initializer_list<int> respuestas)
    {
        // Answers are queued before the click and taken in order; an answer left over means an
        // expected question was never asked.
        for (int r : respuestas)
            dialogos.answer(r);
        w->cmdActualizar1_Click();
        EXPECT_EQ(dialogos.pending(), 0) << "every answer taken";
    }
    // Reads one column from Controlados; with the default condition it reads the first row found,
    // which in these tests is the only one.
    QVariant columna(const QString &col, const QString &where = QStringLiteral("1 = 1"))
    {
        return base->valor(QStringLiteral("SELECT ") + col + QStringLiteral(" FROM Controlados WHERE ") + where);
    }
    int filas() { return base->valor(QStringLiteral("SELECT COUNT(*) FROM Controlados")).toInt(); }
    // The 'Control' counter row; it is an invalid QVariant while no number has ever been taken.
    QVariant contador() { return base->valor(QStringLiteral("SELECT VALOR FROM Tabla_Global WHERE VARIABLE = 'Control'")); }

    DialogosConAccion dialogos;
    std::unique_ptr<frmControl> w;
};

VORTA_ON_BOTH_ENGINES(RegistroTest);

// One column of the stored row and the value it must hold, compared as its kind.
struct Columna {
    const char *nombre;
    QVariant esperado;
};

// Reads each column through leer and compares it as the kind of its expected value, so 7.0 checks
// a numeric column and a string checks a text one; kinds not listed fall back to comparing text.
void comprobarFila(const std::function<QVariant(const QString &)> &leer, const QList<Columna> &columnas)
{
    for (const Columna &c : columnas) {
        const QVariant v = leer(QString::fromLatin1(c.nombre));
        switch (c.esperado.typeId()) {
        case QMetaType::Double:
            EXPECT_EQ(v.toDouble(), c.esperado.toDouble()) << c.nombre;
            break;
        case QMetaType::Bool:
            EXPECT_EQ(v.toBool(), c.esperado.toBool()) << c.nombre;
            break;
        case QMetaType::QDate:
            EXPECT_EQ(v.toDate(), c.esperado.toDate()) << c.nombre << " " << v.toString().toStdString();
            break;
        case QMetaType::QTime:
            EXPECT_EQ(v.toTime(), c.esperado.toTime()) << c.nombre << " " << v.toString().toStdString();
            break;
        case QMetaType::Int:
            EXPECT_EQ(v.toInt(), c.esperado.toInt()) << c.nombre;
            break;
        default:
            EXPECT_EQ(v.toString(), c.esperado.toString()) << c.nombre;
        }
    }
}

TEST_P(RegistroTest, StoresEveryFieldWithItsCutsUnderTheNextControlNumber)
{
    // The counter stands at 41, so this registration takes ticket 41 and leaves 42.
    base->ejecutar("INSERT INTO Tabla_Global (VARIABLE, VALOR, DESCRIPCION) VALUES ('Control', '41', '-')");
    frmControl &f = abrir(true);
    // Stored whole in CHOFER, unlike the fields that are cut.
    const QString largo40 = QStringLiteral("CHOFER CON UN NOMBRE DE CUARENTA LETRAS");
    // Ten characters; PATENTE keeps the first eight, abc12345, in the lower case it was typed in.
    f.DBCombo_Patente->setEditText(QStringLiteral("abc1234567"));
    f.DBCombo_Transportista->setEditText(QStringLiteral("TRANSPORTES DEL SUR Y DEL NORTE SA"));
    f.DBC_T_Codigo->setEditText(QStringLiteral("7"));
    f.Text_CUIT_T->setText(QStringLiteral("30-12345678-9"));
    f.DBCombo_Remitente->setEditText(QStringLiteral("ACME"));
    f.DBC_R_Codigo->setEditText(QStringLiteral("25"));
    f.Text_CUIT_R->setText(QStringLiteral("20-1"));
    f.DBCombo_Destinatario->setEditText(QStringLiteral("PLANTA"));
    f.DBC_D_Codigo->setEditText(QStringLiteral("1"));
    f.Text_CUIT_D->setText(QStringLiteral("30-1"));
    f.DBCombo_Producto->setEditText(QStringLiteral("MAIZ"));
    f.DBC_P_Codigo->setEditText(QStringLiteral("3"));
    // AUX2 and AUX5 are cut to ten characters, giving AUX2 DE VE; the eight-character AUX1 and
    // AUX4 stay whole.
    const char *aux[] = {"A1234567", "AUX2 DE VEINTICINCO LETRA", "TERCERO",
                         "B1234567", "AUX5 DE VEINTICINCO LETRA", "SEXTO"};
    for (int n = 1; n <= 6; ++n)
        f.Text_Aux(n)->setText(QString::fromLatin1(aux[n - 1]));
    f.Lbl_Ing_Egr->setText(QStringLiteral("E"));
    f.Text_memo->setPlainText(QStringLiteral("LLEGA CON LONA"));
    f.DBCombo_Acoplado->setEditText(QStringLiteral("ACOPLADO1234"));
    f.DBCombo_Chofer->setEditText(largo40);
    f.DBCombo_DNI->setEditText(QStringLiteral("123456789012"));
    // Marked controlled, so the only question is whether to store; CONTROLV follows
    // Resultado_Control, which is set just after.
    f.Controlado(true);
    Resultado_Control = true;

    registrar({Msg::Yes});
    ASSERT_EQ(dialogos.texts(), QStringList{QStringLiteral("Desea almacenar el vehiculo abc1234567?")});
    EXPECT_EQ(dialogos.messages()[0].title, QStringLiteral("Vehiculo"));
    // Yes/No with the second button as default, so Enter alone does not store.
    EXPECT_EQ(dialogos.messages()[0].style, Msg::YesNo | Msg::Information | Msg::DefaultButton2);
    ASSERT_EQ(filas(), 1);
    EXPECT_EQ(f.Nro_Control, 41);
    EXPECT_EQ(contador().toString(), QStringLiteral("42"));
    // T_NOMBRE keeps 30 characters, TRANSPORTES DEL SUR Y DEL NORT. The codes and the DNI are
    // numeric, with 123456789012 stored as a double. AUX7, with no field behind it, is empty.
    comprobarFila([this](const QString &c) { return columna(c); }, {{"PATENTE", "abc12345"},
                                                                    {"T_NOMBRE", "TRANSPORTES DEL SUR Y DEL NORT"},
                                                                    {"T_CODIGO", 7.0},
                                                                    {"T_CUIT", "30-12345678-9"},
                                                                    {"R_NOMBRE", "ACME"},
                                                                    {"R_CODIGO", 25.0},
                                                                    {"R_CUIT", "20-1"},
                                                                    {"D_NOMBRE", "PLANTA"},
                                                                    {"D_CODIGO", 1.0},
                                                                    {"D_CUIT", "30-1"},
                                                                    {"P_CODIGO", 3.0},
                                                                    {"P_NOMBRE", "MAIZ"},
                                                                    {"AUX1", "A1234567"},
                                                                    {"AUX2", "AUX2 DE VE"},
                                                                    {"AUX3", "TERCERO"},
                                                                    {"AUX4", "B1234567"},
                                                                    {"AUX5", "AUX5 DE VE"},
                                                                    {"AUX6", "SEXTO"},
                                                                    {"AUX7", QString()},
                                                                    {"ING_EGR", "E"},
                                                                    {"FECHA_1", kMomento.date()},
                                                                    {"HORA_1", kMomento.time()},
                                                                    {"TICKET", 41},
                                                                    {"INFO", "LLEGA CON LONA"},
                                                                    {"BALPAS1", "BAL A"},
                                                                    {"OPERADOR", "ANA"},
                                                                    {"ACOPLADO", "ACOPLADO1234"},
                                                                    {"CHOFER", largo40},
                                                                    {"DNI", 123456789012.0},
                                                                    {"CONTROLV", true}});
}

TEST_P(RegistroTest, TheHideDataLayoutStoresEmptiesZerosAndAuxDefaults)
{
    // D_AUX3=LOTE. gives AUX3 its default LOTE; AUX1 and AUX6, with no default and nothing typed,
    // are stored as a single blank.
    frmControl &f = abrir(false, "D_AUX3=LOTE.\r\n");
    f.DBCombo_Patente->setEditText(QStringLiteral("AB123"));
    f.DBCombo_Transportista->setEditText(QStringLiteral("TRANS"));
    Resultado_Control = true; // left by an earlier check whose controlled state was left again

    // No check stands, so the missing-check question comes first; Yes to it turns
    // Resultado_Control false and the row is stored with CONTROLV false.
    registrar({Msg::Yes, Msg::Yes});
    ASSERT_EQ(dialogos.messages().size(), 2);
    EXPECT_EQ(dialogos.messages()[0].text, QStringLiteral("Falta hacer control vehicular.\r¿Desea continuar?"));
    EXPECT_EQ(dialogos.messages()[0].title, QStringLiteral("Atención"));
    EXPECT_EQ(dialogos.messages()[0].style, Msg::YesNo | Msg::Question | Msg::DefaultButton1);
    EXPECT_FALSE(Resultado_Control);
    // With no counter row, the first ticket is 1 and the new row holds 2.
    EXPECT_EQ(contador().toString(), QStringLiteral("2")) << "the counter row is added";
    // Empty codes and an empty DNI become 0, and an empty direction is stored as -.
    comprobarFila([this](const QString &c) { return columna(c); }, {{"PATENTE", "AB123"},
                                                                    {"T_NOMBRE", "TRANS"},
                                                                    {"T_CODIGO", 0.0},
                                                                    {"R_NOMBRE", ""},
                                                                    {"R_CODIGO", 0.0},
                                                                    {"D_CODIGO", 0.0},
                                                                    {"P_CODIGO", 0.0},
                                                                    {"P_NOMBRE", ""},
                                                                    {"AUX1", " "},
                                                                    {"AUX3", "LOTE"},
                                                                    {"AUX6", " "},
                                                                    {"ING_EGR", "-"},
                                                                    {"TICKET", 1},
                                                                    {"ACOPLADO", ""},
                                                                    {"DNI", 0.0},
                                                                    {"CONTROLV", false}});
}

TEST_P(RegistroTest, APlateIsRegisteredOnceWhateverItsLengthOrCase)
{
    frmControl &f = abrir(false);
    f.Controlado(true);
    // The first registration stores ABCDEFGH, the eight characters kept. Each later plate is
    // compared after the same cut and without regard to case, so ABCDEFGHIJ, abcdefgh and
    // AbCdEfGhXY all find that row and are refused.
    f.DBCombo_Patente->setEditText(QStringLiteral("ABCDEFGHIJ"));
    registrar({Msg::Yes});
    ASSERT_EQ(filas(), 1);

    for (const char *patente : {"ABCDEFGHIJ", "abcdefgh", "AbCdEfGhXY"}) {
        dialogos.clear();
        f.Controlado(true);
        f.DBCombo_Patente->setEditText(QString::fromLatin1(patente));
        // Only one OK is queued, for the refusal: the duplicate is found before the store question
        // would be asked.
        registrar({Msg::OK});
        EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral("¡Este vehiculo se encuentra controlado!")}) << patente;
        EXPECT_EQ(dialogos.messages()[0].style, Msg::OKOnly | Msg::Exclamation);
        EXPECT_TRUE(dialogos.messages()[0].title.isEmpty()) << "the application's own title";
        EXPECT_EQ(f.DBCombo_Patente->currentText(), QString::fromLatin1(patente)) << "the fields keep their texts";
    }
    EXPECT_EQ(filas(), 1);
    // The counter holds 2 after the one stored ticket 1; refused attempts leave it there.
    EXPECT_EQ(contador().toString(), QStringLiteral("2")) << "a refusal takes no number";
}

TEST_P(RegistroTest, AStationThatStoresThePlateMeanwhileWinsAndTheNumberIsGone)
{
    frmControl &f = abrir(false);
    f.Controlado(true);
    f.DBCombo_Patente->setEditText(QStringLiteral("XYZ789"));
    // Another station stores xyz789 while the store question is open; the window's own insert must
    // lose to it, show the refusal and leave the window as it was.
    dialogos.al = QStringLiteral("Desea almacenar el vehiculo XYZ789?");
    // Runs when the store question shows and before Yes is returned, so the row appears after the
    // first duplicate test and before the insert.
    dialogos.accion = [this] {
        base->ejecutar("INSERT INTO Controlados (PATENTE, TICKET, CONTROLV) VALUES ('xyz789', 7, ?)", {true});
    };
    // Yes to storing, then OK to the refusal that follows.
    registrar({Msg::Yes, Msg::OK});
    EXPECT_EQ(dialogos.texts().last(), QStringLiteral("¡Este vehiculo se encuentra controlado!"));
    EXPECT_EQ(filas(), 1);
    // The only row is the other station's, with ticket 7.
    EXPECT_EQ(columna("TICKET").toInt(), 7);
    // The counter is 2 because ticket 1 was taken for this attempt and is not given back.
    EXPECT_EQ(contador().toString(), QStringLiteral("2")) << "the number taken is used up";
    // Unlike a stored truck, a lost race leaves the window enabled, the plate typed and the check
    // standing.
    EXPECT_TRUE(f.isEnabled());
    EXPECT_EQ(f.DBCombo_Patente->currentText(), QStringLiteral("XYZ789"));
    EXPECT_TRUE(f.Es_Controlado);
}

TEST_P(RegistroTest, TwoConnectionsRegisteringOnePlateAtOnceStoreOneRow)
{
    // Two threads store DOS123 and dos123 through Guardar_Controlado without the window; exactly
    // one must succeed, neither may throw, and one row must result.
    std::atomic<int> listos{0};
    std::atomic<int> guardados{0};
    std::vector<QString> errores(2);
    std::vector<std::thread> hilos;
    for (int e = 0; e < 2; ++e) {
        hilos.emplace_back([&, e] {
            Datos_Controlado d;
            d.Patente = e == 0 ? QStringLiteral("DOS123") : QStringLiteral("dos123");
            // Fields are built before the start line, with tickets 1 and 2, so each thread has
            // nothing left to do but store.
            const QList<CampoValor> campos = Campos_Controlado(d, e + 1, kMomento);
            // Busy-wait barrier: neither thread stores until both are ready, so the two inserts
            // overlap as closely as possible.
            ++listos;
            while (listos < 2) {
            }
            try {
                // A true return counts as the stored row; any exception is kept in errores for the
                // report below.
                if (Guardar_Controlado(campos))
                    ++guardados;
            } catch (const std::exception &error) {
                errores[size_t(e)] = QString::fromUtf8(error.what());
            }
        });
    }
    for (std::thread &h : hilos)
        h.join();
    EXPECT_EQ(guardados, 1);
    EXPECT_TRUE(errores[0].isEmpty() && errores[1].isEmpty()) << errores[0].toStdString() << errores[1].toStdString();
    EXPECT_EQ(filas(), 1);
}

TEST_P(RegistroTest, QuestionsDeclinedAndAnEmptyPlateStoreNothingAndTakeNoNumber)
{
    frmControl &f = abrir(false);
    f.DBCombo_Patente->setEditText(QStringLiteral("AB1"));
    Resultado_Control = true;
    // No to the missing-check question stops the registration and leaves Resultado_Control true.
    registrar({Msg::No});
    EXPECT_TRUE(Resultado_Control) << "No to the missing check leaves the result alone";

    // A plate of blanks counts as empty: Yes to the missing-check question is followed by no
    // further message.
    f.DBCombo_Patente->setEditText(QStringLiteral("   "));
    registrar({Msg::Yes});
    // Two messages in all, the two missing-check questions.
    EXPECT_EQ(dialogos.messages().size(), 2) << "an empty plate stops without a message";

    // Now controlled, so only the store question shows, and No stores nothing.
    f.Controlado(true);
    f.DBCombo_Patente->setEditText(QStringLiteral("AB1"));
    registrar({Msg::No});
    EXPECT_EQ(dialogos.texts().last(), QStringLiteral("Desea almacenar el vehiculo AB1?"));
    EXPECT_EQ(filas(), 0);
    // No counter row was ever created, so none of the three attempts took a number.
    EXPECT_FALSE(contador().isValid()) << "no number taken";
    EXPECT_EQ(f.DBCombo_Patente->currentText(), QStringLiteral("AB1"));
}

// ---------------------------------------------------------------------------------------------
// On SQLite alone: failures and what the window looks like afterwards.

class RegistroVentanaTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Clock::setNow(kMomento);
        Resultado_Control = false;
        // D_AUX1=UNO. gives Text_Aux1 its default, which the window must restore after each
        // registration.
        writeFile("Vorta.ini", "[Global]\r\nD_AUX1=UNO.\r\nMCUIT=1.\r\n[Control_Vehicular]\r\nOcultarDatos=0.\r\n");
        // Company 7 and clients 1 and 25 feed the lookups: naming TRANS SUR fills the tax number
        // 20-7, and PLANTA NORTE as either party sets the direction.
        base->ejecutar("INSERT INTO Transportes (CODIGO, NOMBRE, CUIT) VALUES (7, 'TRANS SUR', '20-7')");
        base->ejecutar("INSERT INTO Clientes (CODIGO, NOMBRE, CUIT) VALUES (1, 'PLANTA NORTE', '30-1')");
        base->ejecutar("INSERT INTO Clientes (CODIGO, NOMBRE, CUIT) VALUES (25, 'ACME SA', '30-25')");
        w = std::make_unique<frmControl>();
        // Form_Load runs after the rows exist, so its lists already hold them.
        ASSERT_TRUE(w->Form_Load());
    }
    void TearDown() override
    {
        w.reset();
        Clock::setNow({});
        Resultado_Control = false;
        DatabaseTest::TearDown();
    }
    // The truck described as an operator would, the lookups filling the other halves.
    void describir(const QString &patente)
    {
        w->Controlado(true);
        w->DBCombo_Patente->setEditText(patente);
        // Poner sets a name and runs its lookup: TRANS SUR fills Text_CUIT_T with 20-7, and PLANTA
        // NORTE as recipient makes the direction I.
        w->Poner(w->DBCombo_Transportista, QStringLiteral("TRANS SUR"));
        w->Poner(w->DBCombo_Destinatario, QStringLiteral("PLANTA NORTE"));
        w->Text_CUIT_R->setText(QStringLiteral("20-99")); // typed, with no sender named
        w->DBCombo_Acoplado->setEditText(QStringLiteral("ACO1"));
        w->DBCombo_Chofer->setEditText(QStringLiteral("JUAN"));
        w->DBCombo_DNI->setEditText(QStringLiteral("123"));
        w->Text_memo->setPlainText(QStringLiteral("NOTA"));
        w->Text_Aux1->setText(QStringLiteral("X"));
        // Pictures of any content, so the test can see them cleared after the truck leaves.
        w->ImgChasis->setPixmap(QPixmap(10, 10));
        w->ImgAcoplado->setPixmap(QPixmap(10, 10));
    }
    int filas() { return base->valor(QStringLiteral("SELECT COUNT(*) FROM Controlados")).toInt(); }

    std::unique_ptr<frmControl> w;
};

TEST_F(RegistroVentanaTest, TheTruckLeavesThenTheWindowIsReadyForTheNext)
{
    // Added after Form_Load, so it appears in the plate list only if the list is read again after
    // the registration.
    base->ejecutar("INSERT INTO Vehiculos (FICHA, PATENTE) VALUES (1, 'NUEVA1')");
    describir(QStringLiteral("AB123"));
    ASSERT_EQ(w->Lbl_Ing_Egr->text(), QStringLiteral("I"));
    ASSERT_EQ(w->Text_CUIT_T->text(), QStringLiteral("20-7"));
    // Picture positions before the animation moves them, to check that they are put back.
    const QPoint chasis = w->ImgChasis->pos();
    const QPoint acoplado = w->ImgAcoplado->pos();
    Resultado_Control = true;
    scripted().answer(Msg::Yes);
    w->cmdActualizar1->click();
    ASSERT_EQ(filas(), 1);

    // The window is emptied and stays disabled while the truck drives off to the left.
    EXPECT_TRUE(w->Registrando());
    EXPECT_FALSE(w->isEnabled());
    EXPECT_TRUE(w->DBCombo_Patente->currentText().isEmpty());
    EXPECT_TRUE(w->Es_Controlado) << "left only after the truck is gone";
    // close() is refused while Registrando holds.
    EXPECT_FALSE(w->close()) << "the registration runs to its end, without the closing question";
    int pasos = 0;
    int anterior = w->ImgChasis->x();
    // Steps the timer by hand; 3000 bounds the loop in case Registrando never ends.
    while (w->Registrando() && pasos < 3000) {
        w->TimerCamion_Timer();
        if (w->Registrando()) {
            // Each step must move the chassis left; on step 0 the bound is one pixel looser, so
            // the chassis may stay where it started.
            EXPECT_LT(w->ImgChasis->x(), anterior + (pasos == 0 ? 1 : 0));
            anterior = w->ImgChasis->x();
        }
        ++pasos;
    }
    // More than 10 steps and fewer than 2002: the truck neither vanishes at once nor runs near the
    // loop's bound.
    EXPECT_GT(pasos, 10);
    EXPECT_LT(pasos, 2002);
    EXPECT_FALSE(w->TimerCamion->isActive());

    EXPECT_TRUE(w->isEnabled());
    EXPECT_FALSE(w->Es_Controlado);
    for (QComboBox *c : {w->DBCombo_Patente, w->DBCombo_Transportista, w->DBC_T_Codigo, w->DBCombo_Remitente,
                         w->DBC_R_Codigo, w->DBCombo_Destinatario, w->DBC_D_Codigo, w->DBCombo_Producto, w->DBC_P_Codigo,
                         w->DBCombo_Acoplado, w->DBCombo_Chofer, w->DBCombo_DNI})
        EXPECT_TRUE(c->currentText().isEmpty()) << c->objectName().toStdString();
    EXPECT_TRUE(w->Text_memo->toPlainText().isEmpty());
    // The emptied names ran their lookups, which cleared their tax numbers; the sender's,
    // typed with no name, is as it was.
    EXPECT_TRUE(w->Text_CUIT_T->text().isEmpty());
    EXPECT_TRUE(w->Text_CUIT_D->text().isEmpty());
    EXPECT_EQ(w->Text_CUIT_R->text(), QStringLiteral("20-99"));
    EXPECT_TRUE(w->Lbl_Ing_Egr->text().isEmpty());
    // Text_Aux1 is refilled with its default instead of being left empty.
    EXPECT_EQ(w->Text_Aux1->text(), QStringLiteral("UNO"));
    for (QComboBox *c : {w->DBCombo_Transportista, w->DBCombo_Remitente, w->DBCombo_Destinatario})
        EXPECT_EQ(Tag(c), QStringLiteral("0")) << c->objectName().toStdString();
    EXPECT_TRUE(w->ImgChasis->pixmap().isNull());
    EXPECT_TRUE(w->ImgAcoplado->pixmap().isNull());
    EXPECT_EQ(w->ImgChasis->pos(), chasis);
    EXPECT_EQ(w->ImgAcoplado->pos(), acoplado);
    // NUEVA1 at index 0 shows that the plate list was reloaded.
    EXPECT_EQ(w->DBCombo_Patente->findText(QStringLiteral("NUEVA1")), 0) << "the plate list is read again";

    // The next truck: its direction is its own, and the aux defaults are read anew.
    writeFile("Vorta.ini", "[Global]\r\nD_AUX1=DOS.\r\nMCUIT=1.\r\n[Control_Vehicular]\r\nOcultarDatos=0.\r\n");
    // Animation off for the next truck, so the window is ready as soon as the click returns.
    w->Animar = false;
    w->Controlado(true);
    w->DBCombo_Patente->setEditText(QStringLiteral("CD456"));
    scripted().answer(Msg::Yes);
    w->cmdActualizar1->click();
    // The direction of AB123 was cleared with the window, so CD456, with no parties, stores -.
    EXPECT_EQ(base->valor("SELECT ING_EGR FROM Controlados WHERE PATENTE = 'CD456'").toString(), QStringLiteral("-"));
    // The new D_AUX1=DOS. is read at this reset and not kept from Form_Load.
    EXPECT_EQ(w->Text_Aux1->text(), QStringLiteral("DOS"));
}

// The plant leaves with the last party that was it: no party, no direction.
TEST_F(RegistroVentanaTest, PartiesEmptiedAfterThePlantStoreNoDirection)
{
    w->Animar = false;
    w->Controlado(true);
    w->DBCombo_Patente->setEditText(QStringLiteral("EF789"));
    // ACME SA as recipient makes PLANTA NORTE the sender, so the direction is E.
    w->Poner(w->DBCombo_Destinatario, QStringLiteral("ACME SA"));
    ASSERT_EQ(w->DBCombo_Remitente->currentText(), QStringLiteral("PLANTA NORTE"));
    ASSERT_EQ(w->Lbl_Ing_Egr->text(), QStringLiteral("E"));
    // Emptying both parties leaves no direction.
    w->Poner(w->DBCombo_Remitente, QString());
    w->Poner(w->DBCombo_Destinatario, QString());
    EXPECT_TRUE(w->Lbl_Ing_Egr->text().isEmpty());

    // The plant as recipient, then an unknown recipient in its place: no entry either.
    w->Poner(w->DBCombo_Destinatario, QStringLiteral("PLANTA NORTE"));
    ASSERT_EQ(w->Lbl_Ing_Egr->text(), QStringLiteral("I"));
    // An unknown recipient replaces the plant and is then emptied; the label stays empty.
    w->Poner(w->DBCombo_Destinatario, QStringLiteral("NADIE"));
    w->Poner(w->DBCombo_Destinatario, QString());
    EXPECT_TRUE(w->Lbl_Ing_Egr->text().isEmpty());

    Resultado_Control = true;
    scripted().answer(Msg::Yes);
    w->cmdActualizar1->click();
    // An empty label is stored as -.
    EXPECT_EQ(base->valor("SELECT ING_EGR FROM Controlados WHERE PATENTE = 'EF789'").toString(), QStringLiteral("-"));
}

// A code or DNI pasted or typed with blanks is stored as the weighing window stores it.
TEST(CamposControlado, CodesAreReadAsTheWeighingWindowReadsThem)
{
    // Each text is paired with the number it is stored as. Blanks anywhere are dropped, leading
    // digits are read up to the first letter, a text starting with a letter or a minus sign gives
    // 0, and a decimal point is kept, as in 3.6.
    const std::pair<const char *, double> casos[] = {{" 12", 12},  {"12AB", 12}, {"", 0},     {" 1 2 ", 12},
                                                     {"0025", 25}, {"-5", 0},    {"AB12", 0}, {"3.6", 3.6}};
    for (const auto &[texto, numero] : casos) {
        Datos_Controlado d;
        // The same text goes into all five numeric fields, so every code and the DNI are checked
        // for each case.
        d.T_Codigo = d.R_Codigo = d.D_Codigo = d.P_Codigo = d.DNI = QString::fromLatin1(texto);
        const QList<CampoValor> campos = Campos_Controlado(d, 1, kMomento);
        for (const CampoValor &c : campos) {
            if (c.first.endsWith(QLatin1String("_CODIGO")) || c.first == QLatin1String("DNI")) {
                EXPECT_DOUBLE_EQ(c.second.toDouble(), numero) << texto << " " << c.first.toStdString();
            }
        }
    }
    // Numero_Registro gives the same 12 for " 12".
    EXPECT_DOUBLE_EQ(Numero_Registro(QStringLiteral(" 12")), 12) << "the weighing window's reading";
}

TEST_F(RegistroVentanaTest, AFailedStoreIsLoggedAtItsStepStoresNothingAndUsesTheNumberUp)
{
    // The trigger aborts every insert into Controlados, so storing fails after the number has been
    // taken.
    base->ejecutar("CREATE TRIGGER rechazo BEFORE INSERT ON Controlados BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
    describir(QStringLiteral("AB123"));
    scripted().answer(Msg::Yes);
    // Yes to storing, then OK to the error box.
    scripted().answer(Msg::OK);
    w->cmdActualizar1->click();
    EXPECT_EQ(scripted().texts().last(), QStringLiteral("Error de validacion Nº 110.\rNo se pudo guardar el controlado."));
    // Datos.log holds the step number on a line of its own and the text of the message.
    EXPECT_TRUE(readFile("Datos.log").contains("\r\n110\r\n"));
    EXPECT_TRUE(readFile("Datos.log").contains("No se pudo guardar el controlado."));
    EXPECT_EQ(filas(), 0);
    // The counter is 2: the ticket taken is not returned.
    EXPECT_EQ(base->valor("SELECT VALOR FROM Tabla_Global WHERE VARIABLE = 'Control'").toString(), QStringLiteral("2"));
    EXPECT_TRUE(w->isEnabled());
    // The window is not animating, stays enabled and filled, and keeps its typed plate and its
    // check.
    EXPECT_FALSE(w->Registrando());
    EXPECT_EQ(w->DBCombo_Patente->currentText(), QStringLiteral("AB123"));
    EXPECT_TRUE(w->Es_Controlado);
}

TEST_F(RegistroVentanaTest, AnUnreachableTableFailsAtTheTestForTheRecord)
{
    // Controlados now points at table NoHay, so the test for an already stored plate fails first;
    // only the error shows, and no store question.
    Fijar_Tabla(QStringLiteral("Controlados"), base->cadena(), QStringLiteral("NoHay"));
    describir(QStringLiteral("AB123"));
    scripted().answer(Msg::OK);
    w->cmdActualizar1->click();
    EXPECT_EQ(
        scripted().texts(),
        QStringList{QStringLiteral("Error de validacion Nº 1003.\rNo se pudo verificar si la patente esta en pendientes.")});
    // No counter row: the failure comes before any number is taken.
    EXPECT_FALSE(base->valor("SELECT VALOR FROM Tabla_Global WHERE VARIABLE = 'Control'").isValid());
    EXPECT_TRUE(w->isEnabled());
}

// ---------------------------------------------------------------------------------------------
// The list of controlled vehicles, opened from the station.

TEST_F(RegistroVentanaTest, ControladosOpensTheListModallyAndAWrongTableOpensNone)
{
    base->ejecutar("INSERT INTO Controlados (PATENTE, TICKET, CONTROLV) VALUES ('AB1', 1, ?)", {true});
    bool vista = false;
    // While the list is open its caption must read Controlado: 1/1 and Lista_Abierta must be set;
    // reject closes it.
    whenModal<frmControlados>([&vista](frmControlados &lista) {
        vista = lista.Data1->Caption() == QStringLiteral("Controlado: 1/1") && Lista_Abierta;
        lista.reject();
    });
    w->cmdControlados->click();
    EXPECT_TRUE(vista);
    // Lista_Abierta is cleared once the list closes.
    EXPECT_FALSE(Lista_Abierta);

    // With the table pointing at NoHay the list is not opened; a critical box titled Error shows
    // instead and Lista_Abierta stays false.
    Fijar_Tabla(QStringLiteral("Controlados"), base->cadena(), QStringLiteral("NoHay"));
    scripted().answer(Msg::OK);
    w->cmdControlados->click();
    EXPECT_EQ(scripted().texts(), QStringList{QStringLiteral("La referencia de datos es incorrecta.")});
    EXPECT_EQ(scripted().messages()[0].style, Msg::Critical);
    EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("Error"));
    EXPECT_FALSE(Lista_Abierta);
}

} // namespace
