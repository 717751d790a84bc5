/*
 * Drives the ticket designer frmTicket through its slots and through real mouse and key events,
 * over a settings file in which every label of model 1 starts parked. The tests check how drops
 * snap to the twip grid or go to parking, what the right-click menu offers and does, when exit
 * asks to store, how the sample print stores first, and how load and store failures are shown and
 * logged. Dialog answers come from the scripted() queue, and prints go to a RecordingDevice.
 */
#include "common/GifFile.h"
#include "common/ProgramFolder.h"
#include "common/RecordingPrinter.h"
#include "common/ScriptedDialogs.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "platform/Dialogs.h"
#include "tickets/frmTicket.h"

#include <QDir>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

// Model 1 with every label parked, captions "C<item>", Courier 10.
QByteArray modeloAparcado(const QByteArray &global = "ModTicket=1.\r\nImpLogo=0.\r\n")
{
    // ModTicket picks the model the designer opens, and ImpLogo is read on load; a caller can
    // leave either out or give it a value that cannot be read.
    QByteArray text = "[Global]\r\n" + global + "[Ticket1]\r\n";
    for (int item = 0; item <= 43; ++item) {
        const QByteArray k = QByteArray::number(item);
        // No _Y or _X keys are written: with _E False, each label loads at its parking place.
        text += k + "_T=C" + k + ".\r\n" + k + "_E=False.\r\n" + k + "_C=True.\r\n" + k + "_F=Courier.\r\n" + k
                + "_S=10.\r\n" + k + "_B=False.\r\n";
    }
    return text;
}

class frmTicketTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // Every test starts from the same parked model unless it writes its own.
        writeFile("Vorta.ini", modeloAparcado());
    }

    // A designer loaded and on the screen.
    std::unique_ptr<frmTicket> abrir()
    {
        auto w = std::make_unique<frmTicket>();
        // Form_Load returns false when the model cannot be read; the designer is returned anyway,
        // and the failure is recorded by EXPECT.
        EXPECT_TRUE(w->Form_Load());
        w->show();
        // Waits until the window is on screen, so that global positions and real mouse events
        // reach it.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }

    // Model places are in twips, as (left, top).
    static QPoint twips(const EtiquetaModelo &e) { return {e.left, e.top}; }

    // "none" tells a missing key apart from any stored value.
    QString leer(const char *key) { return Leer_Config("Ticket1", QLatin1String(key), QStringLiteral("none")).toString(); }
};

TEST_F(frmTicketTest, TheTitleNamesTheModelOnTheSheet)
{
    writeFile("Vorta.ini", modeloAparcado("ModTicket=2.\r\nImpLogo=0.\r\n"));
    auto w = abrir();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Editor de Ticket - Ticket 2"));
    // Moving HScroll1 changes the title; position 5 names the fiscal ticket.
    w->HScroll1->setValue(5);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Editor de Ticket - T. FISCAL"));
}

TEST_F(frmTicketTest, DropsSnapToTheGridOrGoToTheParkingPlace)
{
    struct Case {
        int label; // text label, or -1 - line
        double x, y;
        QPoint place;
    };
    // Labels snap down to steps of 120 twips across and 200 down, so 239 → 120 and 16999 → 16800;
    // a top of 17000 or more parks label 3 at (0, 17300). A line keeps left 0, snaps 3010 → 3000,
    // and goes to (0, 18900) past the page.
    const Case cases[] = {
        {3, 239, 16999, {120, 16800}}, {3, 500, 17000, {0, 17300}},  {3, 12119, 400, {12000, 400}},
        {-1, 5000, 3010, {0, 3000}},   {-1, 100, 17500, {0, 18900}},
    };
    auto w = abrir();
    for (const Case &c : cases) {
        // Cleared each round, so every drop must set it again.
        w->Modificado = false;
        QLabel *label = c.label >= 0 ? w->Label_texto[c.label] : w->Label_linea[0];
        w->picture_hoja_DragDrop(label, c.x, c.y);
        const EtiquetaModelo &e = c.label >= 0 ? w->Modelo.textos[c.label] : w->Modelo.lineas[0];
        EXPECT_EQ(twips(e), c.place) << c.label << " at " << c.x << ", " << c.y;
        // The widget follows at 15 twips to a pixel, rounded: 16800 twips is 1120 pixels.
        EXPECT_EQ(label->pos(), QPoint(qRound(c.place.x() / 15.0), qRound(c.place.y() / 15.0)));
        EXPECT_TRUE(w->Modificado);
    }
}

