/*
 * Tests the product window by calling its click handlers, its key and double-click handlers and
 * its Data1 navigator against a seeded test table, then checking captions, box texts, scripted
 * messages, printed lines and stored rows. ProductosTest seeds rows, opens the window through
 * Form_Load and checks the last recorded message. BusquedaProductos adds a helper for the search
 * dialog, ListadoProductos adds a fixed clock and a recording print device, and ProductosMotores
 * repeats the table work on both engines. Each test queues a scripted answer before the call that
 * raises a message, because that message appears while the call is still running.
 */
#include "master/frmPRODUCTO.h"

#include "common/ModalDialogs.h"
#include "common/OtraHerramienta.h"
#include "common/RecordingPrinter.h"
#include "common/Rotulos.h"
#include "common/ScriptedDialogs.h"
#include "common/Teclado.h"
#include "common/TestDatabase.h"
#include "foundation/ControlDatos.h"
#include "foundation/Controles.h"
#include "foundation/Globals.h"
#include "foundation/Listado.h"
#include "foundation/frmBusqueda.h"
#include "foundation/frmDataGrid.h"
#include "platform/Clock.h"
#include "platform/RuntimeError.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

// Background that every editable box must show in edit mode; cancelling returns the boxes to the
// window colour.
const QColor kAmarillo(255, 255, 192);

// One seed row; nombre is UTF-8 text, which cargar converts with fromUtf8 so names such as AÑIL
// keep their accented letters.
struct Producto {
    int codigo;
    const char *nombre;
};

class ProductosTest : public DatabaseTest
{
protected:
    // The current user is set after the base setup, so every save in these tests stamps this user
    // as the row's operator.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Usuario_Actual = QStringLiteral("ANA");
    }

    // Every seeded row gets the operator OTRO, which differs from the current user, so a test can
    // tell whether a save rewrote the operator column.
    void cargar(std::initializer_list<Producto> productos) const
    {
        for (const Producto &p : productos)
            base->ejecutar(QStringLiteral("INSERT INTO productos (CODIGO, NOMBRE, OPERADOR) VALUES (?, ?, 'OTRO')"),
                           {p.codigo, QString::fromUtf8(p.nombre)});
    }

    // EXPECT_TRUE is used here because this helper returns a value; a failed load is recorded, but
    // the window is still returned to the test.
    std::unique_ptr<frmPRODUCTO> abrir() const
    {
        auto w = std::make_unique<frmPRODUCTO>();
        EXPECT_TRUE(w->Form_Load());
        return w;
    }

    // Box 2 is the multi-line box, so linea gives a null pointer for it; the tests cast that box
    // to QPlainTextEdit instead.
    static QString caja(frmPRODUCTO &w, int i) { return w.Texto(i); }
    static QLineEdit *linea(frmPRODUCTO &w, int i) { return qobject_cast<QLineEdit *>(w.txt_Dato.value(i)); }

    // Types `codigo` and `nombre` into the open boxes and saves.
    static void guardar(frmPRODUCTO &w, const QString &codigo, const QString &nombre)
    {
        // The texts are set directly, without the keyboard filters, so callers can feed blanks,
        // padded codes and NUL characters to the save checks.
        w.Fijar_Texto(0, codigo);
        w.Fijar_Texto(1, nombre);
        w.cmdActualizar_Click();
    }

    // The rows are counted first and then read one per query in code order; with three rows the
    // offsets are 0, 1 and 2.
    QStringList nombresGuardados() const
    {
        QStringList nombres;
        const int n = base->valor(QStringLiteral("SELECT COUNT(*) FROM productos")).toInt();
        for (int i = 0; i < n; ++i)
            nombres << base->valor(QStringLiteral("SELECT NOMBRE FROM productos ORDER BY CODIGO LIMIT 1 OFFSET ?"), {i})
                           .toString();
        return nombres;
    }

    // Only the most recent message is compared. When the list is empty, the ASSERT returns from
    // this helper only, and the calling test goes on.
    static void esperarMensaje(const QString &texto, int estilo, const QString &titulo)
    {
        ASSERT_FALSE(scripted().messages().isEmpty());
        const ScriptedDialogs::Message &m = scripted().messages().last();
        EXPECT_EQ(m.text, texto);
        EXPECT_EQ(m.style, estilo);
        EXPECT_EQ(m.title, titulo);
    }
};

