/*
 * Tests for the operator accounts window. SesionOperarios logs in a "Superior" user and lowers the
 * password hashing iterations for speed, and TearDown puts the default back. OperariosTest adds
 * helpers that seed hashed accounts, read columns, open the form, move to an account, save, and
 * try a login through frmLogin1. Nivel_Usuario is read by the form and decides which levels it
 * offers and which accounts it lets the user change or delete, so tests set it before abrir.
 * OperariosMotores repeats one test on each database engine.
 */
#include "master/frmOperarios.h"

#include "common/CopiaBase.h"
#include "common/ModalDialogs.h"
#include "common/ScriptedDialogs.h"
#include "common/Teclado.h"
#include "common/TestDatabase.h"
#include "foundation/ControlDatos.h"
#include "foundation/Contrasenias.h"
#include "foundation/Controles.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "foundation/frmBusqueda.h"
#include "foundation/frmLogin1.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The light yellow background that the editable boxes and the level list take in edit mode.
const QColor kAmarillo(255, 255, 192);

// A user of level "Superior" logged in, and passwords scrambled quickly: on SQLite alone
// (OperariosTest) or on each engine (BothEnginesTest as the base).
template <class Base>
class SesionOperarios : public Base
{
protected:
    void SetUp() override
    {
        Base::SetUp();
        // Hashing with 1000 iterations keeps the many saves and logins fast; TearDown restores
        // ITERACIONES_CONTRASENIA before the base tears down, so later tests hash with the
        // default.
        Fijar_Iteraciones_Contrasenia(1000);
        Usuario_Actual = QStringLiteral("ANA");
        Nivel_Usuario = QStringLiteral("Superior");
    }
    void TearDown() override
    {
        Fijar_Iteraciones_Contrasenia(ITERACIONES_CONTRASENIA);
        Base::TearDown();
    }
};

class OperariosTest : public SesionOperarios<DatabaseTest>
{
protected:
    // Stores the password hashed, the same way the form stores one, so that frmLogin1 can admit
    // the account.
    void cuenta(const char *nombre, const char *password, const char *nivel) const
    {
        base->ejecutar(
            QStringLiteral("INSERT INTO operarios (OPERADOR, PASSWORD, JERARQUIA) VALUES (?, ?, ?)"),
            {QString::fromLatin1(nombre), Hash_Contrasenia(QString::fromLatin1(password)), QString::fromLatin1(nivel)});
    }

    QVariant guardado(const char *columna, const char *nombre) const
    {
        return base->valor(QStringLiteral("SELECT %1 FROM operarios WHERE OPERADOR = ?").arg(QString::fromLatin1(columna)),
                           {QString::fromLatin1(nombre)});
    }

    // EXPECT is used rather than ASSERT because GoogleTest allows fatal assertions only in
    // functions returning void.
    std::unique_ptr<frmOperarios> abrir() const
    {
        auto w = std::make_unique<frmOperarios>();
        EXPECT_TRUE(w->Form_Load());
        return w;
    }

    // Stands on the account of that name.
    static void ir_a(frmOperarios &w, const char *nombre)
    {
        for (w.Data1->MoveFirst(); w.Texto(0) != QLatin1String(nombre); w.Data1->MoveNext())
            ASSERT_FALSE(w.Data1->Eof()) << nombre;
    }

    static QStringList niveles(frmOperarios &w)
    {
        QStringList lista;
        for (int i = 0; i < w.ListaJerarquias->count(); ++i)
            lista << w.ListaJerarquias->itemText(i);
        return lista;
    }

    // Only name and password are set; the level stays as the list shows it.
    static void guardar(frmOperarios &w, const QString &nombre, const QString &password)
    {
        w.Fijar_Texto(0, nombre);
        w.Fijar_Texto(1, password);
        w.cmdActualizar_Click();
    }

    // Whether the login window admits that name and password.
    static bool entra(const QString &nombre, const QString &password)
    {
        frmLogin1 login;
        login.show();
        login.DBCombo_Operarrio->setCurrentIndex(
            login.DBCombo_Operarrio->findText(nombre, Qt::MatchExactly | Qt::MatchCaseSensitive));
        QTest::keyClicks(login.txtPassword, password);
        if (scripted().pending() == 0)
            scripted().answer(Msg::OK); // the refusal, should it come
        QTest::mouseClick(login.cmdOK, Qt::LeftButton);
        scripted().clear();
        return login.OK;
    }
};