TEST_F(frmTicketTest, TheRulersMarkTheColumnsAFieldSnapsTo)
{
    auto w = abrir();
    // Where a ruler's character at `indice` begins, in the window.
    auto enRegla = [&w](const QLabel *regla, int indice) {
        return regla->x() + QFontMetricsF(regla->font()).horizontalAdvance(regla->text().left(indice));
    };
    for (const int columna : {1, 10, 55, 100}) {
        // A drop 60 twips past the start of column columna must put the field at that column's
        // start, mapped below into window pixels.
        w->picture_hoja_DragDrop(w->Label_texto[3], (columna - 1) * w->PasoX + 60, 400);
        const int campo = w->picture_hoja->mapTo(w.get(), w->Label_texto[3]->pos()).x();
        // Label3's character for each column begins where the field begins, within half a pixel.
        EXPECT_NEAR(enRegla(w->Label3, columna - 1), campo, 0.5) << columna;
        // Label4 marks only every tenth column, so it is checked only there.
        if (columna % 10 == 0) {
            EXPECT_NEAR(enRegla(w->Label4, columna - 1), campo, 0.5) << columna;
        }
    }
}

TEST_F(frmTicketTest, ADragDropsWhereTheLeftButtonIsReleasedOnTheSheetOnly)
{
    auto w = abrir();
    w->VscVertical->setValue(13500); // the parking area in view
    QLabel *label = w->Label_texto[3];
    auto dragTo = [&](const QPoint &global) {
        // Presses near the label's corner, then moves and releases over the target, all with the
        // left button, as a real drag does.
        QTest::mousePress(label, Qt::LeftButton, {}, QPoint(2, 2));
        QTest::mouseMove(label, label->mapFromGlobal(global));
        QTest::mouseRelease(label, Qt::LeftButton, {}, label->mapFromGlobal(global));
    };
    const QPoint parked = twips(w->Modelo.textos[3]);

    // Releasing over another label, over the label itself or over the OK button is no drop on the
    // sheet, so item 3 stays parked and nothing is marked modified.
    dragTo(w->Label_texto[5]->mapToGlobal(QPoint(3, 3)));
    dragTo(label->mapToGlobal(QPoint(4, 4)));
    dragTo(w->cmdOK->mapToGlobal(QPoint(5, 5)));
    EXPECT_EQ(twips(w->Modelo.textos[3]), parked);
    EXPECT_FALSE(w->Modificado);

    dragTo(w->picture_hoja->mapToGlobal(QPoint(160, 1067))); // 2400, 16005 twips
    // 16005 snaps down to 16000, and 2400 is already on the grid.
    EXPECT_EQ(twips(w->Modelo.textos[3]), QPoint(2400, 16000));
    EXPECT_TRUE(w->Modificado);
}

TEST_F(frmTicketTest, TheMenuOffersTheEntriesOfTheLabelsSetAndPlace)
{
    struct Case {
        int label;
        bool onPage;
        QString entries;
    };
    // Agregar is offered for a parked label and Quitar for one on the page; Editar is not offered
    // for 16 and 43, and Ocultar is not offered for 0 and 33.
    const Case cases[] = {
        {0, false, "Editar|Fuente|Agregar"},        {0, true, "Editar|Fuente|Quitar"},
        {33, true, "Editar|Fuente|Quitar"},         {3, false, "Editar|Fuente|Ocultar|Agregar"},
        {22, true, "Editar|Fuente|Ocultar|Quitar"}, {16, true, "Fuente|Ocultar|Quitar"},
        {43, false, "Fuente|Ocultar|Agregar"},
    };
    auto w = abrir();
    for (const Case &c : cases) {
        // Drops the label on the page so that the on-page menu shows.
        if (c.onPage)
            w->picture_hoja_DragDrop(w->Label_texto[c.label], 1200, 2000);
        const ModeloTicket antes = w->Modelo;
        w->Modificado = false;
        scripted().clear();
        // An empty pick closes the menu without a choice, as Escape does.
        scripted().pick(QString()); // Escape

        QTest::mousePress(w->Label_texto[c.label], Qt::RightButton);

        ASSERT_EQ(scripted().messages().size(), 1);
        EXPECT_EQ(scripted().messages()[0].text, c.entries) << "label " << c.label;
        // A press on a label marks the form modified even when the menu changes nothing, as the
        // comparisons with the model below confirm.
        EXPECT_TRUE(w->Modificado);
        EXPECT_EQ(twips(w->Modelo.textos[c.label]), twips(antes.textos[c.label]));
        EXPECT_EQ(w->Modelo.textos[c.label].texto, antes.textos[c.label].texto);
    }

    scripted().clear();
    w->Modificado = false;
    // A middle press shows no menu yet still marks the form modified.
    QTest::mousePress(w->Label_texto[3], Qt::MiddleButton);
    EXPECT_TRUE(scripted().messages().isEmpty());
    EXPECT_TRUE(w->Modificado);
}