// The rows are seeded out of order (30, 10, 20). The window opening on code 10 shows that it reads
// in code order, and the caption reads position/count.
TEST_F(ProductosTest, OpensOnTheFirstCodeInViewMode)
{
    cargar({{30, "MAIZ"}, {10, "TRIGO"}, {20, "SOJA"}});
    auto w = abrir();
    EXPECT_EQ(w->objectName(), QStringLiteral("frmPRODUCTO"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Productos"));
    // Integer division gives an exact height of 182 and a minimum width of 401.
    EXPECT_EQ(w->height(), 2730 / 15);
    EXPECT_GE(w->width(), 6015 / 15);
    EXPECT_EQ(caja(*w, 0), QStringLiteral("10"));
    EXPECT_EQ(caja(*w, 1), QStringLiteral("TRIGO"));
    // Box 3 shows the operator column, here the seed value.
    EXPECT_EQ(caja(*w, 3), QStringLiteral("OTRO"));
    EXPECT_EQ(w->Data1->Caption(), QStringLiteral("Producto: 1/3"));
    EXPECT_FALSE(w->En_Edicion());
    for (int i : {0, 1, 2, 3}) {
        EXPECT_TRUE(Bloqueado(w->txt_Dato[i])) << i;
        EXPECT_EQ(w->txt_Dato[i]->objectName(), QStringLiteral("txt_Dato_%1").arg(i));
    }
    EXPECT_EQ(w->Lbl_Campo[1]->text(), QStringLiteral("Producto:"));
    // Box 2 has no caption label at all.
    EXPECT_FALSE(w->Lbl_Campo.contains(2));
    EXPECT_EQ(w->cmdGrid->text(), QStringLiteral("Cuadrícula"));

    // The arrows move through the rows and stop at both ends.
    const struct {
        QToolButton *flecha;
        const char *caption;
        const char *codigo;
    } pasos[] = {{w->Data1->cmdSiguiente, "Producto: 2/3", "20"},
                 {w->Data1->cmdUltimo, "Producto: 3/3", "30"},
                 {w->Data1->cmdSiguiente, "Producto: 3/3", "30"},
                 {w->Data1->cmdPrimero, "Producto: 1/3", "10"},
                 {w->Data1->cmdAnterior, "Producto: 1/3", "10"}};
    for (const auto &paso : pasos) {
        paso.flecha->click();
        EXPECT_EQ(w->Data1->Caption(), QString::fromLatin1(paso.caption));
        EXPECT_EQ(caja(*w, 0), QString::fromLatin1(paso.codigo));
    }
}

// Requiring cmdGrid to exist keeps the loop from passing when no buttons are found.
TEST_F(ProductosTest, EveryButtonShowsItsCaptionClearOfItsEdges)
{
    auto w = abrir();
    const QList<QPushButton *> botones = w->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(w->findChild<QPushButton *>(QStringLiteral("cmdGrid")));
    for (const QPushButton *boton : botones)
        EXPECT_GE(Holgura_Rotulo(boton), Holgura_Minima) << boton->text().toStdString();
}

TEST_F(ProductosTest, AnEmptyTableOpensWithoutAMessage)
{
    auto w = abrir();
    EXPECT_TRUE(scripted().messages().isEmpty());
    // With no rows the caption shows position -1 of 0, the code box is empty and no message is
    // raised.
    EXPECT_EQ(w->Data1->Caption(), QStringLiteral("Producto: -1/0"));
    EXPECT_TRUE(caja(*w, 0).isEmpty());
}

TEST_F(ProductosTest, ATableThatCannotBeReadClosesTheWindowUnshown)
{
    // The Productos table is pointed at a table that does not exist, so Form_Load fails inside
    // Mostrar. The answer is queued first because the critical message comes up during the load.
    Fijar_Tabla(QStringLiteral("Productos"), base->cadena(), QStringLiteral("no_existe"));
    frmPRODUCTO w;
    scripted().answer(Msg::OK);
    EXPECT_EQ(w.Mostrar(), VentanaRegistros::SinCargar);
    EXPECT_FALSE(w.isVisible());
    esperarMensaje(QStringLiteral("La referencia de datos es incorrecta."), Msg::Critical, QStringLiteral("Error"));
    // The log entry puts the message, the routine with its form, and the engine's cause on
    // separate CRLF-ended lines.
    EXPECT_TRUE(readFile("Datos.log").contains("\r\nLa referencia de datos es incorrecta.\r\nRutina: Form_Load "
                                               "(Formulario frmPRODUCTO)\r\nCausa: no such table: no_existe\r\n"))
        << readFile("Datos.log").toStdString();
}

// The code box takes digits only, and Tab and Shift+Tab still move on from it; Tab moves on from
// the multi-line information box too.
TEST_F(ProductosTest, TabMovesOnFromTheCodeAndInformationBoxes)
{
    auto w = abrir();
    w->show();
    w->cmdAgregar_Click();
    // The proposed code is cleared first, so the code box holds only what is typed; "1x2" comes
    // out as "12".
    w->Fijar_Texto(0, QString());
    Teclear(w->txt_Dato[0], QStringLiteral("1x2"));
    Pulsar_Foco(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w->txt_Dato[1]);
    Teclear_Foco(QStringLiteral("soja"));
    // Shift+Tab leaves the name box and lands back on the code box, and the name has been turned
    // into capitals.
    Pulsar_Foco(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), w->txt_Dato[0]);
    EXPECT_EQ(caja(*w, 0), QStringLiteral("12"));
    EXPECT_EQ(caja(*w, 1), QStringLiteral("SOJA"));

    // Box 2 takes several lines, yet Tab moves focus away instead of being typed into the text.
    Teclear(w->txt_Dato[2], QStringLiteral("seca"));
    Pulsar_Foco(Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), w->txt_Dato[2]);
    EXPECT_EQ(caja(*w, 2), QStringLiteral("SECA"));
}

TEST_F(ProductosTest, EditModeOpensTheBoxesInYellowAndSwapsTheButtons)
{
    cargar({{1, "ARENA"}});
    auto w = abrir();
    w->show();
    w->activateWindow();
    w->cmdEditar_Click();
    EXPECT_TRUE(w->En_Edicion());
    for (int i : {0, 1, 2}) {
        EXPECT_FALSE(Bloqueado(w->txt_Dato[i])) << i;
        EXPECT_EQ(Fondo(w->txt_Dato[i]), kAmarillo) << i;
    }
    // In edit mode the operator box and its label are hidden, along with the navigator and the
    // five action buttons.
    EXPECT_TRUE(w->txt_Dato[3]->isHidden());
    EXPECT_TRUE(w->Lbl_Campo[3]->isHidden());
    for (QPushButton *b : {w->cmdAgregar, w->cmdEditar, w->cmdDelete, w->cmdImprimir, w->cmdGrid})
        EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
    EXPECT_FALSE(w->cmdActualizar->isHidden());
    EXPECT_FALSE(w->cmdCancelar->isHidden());
    // Save and Cancel appear where Print and Grid stood, so the button row keeps its layout.
    EXPECT_EQ(w->cmdActualizar->geometry(), w->cmdImprimir->geometry());
    EXPECT_EQ(w->cmdCancelar->geometry(), w->cmdGrid->geometry());
    EXPECT_TRUE(w->Data1->isHidden());
    EXPECT_EQ(w->focusWidget(), w->txt_Dato[0]);

    // Cancelling locks the boxes again and brings back the window colour, the operator box and the
    // navigator.
    w->cmdCancelar_Click();
    EXPECT_FALSE(w->En_Edicion());
    EXPECT_TRUE(Bloqueado(w->txt_Dato[0]));
    EXPECT_EQ(Fondo(w->txt_Dato[0]), Color_Ventana());
    EXPECT_FALSE(w->txt_Dato[3]->isHidden());
    EXPECT_FALSE(w->Data1->isHidden());
}

// Each case pairs seed rows with the proposed code. An empty table gives 1; rows 41 and 3 give 42,
// the largest code plus one, not the row count plus one.
TEST_F(ProductosTest, AddingProposesTheLargestCodePlusOne)
{
    const struct {
        std::vector<Producto> filas;
        const char *propuesto;
    } cases[] = {{{}, "1"}, {{{41, "CAL"}, {3, "YESO"}}, "42"}};
    for (const auto &c : cases) {
        // The table is emptied before each case; cargar takes one row per call, so the vector is
        // fed one row at a time.
        base->ejecutar(QStringLiteral("DELETE FROM productos"));
        for (const Producto &p : c.filas)
            cargar({p});
        auto w = abrir();
        w->cmdAgregar_Click();
        EXPECT_TRUE(w->En_Edicion());
        EXPECT_EQ(caja(*w, 0), QString::fromLatin1(c.propuesto));
        EXPECT_TRUE(caja(*w, 1).isEmpty());
        EXPECT_FALSE(Bloqueado(w->txt_Dato[0]));

        // The proposed code is saved unchanged; afterwards both box 3 and the stored row carry the
        // current user, not OTRO.
        guardar(*w, caja(*w, 0), QStringLiteral("NUEVO"));
        EXPECT_FALSE(w->En_Edicion());
        EXPECT_EQ(caja(*w, 1), QStringLiteral("NUEVO"));
        EXPECT_EQ(caja(*w, 3), QStringLiteral("ANA"));
        EXPECT_EQ(base->valor(QStringLiteral("SELECT OPERADOR FROM productos WHERE CODIGO = ?"),
                              {QString::fromLatin1(c.propuesto).toInt()}),
                  QStringLiteral("ANA"));
    }
}