// In view mode the password box and caption are hidden and the level shows in text box 2. Edit
// mode shows the password and the level list instead, and hides box 2 and the navigator.
// Actualizar and Cancelar take the exact places of Editar and Delete.
TEST_F(OperariosTest, HasThreeButtonsAtTheRightNoListNoGridAndSwapsTheBoxesByMode)
{
    cuenta("LUIS", "A", "Operador");
    cuenta("ANA", "B", "Superior");
    auto w = abrir();
    w->show();
    w->activateWindow();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Operarios"));
    EXPECT_EQ(w->height(), 2220 / 15);
    EXPECT_GE(w->width(), 6015 / 15);
    EXPECT_EQ(w->Texto(0), QStringLiteral("ANA"));
    EXPECT_EQ(w->Texto(2), QStringLiteral("Superior"));
    EXPECT_EQ(w->Data1->Caption(), QStringLiteral("Operario: 1/2"));
    EXPECT_EQ(w->cmdImprimir, nullptr);
    EXPECT_EQ(w->cmdGrid, nullptr);
    EXPECT_EQ(w->findChild<QPushButton *>(QStringLiteral("cmdImprimir")), nullptr);
    EXPECT_EQ(w->findChild<QPushButton *>(QStringLiteral("cmdGrid")), nullptr);
    // The last three places, where "Actualizar" and "Cancelar" stand in edit mode.
    EXPECT_LT(w->cmdAgregar->x(), w->cmdEditar->x());
    EXPECT_EQ(w->cmdEditar->geometry(), w->cmdActualizar->geometry());
    EXPECT_EQ(w->cmdDelete->geometry(), w->cmdCancelar->geometry());

    const auto visibles = [&] {
        return std::vector<bool>{!w->txt_Dato[0]->isHidden(), !w->txt_Dato[1]->isHidden(),  !w->Lbl_Campo[1]->isHidden(),
                                 !w->txt_Dato[2]->isHidden(), !w->Lbl_Campo[2]->isHidden(), !w->ListaJerarquias->isHidden(),
                                 !w->Data1->isHidden()};
    };
    EXPECT_EQ(visibles(), std::vector<bool>({true, false, false, true, true, false, true}));
    w->cmdEditar_Click();
    EXPECT_EQ(visibles(), std::vector<bool>({true, true, true, false, true, true, false}));
    EXPECT_EQ(w->cmdActualizar->geometry(), w->cmdEditar->geometry());
    EXPECT_EQ(w->cmdCancelar->geometry(), w->cmdDelete->geometry());
    EXPECT_EQ(w->focusWidget(), w->txt_Dato[0]);
    // Name and password become editable with the yellow background, while the level box stays
    // locked.
    for (int i : {0, 1}) {
        EXPECT_FALSE(Bloqueado(w->txt_Dato[i])) << i;
        EXPECT_EQ(Fondo(w->txt_Dato[i]), kAmarillo) << i;
    }
    EXPECT_TRUE(Bloqueado(w->txt_Dato[2]));
    EXPECT_EQ(Fondo(w->ListaJerarquias), kAmarillo);
    // The password shows as asterisks.
    QTest::keyClicks(w->txt_Dato[1], QStringLiteral("ab1"));
    EXPECT_EQ(qobject_cast<QLineEdit *>(w->txt_Dato[1])->displayText(), QStringLiteral("***"));
    w->cmdCancelar_Click();
    EXPECT_EQ(visibles(), std::vector<bool>({true, false, false, true, true, false, true}));
}

