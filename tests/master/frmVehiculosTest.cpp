/*
 * Tests the vehicles window of one transport company against a test database. The fixture seeds
 * two companies, some chassis, trailers and drivers, and copies the type pictures into the test
 * folder. Each test opens the window through abrir and drives it with its click and text methods.
 * It then checks the window's texts and pictures, the messages answered by the scripted dialogs,
 * and the rows left in the tables. Pickers and other modal dialogs block the click that opens
 * them, so a whenModal callback or a zero-delay timer is registered before that click and closes
 * the dialog from inside its modal loop.
 */
#include "master/frmAcoplados.h"
#include "master/frmChasis.h"
#include "master/frmChoferes.h"
#include "master/frmTRANSPOR.h"
#include "master/frmVehiculos.h"

#include "common/ModalDialogs.h"
#include "common/ScriptedDialogs.h"
#include "common/TestDatabase.h"
#include "foundation/ControlDatos.h"
#include "foundation/Controles.h"
#include "foundation/Globals.h"
#include "foundation/Listado.h"
#include "foundation/frmBusqueda.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Both sides of a picture comparison are converted to ARGB32, so QImage equality compares pixels
// and not the formats the pictures were drawn or loaded in.
QImage imagen(const QPixmap &dibujo)
{
    return dibujo.toImage().convertToFormat(QImage::Format_ARGB32);
}

// Loads a reference picture from the Gif folder and converts it the same way as imagen, so the two
// can be compared pixel by pixel.
QImage imagenDe(const QString &archivo)
{
    return QImage(archivo).convertToFormat(QImage::Format_ARGB32);
}

// Two companies, ALFA (code 1) and BETA (2); chassis, trailers and drivers to pick from, and
// the type pictures of chassis types 0 and 1 and trailer types 0 and 2 in the Gif folder.
class VehiculosTest : public DatabaseTest
{
protected:
    // Usuario_Actual is set before any save so the operator the window writes is known: the saving
    // test reads ANA back, appended to the trailer.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Usuario_Actual = QStringLiteral("ANA");
        base->ejecutar(QStringLiteral("INSERT INTO transportes (CODIGO, NOMBRE) VALUES (1, 'ALFA'), (2, 'BETA')"));
        base->ejecutar(
            QStringLiteral("INSERT INTO chasis (PATENTE, TIPO) VALUES ('AAA111', 1), ('ABC123', 0), ('XYZ789', 1)"));
        base->ejecutar(QStringLiteral("INSERT INTO acoplados (PATENTE, TIPO) VALUES ('ACP100', 0), ('ACP123', 2)"));
        base->ejecutar(
            QStringLiteral("INSERT INTO choferes (DNI, NOMBRE) VALUES (100, 'ANA'), (123, 'BETO'), (1234, 'CARLA')"));
        // The Gif folder is created inside the temporary test folder; the ASSERT inside the loop
        // stops SetUp on a failed copy, so a missing picture fails here and not later as a pixel
        // mismatch.
        QDir(folder.path()).mkdir(QStringLiteral("Gif"));
        for (const char *archivo : {"CAM00.gif", "CAM01.gif", "ACO00.gif", "ACO02.gif"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(VORTA_SOURCE_DIR "/assets/Gif/") + QString::fromLatin1(archivo),
                                    gif(QString::fromLatin1(archivo))));
    }

    // Path of a picture in the test folder's Gif directory; it is the target of the copies and the
    // source of every expected image.
    QString gif(const QString &archivo) const { return path(QStringLiteral("Gif/") + archivo); }

    // Vehicle rows: FICHA, plate, company, trailer, driver (0: none).
    void vehiculos(std::initializer_list<std::tuple<int, const char *, int, const char *, int>> filas) const
    {
        // A driver of 0 is written as NULL, not as the number 0, while an empty trailer is written
        // as an empty string.
        for (const auto &[ficha, patente, transporte, acoplado, chofer] : filas)
            base->ejecutar(QStringLiteral("INSERT INTO vehiculos (FICHA, PATENTE, TRANSPORTE, ACOPLADO, CHOFER) "
                                          "VALUES (?, ?, ?, ?, ?)"),
                           {ficha, QString::fromLatin1(patente), transporte, QString::fromLatin1(acoplado),
                            chofer ? QVariant(chofer) : QVariant()});
    }

    // The vehicles window of a company, loaded.
    std::unique_ptr<frmVehiculos> abrir(int codigo = 1, const QString &nombre = QStringLiteral("ALFA"))
    {
        // Company code and name must be set before Form_Load, which filters the rows by code and
        // builds the titles from the name; EXPECT instead of ASSERT still hands the window back
        // when loading fails.
        auto w = std::make_unique<frmVehiculos>();
        w->Codigo_Transporte = codigo;
        w->Nombre_Transporte = nombre;
        EXPECT_TRUE(w->Form_Load());
        return w;
    }

    static QStringList patentes(frmVehiculos &w)
    {
        QStringList lista;
        // Walks Data1 from first to last and leaves it past the last row, so a caller that needs a
        // current row afterwards must move it again.
        for (w.Data1->MoveFirst(); w.Data1->Hay_Registro(); w.Data1->MoveNext())
            lista << w.Texto(0);
        return lista;
    }

    // The search dialog is scripted before the double click, because txt_Dato_DblClick blocks
    // inside the modal dialog; the callback types the text and confirms it.
    void buscar(frmVehiculos &w, int caja, const QString &texto)
    {
        whenModal<frmBusqueda>([texto](frmBusqueda &d) {
            d.TxtDato->setText(texto);
            d.CmdOkDato->click();
        });
        w.txt_Dato_DblClick(caja);
    }
};