TEST_F(frmTicketTest, AddPutsTheLabelNearTheTopAndRemoveParksItDressedAnew)
{
    auto w = abrir();
    auto menu = [&](int label, const char *entry) {
        scripted().pick(QLatin1String(entry));
        w->Label_texto_MouseDown(label, Qt::RightButton, QPoint());
    };
    menu(43, "Agregar");
    // Agregar moves a label to a fixed place near the top of the sheet, here (5520, 4300) for item
    // 43, and sets Accion to 4.
    EXPECT_EQ(twips(w->Modelo.textos[43]), QPoint(5520, 4300));
    EXPECT_EQ(w->Accion, 4);
    menu(0, "Agregar");
    // Item 0 goes to (0, 0) instead.
    EXPECT_EQ(twips(w->Modelo.textos[0]), QPoint(0, 0));

    w->Modelo.textos[0].fuente = QStringLiteral("Arial");
    w->Modelo.textos[0].negrita = true;
    w->Modelo.textos[0].tamanio = 14;
    // Quitar parks item 0 at (0, 18300) and restores its caption, font, size and weight. This
    // drops both the Arial 14 bold set above and the caption "C0" from the file.
    menu(0, "Quitar");
    const EtiquetaModelo &e = w->Modelo.textos[0];
    EXPECT_EQ(e.texto, QStringLiteral("R.Social"));
    EXPECT_EQ(e.fuente, QStringLiteral("Courier"));
    EXPECT_FALSE(e.negrita);
    EXPECT_EQ(e.tamanio, 10);
    EXPECT_EQ(twips(e), QPoint(0, 18300));
    EXPECT_EQ(w->Label_texto[0]->text(), QStringLiteral("R.Social"));

    menu(33, "Agregar");
    menu(33, "Quitar");
    // Item 33 also gets back its caption "Titulo 5", but item 43 keeps "C43".
    EXPECT_EQ(w->Modelo.textos[33].texto, QStringLiteral("Titulo 5"));
    menu(43, "Quitar");
    EXPECT_EQ(w->Modelo.textos[43].texto, QStringLiteral("C43"));
}