// The Instalador level is offered only when the user's level is exactly "Instalador", and only
// such a user may edit or delete an installer account. Lower case "instalador" is refused. A new
// account starts at Operador, an edited one at its own level, and the password box always starts
// empty.
TEST_F(OperariosTest, TheLevelsOfferedAndTheInstallerAccountsFollowTheUsersLevel)
{
    cuenta("INST", "A", "Instalador");
    cuenta("JEFE", "B", "Gerencia");
    const QStringList sinInstalador{"Gerencia", "Operador", "Superior"};
    const QStringList conInstalador{"Gerencia", "Instalador", "Operador", "Superior"};
    enum Accion { Agregar, Editar, Eliminar };
    const struct {
        const char *usuario;
        const char *cuenta;
        Accion accion;
        const char *rechazo; // nullptr: allowed
    } cases[] = {
        {"Superior", "INST", Editar, "Su Jerarquia no le permite modificar este usuario"},
        {"Gerencia", "INST", Editar, "Su Jerarquia no le permite modificar este usuario"},
        {"Superior", "INST", Eliminar, "Su Jerarquia no le permite eliminar este usuario"},
        {"Gerencia", "INST", Eliminar, "Su Jerarquia no le permite eliminar este usuario"},
        {"instalador", "INST", Editar, "Su Jerarquia no le permite modificar este usuario"}, // exact case only
        {"Instalador", "INST", Editar, nullptr},
        {"Instalador", "INST", Eliminar, nullptr},
        {"Superior", "JEFE", Editar, nullptr},
        {"Superior", "JEFE", Eliminar, nullptr},
        {"Superior", "", Agregar, nullptr},
        {"Gerencia", "", Agregar, nullptr},
        {"Instalador", "", Agregar, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.usuario) + " " + c.cuenta + " " + std::to_string(c.accion));
        Nivel_Usuario = QString::fromLatin1(c.usuario);
        auto w = abrir();
        EXPECT_EQ(niveles(*w), Nivel_Usuario == QLatin1String("Instalador") ? conInstalador : sinInstalador);
        // Drops anything recorded while opening the window, so the count below sees only the
        // action's own message.
        scripted().clear();
        if (c.accion != Agregar)
            ir_a(*w, c.cuenta);
        const QString nivelCuenta = w->Texto(2);
        switch (c.accion) {
        case Agregar:
            w->cmdAgregar_Click();
            break;
        case Editar:
            // The OK closes a refusal if one comes; an allowed edit shows nothing, and the unused
            // answer is cleared further down.
            scripted().answer(Msg::OK);
            w->cmdEditar_Click();
            break;
        case Eliminar:
            // Cancel declines the deletion, so a permitted delete is seen only through its
            // question.
            scripted().answer(Msg::Cancel);
            w->cmdDelete_Click();
            break;
        }
        if (c.rechazo) {
            ASSERT_EQ(scripted().messages().size(), 1) << "nothing else is asked";
            expectLastMessage(QString::fromLatin1(c.rechazo), Msg::Exclamation, QStringLiteral("Error"));
            EXPECT_FALSE(w->En_Edicion());
            continue;
        }
        if (c.accion == Eliminar) {
            ASSERT_EQ(scripted().messages().size(), 1);
            EXPECT_EQ(scripted().messages()[0].text, QStringLiteral("Desea eliminar el usuario %1 ? ").arg(c.cuenta));
            continue;
        }
        EXPECT_TRUE(scripted().messages().isEmpty());
        scripted().clear();
        EXPECT_TRUE(w->En_Edicion());
        EXPECT_EQ(w->ListaJerarquias->currentText(), c.accion == Agregar ? QStringLiteral("Operador") : nivelCuenta);
        EXPECT_TRUE(w->Texto(1).isEmpty()) << "the stored password is never shown";
    }
}

// The level is checked again on save, not just limited in the list. The item is added by hand
// where the list lacks it, yet a non-installer's save is still refused and JEFE stays Gerencia.
TEST_F(OperariosTest, OnlyAnInstallerSavesTheInstallerLevelEvenPastTheList)
{
    cuenta("JEFE", "B", "Gerencia");
    for (const char *usuario : {"Gerencia", "Superior", "Instalador"}) {
        SCOPED_TRACE(usuario);
        Nivel_Usuario = QString::fromLatin1(usuario);
        auto w = abrir();
        w->cmdEditar_Click();
        if (w->ListaJerarquias->findText(QStringLiteral("Instalador")) < 0)
            w->ListaJerarquias->addItem(QStringLiteral("Instalador"));
        w->ListaJerarquias->setCurrentText(QStringLiteral("Instalador"));
        const bool instalador = Nivel_Usuario == QLatin1String("Instalador");
        if (!instalador)
            scripted().answer(Msg::OK);
        w->cmdActualizar_Click();
        EXPECT_EQ(w->En_Edicion(), !instalador);
        EXPECT_EQ(guardado("JERARQUIA", "JEFE").toString(), instalador ? "Instalador" : "Gerencia");
        if (!instalador) {
            EXPECT_EQ(scripted().messages().last().text, QStringLiteral("Esta Jerarquia no es valida. Ingrese otra."));
        }
        // Puts JEFE back to Gerencia after an installer's save changed it, so each pass starts
        // alike.
        base->ejecutar(QStringLiteral("UPDATE operarios SET JERARQUIA = 'Gerencia'"));
    }
}