TEST_F(VehiculosTest, OpensOnTheCompanysVehiclesInNumberOrder)
{
    // Row 9 belongs to company 2 and is filtered out, so the caption counts 2 vehicles; rows come
    // in FICHA order, with 3 (AAA111) before 4 (ZZZ999).
    vehiculos({{4, "ZZZ999", 1, "ACP100", 100}, {9, "OTRO1", 2, "", 0}, {3, "AAA111", 1, "", 123}});
    auto w = abrir();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Vehiculos del transporte ALFA"));
    EXPECT_EQ(w->Data1->Caption(), QStringLiteral("Vehiculo: 1/2"));
    EXPECT_EQ(w->Texto(0), QStringLiteral("AAA111"));
    EXPECT_EQ(w->Texto(2), QStringLiteral("123"));
    // The chassis picker button stays hidden while the window is not editing; the adding test sees
    // it shown after cmdAgregar_Click.
    EXPECT_TRUE(w->cmdChasis->isHidden());
    EXPECT_EQ(patentes(*w), QStringList({QStringLiteral("AAA111"), QStringLiteral("ZZZ999")}));

    // A sort by the driver keeps the company and the caption.
    w->Lbl_Campo_DblClick(2);
    // Driver 100 sorts before driver 123, which reverses the FICHA order and shows the sort took
    // effect.
    EXPECT_EQ(patentes(*w), QStringList({QStringLiteral("ZZZ999"), QStringLiteral("AAA111")}));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Vehiculos del transporte ALFA"));

    // The grid gets this company's rows under the window's caption.
    whenModal<QDialog>([](QDialog &grid) {
        EXPECT_EQ(grid.windowTitle(), QStringLiteral("Tabla de Vehiculos del transporte ALFA"));
        grid.reject();
    });
    // cmdGrid_Click blocks in the grid dialog until the callback registered just above checks its
    // title and rejects it.
    w->cmdGrid_Click();
}

TEST_F(VehiculosTest, WithoutACompanyTheWindowRefusesToOpen)
{
    frmVehiculos w;
    // Two OK answers are queued for both parts of this test; the final count expects exactly two
    // messages in all.
    scripted().answer(Msg::OK);
    scripted().answer(Msg::OK);
    EXPECT_FALSE(w.Form_Load());
    expectLastMessage(QStringLiteral("La referencia de datos es incorrecta."), Msg::Critical, QStringLiteral("Error"));

    // From the transport companies window with an empty list, nothing opens over it.
    base->ejecutar(QStringLiteral("DELETE FROM transportes"));
    frmTRANSPOR t;
    ASSERT_TRUE(t.Form_Load());
    // The timer fires inside any modal loop Cmd_Vehiculos_Click starts; if a vehicles window
    // became the active modal widget, the flag is set and the window closed, otherwise the flag
    // stays false.
    bool abierta = false;
    QTimer::singleShot(0, [&] {
        if (auto *v = qobject_cast<frmVehiculos *>(QApplication::activeModalWidget())) {
            abierta = true;
            v->reject();
        }
    });
    t.Cmd_Vehiculos_Click();
    // When no modal loop ran, processEvents fires the pending timer here, so it cannot go off
    // during a later test.
    QCoreApplication::processEvents();
    EXPECT_FALSE(abierta);
    EXPECT_EQ(scripted().messages().size(), 2);
}

