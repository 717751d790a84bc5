/*
 * Tests for the chassis and trailer record windows, which share the VentanaUnidad base.
 * UnidadesTest builds a program folder whose Gif folder holds some type pictures. It fills TChasis
 * in the main database and TAcoplados in a second SQLite database that Fijar_Tabla registers. Each
 * test loads a window with Form_Load, then drives its buttons, up-down control and type box, and
 * checks what is shown or stored through base->valor. Message boxes are answered ahead of time
 * through scripted(). ChasisMotores repeats the row writes, the due-date order and the picker's
 * place count on both engines.
 */
#include "master/frmAcoplados.h"
#include "master/frmChasis.h"

#include "common/CopiaBase.h"
#include "common/ModalDialogs.h"
#include "common/RecordingPrinter.h"
#include "common/ScriptedDialogs.h"
#include "common/TestDatabase.h"
#include "foundation/ControlDatos.h"
#include "foundation/Controles.h"
#include "foundation/Globals.h"
#include "foundation/Listado.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

namespace {

// The text a type box shows when its type has no row in the types table, checked in the trailer
// test.
const QString kSinDescripcion = QStringLiteral("[NO HAY DESCRIPCION]");

// Converts to ARGB32 so that a picture loaded from disk and the one shown compare in the same
// pixel format.
QImage imagenDe(const QString &archivo)
{
    return QImage(archivo).convertToFormat(QImage::Format_ARGB32);
}

// Reads the picture area's pixmap back as an image in the same format as imagenDe, so the two can
// be compared directly.
QImage imagenMostrada(const VentanaUnidad &w)
{
    return w.ImgChasis->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
}

bool modoEdicion(const VentanaRegistros &w)
{
    return w.En_Edicion();
}

// A program folder whose Gif folder holds the pictures of chassis types 0, 1 and 3 (not 2)
// and trailer types 0 and 1; TChasis knows types 0 to 2, TAcoplados, kept in a database of
// its own, types 0 and 1.
class UnidadesTest : public DatabaseTest
{
protected:
    // The base SetUp must run first, since the rest uses base, folder and path().
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Usuario_Actual = QStringLiteral("ANA");
        QDir(folder.path()).mkdir(QStringLiteral("Gif"));
        // An ASSERT inside SetUp ends SetUp early, so a missing asset stops the fixture before any
        // table is filled.
        for (const char *archivo : {"CAM00.gif", "CAM01.gif", "CAM03.gif", "ACO00.gif", "ACO01.gif"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(VORTA_SOURCE_DIR "/assets/Gif/") + QString::fromLatin1(archivo),
                                    gif(QString::fromLatin1(archivo))));
        // Whatever TChasis already holds is removed, so only the three known types (0 to 2) exist.
        base->ejecutar(QStringLiteral("DELETE FROM TChasis"));
        base->ejecutar(QStringLiteral("INSERT INTO TChasis (TIPO, PESO_MAX, DESCRIPCION) VALUES "
                                      "(0, 18000, 'CHASIS SIMPLE'), (1, 26000, 'CHASIS DOBLE'), (2, 45000, 'TRACTOR')"));
        QDir(folder.path()).mkdir(QStringLiteral("tipos"));
        // A second SQLite database in its own folder keeps the trailer types apart from the
        // chassis types.
        tipos = std::make_unique<TestDatabase>(Motor::SQLite, path(QStringLiteral("tipos")));
        ASSERT_TRUE(tipos->ok()) << tipos->error().toStdString();
        tipos->ejecutar(QStringLiteral("DELETE FROM TAcoplados"));
        tipos->ejecutar(QStringLiteral("INSERT INTO TAcoplados (TIPO, PESO_MAX, DESCRIPCION) VALUES "
                                       "(0, 10000, 'ACOPLADO SIMPLE'), (1, 19500, 'SEMI TRES EJES')"));
        // Points the table name TAcoplados at the second database's connection string, so the
        // trailer window reads its types there and not from base.
        Fijar_Tabla(QStringLiteral("TAcoplados"), tipos->cadena(), QStringLiteral("TAcoplados"));
    }

    QString gif(const QString &archivo) const { return path(QStringLiteral("Gif/") + archivo); }