TEST_F(ProductosTest, ABlankCodeOrNameIsRefusedWithTheInputKept)
{
    cargar({{1, "ARENA"}});
    const struct {
        const char *codigo;
        const char *nombre;
        const char *mensaje;
    } cases[] = {{"  ", "X", "Este Codigo no es valido. Ingrese otro."},
                 {"5", "   ", "Este Nombre no es valido. Ingrese otro."},
                 {"", "", "Este Codigo no es valido. Ingrese otro."}};
    for (const auto &c : cases) {
        auto w = abrir();
        w->cmdAgregar_Click();
        // Messages from earlier iterations are cleared, so the size check counts this save alone.
        scripted().clear();
        scripted().answer(Msg::OK);
        guardar(*w, QString::fromLatin1(c.codigo), QString::fromLatin1(c.nombre));
        ASSERT_EQ(scripted().messages().size(), 1) << c.mensaje;
        esperarMensaje(QString::fromLatin1(c.mensaje), Msg::Exclamation, QStringLiteral("Error"));
        EXPECT_TRUE(w->En_Edicion());
        // A refused save leaves both boxes exactly as typed, spaces included, and stays in edit
        // mode.
        EXPECT_EQ(caja(*w, 0), QString::fromLatin1(c.codigo));
        EXPECT_EQ(caja(*w, 1), QString::fromLatin1(c.nombre));
    }
    // None of the refused saves wrote a row; only the seeded row remains.
    EXPECT_EQ(base->valor(QStringLiteral("SELECT COUNT(*) FROM productos")).toInt(), 1);
}

TEST_F(ProductosTest, ADuplicateCodeOrNameIsRefusedThenSavedAfterCorrection)
{
    cargar({{1, "ARENA"}, {2, "CAL"}});
    const struct {
        const char *codigo;
        const char *nombre;
    } cases[] = {{"2", "PIEDRA"}, {"3", "CAL"}};
    for (const auto &c : cases) {
        auto w = abrir();
        w->cmdAgregar_Click();
        scripted().answer(Msg::OK);
        guardar(*w, QString::fromLatin1(c.codigo), QString::fromLatin1(c.nombre));
        esperarMensaje(QStringLiteral("Este Codigo o Nombre ya existe. Ingrese otro."), Msg::Exclamation,
                       QStringLiteral("Error"));
        EXPECT_TRUE(w->En_Edicion());
        EXPECT_EQ(caja(*w, 0), QString::fromLatin1(c.codigo));
        EXPECT_EQ(caja(*w, 1), QString::fromLatin1(c.nombre));

        // In the same window the corrected row saves. The caption is 3/3 because code 7 is the
        // largest of 1, 2 and 7.
        guardar(*w, QStringLiteral("7"), QStringLiteral("PIEDRA"));
        EXPECT_FALSE(w->En_Edicion());
        EXPECT_EQ(caja(*w, 0), QStringLiteral("7"));
        EXPECT_EQ(w->Data1->Caption(), QStringLiteral("Producto: 3/3"));
        // The saved row is removed so that the next case again starts with two rows.
        base->ejecutar(QStringLiteral("DELETE FROM productos WHERE CODIGO = 7"));
    }
}

TEST_F(ProductosTest, ANameStoredInAnotherCaseIsADuplicate)
{
    cargar({{1, "Trigo"}, {2, "AÑIL"}});
    // The names differ from the stored ones only in case, including Ñ against ñ, and each one is
    // still refused as a duplicate.
    for (const char *nombre : {"trigo", "TRIGO", "añil"}) {
        auto w = abrir();
        w->cmdAgregar_Click();
        scripted().clear();
        scripted().answer(Msg::OK);
        guardar(*w, QStringLiteral("3"), QString::fromUtf8(nombre));
        esperarMensaje(QStringLiteral("Este Codigo o Nombre ya existe. Ingrese otro."), Msg::Exclamation,
                       QStringLiteral("Error"));
        EXPECT_TRUE(w->En_Edicion()) << nombre;
    }
    // The stored names keep their original case.
    EXPECT_EQ(nombresGuardados(), (QStringList{QStringLiteral("Trigo"), QStringLiteral("AÑIL")}));
}

TEST_F(ProductosTest, EditingAKeepsTheRowEvenWhenItsCodeChanges)
{
    cargar({{1, "ARENA"}, {2, "CAL"}, {3, "YESO"}});
    auto w = abrir();
    // The window moves to code 2, and the edit replaces its code with " 9 ".
    w->Data1->MoveNext();
    w->cmdEditar_Click();
    guardar(*w, QStringLiteral(" 9 "), QStringLiteral("CAL VIVA"));
    EXPECT_FALSE(w->En_Edicion());
    // Read again in code order, standing on the saved row.
    EXPECT_EQ(w->Data1->Caption(), QStringLiteral("Producto: 3/3"));
    // The padding around 9 is trimmed. The row is updated rather than duplicated and now sorts
    // last, after codes 1 and 3.
    EXPECT_EQ(caja(*w, 0), QStringLiteral("9"));
    EXPECT_EQ(nombresGuardados(), QStringList({"ARENA", "YESO", "CAL VIVA"}));
}

TEST_F(ProductosTest, AnUnchangedSaveStampsTheUser)
{
    cargar({{1, "ARENA"}});
    auto w = abrir();
    w->cmdEditar_Click();
    // Saving with nothing changed still writes the current user as the operator.
    w->cmdActualizar_Click();
    EXPECT_FALSE(w->En_Edicion());
    EXPECT_EQ(base->valor(QStringLiteral("SELECT OPERADOR FROM productos")), QStringLiteral("ANA"));
    EXPECT_EQ(caja(*w, 3), QStringLiteral("ANA"));
}