// " clave 1 " is typed through the box, which uppercases it. The stored value is neither the plain
// text nor Codificar's output, and the same password gets a different hash for each account.
// Logging in with "clave 1" or "CLAVE 1" succeeds, without the outer blanks.
TEST_F(OperariosTest, PasswordsAreStoredHashedAndAnAccountSavedHereLogsIn)
{
    // Not an existing account, so the OPERADOR check below proves the column holds the account's
    // own name.
    Usuario_Actual = QStringLiteral("Maestro");
    auto w = abrir();
    w->show();
    w->activateWindow();
    for (const char *nombre : {"LUIS", "EVA"}) {
        w->cmdAgregar_Click();
        QTest::keyClicks(w->txt_Dato[0], QString::fromLatin1(nombre));
        QTest::keyClicks(w->txt_Dato[1], QStringLiteral(" clave 1 "));
        w->cmdActualizar_Click();
        ASSERT_FALSE(w->En_Edicion()) << nombre;
        EXPECT_EQ(w->Texto(0), QString::fromLatin1(nombre)) << "the saved account is current";
    }
    const QString luis = guardado("PASSWORD", "LUIS").toString();
    EXPECT_NE(luis, QStringLiteral("CLAVE 1"));
    EXPECT_NE(luis, Codificar(QStringLiteral("CLAVE 1")));
    EXPECT_NE(luis, guardado("PASSWORD", "EVA").toString()) << "each password has its own salt";
    EXPECT_EQ(guardado("JERARQUIA", "LUIS").toString(), QStringLiteral("Operador"));
    EXPECT_EQ(guardado("OPERADOR", "LUIS").toString(), QStringLiteral("LUIS")) << "no user is stamped";

    EXPECT_TRUE(entra(QStringLiteral("LUIS"), QStringLiteral("clave 1")));
    EXPECT_TRUE(entra(QStringLiteral("LUIS"), QStringLiteral("CLAVE 1")));
    EXPECT_FALSE(entra(QStringLiteral("LUIS"), QStringLiteral("clave 2")));

    // An edit with the box left empty keeps the password; one with a new password replaces it.
    ir_a(*w, "LUIS");
    w->cmdEditar_Click();
    guardar(*w, QStringLiteral("LUIS"), QString());
    EXPECT_EQ(guardado("PASSWORD", "LUIS").toString(), luis);
    w->cmdEditar_Click();
    guardar(*w, QStringLiteral("LUIS"), QStringLiteral("NUEVA"));
    EXPECT_TRUE(Verifica_Contrasenia(QStringLiteral("nueva"), guardado("PASSWORD", "LUIS")));
    EXPECT_FALSE(Verifica_Contrasenia(QStringLiteral("CLAVE 1"), guardado("PASSWORD", "LUIS")));
}