TEST_F(frmTicketTest, EditFontAndCaptionSwitchChangeTheLabel)
{
    auto w = abrir();
    auto menu = [&](int label, const char *entry) {
        scripted().pick(QLatin1String(entry));
        w->Label_texto_MouseDown(label, Qt::RightButton, QPoint());
    };
    const QString treinta = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234");
    struct Edit {
        int label;
        std::optional<QString> typed;
        QString caption;
    };
    // A typed caption is cut to 11 characters for label 3 but kept whole for label 31; an empty
    // entry and a cancelled prompt both leave the caption as it was.
    const Edit edits[] = {
        {3, treinta, "ABCDEFGHIJK"},
        {31, treinta, treinta},
        {5, QString(), "C5"},
        {6, std::nullopt, "C6"},
    };
    for (const Edit &e : edits) {
        scripted().type(e.typed);
        menu(e.label, "Editar");
        EXPECT_EQ(w->Modelo.textos[e.label].texto, e.caption) << e.label;
    }
    // The prompt for label 6 is titled after what that field holds.
    EXPECT_EQ(scripted().messages().last().title, QStringLiteral("CUIT Destino"));
    // The label shows the caption followed by its sample value.
    EXPECT_EQ(w->Label_texto[3]->text(), QStringLiteral("ABCDEFGHIJKXXXXXXXXXXXXXXXXXXXXXXXXX"));

    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(12);
    arial.setBold(true);
    scripted().font(arial);
    menu(3, "Fuente");
    EXPECT_EQ(w->Modelo.textos[3].fuente, QStringLiteral("Arial"));
    EXPECT_EQ(w->Modelo.textos[3].tamanio, 12);
    EXPECT_TRUE(w->Modelo.textos[3].negrita);
    EXPECT_TRUE(w->Label_texto[3]->font().bold());
    // A cancelled font dialog leaves the font unchanged.
    scripted().font(std::nullopt);
    menu(3, "Fuente");
    EXPECT_EQ(w->Modelo.textos[3].fuente, QStringLiteral("Arial"));

    scripted().answer(Msg::No);
    // Ocultar asks whether to show the caption: No hides it, leaving only the sample value, and
    // Yes brings it back.
    menu(16, "Ocultar");
    EXPECT_FALSE(w->Modelo.textos[16].conTexto);
    EXPECT_EQ(w->Label_texto[16]->text(), QStringLiteral("XXXXXXXX kg"));
    EXPECT_EQ(scripted().messages().last().text, QStringLiteral("Desea ver el texto?"));
    EXPECT_EQ(scripted().messages().last().style, Msg::YesNo | Msg::Question);
    scripted().answer(Msg::Yes);
    menu(16, "Ocultar");
    EXPECT_TRUE(w->Modelo.textos[16].conTexto);
    EXPECT_EQ(w->Label_texto[16]->text(), QStringLiteral("C16XXXXXXXX kg"));
}

TEST_F(frmTicketTest, ExitAsksOnlyAboutChanges)
{
    struct Case {
        bool changed;
        int answer; // 0: no question
        bool stays;
        bool stored;
    };
    // Unchanged, exit closes without asking. Changed: Yes stores and closes, No closes without
    // storing, and Cancel keeps the designer open and still modified.
    const Case cases[] = {
        {false, 0, false, false},
        {true, Msg::Yes, false, true},
        {true, Msg::No, false, false},
        {true, Msg::Cancel, true, false},
    };
    for (const Case &c : cases) {
        writeFile("Vorta.ini", modeloAparcado());
        scripted().clear();
        auto w = abrir();
        if (c.changed)
            w->picture_hoja_DragDrop(w->Label_texto[2], 1200, 2000);
        if (c.answer)
            scripted().answer(c.answer);

        w->cmdCancel_Click();

        EXPECT_EQ(w->isVisible(), c.stays) << c.answer;
        if (c.stays) {
            EXPECT_TRUE(w->Modificado);
        }
        // The drop put label 2 at top 2000, so its stored 2_Y shows whether the store ran.
        EXPECT_EQ(leer("2_Y") == QStringLiteral("2000"), c.stored) << c.answer;
        if (c.answer) {
            ASSERT_EQ(scripted().messages().size(), 1);
            EXPECT_EQ(scripted().messages()[0].text, QStringLiteral("Desea guardar los cambios en Ticket 1 ? "));
            // The third button, Cancel, is the default.
            EXPECT_EQ(scripted().messages()[0].style, Msg::YesNoCancel | Msg::Information | Msg::DefaultButton3);
            EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("Atencion"));
        } else {
            EXPECT_TRUE(scripted().messages().isEmpty());
        }
    }
}