TEST_F(ProductosTest, SavingKeepsTheChosenOrderAndStandsOnTheNewRow)
{
    cargar({{1, "TRIGO"}, {2, "AVENA"}, {3, "MAIZ"}});
    auto w = abrir();
    // Double-clicking label 1 sorts by name, which puts AVENA first.
    w->Lbl_Campo_DblClick(1);
    EXPECT_EQ(caja(*w, 1), QStringLiteral("AVENA"));
    w->cmdAgregar_Click();
    guardar(*w, caja(*w, 0), QStringLiteral("CEBADA"));
    EXPECT_EQ(caja(*w, 1), QStringLiteral("CEBADA"));
    // CEBADA falls between AVENA and MAIZ, so standing on it gives position 2 of 4 in the name
    // order.
    EXPECT_EQ(w->Data1->Caption(), QStringLiteral("Producto: 2/4"));
    QStringList orden;
    for (w->Data1->MoveFirst(); !w->Data1->Eof(); w->Data1->MoveNext())
        orden << caja(*w, 1);
    EXPECT_EQ(orden, QStringList({"AVENA", "CEBADA", "MAIZ", "TRIGO"}));
}

TEST_F(ProductosTest, SortingByNameIsInSpanishOrder)
{
    cargar({{1, "Ñame"}, {2, "ALIMENTO"}, {3, "Nuez"}, {4, "Aceite"}, {5, "Álamo"}, {6, "OLIVA"}});
    auto w = abrir();
    w->Lbl_Campo_DblClick(1);
    QStringList orden;
    for (w->Data1->MoveFirst(); !w->Data1->Eof(); w->Data1->MoveNext())
        orden << caja(*w, 1);
    // Case and accents are ignored for ordering (Aceite, Álamo, ALIMENTO), and Ñ sorts after N and
    // before O.
    EXPECT_EQ(orden, QStringList({"Aceite", "Álamo", "ALIMENTO", "Nuez", "Ñame", "OLIVA"}));
}

TEST_F(ProductosTest, SortingByACaptionReadsTheRowsInItsOrder)
{
    cargar({{1, "TRIGO"}, {2, "AVENA"}, {3, "MAIZ"}});
    base->ejecutar(QStringLiteral("UPDATE productos SET OPERADOR = 'ZOE' WHERE CODIGO = 1"));
    base->ejecutar(QStringLiteral("UPDATE productos SET OPERADOR = 'BETO' WHERE CODIGO = 3"));
    auto w = abrir();
    const struct {
        int etiqueta;
        const char *primero;
    } cases[] = {{1, "AVENA"}, {3, "MAIZ"}, {0, "TRIGO"}};
    for (const auto &c : cases) {
        // Moving to the last row before each sort shows that sorting returns to the first row.
        w->Data1->MoveLast();
        w->Lbl_Campo_DblClick(c.etiqueta);
        EXPECT_EQ(caja(*w, 1), QString::fromLatin1(c.primero)) << c.etiqueta;
        EXPECT_EQ(w->Data1->Caption(), QStringLiteral("Producto: 1/3"));
    }
    // In edit mode a double-click changes nothing.
    w->cmdEditar_Click();
    // The window is still in code order on TRIGO, so an ignored double-click leaves TRIGO in the
    // box.
    w->Lbl_Campo_DblClick(1);
    EXPECT_TRUE(w->En_Edicion());
    EXPECT_EQ(caja(*w, 1), QStringLiteral("TRIGO"));
}

TEST_F(ProductosTest, CancellingEndsOnTheFirstRow)
{
    cargar({{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}, {5, "E"}});
    auto w = abrir();
    // The window is placed on row 5 before editing; after cancelling it stands on row 1, and the
    // stored row 5 keeps its name.
    w->Data1->SetAbsolutePosition(5);
    w->Data1->Movido();
    w->cmdEditar_Click();
    w->Fijar_Texto(1, QStringLiteral("CAMBIADO"));
    w->cmdCancelar_Click();
    EXPECT_FALSE(w->En_Edicion());
    EXPECT_EQ(caja(*w, 1), QStringLiteral("A"));
    EXPECT_EQ(w->Data1->Caption(), QStringLiteral("Producto: 1/5"));
    EXPECT_EQ(base->valor(QStringLiteral("SELECT NOMBRE FROM productos WHERE CODIGO = 5")), QStringLiteral("E"));

    // A new row is dropped; on an empty table cancelling does not fail either.
    base->ejecutar(QStringLiteral("DELETE FROM productos"));
    auto vacia = abrir();
    vacia->cmdAgregar_Click();
    vacia->cmdCancelar_Click();
    EXPECT_FALSE(vacia->En_Edicion());
    EXPECT_EQ(vacia->Data1->Caption(), QStringLiteral("Producto: -1/0"));
    EXPECT_TRUE(scripted().messages().isEmpty());
}

TEST_F(ProductosTest, DeletingAsksAndMovesToTheNextRow)
{
    cargar({{1, "ARENA"}, {2, "CAL"}, {3, "YESO"}});
    auto w = abrir();
    w->Data1->MoveNext();

    // Answering Cancel keeps all three rows and leaves the window on row 2.
    scripted().answer(Msg::Cancel);
    w->cmdDelete_Click();
    // The confirmation names the current product and combines OK/Cancel, the critical icon and the
    // second button as default.
    esperarMensaje(QStringLiteral("Desea eliminar el producto CAL ? "), Msg::OKCancel | Msg::Critical | Msg::DefaultButton2,
                   QStringLiteral("Atencion"));
    EXPECT_EQ(w->Data1->Caption(), QStringLiteral("Producto: 2/3"));
    EXPECT_EQ(base->valor(QStringLiteral("SELECT COUNT(*) FROM productos")).toInt(), 3);

    scripted().answer(Msg::OK);
    // Deleting CAL moves the window to the row that followed it, YESO, now 2 of 2.
    w->cmdDelete_Click();
    EXPECT_EQ(caja(*w, 1), QStringLiteral("YESO"));
    EXPECT_EQ(w->Data1->Caption(), QStringLiteral("Producto: 2/2"));

    // The last row deleted: no row is current until the user moves.
    scripted().answer(Msg::OK);
    w->cmdDelete_Click();
    // After the last row is deleted the position reads -3, the same value a failed search shows,
    // and the boxes are empty.
    EXPECT_EQ(w->Data1->Caption(), QStringLiteral("Producto: -3/1"));
    EXPECT_TRUE(caja(*w, 1).isEmpty());
    EXPECT_EQ(nombresGuardados(), QStringList({"ARENA"}));

    // With no current row it refuses and goes to the first row.
    scripted().answer(Msg::OK);
    w->cmdDelete_Click();
    // The refusal's title spells Atención with the accent, unlike the confirmation's title.
    esperarMensaje(QStringLiteral("No se puede eliminar el registro."), Msg::Critical, QStringLiteral("Atención"));
    EXPECT_EQ(w->Data1->Caption(), QStringLiteral("Producto: 1/1"));
    EXPECT_EQ(nombresGuardados(), QStringList({"ARENA"}));
}