TEST_F(VehiculosTest, AddingNumbersFromTheWholeTable)
{
    struct {
        const char *caso;
        bool filas;
        int ficha;
    } casos[] = {{"3 and 4 here, 9 elsewhere", true, 10}, {"empty table", false, 1}};
    for (const auto &c : casos) {
        // Each case empties the vehicles table first, so the two cases do not see each other's
        // rows.
        base->ejecutar(QStringLiteral("DELETE FROM vehiculos"));
        if (c.filas)
            vehiculos({{3, "AAA111", 1, "", 0}, {4, "ZZZ999", 1, "", 0}, {9, "OTRO1", 2, "", 0}});
        auto w = abrir();
        w->cmdAgregar_Click();
        EXPECT_FALSE(w->cmdChasis->isHidden()) << c.caso;
        // While adding, the picker buttons are shown and the fourth text box is hidden.
        EXPECT_TRUE(w->txt_Dato[3]->isHidden()) << c.caso;
        w->Fijar_Texto(0, QStringLiteral("NUEVA1"));
        // Only the plate is filled; the empty trailer and driver do not stop the save.
        w->cmdActualizar_Click();
        EXPECT_FALSE(w->En_Edicion()) << c.caso;
        EXPECT_EQ(base->valor(QStringLiteral("SELECT FICHA FROM vehiculos WHERE PATENTE = 'NUEVA1'")).toInt(), c.ficha)
            << c.caso;
        // The company is written with every save.
        EXPECT_EQ(base->valor(QStringLiteral("SELECT TRANSPORTE FROM vehiculos WHERE PATENTE = 'NUEVA1'")).toInt(), 1)
            << c.caso;
    }
}

TEST_F(VehiculosTest, SavingChecksOnlyAnEmptyPlateAndStandsOnTheFirstRowOfThePlate)
{
    // FICHA 1 and 2 share plate XYZ789 in company 1; MoveLast selects FICHA 2, which is the row
    // edited first.
    vehiculos({{1, "XYZ789", 1, "", 0}, {2, "XYZ789", 1, "ACP123", 123}, {3, "AAA111", 2, "", 0}});
    auto w = abrir();
    w->Data1->MoveLast();
    w->cmdEditar_Click();
    w->Fijar_Texto(0, QString());
    // The OK answer is queued before the save, because the refusal comes up as a modal message.
    scripted().answer(Msg::OK);
    w->cmdActualizar_Click();
    expectLastMessage(QStringLiteral("Esta PATENTE no es valida. Ingrese otra."), Msg::Exclamation, QStringLiteral("Error"));
    EXPECT_TRUE(w->En_Edicion());

    // Of two rows with one plate, the first in the list's order is current after the save.
    w->Fijar_Texto(0, QStringLiteral("XYZ789"));
    w->Fijar_Texto(1, QStringLiteral("ACP100"));
    w->cmdActualizar_Click();
    EXPECT_FALSE(w->En_Edicion());
    EXPECT_FALSE(w->Data1->isHidden());
    // Lista().Fields reads the list's current row, here FICHA 1, although FICHA 2 was the row
    // saved.
    EXPECT_EQ(w->Data1->Lista().Fields(QStringLiteral("FICHA")).toInt(), 1);
    EXPECT_EQ(base->valor(QStringLiteral("SELECT ACOPLADO || OPERADOR FROM vehiculos WHERE FICHA = 2")).toString(),
              QStringLiteral("ACP100ANA"));

    // Blanks pass as a plate; trailer and driver may be empty.
    w->cmdEditar_Click();
    // The current row is now FICHA 1, so this edit changes it; two blanks pass because only an
    // empty plate is refused.
    w->Fijar_Texto(0, QStringLiteral("  "));
    w->Fijar_Texto(2, QString());
    w->cmdActualizar_Click();
    EXPECT_FALSE(w->En_Edicion());
    EXPECT_EQ(base->valor(QStringLiteral("SELECT COUNT(*) FROM vehiculos WHERE FICHA = 1 AND PATENTE = '  ' "
                                         "AND CHOFER IS NULL AND TRANSPORTE = 1"))
                  .toInt(),
              1);

    // A driver number the column cannot hold is refused by the table, which says why.
    w->cmdEditar_Click();
    // The text ABC reaches the table, whose type check raises the error; the window stays in edit
    // with the picker buttons shown.
    w->Fijar_Texto(2, QStringLiteral("ABC"));
    scripted().answer(Msg::OK);
    w->cmdActualizar_Click();
    expectLastMessage(QStringLiteral("No se pudo guardar el registro: El valor \"ABC\" no corresponde al tipo del campo CHOFER"),
                      Msg::Exclamation, QStringLiteral("Error"));
    EXPECT_TRUE(w->En_Edicion());
    EXPECT_FALSE(w->cmdChasis->isHidden());
    // No answers left pending means every queued answer was used, so each expected message was
    // actually shown.
    EXPECT_EQ(scripted().pending(), 0);
}