TEST_F(frmTicketTest, SamplePrintStoresPrintsOnePageAndGivesModTicketBack)
{
    struct Case {
        QByteArray global; // ModTicket as the settings file holds it
        QString after;
    };
    const Case cases[] = {
        {"ModTicket=1.\r\nImpLogo=0.\r\n", "1"},
        {"ImpLogo=0.\r\n", "1"},
    };
    for (const Case &c : cases) {
        writeFile("Vorta.ini", modeloAparcado(c.global));
        RecordingDevice printer;
        printer.instalar();
        Usuario_Actual = QStringLiteral("Maestro");
        auto w = abrir();
        // Puts label 41 on the page, so that its printed text can be checked below.
        w->picture_hoja_DragDrop(w->Label_texto[41], 0, 400);

        // No to the question stores nothing and prints nothing.
        scripted().answer(Msg::No);
        w->Command1_Click();
        EXPECT_TRUE(printer.textos.isEmpty());
        EXPECT_EQ(leer("41_E"), QStringLiteral("False"));

        // Yes stores the model, clears Modificado and prints one page, with label 41's caption
        // followed by the current user's name.
        scripted().answer(Msg::Yes);
        w->Command1_Click();
        EXPECT_EQ(scripted().messages().last().text,
                  QStringLiteral("Desea guardar los cambios en Ticket 1 e imprimir una muestra? "));
        EXPECT_EQ(scripted().messages().last().style, Msg::YesNo | Msg::Information | Msg::DefaultButton2);
        EXPECT_EQ(leer("41_E"), QStringLiteral("True"));
        EXPECT_FALSE(w->Modificado);
        ASSERT_EQ(printer.textos.size(), 1);
        EXPECT_EQ(printer.textos[0].texto, QStringLiteral("C41Maestro"));
        EXPECT_EQ(printer.paginas, 1);
        // Whether ModTicket was set or missing before, afterwards the file holds 1.
        EXPECT_EQ(Leer_Config("Global", "ModTicket", QStringLiteral("none")).toString(), c.after);

        // Unchanged, it stores and prints again.
        scripted().answer(Msg::Yes);
        w->Command1_Click();
        EXPECT_EQ(printer.textos.size(), 2);
        scripted().clear();
    }
}

TEST_F(frmTicketTest, SampleValuesFollowFechaHora)
{
    // Without FechaHora, time and date are separate typed values, and some entries, such as 0 and
    // 21, have no sample.
    const ValoresTicket solo = frmTicket::Valores_Muestra();
    EXPECT_EQ(solo[15].typeId(), QMetaType::QTime);
    EXPECT_EQ(solo[16].typeId(), QMetaType::QDate);
    EXPECT_EQ(solo[17].toString(), QStringLiteral("XXXXXXXX kg"));
    EXPECT_EQ(solo[41].toString(), QStringLiteral("xx/xx/xxxx  xx/xx"));
    EXPECT_FALSE(solo[0].isValid());
    EXPECT_FALSE(solo[21].isValid());
    EXPECT_TRUE(solo[20].isValid());
    // With FechaHora set to any value, entry 15 becomes one text joining date and time with " - ",
    // and entry 16 repeats it.
    for (const char *fechaHora : {"1", "x"}) {
        Guardar_Config("Global", "FechaHora", QLatin1String(fechaHora));
        const ValoresTicket v = frmTicket::Valores_Muestra();
        EXPECT_TRUE(v[15].toString().contains(QStringLiteral(" - "))) << fechaHora;
        EXPECT_EQ(v[16], v[15]);
    }
}

TEST_F(frmTicketTest, ALoadThatCannotBeReadShowsTheMessageAndNoDesigner)
{
    // A model number out of range, one that is not a number, an empty one, or an ImpLogo that is
    // not a truth value each make the load fail.
    const QByteArray cases[] = {"ModTicket=7.\r\n", "ModTicket=x.\r\n", "ModTicket=.\r\n",
                                "ModTicket=1.\r\nImpLogo=quizas.\r\n"};
    for (const QByteArray &global : cases) {
        writeFile("Vorta.ini", modeloAparcado(global));
        scripted().clear();
        scripted().answer(Msg::OK);
        frmTicket w;
        EXPECT_FALSE(w.Form_Load()) << global.constData();
        // Each failure shows exactly one critical "Error" message, and it is logged once with the
        // routine it came from.
        ASSERT_EQ(scripted().texts(), QStringList{"La referencia de datos es incorrecta."});
        EXPECT_EQ(scripted().messages()[0].style, Msg::Critical);
        EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("Error"));
    }
    EXPECT_EQ(avisosLog(), QStringList(std::size(cases), QStringLiteral("La referencia de datos es incorrecta.\r\nRutina: "
                                                                        "Form_Load (Formulario frmTicket)")));
}