TEST_F(ProductosTest, DeletingOnAnEmptyTableOnlyRefuses)
{
    auto w = abrir();
    scripted().answer(Msg::OK);
    w->cmdDelete_Click();
    // With no row at all only the refusal comes up; no confirmation is asked first.
    ASSERT_EQ(scripted().messages().size(), 1);
    esperarMensaje(QStringLiteral("No se puede eliminar el registro."), Msg::Critical, QStringLiteral("Atención"));
    EXPECT_EQ(w->Data1->Caption(), QStringLiteral("Producto: -1/0"));
}

TEST_F(ProductosTest, ClosingInEditModeDropsThePendingChanges)
{
    cargar({{1, "ARENA"}});
    auto w = abrir();
    w->cmdEditar_Click();
    w->Fijar_Texto(1, QStringLiteral("OTRA"));
    // Rejecting the dialog while in edit mode discards the typed name instead of saving it.
    w->reject();
    w->cmdAgregar_Click(); // a closed window touches nothing
    EXPECT_EQ(nombresGuardados(), QStringList({"ARENA"}));
}

TEST_F(ProductosTest, TheOneWindowLoadsAfreshAtEveryOpening)
{
    cargar({{1, "ARENA"}});
    frmPRODUCTO &w = Ventana_Unica<frmPRODUCTO>();
    // Ventana_Unica returns the same instance on each call.
    EXPECT_EQ(&w, &Ventana_Unica<frmPRODUCTO>());
    // The handler runs while the window is shown modally: it starts an edit, changes the name and
    // rejects.
    whenModal<frmPRODUCTO>([](frmPRODUCTO &d) {
        d.cmdEditar_Click();
        d.Fijar_Texto(1, QStringLiteral("OTRA"));
        d.reject();
    });
    EXPECT_EQ(w.Mostrar(), int(QDialog::Rejected));

    // A row added between openings shows up on the second opening as 1/2, not in edit mode, so
    // each opening reloads and the earlier pending edit was never saved.
    cargar({{2, "CAL"}});
    QString caption;
    bool edicion = true;
    whenModal<frmPRODUCTO>([&](frmPRODUCTO &d) {
        caption = d.Data1->Caption();
        edicion = d.En_Edicion();
        d.reject();
    });
    w.Mostrar(Apertura::Normal);
    EXPECT_EQ(caption, QStringLiteral("Producto: 1/2"));
    EXPECT_FALSE(edicion);
    EXPECT_EQ(nombresGuardados(), QStringList({"ARENA", "CAL"}));
}

class BusquedaProductos : public ProductosTest
{
protected:
    // Double-clicks box `caja` and types `texto` into the search dialog.
    void buscar(frmPRODUCTO &w, int caja, const QString &texto)
    {
        // The handler is registered before the double-click, because the search dialog is modal
        // and the double-click does not return while it is open.
        whenModal<frmBusqueda>([texto](frmBusqueda &d) {
            d.TxtDato->setText(texto);
            d.CmdOkDato->click();
        });
        w.txt_Dato_DblClick(caja);
    }
};

TEST_F(BusquedaProductos, FindsTheFirstMatchingRowInTheCurrentOrder)
{
    // Names with apostrophes, %, _ and * test whether the search text is taken literally rather
    // than as a pattern.
    cargar({{1, "TIERRA"},
            {2, "CARRO"},
            {3, "ARRIBA"},
            {4, "O'HARA"},
            {5, "100% ALGODON"},
            {6, "A_B"},
            {7, "ESTRELLA*"},
            {8, "AXB"},
            {9, "10 ALFA"}});
    auto w = abrir();
    // By name: 10 ALFA, 100% ALGODON, ARRIBA, AXB, A_B, CARRO, ESTRELLA*, O'HARA, TIERRA.
    w->Lbl_Campo_DblClick(1);
    // A code search for "2" finds CARRO, row 6 in name order, and "2kg" finds the same row. A
    // missing value gives -3/9 and raises no message. A name search matches part of the name
    // regardless of case, so "arr" finds ARRIBA at 3 before CARRO at 6. "_" finds A_B at 5, not
    // AXB at 4.
    const struct {
        int caja;
        const char *texto;
        const char *caption;
    } cases[] = {
        {0, "2", "Producto: 6/9"},     {0, "2kg", "Producto: 6/9"},
        {0, "99", "Producto: -3/9"},   {1, "ARR", "Producto: 3/9"}, // ARRIBA before CARRO in this order
        {1, "arr", "Producto: 3/9"},   {1, "O'H", "Producto: 8/9"},
        {1, "0% AL", "Producto: 2/9"}, // as a pattern it would find 10 ALFA first
        {1, "_", "Producto: 5/9"},     {1, "A*", "Producto: 7/9"},
        {1, "ZZZ", "Producto: -3/9"},
    };
    for (const auto &c : cases) {
        // Each search starts from the last row, so a found position shows the first match in the
        // order, not the next one after the current row.
        w->Data1->MoveLast();
        buscar(*w, c.caja, QString::fromLatin1(c.texto));
        EXPECT_EQ(w->Data1->Caption(), QString::fromLatin1(c.caption)) << c.texto;
    }
    EXPECT_TRUE(scripted().messages().isEmpty());
}