TEST_F(VehiculosTest, SearchingFindsANumberExactlyAndAPlateByAPart)
{
    // Drivers 12, 123 and 1234 all contain 123 as text, but the driver box matches only the exact
    // number and lands on CAB2.
    vehiculos({{1, "XAB1", 1, "", 1234}, {2, "CAB2", 1, "", 123}, {3, "MAB3", 1, "", 12}});
    auto w = abrir();
    buscar(*w, 2, QStringLiteral("123"));
    EXPECT_EQ(w->Texto(0), QStringLiteral("CAB2"));
    w->Data1->MoveLast();
    // Even from the last row, the plate search by part lands on XAB1, the first row in the list
    // that contains AB.
    buscar(*w, 0, QStringLiteral("AB"));
    EXPECT_EQ(w->Texto(0), QStringLiteral("XAB1"));
}

TEST_F(VehiculosTest, DeletingWithoutAVehicleSaysSo)
{
    // The only vehicle belongs to company 2, so company 1's window has nothing to delete and
    // refuses with a critical message.
    vehiculos({{1, "OTRO1", 2, "", 0}});
    auto w = abrir();
    scripted().answer(Msg::OK);
    w->cmdDelete_Click();
    expectLastMessage(QStringLiteral("No se puede eliminar el registro."), Msg::Critical, QStringLiteral("Atención"));
    EXPECT_EQ(base->valor(QStringLiteral("SELECT COUNT(*) FROM vehiculos")).toInt(), 1);

    vehiculos({{2, "AAA111", 1, "", 0}});
    auto v = abrir();
    scripted().answer(Msg::OK);
    // With two vehicles stored, the confirmation answered OK deletes AAA111 and the count drops
    // from 2 to 1; the chassis row with the same plate is kept.
    v->cmdDelete_Click();
    EXPECT_EQ(scripted().messages().last().text, QStringLiteral("Desea eliminar el vehiculo de patente AAA111 ? "));
    EXPECT_EQ(base->valor(QStringLiteral("SELECT COUNT(*) FROM vehiculos")).toInt(), 1);
    EXPECT_EQ(base->valor(QStringLiteral("SELECT COUNT(*) FROM chasis WHERE PATENTE = 'AAA111'")).toInt(), 1);
}

TEST_F(VehiculosTest, PrintedListPutsALongPlatesTrailerAndDriverOnTheNextLine)
{
    // The 12-character plate is too long for its column, so its trailer and driver move to a line
    // of their own.
    vehiculos({{1, "AAA111", 1, "ACP100", 100}, {2, "ABCDEFGHIJKL", 1, "ACP123", 123}, {3, "XYZ789", 1, "", 0}});
    auto w = abrir();
    // The listing starts from AAA111 although the current row is the last one, so it is built from
    // every row and not from the current one.
    w->Data1->MoveLast();
    const QStringList lineas = w->Armar_Listado().Textos();
    // The title line is looked up rather than taken at a fixed index; the column header comes four
    // lines below it.
    const int titulo = lineas.indexOf(QStringLiteral("                             Listado de Vehiculos"));
    ASSERT_GE(titulo, 0);
    // The driver column starts at character 43; a vehicle with no trailer and no driver prints
    // only its plate; the listing ends with an 80-dash rule and an empty line.
    EXPECT_EQ(lineas.mid(titulo + 4),
              QStringList({QStringLiteral("  Patente             Acoplado                Chofer"),
                           QStringLiteral("AAA111     ACP100").leftJustified(43) + QStringLiteral("100"),
                           QStringLiteral("ABCDEFGHIJKL"),
                           QStringLiteral("           ACP123").leftJustified(43) + QStringLiteral("123"),
                           QStringLiteral("XYZ789"), QString(80, QLatin1Char('-')), QString()}));
}