// A copy of the database put in the place of the file the window opened (a restore): every save
// goes into the file the name gives now, on the row of the same key, as the weighing window's
// next action does; a row the copy does not hold is said to be gone, and nothing else is written.
TEST_F(OperariosTest, AWindowOpenWhenTheDatabaseWasRestoredWritesIntoTheRestoredFile)
{
    cuenta("LUIS", "A", "Operador");
    cuenta("EVA", "B", "Operador");
    // A copy of the database as it stands, put in the place of the file later.
    auto copia = [this] { Copiar_Base(*base, path("copia.db")); };
    auto restaurar = [this] { Poner_Copia(path("copia.db"), path("data.db")); };
    auto nivel = [this](const char *nombre) { return guardado("JERARQUIA", nombre).toString(); };
    copia();
    cuenta("PEDRO", "C", "Operador");
    auto w = abrir();
    restaurar();

    ir_a(*w, "LUIS");
    w->cmdEditar_Click();
    w->ListaJerarquias->setCurrentIndex(w->ListaJerarquias->findText(QStringLiteral("Gerencia")));
    guardar(*w, QStringLiteral("LUIS"), QString());
    EXPECT_TRUE(scripted().messages().isEmpty()) << scripted().texts().join('\n').toStdString();
    EXPECT_FALSE(w->En_Edicion());
    EXPECT_EQ(nivel("LUIS"), QStringLiteral("Gerencia"));
    EXPECT_EQ(w->Texto(0), QStringLiteral("LUIS")) << "the saved account is current";

    w->cmdAgregar_Click();
    guardar(*w, QStringLiteral("RAUL"), QStringLiteral("D"));
    EXPECT_TRUE(scripted().messages().isEmpty()) << scripted().texts().join('\n').toStdString();
    EXPECT_EQ(nivel("RAUL"), QStringLiteral("Operador"));

    // A fresh copy now holds LUIS's change and RAUL, so restoring it again tests a delete against
    // a file swapped under the window.
    copia();
    restaurar();
    ir_a(*w, "EVA");
    scripted().answer(Msg::OK);
    w->cmdDelete_Click();
    EXPECT_FALSE(guardado("OPERADOR", "EVA").isValid());
    EXPECT_EQ(nivel("LUIS"), QStringLiteral("Gerencia"));

    // The account the window shows is not in the copy put in place.
    ir_a(*w, "RAUL");
    // RAUL is removed before the copy, so the restored file lacks the account the window shows;
    // the save must fail rather than insert it again.
    base->ejecutar(QStringLiteral("DELETE FROM operarios WHERE OPERADOR = 'RAUL'"));
    copia();
    restaurar();
    w->cmdEditar_Click();
    scripted().clear();
    scripted().answer(Msg::OK);
    guardar(*w, QStringLiteral("RAUL"), QStringLiteral("E"));
    expectLastMessage(QStringLiteral("No se pudo guardar el registro: El registro ya no está en la base de datos."),
                      Msg::Exclamation, QStringLiteral("Error"));
    EXPECT_TRUE(w->En_Edicion());
    // EVA was deleted, PEDRO was never in the copy and RAUL was not written back.
    EXPECT_EQ(base->valor(QStringLiteral("SELECT COUNT(*) FROM operarios")).toInt(), 1) << "LUIS alone";
}

// The save checks, in order, a blank name, a blank password, a missing level and a name already
// taken. Only the first failing check is reported, as one message, and the window stays in edit
// mode with the typed input kept.
TEST_F(OperariosTest, TheSaveChecksNamePasswordAndLevelInOrderAndKeepsTheInput)
{
    cuenta("LUIS", "A", "Operador");
    const struct {
        const char *nombre;
        const char *password;
        bool conNivel;
        const char *mensaje;
    } cases[] = {
        {" ", "", false, "Este Nombre no es valido. Ingrese otro."},
        {"EVA", "  ", false, "Este Password no es valido. Ingrese otro."},
        {"EVA", "X", false, "Esta Jerarquia no es valida. Ingrese otra."},
        {"LUIS", "X", true, "Este Nombre ya existe. Ingrese otro."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mensaje);
        auto w = abrir();
        w->cmdAgregar_Click();
        // Clearing the level makes the level check fire; the duplicate case keeps the default
        // level so the save gets as far as the name check.
        if (!c.conNivel)
            w->ListaJerarquias->setCurrentIndex(-1);
        scripted().clear();
        scripted().answer(Msg::OK);
        guardar(*w, QString::fromLatin1(c.nombre), QString::fromLatin1(c.password));
        ASSERT_EQ(scripted().messages().size(), 1);
        expectLastMessage(QString::fromLatin1(c.mensaje), Msg::Exclamation, QStringLiteral("Error"));
        EXPECT_TRUE(w->En_Edicion());
        EXPECT_EQ(w->Texto(0), QString::fromLatin1(c.nombre));
        EXPECT_EQ(w->Texto(1), QString::fromLatin1(c.password));
        EXPECT_FALSE(w->ListaJerarquias->isHidden());
    }
    EXPECT_EQ(base->valor(QStringLiteral("SELECT COUNT(*) FROM operarios")).toInt(), 1);
}