TEST_F(BusquedaProductos, ACancelledSearchOrABoxWithoutSearchChangesNothing)
{
    cargar({{1, "ARENA"}, {2, "CAL"}});
    auto w = abrir();
    w->Data1->MoveLast();
    // A cancelled search leaves the window on row 2 of 2.
    whenModal<frmBusqueda>([](frmBusqueda &d) { d.CmdCancelDato->click(); });
    w->txt_Dato_DblClick(1);
    EXPECT_EQ(w->Data1->Caption(), QStringLiteral("Producto: 2/2"));
    // The remarks box has no search and the operator box none either: no dialog comes up.
    w->txt_Dato_DblClick(2);
    w->txt_Dato_DblClick(3);
    EXPECT_EQ(w->Data1->Caption(), QStringLiteral("Producto: 2/2"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ProductosTest, TypingMakesCapitalsAndEnterMovesOn)
{
    cargar({{1, "ARENA"}});
    auto w = abrir();
    w->show();
    w->activateWindow();
    w->cmdAgregar_Click();
    // The proposal is cleared so the box holds only typed keys; the letter and the hyphen in
    // "1a2-" are dropped.
    QLineEdit *codigo = linea(*w, 0);
    codigo->clear();
    QTest::keyClicks(codigo, QStringLiteral("1a2-"));
    EXPECT_EQ(codigo->text(), QStringLiteral("12"));
    QTest::keyClick(codigo, Qt::Key_Backspace);
    EXPECT_EQ(codigo->text(), QStringLiteral("1"));
    QTest::keyClick(codigo, Qt::Key_Return);
    // The focus move caused by Return is queued, so events are processed before focus is checked;
    // the Return itself adds nothing to the code.
    QApplication::processEvents();
    EXPECT_EQ(codigo->text(), QStringLiteral("1"));
    EXPECT_EQ(w->focusWidget(), w->txt_Dato[1]);

    QTest::keyClicks(w->txt_Dato[1], QStringLiteral("pi"));
    // The ñ is sent as key text with an unknown key code and is stored as a capital, like the
    // typed letters; the space and the digit are kept.
    QTest::sendKeyEvent(QTest::Click, w->txt_Dato[1], Qt::Key_unknown, QStringLiteral("ñ"), Qt::NoModifier);
    QTest::keyClicks(w->txt_Dato[1], QStringLiteral("a 2"));
    EXPECT_EQ(w->Texto(1), QStringLiteral("PIÑA 2"));
    QTest::keyClick(w->txt_Dato[1], Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(w->focusWidget(), w->txt_Dato[2]);

    auto *memo = qobject_cast<QPlainTextEdit *>(w->txt_Dato[2]);
    QTest::keyClicks(memo, QStringLiteral("uno"));
    // Return inside the multi-line box still breaks the line, and once queued events have run,
    // focus has left that box.
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("dos"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("UNO\nDOS"));
    QApplication::processEvents();
    EXPECT_NE(w->focusWidget(), w->txt_Dato[2]);
    // No button took the Enter keys.
    EXPECT_TRUE(w->En_Edicion());
    // The Enter keys neither saved nor left edit mode; the table still holds only the seeded row.
    EXPECT_EQ(base->valor(QStringLiteral("SELECT COUNT(*) FROM productos")).toInt(), 1);
}

TEST_F(ProductosTest, TheKeyHandlerFiltersByBox)
{
    cargar({{1, "ARENA"}});
    auto w = abrir();
    // Each case gives the box, the key code passed in by reference, and the code left afterwards,
    // where 0 means the key was swallowed. For example, the code box keeps digits and Backspace
    // (8) but swallows letters and Enter (13), while the name and information boxes turn letters
    // into capitals.
    const struct {
        int caja;
        int tecla;
        int queda;
    } cases[] = {{1, 'a', 'A'}, {1, 0xF1, 0xD1}, {1, '5', '5'}, {1, 13, 13},  {0, 'a', 0},
                 {0, '7', '7'}, {0, 8, 8},       {0, 13, 0},    {2, 'z', 'Z'}};
    for (const auto &c : cases) {
        int tecla = c.tecla;
        w->txt_Dato_KeyPress(c.caja, tecla);
        EXPECT_EQ(tecla, c.queda) << c.caja << " " << c.tecla;
    }
    QApplication::processEvents(); // the focus moves queued by Enter
}

class ListadoProductos : public ProductosTest
{
protected:
    void SetUp() override
    {
        ProductosTest::SetUp();
        // The clock is fixed so the date and time on the listing are known; the recording device
        // then captures every printed text.
        Clock::setNow(QDateTime(QDate(2026, 3, 9), QTime(14, 5, 7)));
        device.instalar();
    }

    // The printed lines as text, each text at its column.
    QStringList lineas() const
    {
        QStringList texto;
        for (const auto &[pagina, baseline] : device.baselines()) {
            QString linea;
            for (const RecordingDevice::Texto &t : device.linea(pagina, baseline))
                linea = linea.leftJustified(device.columna(t) - 1, QLatin1Char(' ')) + t.texto;
            texto << linea;
        }
        return texto;
    }

    RecordingDevice device;
};

TEST_F(ListadoProductos, PrintsEveryRowInTheWindowsOrderAndComesBack)
{
    // The codes are seeded as 7, 12 and 3; the listing prints them as 3, 7 and 12, and the window
    // stands on code 7 before printing.
    cargar({{7, "YESO"}, {12, "ARENA"}, {3, "CAL"}});
    auto w = abrir();
    w->Data1->MoveNext(); // code 7
    scripted().answer(Msg::OK);
    w->cmdImprimir_Click();
    esperarMensaje(QStringLiteral("Desea imprimir la lista de productos? "),
                   Msg::OKCancel | Msg::Information | Msg::DefaultButton2, QStringLiteral("Atencion"));

    const QString guiones(80, QLatin1Char('-'));
    const QString fecha = QLocale().toString(QDate(2026, 3, 9), QLocale::ShortFormat);
    // Empty lines hold no text; the recorded lines are those with text.
    const QStringList esperadas = {guiones,
                                   QStringLiteral("                             Listado de Productos"),
                                   guiones,
                                   QStringLiteral("  ") + fecha,
                                   QStringLiteral("  Codigo              Nombre"),
                                   QStringLiteral(" 3         CAL"),
                                   QStringLiteral(" 7         YESO"),
                                   QStringLiteral(" 12        ARENA"),
                                   guiones};
    const QStringList impresas = lineas();
    ASSERT_EQ(impresas.size(), esperadas.size()) << impresas.join(QLatin1Char('\n')).toStdString();
    for (int i = 0; i < esperadas.size(); ++i) {
        if (i == 3)
            EXPECT_TRUE(impresas[i].startsWith(esperadas[i])) << impresas[i].toStdString();
        else
            EXPECT_EQ(impresas[i], esperadas[i]) << i;
    }
    // The time of day stands at column 71 of the date line.
    const auto fechaLinea = device.linea(1, device.baselines()[3].second);
    ASSERT_EQ(fechaLinea.size(), 2);
    EXPECT_EQ(device.columna(fechaLinea[1]), 71);
    // The locale's long time form, seconds included, without a time zone.
    EXPECT_TRUE(fechaLinea[1].texto.startsWith(QStringLiteral("2:05:07"))) << fechaLinea[1].texto.toStdString();
    EXPECT_FALSE(fechaLinea[1].texto.contains(QStringLiteral("UTC")) || fechaLinea[1].texto.contains(QStringLiteral("GMT")));
    // Headings underlined, values not.
    const auto encabezados = device.linea(1, device.baselines()[4].second);
    EXPECT_TRUE(encabezados[0].fuente.underline());
    EXPECT_FALSE(device.linea(1, device.baselines()[5].second)[0].fuente.underline());

    // Empty lines: after the date line one, after the rows one, after the closing hyphens one.
    const Listado documento = w->Armar_Listado();
    // The document includes empty entries that the recording device does not keep as lines: entry
    // 4 is empty and is followed by the heading.
    const QStringList textos = documento.Textos();
    EXPECT_EQ(textos.mid(4, 2), QStringList({QString(), QStringLiteral("  Codigo              Nombre")}));
    EXPECT_EQ(textos.mid(textos.size() - 3), QStringList({QString(), guiones, QString()}));

    // Printing again from the position the first print restored.
    w->Data1->SetAbsolutePosition(2);
    w->Data1->Movido();
    device.textos.clear();
    scripted().answer(Msg::OK);
    w->cmdImprimir_Click();
    EXPECT_EQ(w->Data1->Caption(), QStringLiteral("Producto: 2/3"));
    EXPECT_EQ(caja(*w, 1), QStringLiteral("YESO"));
}

TEST_F(ListadoProductos, AnEmptyTablePrintsTheFrameWithoutRows)
{
    auto w = abrir();
    scripted().answer(Msg::OK);
    w->cmdImprimir_Click();
    const QStringList impresas = lineas();
    // Without rows the listing has 6 lines: hyphens, title, hyphens, date, heading and closing
    // hyphens. The caption stays at -1/0.
    ASSERT_EQ(impresas.size(), 6);
    EXPECT_EQ(impresas[4], QStringLiteral("  Codigo              Nombre"));
    EXPECT_EQ(impresas[5], QString(80, QLatin1Char('-')));
    EXPECT_EQ(w->Data1->Caption(), QStringLiteral("Producto: -1/0"));
}

TEST_F(ListadoProductos, CancelPrintsNothingAndAFailingPrinterSaysSo)
{
    cargar({{1, "ARENA"}, {2, "CAL"}});
    auto w = abrir();
    w->Data1->MoveLast();
    scripted().answer(Msg::Cancel);
    w->cmdImprimir_Click();
    // Answering Cancel to the confirmation means nothing at all is printed.
    EXPECT_TRUE(device.textos.isEmpty());

    // The printer factory now throws. Two OK answers are queued, one for the confirmation and one
    // for the error message that follows.
    Printer::instalar([]() -> std::unique_ptr<Printer> { throw RuntimeError(QStringLiteral("sin impresora"), 482); });
    scripted().answer(Msg::OK);
    scripted().answer(Msg::OK);
    w->cmdImprimir_Click();
    esperarMensaje(QStringLiteral("No es posible imprimir!\nVerifique el correcto funcionamiento de la impresora."),
                   Msg::Exclamation, QStringLiteral("Error!!!"));
    EXPECT_EQ(avisosLog(), QStringList{QStringLiteral("No es posible imprimir!\nVerifique el correcto funcionamiento de la "
                                                      "impresora.\r\nRutina: cmdImprimir_Click (Formulario frmPRODUCTO)")});
    // The failed print leaves the window on its last row.
    EXPECT_EQ(w->Data1->Caption(), QStringLiteral("Producto: 2/2"));
}

TEST_F(ProductosTest, TheGridShowsTheWholeTableUnderItsTitle)
{
    cargar({{2, "CAL"}, {1, "ARENA"}, {3, "YESO"}});
    auto w = abrir();
    w->Data1->MoveLast();
    QString titulo;
    int filas = -1;
    // The handler records the grid's title and row count, selects the grid's first row and
    // accepts.
    whenModal<frmDataGrid>([&](frmDataGrid &g) {
        titulo = g.windowTitle();
        filas = g.grdDataGrid->model()->rowCount();
        g.grdDataGrid->selectRow(0);
        g.accept();
    });
    w->cmdGrid_Click();
    EXPECT_EQ(titulo, QStringLiteral("Tabla de Productos"));
    EXPECT_EQ(filas, 3);
    // The grid moved its own rows, not the window's.
    EXPECT_EQ(w->Data1->Caption(), QStringLiteral("Producto: 3/3"));
    EXPECT_EQ(caja(*w, 1), QStringLiteral("YESO"));
}

// The window's table operations on both engines.
class ProductosMotores : public BothEnginesTest
{
};

TEST_P(ProductosMotores, AddEditDeleteAndRefuseDuplicates)
{
    Usuario_Actual = QStringLiteral("ANA");
    // These rows have no operator. The window opens on code 2, the lower of the two codes.
    base->ejecutar(QStringLiteral("INSERT INTO productos (CODIGO, NOMBRE) VALUES (5, 'CAL'), (2, 'ARENA')"));
    frmPRODUCTO w;
    ASSERT_TRUE(w.Form_Load());
    EXPECT_EQ(w.Texto(0), QStringLiteral("2"));
    EXPECT_EQ(w.Data1->Caption(), QStringLiteral("Producto: 1/2"));

    // A new row with the next code.
    w.cmdAgregar_Click();
    // The proposal is 6, one more than the largest code 5.
    EXPECT_EQ(w.Texto(0), QStringLiteral("6"));
    w.Fijar_Texto(1, QStringLiteral("YESO"));
    w.cmdActualizar_Click();
    EXPECT_EQ(w.Data1->Caption(), QStringLiteral("Producto: 3/3"));

    // A duplicate name and a duplicate code are refused by the table.
    for (const auto &[codigo, nombre] : {std::pair{"8", "CAL"}, std::pair{"5", "PIEDRA"}}) {
        w.cmdAgregar_Click();
        w.Fijar_Texto(0, QString::fromLatin1(codigo));
        w.Fijar_Texto(1, QString::fromLatin1(nombre));
        scripted().answer(Msg::OK);
        w.cmdActualizar_Click();
        EXPECT_TRUE(w.En_Edicion()) << codigo;
        EXPECT_EQ(scripted().messages().last().text, QStringLiteral("Este Codigo o Nombre ya existe. Ingrese otro."));
        w.cmdCancelar_Click();
    }

    // The edited row is written even with a new code.
    w.Data1->MoveFirst();
    w.cmdEditar_Click();
    w.Fijar_Texto(0, QStringLiteral("20"));
    w.cmdActualizar_Click();
    // The edited row now has code 20 and sorts last. The count stays at 3, so the row was
    // rewritten, not added, and it carries the current user.
    EXPECT_EQ(w.Data1->Caption(), QStringLiteral("Producto: 3/3"));
    EXPECT_EQ(w.Texto(1), QStringLiteral("ARENA"));
    EXPECT_EQ(base->valor(QStringLiteral("SELECT COUNT(*) FROM productos")).toInt(), 3);
    EXPECT_EQ(base->valor(QStringLiteral("SELECT NOMBRE FROM productos WHERE CODIGO = 20")), QStringLiteral("ARENA"));
    EXPECT_EQ(base->valor(QStringLiteral("SELECT OPERADOR FROM productos WHERE CODIGO = 20")), QStringLiteral("ANA"));

    scripted().answer(Msg::OK);
    w.cmdDelete_Click();
    // Deleting the last row leaves the position at -3 with two rows left.
    EXPECT_EQ(w.Data1->Caption(), QStringLiteral("Producto: -3/2"));
    EXPECT_FALSE(base->valor(QStringLiteral("SELECT NOMBRE FROM productos WHERE CODIGO = 20")).isValid());
    w.cmdAgregar_Click();
    // With code 20 gone the largest code is 6, so the proposal is 7.
    EXPECT_EQ(w.Texto(0), QStringLiteral("7"));
    w.cmdCancelar_Click();
}

// The grid reads the table a page at a time: its rows stand in the order they were added, also
// a row another tool changed since, on both engines.
TEST_P(ProductosMotores, TheGridListsTheWholeTableInTheOrderItsRowsWereAdded)
{
    constexpr int kProductos = 150;
    QStringList filas;
    for (int codigo = 1; codigo <= kProductos; ++codigo)
        filas << QStringLiteral("(%1, 'PRODUCTO %2')").arg(codigo).arg(kProductos - codigo, 3, 10, QLatin1Char('0'));
    Otra_Herramienta(*base, QStringLiteral("INSERT INTO productos (CODIGO, NOMBRE) VALUES ") + filas.join(QLatin1Char(',')));
    // After another tool renames code 1, that row must still be listed first.
    Otra_Herramienta(*base, QStringLiteral("UPDATE productos SET NOMBRE = 'MAÍZ' WHERE CODIGO = 1"));
    frmPRODUCTO w;
    ASSERT_TRUE(w.Form_Load());
    QStringList vistos;
    whenModal<frmDataGrid>([&](frmDataGrid &g) {
        const QAbstractItemModel *m = g.grdDataGrid->model();
        // The name column is found by a header match that ignores case. If no header matches,
        // nombre ends at columnCount and the index read from it is invalid.
        int nombre = 0;
        while (nombre < m->columnCount() && m->headerData(nombre, Qt::Horizontal).toString().toUpper() != "NOMBRE")
            ++nombre;
        // Row index 70 is code 71, and index 149 is the last code, 150.
        for (const int fila : {0, 1, 70, kProductos - 1})
            vistos << m->index(fila, nombre).data().toString();
        EXPECT_EQ(g.Data1->text(), QStringLiteral("Dato: 1/%1").arg(kProductos));
        g.accept();
    });
    w.cmdGrid_Click();
    EXPECT_EQ(vistos, QStringList({"MAÍZ", "PRODUCTO 148", "PRODUCTO 079", "PRODUCTO 000"}));
}

// A pasted text holding a NUL character is refused with a message that says so; the typed row
// stays in the boxes to be mended, and nothing is written.
TEST_P(ProductosMotores, ATextWithANulCharacterIsRefusedAndKeptForMending)
{
    base->ejecutar(QStringLiteral("INSERT INTO productos (CODIGO, NOMBRE) VALUES (5, 'CAL')"));
    frmPRODUCTO w;
    ASSERT_TRUE(w.Form_Load());
    w.cmdAgregar_Click();
    // The name holds a NUL between two words, set directly because it cannot be typed.
    const QString nombre = QStringLiteral("YESO") + QChar(0) + QStringLiteral("FINO");
    w.Fijar_Texto(1, nombre);
    scripted().answer(Msg::OK);
    w.cmdActualizar_Click();
    // Exactly one message comes up; the row is neither written nor cleared from the boxes, and the
    // window stays in edit mode.
    ASSERT_EQ(scripted().messages().size(), 1);
    EXPECT_EQ(
        scripted().messages().last().text,
        QStringLiteral("El texto contiene un carácter nulo, que la base de datos no admite. Quítelo e intente de nuevo."));
    EXPECT_TRUE(w.En_Edicion());
    EXPECT_EQ(w.Texto(1), nombre);
    EXPECT_EQ(base->valor(QStringLiteral("SELECT COUNT(*) FROM productos")).toInt(), 1);

    // Mended, the same row is written.
    w.Fijar_Texto(1, QStringLiteral("YESO FINO"));
    w.cmdActualizar_Click();
    EXPECT_FALSE(w.En_Edicion());
    EXPECT_EQ(base->valor(QStringLiteral("SELECT COUNT(*) FROM productos")).toInt(), 2);
}

// The name box takes 30 characters as the column counts them: an emoji (two UTF-16 units) typed
// at the last place is stored whole, as UTF-8, on both engines; typed past it, or into the code
// box, it is refused whole, never kept as half a character.
TEST_P(ProductosMotores, AnEmojiTypedAtTheLastPlaceIsStoredWhole)
{
    Usuario_Actual = QStringLiteral("ANA");
    const QString camion = QStringLiteral("\U0001F69A");
    // Twenty-nine letters plus the emoji make 30 characters, though the emoji takes two UTF-16
    // units.
    const QString letras = QString(29, QLatin1Char('W'));
    frmPRODUCTO w;
    ASSERT_TRUE(w.Form_Load());
    w.show();
    w.cmdAgregar_Click();
    Teclear(w.txt_Dato[1], letras + camion);
    EXPECT_EQ(w.Texto(1), letras + camion);
    // Anything typed past the 30th character is refused, whether it is a second emoji or a plain
    // letter.
    Teclear_Foco(camion + QStringLiteral("Z"));
    EXPECT_EQ(w.Texto(1), letras + camion);
    w.cmdActualizar_Click();
    ASSERT_FALSE(w.En_Edicion());
    // Each engine has its own way to give the stored bytes as upper-case hex; both are compared
    // with the UTF-8 bytes of the typed text.
    const QString bytes = base->motor() == Motor::SQLite
                              ? QStringLiteral("SELECT hex(CAST(NOMBRE AS BLOB)) FROM productos")
                              : QStringLiteral("SELECT upper(encode(convert_to(NOMBRE, 'UTF8'), 'hex')) FROM productos");
    EXPECT_EQ(base->valor(bytes).toString(), QString::fromLatin1((letras + camion).toUtf8().toHex().toUpper()));
    EXPECT_EQ(w.Texto(1), letras + camion);

    w.cmdAgregar_Click();
    // The first row took code 1, so the proposal is 2. The emoji is dropped whole and the 7 is
    // added after the proposal, giving "27".
    Teclear(w.txt_Dato[0], camion + QStringLiteral("7"));
    EXPECT_EQ(w.Texto(0), QStringLiteral("27"));
    w.cmdCancelar_Click();
    EXPECT_TRUE(scripted().messages().isEmpty());
}

VORTA_ON_BOTH_ENGINES(ProductosMotores);

} // namespace