TEST_F(VehiculosTest, TypePicturesFollowThePlateAndTrailerBoxes)
{
    auto w = abrir();
    w->cmdAgregar_Click();
    // Typed letter by letter: the picture changes once the text is a stored plate.
    w->Fijar_Texto(0, QStringLiteral("AAA11"));
    // AAA11 is not a stored plate, so the chassis picture is still CAM00.
    EXPECT_EQ(imagen(w->ImgChasis->pixmap()), imagenDe(gif(QStringLiteral("CAM00.gif"))));
    w->Fijar_Texto(0, QStringLiteral("AAA111"));
    // AAA111 is chassis type 1, so CAM01 is shown; trailer ACP123 is type 2, so ACO02 is shown.
    EXPECT_EQ(imagen(w->ImgChasis->pixmap()), imagenDe(gif(QStringLiteral("CAM01.gif"))));
    w->Fijar_Texto(1, QStringLiteral("ACP123"));
    EXPECT_EQ(imagen(w->ImgAcoplado->pixmap()), imagenDe(gif(QStringLiteral("ACO02.gif"))));
    // A type without a picture file leaves the picture as it was.
    base->ejecutar(QStringLiteral("UPDATE chasis SET TIPO = 5 WHERE PATENTE = 'XYZ789'"));
    // No CAM05 picture was copied into the Gif folder, so the CAM01 picture left by AAA111 stays.
    w->Fijar_Texto(0, QStringLiteral("XYZ789"));
    EXPECT_EQ(imagen(w->ImgChasis->pixmap()), imagenDe(gif(QStringLiteral("CAM01.gif"))));
    // A plate whose type is empty is type 0.
    base->ejecutar(QStringLiteral("UPDATE chasis SET TIPO = NULL WHERE PATENTE = 'XYZ789'"));
    // Setting the same text again would not be a change, so XYZ78 comes first; XYZ789, now with a
    // NULL type, then loads CAM00.
    w->Fijar_Texto(0, QStringLiteral("XYZ78"));
    w->Fijar_Texto(0, QStringLiteral("XYZ789"));
    EXPECT_EQ(imagen(w->ImgChasis->pixmap()), imagenDe(gif(QStringLiteral("CAM00.gif"))));
}

// The chassis, trailers and drivers windows opened by the "..." buttons: the starting row and
// the key written back when the window closes.
TEST_F(VehiculosTest, PickersStartOnTheBoxesKeyAndWriteBackTheirOwn)
{
    struct Caso {
        const char *caso;
        int caja;
        const char *texto;
        // caja picks both the box and its button in botones; inicio is both the row the picker
        // opens on and what the box holds after the picker is rejected.
        const char *inicio; // the key box of the picker when it opens
    } casos[] = {
        {"chassis, empty", 0, "", "AAA111"},
        {"chassis, matching", 0, "XYZ789", "XYZ789"},
        {"chassis, no match", 0, "NOHAY", "AAA111"},
        {"trailer, empty", 1, "", "ACP100"},
        {"trailer, matching", 1, "ACP123", "ACP123"},
        {"trailer, no match", 1, "ACP12", "ACP100"},
        {"driver, empty", 2, "", "100"},
        {"driver, matching", 2, "123", "123"},
        {"driver, no match", 2, "999", "100"},
    };
    // All cases run in order on one window in add mode, so each case starts from the texts the
    // earlier ones left.
    auto w = abrir();
    w->cmdAgregar_Click();
    QPushButton *botones[] = {w->cmdChasis, w->cmdAcoplado, w->cmdChoferes};
    for (const Caso &c : casos) {
        w->Fijar_Texto(c.caja, QString::fromLatin1(c.texto));
        QString inicio;
        // Matching the common base VentanaRegistros catches whichever of the three pickers opens.
        whenModal<VentanaRegistros>([&](VentanaRegistros &picker) {
            inicio = picker.Texto(0);
            picker.reject();
        });
        botones[c.caja]->click();
        EXPECT_EQ(inicio, QString::fromLatin1(c.inicio)) << c.caso;
        // Even a rejected picker writes its current key back, so empty or unmatched text is
        // replaced by the first row's key.
        EXPECT_EQ(w->Texto(c.caja), QString::fromLatin1(c.inicio)) << c.caso;
    }
    // The written plate counts as typed: the type picture follows.
    EXPECT_EQ(imagen(w->ImgChasis->pixmap()), imagenDe(gif(QStringLiteral("CAM01.gif"))));

    // A row moved to in the picker is the one handed back.
    whenModal<frmChasis>([](frmChasis &picker) {
        // The box holds AAA111, so the picker opens there; its next row is ABC123, of type 0,
        // which the box and the picture then take.
        picker.Data1->MoveNext();
        picker.reject();
    });
    w->cmdChasis->click();
    EXPECT_EQ(w->Texto(0), QStringLiteral("ABC123"));
    EXPECT_EQ(imagen(w->ImgChasis->pixmap()), imagenDe(gif(QStringLiteral("CAM00.gif"))));
}