TEST_F(OperariosTest, NameAndPasswordTakeCapitalsDigitsAndBlanksOnlyAndTheListNoTyping)
{
    auto w = abrir();
    w->show();
    w->activateWindow();
    w->cmdAgregar_Click();
    // Both boxes drop the apostrophe, the dash and the accented letters, uppercase the rest and
    // keep digits and blanks, so "o'b-r" then "a 9" gives "OBRA 9".
    for (int caja : {0, 1}) {
        QWidget *box = w->txt_Dato[caja];
        QTest::keyClicks(box, QStringLiteral("o'b-r"));
        for (const char *letra : {"é", "ñ", "Ü"})
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString::fromUtf8(letra), Qt::NoModifier);
        QTest::keyClicks(box, QStringLiteral("a 9"));
        EXPECT_EQ(w->Texto(caja), QStringLiteral("OBRA 9")) << caja;
    }
    const int antes = w->ListaJerarquias->currentIndex();
    QTest::keyClicks(w->ListaJerarquias, QStringLiteral("sg"));
    EXPECT_EQ(w->ListaJerarquias->currentIndex(), antes);
    // The key handler zeroes the key code, so the list ignores typed letters and its choice does
    // not move.
    int tecla = 'S';
    w->ListaJerarquias_KeyPress(tecla);
    EXPECT_EQ(tecla, 0);
}

// Tab, Shift+Tab and Delete are no typed characters: the key filter of the name and password
// boxes leaves them their work, and what is typed after Tab goes to the box moved to.
TEST_F(OperariosTest, TabShiftTabAndDeleteKeepTheirWorkInTheFilteredBoxes)
{
    auto w = abrir();
    w->show();
    w->cmdAgregar_Click();
    Teclear(w->txt_Dato[0], QStringLiteral("ope"));
    Pulsar_Foco(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w->txt_Dato[1]);
    Teclear_Foco(QStringLiteral("ope"));
    Pulsar_Foco(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w->ListaJerarquias);
    Pulsar_Foco(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), w->txt_Dato[1]);
    Pulsar_Foco(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), w->txt_Dato[0]);
    EXPECT_EQ(w->Texto(0), QStringLiteral("OPE"));
    EXPECT_EQ(w->Texto(1), QStringLiteral("OPE"));

    // Delete edits a filtered box as any other.
    Pulsar_Foco(Qt::Key_Home);
    Pulsar_Foco(Qt::Key_Delete);
    EXPECT_EQ(w->Texto(0), QStringLiteral("PE"));
}

// On an empty table Editar does nothing; an add that is cancelled goes back to view mode with no
// row, which the caption shows as -1 of 0, and no message appears.
TEST_F(OperariosTest, CancelOnAnEmptyTableAndEditarWithoutAnAccount)
{
    auto w = abrir();
    w->cmdEditar_Click();
    EXPECT_FALSE(w->En_Edicion());
    w->cmdAgregar_Click();
    w->cmdCancelar_Click();
    EXPECT_FALSE(w->En_Edicion());
    EXPECT_EQ(w->Data1->Caption(), QStringLiteral("Operario: -1/0"));
    EXPECT_TRUE(scripted().messages().isEmpty());
}

// Renaming the logged-in account and lowering its level changes only the table, not the current
// session's user or level.
TEST_F(OperariosTest, ChangingTheLoggedInAccountLeavesTheSessionAsItWas)
{
    cuenta("ANA", "A", "Superior");
    auto w = abrir();
    w->cmdEditar_Click();
    w->ListaJerarquias->setCurrentText(QStringLiteral("Operador"));
    guardar(*w, QStringLiteral("ANITA"), QString());
    EXPECT_FALSE(w->En_Edicion());
    EXPECT_EQ(guardado("JERARQUIA", "ANITA").toString(), QStringLiteral("Operador"));
    EXPECT_EQ(Usuario_Actual, QStringLiteral("ANA"));
    EXPECT_EQ(Nivel_Usuario, QStringLiteral("Superior"));
}