    // Rows of Chasis or Acoplados: plate, make, type (-1: none).
    void cargar(const QString &tabla, std::initializer_list<std::tuple<const char *, const char *, int>> filas) const
    {
        // A negative tipo binds a null QVariant, leaving TIPO empty; TARA is always 1000.
        for (const auto &[patente, marca, tipo] : filas)
            base->ejecutar(
                QStringLiteral("INSERT INTO %1 (PATENTE, MARCA, TIPO, TARA) VALUES (?, ?, ?, 1000)").arg(tabla),
                {QString::fromLatin1(patente), QString::fromLatin1(marca), tipo < 0 ? QVariant() : QVariant(tipo)});
    }

    // The ASSERT returns from this helper only; the calling test goes on, but without a message
    // the EXPECTs below are skipped.
    static void esperarMensaje(const QString &texto)
    {
        ASSERT_FALSE(scripted().messages().isEmpty());
        EXPECT_EQ(scripted().messages().last().text, texto);
        EXPECT_EQ(scripted().messages().last().style, int(Msg::Exclamation));
        EXPECT_EQ(scripted().messages().last().title, QStringLiteral("Error"));
    }

    // Held for the fixture's whole life so the trailer types database stays open while a window
    // reads it.
    std::unique_ptr<TestDatabase> tipos;
};