TEST_F(VehiculosTest, PickersOnEmptyTablesAndLettersInTheDriverBox)
{
    // With the chassis table empty, the rejected picker writes an empty key over AAA111.
    base->ejecutar(QStringLiteral("DELETE FROM chasis"));
    auto w = abrir();
    w->cmdAgregar_Click();
    w->Fijar_Texto(0, QStringLiteral("AAA111"));
    whenModal<frmChasis>([](frmChasis &picker) { picker.reject(); });
    w->cmdChasis->click();
    EXPECT_EQ(w->Texto(0), QString());

    // Letters where a document number belongs: the drivers window does not open.
    w->Fijar_Texto(2, QStringLiteral("12A"));
    // One OK for the wrong-reference message; the timer records whether a drivers window opened
    // anyway.
    scripted().answer(Msg::OK);
    bool abierta = false;
    QTimer::singleShot(0, [&] {
        if (auto *d = qobject_cast<frmChoferes *>(QApplication::activeModalWidget())) {
            abierta = true;
            d->reject();
        }
    });
    w->cmdChoferes->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(abierta);
    expectLastMessage(QStringLiteral("La referencia de datos es incorrecta."), Msg::Critical, QStringLiteral("Error"));
    // The refused text stays in the driver box.
    EXPECT_EQ(w->Texto(2), QStringLiteral("12A"));
}

TEST_F(VehiculosTest, APickerOpenedElsewhereWritesNoVehicleBox)
{
    // The chassis picker is first used from the vehicles window; the three pickers are then opened
    // directly with exec, as another window would open them, and moving to their last row must
    // change no vehicle box.
    vehiculos({{1, "ABC123", 1, "ACP123", 123}});
    auto w = abrir();
    // Opened as the weighing window opens it, after a picker opening of the same window.
    w->cmdEditar_Click();
    whenModal<frmChasis>([](frmChasis &picker) { picker.reject(); });
    w->cmdChasis->click();
    ASSERT_EQ(w->Texto(0), QStringLiteral("ABC123"));

    // Ventana_Unica gives the same picker instance each time, so the chassis picker here is the
    // one the button opened.
    const std::pair<VentanaRegistros *, const char *> otros[] = {{&Ventana_Unica<frmChasis>(), "AAA111"},
                                                                 {&Ventana_Unica<frmAcoplados>(), "ACP100"},
                                                                 {&Ventana_Unica<frmChoferes>(), "100"}};
    for (const auto &[picker, primero] : otros) {
        QString inicio;
        whenModal<VentanaRegistros>([&](VentanaRegistros &v) {
            inicio = v.Texto(0);
            v.Data1->MoveLast();
            v.reject();
        });
        picker->exec();
        // Opened this way, each picker starts on its first row and not on the key of a vehicle
        // box.
        EXPECT_EQ(inicio, QString::fromLatin1(primero)) << primero;
    }
    EXPECT_EQ(w->Texto(0), QStringLiteral("ABC123"));
    EXPECT_EQ(w->Texto(1), QStringLiteral("ACP123"));
    EXPECT_EQ(w->Texto(2), QStringLiteral("123"));
}

} // namespace