// Double-clicking caption 2 sorts by level, putting CARLA (Gerencia) first; caption 0 sorts by
// name. The search dialog's answer "ET" finds BETO. Double-clicking boxes 1 and 2 opens no dialog
// and moves nothing.
TEST_F(OperariosTest, SortsByNameOrLevelAndSearchesTheNameOnly)
{
    cuenta("BETO", "A", "Superior");
    cuenta("ANA", "A", "Operador");
    cuenta("CARLA", "A", "Gerencia");
    auto w = abrir();
    w->Lbl_Campo_DblClick(2);
    EXPECT_EQ(w->Texto(0), QStringLiteral("CARLA"));
    w->Lbl_Campo_DblClick(1); // the password caption sorts nothing
    EXPECT_EQ(w->Texto(0), QStringLiteral("CARLA"));
    w->Lbl_Campo_DblClick(0);
    EXPECT_EQ(w->Texto(0), QStringLiteral("ANA"));

    whenModal<frmBusqueda>([](frmBusqueda &d) {
        d.TxtDato->setText(QStringLiteral("ET"));
        d.CmdOkDato->click();
    });
    w->txt_Dato_DblClick(0);
    EXPECT_EQ(w->Texto(0), QStringLiteral("BETO"));
    w->txt_Dato_DblClick(1);
    w->txt_Dato_DblClick(2);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(w->Texto(0), QStringLiteral("BETO"));
}

// Only a name the table holds already is said to exist; a save the database refuses for any other
// cause (here a rule that takes no new rows, as a read-only database) says the engine's words.
class OperariosMotores : public SesionOperarios<BothEnginesTest>
{
};

// LUIS is seeded with a password that is not hashed; only his name matters here.
TEST_P(OperariosMotores, OnlyARepeatedNameIsSaidToExist)
{
    base->ejecutar(QStringLiteral("INSERT INTO operarios (OPERADOR, PASSWORD, JERARQUIA) VALUES ('LUIS', 'x', 'Operador')"));
    // Each refused save must keep edit mode and the typed name and show one error box; Cancel then
    // resets the window for the next try.
    const auto guardarNuevo = [](frmOperarios &w, const char *nombre) {
        w.cmdAgregar_Click();
        w.Fijar_Texto(0, QString::fromLatin1(nombre));
        w.Fijar_Texto(1, QStringLiteral("CLAVE"));
        scripted().clear();
        scripted().answer(Msg::OK);
        w.cmdActualizar_Click();
        EXPECT_TRUE(w.En_Edicion()) << nombre;
        EXPECT_EQ(w.Texto(0), QString::fromLatin1(nombre));
        ASSERT_EQ(scripted().messages().size(), 1) << nombre;
        EXPECT_EQ(scripted().messages().last().style, int(Msg::Exclamation));
        EXPECT_EQ(scripted().messages().last().title, QStringLiteral("Error"));
        w.cmdCancelar_Click();
    };
    frmOperarios w;
    ASSERT_TRUE(w.Form_Load());
    guardarNuevo(w, "LUIS");
    EXPECT_EQ(scripted().messages().last().text, QStringLiteral("Este Nombre ya existe. Ingrese otro."));

    // SQLite can raise the error inside the trigger itself, while PostgreSQL needs a plpgsql
    // function for the trigger to call.
    if (base->motor() == Motor::SQLite) {
        base->ejecutar(QStringLiteral("CREATE TRIGGER sin_altas BEFORE INSERT ON operarios "
                                      "BEGIN SELECT RAISE(ABORT, 'la tabla no admite altas'); END"));
    } else {
        base->ejecutar(QStringLiteral("CREATE FUNCTION sin_altas() RETURNS trigger LANGUAGE plpgsql AS "
                                      "$$ BEGIN RAISE EXCEPTION 'la tabla no admite altas'; END $$"));
        base->ejecutar(QStringLiteral("CREATE TRIGGER sin_altas BEFORE INSERT ON operarios "
                                      "FOR EACH ROW EXECUTE FUNCTION sin_altas()"));
    }
    guardarNuevo(w, "EVA");
    // The engine's own text follows the fixed prefix, and the same entry goes into Datos.log with
    // CRLF line ends, naming the routine and the form.
    EXPECT_EQ(scripted().messages().last().text, QStringLiteral("No se pudo guardar el registro: la tabla no admite altas"));
    EXPECT_EQ(base->valor(QStringLiteral("SELECT COUNT(*) FROM operarios")).toInt(), 1);
    EXPECT_TRUE(readFile("Datos.log").contains("\r\nNo se pudo guardar el registro: la tabla no admite altas\r\nRutina: "
                                               "cmdActualizar_Click (Formulario frmOperarios)\r\nCausa: "))
        << readFile("Datos.log").toStdString();
}

VORTA_ON_BOTH_ENGINES(OperariosMotores);

} // namespace