TEST_F(frmTicketTest, TheLogoPreviewHasThePrintedSize)
{
    // A 200 by 100 picture serves as the logo of model 1.
    ASSERT_TRUE(writeGif(path("Logo1.gif"), 200, 100));
    // ImpLogo is left out here.
    writeFile("Vorta.ini", modeloAparcado("ModTicket=1.\r\n"));
    auto w = abrir();
    EXPECT_TRUE(w->ImgLogo->isVisible());
    // The preview has the printed size, 0.88 of the picture: 200 × 100 gives 176 × 88.
    EXPECT_EQ(w->ImgLogo->size(), QSize(176, 88));
    // Transparent to the mouse, so presses reach the labels beneath it.
    EXPECT_TRUE(w->ImgLogo->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(frmTicketTest, ALayoutStoredAndReopenedComesBackTheSame)
{
    auto w = abrir();
    // Snaps to (2400, 1200); the line dropped next keeps left 0.
    w->picture_hoja_DragDrop(w->Label_texto[10], 2410, 1234);
    w->picture_hoja_DragDrop(w->Label_linea[1], 2410, 3000);
    scripted().type(QStringLiteral("Producto:  "));
    scripted().pick(QStringLiteral("Editar"));
    w->Label_texto_MouseDown(10, Qt::RightButton, QPoint());
    // OK stores the model and clears Modificado; resetting the pointer destroys this designer
    // before a new one loads the file.
    w->cmdOK_Click();
    EXPECT_FALSE(w->Modificado);
    w.reset();

    auto otra = abrir();
    EXPECT_EQ(twips(otra->Modelo.textos[10]), QPoint(2400, 1200));
    EXPECT_EQ(otra->Modelo.textos[10].texto, QStringLiteral("Producto:  "));
    // The caption's trailing blanks survive the store and the reload.
    EXPECT_EQ(otra->Label_texto[10]->text(), QStringLiteral("Producto:  XXXXXXXXXXXXXXXXXXXXXXXXX"));
    EXPECT_EQ(twips(otra->Modelo.lineas[1]), QPoint(0, 3000));
    // Item 3 was never moved and comes back parked.
    EXPECT_EQ(twips(otra->Modelo.textos[3]), QPoint(0, 17300));
}

TEST_F(frmTicketTest, AStoreThatFailsSaysSoAndKeepsTheChange)
{
    auto w = abrir();
    // From here the settings file cannot be written: its name is taken by a folder.
    QFile::remove(path("Vorta.ini"));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Vorta.ini")));
    RecordingDevice printer;
    printer.instalar();
    w->picture_hoja_DragDrop(w->Label_texto[2], 1200, 2000);

    scripted().answer(Msg::OK);
    // The failed store is reported in one critical message and logged, and the change stays
    // pending.
    w->cmdOK_Click();
    EXPECT_TRUE(w->Modificado);
    ASSERT_EQ(scripted().messages().size(), 1);
    EXPECT_EQ(scripted().messages()[0].text, QStringLiteral("No se pudo guardar el modelo de ticket."));
    EXPECT_EQ(avisosLog(), QStringList{"No se pudo guardar el modelo de ticket.\r\nRutina: guardar_ticket (Formulario "
                                       "frmTicket)"});
    EXPECT_EQ(scripted().messages()[0].style, Msg::Critical);
    EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("Error"));

    // Yes to storing and printing, then OK to the failure message: nothing prints when the store
    // fails.
    scripted().answer(Msg::Yes);
    scripted().answer(Msg::OK);
    w->Command1_Click();
    EXPECT_TRUE(printer.textos.isEmpty());

    // Yes to storing on exit, then OK to the failure: the designer stays open with its change.
    scripted().answer(Msg::Yes);
    scripted().answer(Msg::OK);
    w->cmdCancel_Click();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->Modificado);
}

TEST_F(frmTicketTest, EscapeIsExitAndTheTitleBarClosesWithoutAsking)
{
    auto w = abrir();
    w->picture_hoja_DragDrop(w->Label_texto[2], 1200, 2000);
    scripted().answer(Msg::Cancel);
    // Escape acts like the exit button: it asks, and Cancel keeps the designer open.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_EQ(scripted().messages().size(), 1);
    EXPECT_TRUE(w->isVisible());

    // Closing from the title bar asks nothing and stores nothing, so 2_Y stays absent.
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(scripted().messages().size(), 1);
    EXPECT_EQ(leer("2_Y"), QStringLiteral("none"));
}

} // namespace