TEST_F(UnidadesTest, ChassisWindowOpensAtItsPlaceOnTheFirstPlate)
{
    // The rows are inserted out of plate order: the window still opens on AAA111, first by plate,
    // at 1 of 2.
    cargar(QStringLiteral("chasis"), {{"BBB222", "FIAT", 1}, {"AAA111", "IVECO", 0}});
    frmChasis w;
    ASSERT_TRUE(w.Form_Load());
    EXPECT_EQ(w.objectName(), QStringLiteral("frmChasis"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Chasis"));
    // The size is designed in twips at 15 per pixel: 6690 / 15 gives 446 pixels of height; the
    // width may grow but not shrink.
    EXPECT_EQ(w.height(), 6690 / 15);
    EXPECT_GE(w.width(), 6315 / 15);
    EXPECT_EQ(w.Texto(0), QStringLiteral("AAA111"));
    EXPECT_EQ(w.Data1->Caption(), QStringLiteral("Chasis: 1/2"));
    EXPECT_EQ(w.txt_Dato[100]->objectName(), QStringLiteral("Fechas_100"));
    // An empty date box shows its mask, not an empty string.
    EXPECT_EQ(w.Texto(100), QStringLiteral("__/__/____"));
    // The up-down control only shows while adding or editing, as the check after cmdAgregar_Click
    // confirms.
    EXPECT_TRUE(w.UpDown1->isHidden());
    EXPECT_TRUE(w.chkBocina->isEnabled());

    w.cmdAgregar_Click();
    EXPECT_EQ(w.Texto(0), QString());
    EXPECT_EQ(w.Texto(101), QStringLiteral("__/__/____"));
    // A new row starts at type 0 and fills weight, description and picture from that type's row
    // and the CAM00 picture.
    EXPECT_EQ(w.txtTipo->text(), QStringLiteral("0"));
    EXPECT_EQ(w.txtPMaximo->text(), QStringLiteral("18000"));
    EXPECT_EQ(w.txtDescripcion->text(), QStringLiteral("CHASIS SIMPLE"));
    EXPECT_EQ(imagenMostrada(w), imagenDe(gif(QStringLiteral("CAM00.gif"))));
    EXPECT_FALSE(w.chkBocina->isChecked());
    EXPECT_FALSE(w.UpDown1->isHidden());
    EXPECT_TRUE(w.txt_Dato[7]->isHidden());
    // The type box is tinted (255, 255, 192) while editable; the maximum weight box stays
    // read-only.
    EXPECT_EQ(Fondo(w.txtTipo), QColor(255, 255, 192));
    EXPECT_TRUE(w.txtPMaximo->isReadOnly());
    w.cmdCancelar_Click();

    frmAcoplados a;
    ASSERT_TRUE(a.Form_Load());
    EXPECT_EQ(a.windowTitle(), QStringLiteral("Acoplados"));
    EXPECT_EQ(a.height(), 6390 / 15);
    EXPECT_GE(a.width(), 6315 / 15);
    // An empty table shows -1 of 0 as its place.
    EXPECT_EQ(a.Data1->Caption(), QStringLiteral("Acoplado: -1/0"));
    // The trailer window has no horn box at all.
    EXPECT_EQ(a.chkBocina, nullptr);
    // On an empty table no type picture is loaded: the trailer's picture area stays empty.
    EXPECT_TRUE(a.ImgChasis->pixmap().isNull());
    EXPECT_TRUE(a.txtTipo->text().isEmpty());
}

TEST_F(UnidadesTest, TheTypeBoxShowsItsPictureMaximumWeightAndDescription)
{
    // Opening on a chassis whose type has no picture still opens, with the designed truck.
    cargar(QStringLiteral("chasis"), {{"AAA111", "IVECO", 2}});
    frmChasis w;
    ASSERT_TRUE(w.Form_Load());
    EXPECT_TRUE(scripted().messages().isEmpty());
    // Type 2 has no CAM02 picture, so the window keeps its built-in resource picture and shows no
    // message.
    EXPECT_EQ(imagenMostrada(w), imagenDe(QStringLiteral(":/master/imagenes/chasis.gif")));
    EXPECT_EQ(w.txtDescripcion->text(), QStringLiteral("TRACTOR"));
    EXPECT_EQ(w.txtPMaximo->text(), QStringLiteral("45000"));
    EXPECT_EQ(w.Peso_Max(), 45000);

    w.cmdEditar_Click();
    const struct {
        const char *tipo;
        const char *imagen; // nullptr: the picture stays as it was
        const char *descripcion;
        const char *maximo;
    } cases[] = {
        {"1", "CAM01.gif", "CHASIS DOBLE", "26000"},
        {"3", "CAM03.gif", "[NO HAY DESCRIPCION]", "999999"}, // a picture without a type row
        {"2", nullptr, "TRACTOR", "45000"},                   // a type row without a picture
        {"9", nullptr, "[NO HAY DESCRIPCION]", "999999"},     // typed beyond the up-down range
        {"X", nullptr, "[NO HAY DESCRIPCION]", "999999"},     // not a whole number
    };
    for (const auto &c : cases) {
        // Taken before each change so a type without a picture can be checked to leave the
        // previous one: after "3" shows CAM03, "2" keeps CAM03.
        const QImage antes = imagenMostrada(w);
        w.txtTipo->setText(QString::fromLatin1(c.tipo));
        EXPECT_EQ(imagenMostrada(w), c.imagen ? imagenDe(gif(QString::fromLatin1(c.imagen))) : antes) << c.tipo;
        EXPECT_EQ(w.txtDescripcion->text(), QString::fromLatin1(c.descripcion)) << c.tipo;
        EXPECT_EQ(w.txtPMaximo->text(), QString::fromLatin1(c.maximo)) << c.tipo;
    }
    // An emptied box leaves what was shown.
    w.txtTipo->setText(QString());
    // The previous case, "X", left 999999; emptying the box changes nothing.
    EXPECT_EQ(w.txtPMaximo->text(), QStringLiteral("999999"));
    w.cmdCancelar_Click();
}

TEST_F(UnidadesTest, TheUpDownControlStopsAtItsBounds)
{
    frmChasis c;
    frmAcoplados a;
    const struct {
        VentanaUnidad *w;
        int tope;
    } cases[] = {{&c, 6}, {&a, 5}};
    for (const auto &caso : cases) {
        ASSERT_TRUE(caso.w->Form_Load());
        caso.w->cmdAgregar_Click();
        // Going down from 0 stays at 0.
        caso.w->UpDown1->Abajo();
        EXPECT_EQ(caso.w->txtTipo->text(), QStringLiteral("0"));
        // Ten clicks go past either bound, so the box must stop at tope; one step down then gives
        // tope - 1.
        for (int i = 0; i < 10; ++i)
            caso.w->UpDown1->cmdArriba->click();
        EXPECT_EQ(caso.w->txtTipo->text(), QString::number(caso.tope));
        caso.w->UpDown1->Abajo();
        EXPECT_EQ(caso.w->txtTipo->text(), QString::number(caso.tope - 1));
        caso.w->cmdCancelar_Click();
    }
}

TEST_F(UnidadesTest, TrailerTypesAreReadFromTheirOwnDatabase)
{
    // Type 1 is read from the second database: SEMI TRES EJES at 19500 with the ACO01 picture.
    cargar(QStringLiteral("acoplados"), {{"ACP123", "RANDON", 1}});
    frmAcoplados w;
    ASSERT_TRUE(w.Form_Load());
    EXPECT_EQ(w.txtDescripcion->text(), QStringLiteral("SEMI TRES EJES"));
    EXPECT_EQ(w.txtPMaximo->text(), QStringLiteral("19500"));
    EXPECT_EQ(imagenMostrada(w), imagenDe(gif(QStringLiteral("ACO01.gif"))));
    w.cmdEditar_Click();
    // Type 2 exists in TChasis but not in TAcoplados, so the trailer window finds no description
    // and a maximum of 999999.
    w.txtTipo->setText(QStringLiteral("2"));
    EXPECT_EQ(w.txtDescripcion->text(), kSinDescripcion);
    EXPECT_EQ(w.Peso_Max(), 999999);
}

TEST_F(UnidadesTest, AClickOnThePictureRepairsFromTheCurrentRowOn)
{
    frmChasis c;
    frmAcoplados a;
    const struct {
        VentanaUnidad *w;
        const char *tabla;
        const char *contador;
    } cases[] = {{&c, "chasis", "Chasis: -3/5"}, {&a, "acoplados", "Acoplado: -3/5"}};
    for (const auto &caso : cases) {
        const QString tabla = QString::fromLatin1(caso.tabla);
        // Only PATENTE is written, so TIPO, TARA and BOCINA start null on all five rows.
        for (const char *patente : {"P1", "P2", "P3", "P4", "P5"})
            base->ejecutar(QStringLiteral("INSERT INTO %1 (PATENTE) VALUES (?)").arg(tabla), {QString::fromLatin1(patente)});
        ASSERT_TRUE(caso.w->Form_Load());
        caso.w->Data1->MoveNext();
        // Two moves leave the third row current.
        caso.w->Data1->MoveNext();
        caso.w->ImgChasis_Click();
        // After the click the place shows -3 of 5.
        EXPECT_EQ(caso.w->Data1->Caption(), QString::fromLatin1(caso.contador));
        const QString columnas =
            tabla == QLatin1String("chasis") ? QStringLiteral("TIPO, TARA, BOCINA") : QStringLiteral("TIPO, TARA");
        for (int fila = 1; fila <= 5; ++fila) {
            const QString patente = QStringLiteral("P%1").arg(fila);
            for (const QString &columna : columnas.split(QStringLiteral(", "))) {
                const QVariant valor =
                    base->valor(QStringLiteral("SELECT %1 FROM %2 WHERE PATENTE = ?").arg(columna, tabla), {patente});
                // Rows 1 and 2, before the current row, keep their nulls; rows 3 to 5 are set to 0
                // in each listed column (the trailer table has no BOCINA).
                EXPECT_EQ(valor.isNull(), fila < 3) << caso.tabla << " " << fila << " " << columna.toStdString();
                if (fila >= 3) {
                    EXPECT_EQ(valor.toInt(), 0);
                }
            }
        }
        // Unloads this window before the next case loads the other one on its own table.
        caso.w->Form_Unload();
    }
}

TEST_F(UnidadesTest, DueDatesAreCheckedInOrderAndStoredAsDates)
{
    // The default date as a window shows it, compared with box 102 when the technical date is left
    // empty.
    const QString defecto = Fec_Defecto.toString(QStringLiteral("dd/MM/yyyy"));
    const struct {
        const char *poliza;
        const char *recibo;
        const char *tecnica;
        const char *mensaje; // nullptr: saved
        const char *polizaDespues;
    } cases[] = {
        {"", "", "", nullptr, "25/05/1810"},
        {"", "31/02/2024", "", "Esta fecha de VENCIMIENTO DE RECIBO no es valida. Ingrese otra.", "25/05/1810"},
        {"1_/__/2024", "", "", "Esta fecha de VENCIMIENTO DE POLIZA no es valida. Ingrese otra.", "1_/__/2024"},
        {"", "", "40/01/2025", "Esta fecha de VENCIMIENTO DE REVISION TECNICA no es valida. Ingrese otra.", "25/05/1810"},
        {"01/03/2026", "15/04/2025", "28/02/2024", nullptr, "01/03/2026"},
    };
    for (const auto &c : cases) {
        // Each case starts from an empty table and a new window, so the count below shows only
        // that case's row.
        base->ejecutar(QStringLiteral("DELETE FROM chasis"));
        frmChasis w;
        ASSERT_TRUE(w.Form_Load());
        w.cmdAgregar_Click();
        w.Fijar_Texto(0, QStringLiteral("AB 123"));
        // Fields 100, 101 and 102 are the policy, receipt and technical due dates, checked in that
        // order. In the second case the empty policy is already filled with 25/05/1810 before the
        // bad receipt date stops the save. In the third case the bad policy date is left as typed.
        w.Fijar_Texto(100, QString::fromLatin1(c.poliza));
        w.Fijar_Texto(101, QString::fromLatin1(c.recibo));
        w.Fijar_Texto(102, QString::fromLatin1(c.tecnica));
        // The OK answer is queued only when a refusal is expected; a save that succeeds shows no
        // message.
        if (c.mensaje)
            scripted().answer(Msg::OK);
        w.cmdActualizar_Click();
        EXPECT_EQ(w.Texto(100), QString::fromLatin1(c.polizaDespues)) << c.recibo;
        // On a refusal nothing is written: the count stays 0 and the window stays in edit mode.
        const int filas = base->valor(QStringLiteral("SELECT COUNT(*) FROM chasis")).toInt();
        if (c.mensaje) {
            esperarMensaje(QString::fromLatin1(c.mensaje));
            EXPECT_TRUE(modoEdicion(w));
            EXPECT_EQ(filas, 0);
            continue;
        }
        EXPECT_FALSE(modoEdicion(w));
        ASSERT_EQ(filas, 1);
        // An empty box is stored as Fec_Defecto; a filled one as the date it reads in dd/MM/yyyy.
        const auto esperado = [&](const char *texto) {
            return *texto ? QDate::fromString(QString::fromLatin1(texto), QStringLiteral("dd/MM/yyyy")) : Fec_Defecto;
        };
        EXPECT_EQ(base->valor(QStringLiteral("SELECT VPOLIZA FROM chasis")).toDate(), esperado(c.poliza));
        EXPECT_EQ(base->valor(QStringLiteral("SELECT VRECIBO FROM chasis")).toDate(), esperado(c.recibo));
        EXPECT_EQ(base->valor(QStringLiteral("SELECT VRTECNICA FROM chasis")).toDate(), esperado(c.tecnica));
        EXPECT_EQ(w.Texto(102), *c.tecnica ? QString::fromLatin1(c.tecnica) : defecto);
    }
}

TEST_F(UnidadesTest, SavedPlatesStayCurrentAsTyped)
{
    cargar(QStringLiteral("chasis"), {{"ZZZ999", "FIAT", 0}, {"AAA111", "VOLVO", 0}, {"MMM555", "IVECO", 0}});
    frmChasis w;
    ASSERT_TRUE(w.Form_Load());
    // A double click on caption 1 sorts by make, so ZZZ999 (FIAT) comes first among FIAT, IVECO
    // and VOLVO.
    w.Lbl_Campo_DblClick(1);
    EXPECT_EQ(w.Texto(0), QStringLiteral("ZZZ999"));
    const struct {
        const char *patente;
        const char *marca;
        const char *contador;
    } cases[] = {
        {"ABC123", "MERCEDES", "Chasis: 3/4"}, {"   ", "AGRALE", "Chasis: 1/5"}, {"O'HIGGINS 1", "SCANIA", "Chasis: 5/6"}};
    for (const auto &c : cases) {
        w.cmdAgregar_Click();
        w.Fijar_Texto(0, QString::fromLatin1(c.patente));
        w.Fijar_Texto(1, QString::fromLatin1(c.marca));
        w.cmdActualizar_Click();
        EXPECT_FALSE(modoEdicion(w)) << c.patente;
        EXPECT_EQ(w.Texto(0), QString::fromLatin1(c.patente));
        EXPECT_EQ(w.Data1->Caption(), QString::fromLatin1(c.contador));
        EXPECT_EQ(
            base->valor(QStringLiteral("SELECT MARCA FROM chasis WHERE PATENTE = ?"), {QString::fromLatin1(c.patente)}),
            QString::fromLatin1(c.marca));
    }
    // Sorted by make still.
    QStringList marcas;
    // Walks from the first row until Eof, reading the make box at each row.
    for (w.Data1->MoveFirst(); !w.Data1->Eof(); w.Data1->MoveNext())
        marcas << w.Texto(1);
    EXPECT_EQ(marcas, QStringList({"AGRALE", "FIAT", "IVECO", "MERCEDES", "SCANIA", "VOLVO"}));

    // An empty plate is refused; a tare that is not a number is refused by the table, which says why.
    w.cmdAgregar_Click();
    // Saving an empty plate is refused with a message; the OK is queued first so the dialog can
    // close.
    scripted().answer(Msg::OK);
    w.cmdActualizar_Click();
    esperarMensaje(QStringLiteral("Esta PATENTE no es valida. Ingrese otra."));
    w.Fijar_Texto(0, QStringLiteral("TARA1"));
    // Field 5 is the tare: a non-number there reaches the table, whose refusal is shown with the
    // column and the value.
    w.Fijar_Texto(5, QStringLiteral("MIL"));
    scripted().answer(Msg::OK);
    w.cmdActualizar_Click();
    esperarMensaje(QStringLiteral("No se pudo guardar el registro: El valor \"MIL\" no corresponde al tipo del campo TARA"));
    EXPECT_TRUE(modoEdicion(w));
    w.cmdCancelar_Click();
}

TEST_F(UnidadesTest, TheHornChangedWhileBrowsingIsWrittenWithoutTheStamp)
{
    cargar(QStringLiteral("chasis"), {{"AAA111", "IVECO", 0}});
    // Another operator is stamped on the row first, so the check below can tell whether the horn
    // write touched OPERADOR.
    base->ejecutar(QStringLiteral("UPDATE chasis SET OPERADOR = 'LUIS'"));
    frmChasis w;
    ASSERT_TRUE(w.Form_Load());
    // The horn is clicked while browsing, not editing; the write happens by the time Form_Unload
    // returns.
    w.chkBocina->click();
    w.Form_Unload();
    EXPECT_EQ(base->valor(QStringLiteral("SELECT BOCINA FROM chasis")).toBool(), true);
    EXPECT_EQ(base->valor(QStringLiteral("SELECT OPERADOR FROM chasis")), QStringLiteral("LUIS"));
}

TEST_F(UnidadesTest, TrailerCancelStaysPutOnceAnEditWasMade)
{
    cargar(QStringLiteral("acoplados"), {{"T1", "A", 0}, {"T2", "B", 0}, {"T3", "C", 0}, {"T4", "D", 0}, {"T5", "E", 0}});
    frmAcoplados w;
    ASSERT_TRUE(w.Form_Load());
    auto ir = [&](int fila) {
        // Setting the position alone does not refresh the boxes: Movido makes the window show the
        // row it was moved to.
        w.Data1->SetAbsolutePosition(fila);
        w.Data1->Movido();
    };

    // Before any edit: add then cancel reads the rows again and shows the first.
    ir(4);
    w.cmdAgregar_Click();
    // A row added by the test while the window is adding; the cancel reads the rows again, so T0
    // sorts first and the count becomes 6.
    cargar(QStringLiteral("acoplados"), {{"T0", "NUEVO", 0}});
    w.cmdCancelar_Click();
    EXPECT_EQ(w.Texto(0), QStringLiteral("T0"));
    EXPECT_EQ(w.Data1->Caption(), QStringLiteral("Acoplado: 1/6"));

    // Editing the fifth row and cancelling stays there with its stored values.
    ir(5);
    w.cmdEditar_Click();
    EXPECT_TRUE(w.En_Edicion);
    w.Fijar_Texto(1, QStringLiteral("CAMBIADA"));
    w.cmdCancelar_Click();
    EXPECT_EQ(w.Texto(0), QStringLiteral("T4"));
    EXPECT_EQ(w.Texto(1), QStringLiteral("D"));
    EXPECT_EQ(w.Data1->Caption(), QStringLiteral("Acoplado: 5/6"));

    // From then on a cancelled add returns to the row before it, also after a reopening.
    ir(2);
    w.cmdAgregar_Click();
    w.cmdCancelar_Click();
    EXPECT_EQ(w.Texto(0), QStringLiteral("T1"));
    w.Form_Unload();
    ASSERT_TRUE(w.Form_Load());
    ir(3);
    w.cmdAgregar_Click();
    w.cmdCancelar_Click();
    EXPECT_FALSE(modoEdicion(w));
    EXPECT_EQ(w.Texto(0), QStringLiteral("T2"));
    EXPECT_EQ(w.Data1->Caption(), QStringLiteral("Acoplado: 3/6"));
}

TEST_F(UnidadesTest, DeleteQuestionAndPrintedListNameTheParts)
{
    cargar(QStringLiteral("chasis"), {{"AAA111", "IVECO", 0}, {"BBB222", "FIAT", 0}});
    base->ejecutar(QStringLiteral("UPDATE chasis SET MODELO = 'DAILY' WHERE PATENTE = 'AAA111'"));
    frmChasis w;
    ASSERT_TRUE(w.Form_Load());
    // Cancel declines the delete, so both rows are still there for the listing.
    scripted().answer(Msg::Cancel);
    w.cmdDelete_Click();
    EXPECT_EQ(scripted().messages().last().text, QStringLiteral("Desea eliminar el chasis de patente AAA111 ? "));

    const QStringList lineas = w.Armar_Listado().Textos();
    // The title line is found by its text; the column header follows four lines below it.
    const int titulo = lineas.indexOf(QStringLiteral("                             Listado de Chasis"));
    ASSERT_GE(titulo, 0);
    // The model column starts at character 43, so AAA111's line is padded to 43. BBB222 has no
    // model and its line ends at the make. An 80-dash rule and an empty line close the listing.
    EXPECT_EQ(lineas.mid(titulo + 4).join(QLatin1Char('|')).toStdString(),
              QStringList({QStringLiteral("  Patente             Marca                   Modelo"),
                           QStringLiteral("AAA111     IVECO").leftJustified(43) + QStringLiteral("DAILY"),
                           QStringLiteral("BBB222     FIAT"), QString(80, QLatin1Char('-')), QString()})
                  .join(QLatin1Char('|'))
                  .toStdString());

    cargar(QStringLiteral("acoplados"), {{"ACP123", "RANDON", 0}});
    frmAcoplados a;
    ASSERT_TRUE(a.Form_Load());
    // OK confirms the delete of the only trailer, leaving the -1 of 0 place of an empty table.
    scripted().answer(Msg::OK);
    a.cmdDelete_Click();
    EXPECT_EQ(scripted().messages().last().text, QStringLiteral("Desea eliminar el acoplado de patente ACP123 ? "));
    EXPECT_EQ(a.Data1->Caption(), QStringLiteral("Acoplado: -1/0"));
    EXPECT_EQ(a.Armar_Listado().Textos().at(1), QStringLiteral("                             Listado de Acoplados"));
}

// The row writes of the chassis window and the order by a due date on both engines.
class ChasisMotores : public BothEnginesTest
{
};

TEST_P(ChasisMotores, RowsAreWrittenAndSortedByADueDate)
{
    Usuario_Actual = QStringLiteral("ANA");
    frmChasis w;
    ASSERT_TRUE(w.Form_Load());
    const struct {
        const char *patente;
        const char *tecnica;
        bool bocina;
    } filas[] = {{"AAA111", "10/01/2026", true}, {"BBB222", "", false}, {"CCC333", "05/12/2024", false}};
    for (const auto &f : filas) {
        w.cmdAgregar_Click();
        w.Fijar_Texto(0, QString::fromLatin1(f.patente));
        // A tare with a decimal part is stored as 7500.5 on both engines.
        w.Fijar_Texto(5, QStringLiteral("7500.5"));
        w.Fijar_Texto(102, QString::fromLatin1(f.tecnica));
        // The horn is set through its field number, as text "1" or "0".
        w.Fijar_Texto(VentanaUnidad::kBocina, f.bocina ? QStringLiteral("1") : QStringLiteral("0"));
        w.txtTipo->setText(QStringLiteral("2"));
        w.cmdActualizar_Click();
        ASSERT_FALSE(modoEdicion(w)) << f.patente;
    }
    EXPECT_EQ(base->valor(QStringLiteral("SELECT TARA FROM chasis WHERE PATENTE = 'AAA111'")).toDouble(), 7500.5);
    EXPECT_EQ(base->valor(QStringLiteral("SELECT TIPO FROM chasis WHERE PATENTE = 'AAA111'")).toInt(), 2);
    EXPECT_TRUE(base->valor(QStringLiteral("SELECT BOCINA FROM chasis WHERE PATENTE = 'AAA111'")).toBool());
    // The empty technical date of BBB222 is stored as Fec_Defecto.
    EXPECT_EQ(base->valor(QStringLiteral("SELECT VRTECNICA FROM chasis WHERE PATENTE = 'BBB222'")).toDate(), Fec_Defecto);
    EXPECT_EQ(base->valor(QStringLiteral("SELECT OPERADOR FROM chasis WHERE PATENTE = 'CCC333'")), QStringLiteral("ANA"));

    // Sorting by field 102 puts BBB222's default date first, then the 2024 date, then the 2026
    // one.
    w.Lbl_Campo_DblClick(102);
    QStringList orden;
    for (w.Data1->MoveFirst(); !w.Data1->Eof(); w.Data1->MoveNext())
        orden << w.Texto(0);
    EXPECT_EQ(orden, QStringList({"BBB222", "CCC333", "AAA111"}));
}

// A picker opened on a stored plate finds that row's place by counting the rows before it in the
// plate order, through the index that holds that order: the count compares the very expressions
// the index holds (on PostgreSQL a full scan would give the same place, row by row).
TEST_P(ChasisMotores, APickerCountsItsPlaceThroughTheIndexOfThePlateOrder)
{
    QStringList filas;
    // Every third plate, i = 0, 3, ... 57, starts with "ñ": 20 of them; the other 40 start with
    // "P".
    for (int i = 0; i < 60; ++i)
        filas << QStringLiteral("('%1%2')").arg(i % 3 == 0 ? QStringLiteral("ñ") : QStringLiteral("P")).arg(i, 3, 10, QLatin1Char('0'));
    base->ejecutar(QStringLiteral("INSERT INTO chasis (PATENTE) VALUES ") + filas.join(QLatin1Char(',')));
    // The box the picker opens from holds P031, so the picker must open on that row.
    QLineEdit caja(QStringLiteral("P031"));
    QWidget dueno;
    frmChasis w;
    int lugar = 0;
    QString cuenta;
    // Runs once the picker opens modally: it records the place and the prepared count query, then
    // closes the picker.
    whenModal<frmChasis>([&](frmChasis &picker) {
        lugar = picker.Data1->Posicion();
        // Takes the prepared statement of the place count, the one whose text holds " hallada
        // WHERE ".
        cuenta = Preparada(picker.Data1->Conexion_Datos(), QStringLiteral(" hallada WHERE "));
        picker.reject();
    });
    w.Elegir(&caja, &dueno);
    // "ñ" sorts as "N~", before "P": the 20 plates of "ñ", then P001 ... P031.
    EXPECT_EQ(lugar, 20 + 21);
    // The count binds exactly one value, the plate, so Plan below can fill it with P031.
    ASSERT_EQ(cuenta.count(QLatin1Char('?')), 1) << cuenta.toStdString();
    // The rows before it by the first term are a range of the index, not the index read whole
    // and filtered, which a term unlike the index's (another collation, say) leaves.
    const QRegularExpression rango(base->motor() == Motor::PostgreSQL
                                       ? QStringLiteral("ix_chasis_patente_orden[^\\n]*\\n\\s*Index Cond: [^\\n]*< k\\.k0\\)")
                                       : QStringLiteral("INDEX ix_chasis_patente_orden \\(<expr><\\?\\)"));
    // Asks the engine for the count's query plan with P031 bound, to match against the expected
    // index range.
    const QString plan = Plan(*base, cuenta, {QStringLiteral("P031")});
    EXPECT_TRUE(rango.match(plan).hasMatch()) << plan.toStdString();
}

VORTA_ON_BOTH_ENGINES(ChasisMotores);

// A copy of the database put in the place of the file the window opened (a restore): the horn
// goes into the file the name gives now.
TEST_F(UnidadesTest, TheHornChangedAfterARestoreUnderTheWindowGoesIntoTheRestoredFile)
{
    cargar(QStringLiteral("chasis"), {{"AAA111", "IVECO", 0}});
    frmChasis w;
    ASSERT_TRUE(w.Form_Load());
    // The database file is replaced with a copy of itself while the window still has it open.
    Copiar_Base(*base, path("copia.db"));
    Poner_Copia(path("copia.db"), path("data.db"));
    w.chkBocina->click();
    w.Form_Unload();
    // The horn reaches the file now at data.db, which base reads.
    EXPECT_EQ(base->valor(QStringLiteral("SELECT BOCINA FROM chasis")).toBool(), true);
}

} // namespace
