/*
 * Exercises the incoming weighing window through EntradaTest. Each test writes settings with
 * ajuste, opens the window with abrir, and checks the two pass tabs: their captions, what is
 * shown, what is locked and what the lists hold. Tests that try several settings read Vorta.ini
 * once, then write it back and delete the window before each case, so every case opens on the same
 * file. Answers to message boxes are queued before the action that raises them. Modal windows are
 * closed from a timer or through closeNextModal, so the click that opened them can return.
 */
#include "common/ModalDialogs.h"
#include "common/RevisionDisenio.h"
#include "common/Rotulos.h"
#include "PesoFixtures.h"
#include "common/ScriptedDialogs.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "link/Conversion.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

// Keeps the box's own item order, so comparisons check both the contents and the sort order.
QStringList entries(const QComboBox *box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

using peso::EntradaTest;

TEST_F(EntradaTest, CaptionsComeFromTheActiveTicketModel)
{
    abrir();
    // Without a ticket model section, each of these captions keeps the text "1".
    for (int index : {0, 4, 6, 8, 9, 10, 11, 12, 28, 15, 23})
        EXPECT_EQ(w->Label_1.value(index)->text(), QStringLiteral("1")) << "no model section: " << index;
    EXPECT_EQ(w->Label_2.value(3)->text(), QStringLiteral("1"));
    // The window reads the model when it opens, so it is deleted and abrir builds a fresh one
    // after the settings change.
    delete w.data();

    // ModTicket 3 selects the Ticket3 section; the 9_T key written under Ticket1 must not show up
    // anywhere.
    ajuste(QStringLiteral("ModTicket"), 3);
    ajuste(QStringLiteral("28_T"), QStringLiteral("CONDUCTOR:"), QStringLiteral("Ticket3"));
    ajuste(QStringLiteral("2_T"), QStringLiteral("NRO:"), QStringLiteral("Ticket3"));
    ajuste(QStringLiteral("9_T"), QStringLiteral("DOMINIO:"), QStringLiteral("Ticket3"));
    ajuste(QStringLiteral("40_T"), QStringLiteral("EXTRA:"), QStringLiteral("Ticket3"));
    ajuste(QStringLiteral("9_T"), QStringLiteral("OTRO:"), QStringLiteral("Ticket1"));
    abrir();
    // Key 28_T lands in Label_1 index 0 and Label_2 index 1, and 9_T in index 10 of both, so a key
    // number is a model position, not a label index.
    EXPECT_EQ(w->Label_1.value(0)->text(), QStringLiteral("CONDUCTOR:"));
    EXPECT_EQ(w->Label_2.value(1)->text(), QStringLiteral("CONDUCTOR:"));
    EXPECT_EQ(w->Label_1.value(10)->text(), QStringLiteral("DOMINIO:"));
    EXPECT_EQ(w->Label_2.value(10)->text(), QStringLiteral("DOMINIO:"));
    EXPECT_EQ(w->Label_2.value(3)->text(), QStringLiteral("NRO:"));
    EXPECT_TRUE(w->Label_2.value(3)->isHidden()) << "the ticket caption stays hidden";
    EXPECT_EQ(w->Label_1.value(23)->text(), QStringLiteral("EXTRA:"));
    EXPECT_TRUE(w->Label_1.value(23)->isHidden());
    // Index 4 has no key in Ticket3 and keeps "1". Indexes 1 and 29 keep their fixed captions
    // whatever the model says.
    EXPECT_EQ(w->Label_1.value(4)->text(), QStringLiteral("1"));
    EXPECT_EQ(w->Label_1.value(1)->text(), QStringLiteral("Ac.:"));
    EXPECT_EQ(w->Label_1.value(29)->text(), QStringLiteral("CODIGO:"));
    EXPECT_EQ(w->Label_2.value(29)->text(), QStringLiteral("CODIGO:"));
}

TEST_F(EntradaTest, ManualTareByLevelSettingAndFiscalPlatform)
{
    struct Case {
        const char *level;
        const char *taraManual; // nullptr: missing
        int bzaFiscal;
        bool shown;
        bool ticked;
        bool enabled;
    };
    // Only Superior with TaraManual "1" shows the box, unticked. A missing TaraManual acts as off.
    // BzaFiscal 2 shows the box ticked and disabled, even for an Operador with TaraManual "0".
    const Case cases[] = {
        {"Operador", "1", 0, false, false, true},     {"Superior", "1", 0, true, false, true},
        {"Superior", nullptr, 0, false, false, true}, {"Gerencia", "0", 0, false, false, true},
        {"Operador", "0", 2, true, true, false},
    };
    const QByteArray addresses = readFile("Vorta.ini");
    for (const Case &c : cases) {
        // Restores the file saved above, so settings from the previous case are gone before this
        // case writes its own.
        writeFile("Vorta.ini", addresses);
        ajuste(QStringLiteral("indicador_1"), 3);
        if (c.taraManual)
            ajuste(QStringLiteral("TaraManual"), QString::fromLatin1(c.taraManual));
        ajuste(QStringLiteral("BzaFiscal"), c.bzaFiscal);
        // Set before abrir, because the window checks the user level as it opens.
        Nivel_Usuario = QString::fromLatin1(c.level);
        delete w.data();
        abrir();
        const std::string name = std::string(c.level) + " " + (c.taraManual ? c.taraManual : "-");
        EXPECT_EQ(!w->Check_tara->isHidden(), c.shown) << name;
        EXPECT_EQ(!w->Frame_Tara->isHidden(), c.shown) << name;
        EXPECT_EQ(w->Check_tara->isChecked(), c.ticked) << name;
        EXPECT_EQ(Habilitado(w->Check_tara), c.enabled) << name;
        // The tare entry is visible exactly when the box is ticked.
        EXPECT_EQ(!w->Text_Tara->isHidden(), c.ticked) << name << ": ticking the box shows the tare box";
    }
}

TEST_F(EntradaTest, ManualWeightBoxesStandOnTheirFramesClearOfTheLine)
{
    ajuste(QStringLiteral("TaraManual"), 1);
    abrir();
    const std::pair<QCheckBox *, QGroupBox *> casillas[] = {{w->Check_tara, w->Frame_Tara},
                                                            {w->Check_PesoManual, w->Frame_PesoManual}};
    for (const auto &[casilla, marco] : casillas) {
        // A frame without a title draws its line along its top row.
        EXPECT_LT(casilla->geometry().bottom(), marco->geometry().top()) << casilla->text().toStdString();
        // Together with the check above, the box's bottom must fall within two pixels above the
        // frame's top, so it rests on the line and does not float above it.
        EXPECT_GE(casilla->geometry().bottom(), marco->geometry().top() - 2) << "it stands on the line";
        // A width below the size hint would clip the caption.
        EXPECT_GE(casilla->width(), casilla->sizeHint().width()) << casilla->text().toStdString();
    }
}

// The plate row of either tab holds two plates of the stored length and, shown by settings,
// the column headings.
TEST_F(EntradaTest, ThePlateRowHoldsTwoWholePlatesAndTheHeadings)
{
    abrir();
    // An eight-letter run of the widest letter, and a mixed plate, must each fit whole in all four
    // plate boxes.
    for (QComboBox *caja : {w->DBCombo_Patente, w->DBCombo_Acoplado, w->DBCombo_Patente_2, w->DBCombo_Acoplado_2})
        for (const char *patente : {"WWWWWWWW", "WW888WW"})
            EXPECT_TRUE(Muestra_Entero(caja, QString::fromLatin1(patente)))
                << caja->objectName().toStdString() << " " << patente;
    EXPECT_TRUE(Muestra_Entero(w->Label_1.value(1)));
    // Encimados must report nothing for the first tab's plate row: plate, trailer, document button
    // and both headings.
    EXPECT_EQ(Encimados({w->DBCombo_Patente, w->Label_1.value(1), w->DBCombo_Acoplado, w->cmdCtrlVec,
                         w->Label_1.value(29), w->Label_1.value(9)}),
              QString());
    EXPECT_EQ(Encimados({w->DBCombo_Patente_2, w->DBCombo_Acoplado_2, w->Label_2.value(29), w->Label_2.value(9)}),
              QString());
}

// The option boxes of the bottom row, shown by settings, show their captions beside the copies
// and "Actualizar".
TEST_F(EntradaTest, TheOptionBoxesShowTheirCaptionsBesideActualizar)
{
    abrir();
    // Found by object name because the fixture has no member for it; the assertion stops the test
    // before a null pointer is used.
    QLabel *copias = w->findChild<QLabel *>(QStringLiteral("Lbl_Copias_2"));
    ASSERT_NE(copias, nullptr);
    for (QCheckBox *casilla : {w->Chk_PMultiples_1, w->Chk_PMultiples_2, w->Chk_Repesada_2})
        EXPECT_GE(casilla->width(), casilla->sizeHint().width()) << casilla->objectName().toStdString();
    EXPECT_EQ(Encimados({w->Label_1.value(91), w->Chk_PMultiples_1, w->cmdActualizar1}), QString());
    EXPECT_EQ(Encimados({copias, w->Chk_PMultiples_2, w->cmdActualizar2}), QString());
    EXPECT_EQ(Encimados({copias, w->Chk_Repesada_2, w->cmdActualizar2}), QString());
}

// With the code and tax number columns in view, the longest name, code and tax number the
// records keep show whole in the first pass's boxes, and every column stands inside its tab.
TEST_F(EntradaTest, TheLongestNamesCodesAndTaxNumbersShowWholeWithEveryColumnInView)
{
    // These settings bring the code and tax number columns into view, so they take part in the
    // layout check.
    ajuste(QStringLiteral("MCUIT"), QStringLiteral("1"));
    ajuste(QStringLiteral("MCODIGOS"), QStringLiteral("1"));
    abrir();
    // Shown before filling so the layout checks below run on a visible window.
    w->show();
    Llenar_Con_Lo_Mas_Largo(*w);
    EXPECT_EQ(Faltas_De_Disenio(w), QStringList());
}

// An aux value of the 30 characters its box takes, in either of the widest letters, shows whole
// and from its start in the boxes of both tabs, beside the longest names, codes and tax
// numbers, with the window on the smallest screen.
TEST_F(EntradaTest, TheLongestAuxValuesShowWholeOnBothTabs)
{
    // Flag "10" shows rows 7 to 9, so all nine aux rows are in view.
    for (int n = 7; n <= 9; ++n)
        ajuste(QStringLiteral("A_AUX%1").arg(n), QStringLiteral("10"));
    ajuste(QStringLiteral("MCUIT"), QStringLiteral("1"));
    ajuste(QStringLiteral("MCODIGOS"), QStringLiteral("1"));
    abrir();
    w->show();
    Llenar_Con_Lo_Mas_Largo(*w);
    for (const QChar letra : {QLatin1Char('W'), QLatin1Char('M')}) {
        for (int n = 1; n <= 9; ++n) {
            Poner_Texto(w->Text_Aux(n), QString(30, letra));
            // The second-pass boxes and their captions stay hidden until a pending weighing is
            // loaded, so they are shown by hand for the check.
            w->Text_Aux_2(n)->show();
            w->Label_2.value(frmPeso::Caption_Aux[size_t(n)])->show();
            Poner_Texto(w->Text_Aux_2(n), QString(30, letra));
        }
        // A plate the master windows keep, of their column's length, in the list the plate box
        // drops.
        {
            // The blocker keeps addItem and setEditText from firing the box's change handlers; the
            // long plate sits only in the drop-down list.
            const QSignalBlocker quieta(w->DBCombo_Patente);
            w->DBCombo_Patente->addItem(QString(30, letra));
            w->DBCombo_Patente->setEditText(QString());
        }
        // The first weight of a pending row another tool wrote, its column's widest.
        w->FrmPeso1->show();
        w->Label_Neto->show();
        // The most negative value the column holds, written as the window writes weights, gives
        // the widest text the net label can show.
        w->Label_Neto->setText(Texto_Peso(-2147483647.999));
        // Checked on both tabs, since each tab lays out its own boxes.
        for (int pestania : {0, 1}) {
            w->tbsOptions->setCurrentIndex(pestania);
            EXPECT_EQ(Faltas_De_Disenio(w), QStringList()) << letra.toLatin1() << pestania;
        }
        EXPECT_EQ(Faltas_De_Lugar(w, std::nullopt), QStringList()) << letra.toLatin1();
    }
}

// Each A_AUX flag is read character by character: the first shows the row, the second locks it. A
// lone "1" both shows and locks, and a third character changes nothing. Row 1 has no flag and
// stays shown and free.
TEST_F(EntradaTest, AuxRowsCuitAndCodeColumns)
{
    ajuste(QStringLiteral("A_AUX2"), QStringLiteral("1"));
    ajuste(QStringLiteral("A_AUX3"), QStringLiteral("01"));
    ajuste(QStringLiteral("A_AUX4"), QStringLiteral("100"));
    ajuste(QStringLiteral("A_AUX8"), QStringLiteral("11"));
    ajuste(QStringLiteral("D_AUX4"), QStringLiteral("LOTE"));
    ajuste(QStringLiteral("MCUIT"), QStringLiteral("1"));
    ajuste(QStringLiteral("TBD"), QStringLiteral("True"));
    abrir();
    struct Row {
        int n;
        bool shown;
        bool locked;
    };
    for (const Row &r :
         {Row{1, true, false}, Row{2, true, true}, Row{3, false, true}, Row{4, true, false}, Row{5, true, false}}) {
        EXPECT_EQ(!w->Text_Aux(r.n)->isHidden(), r.shown) << r.n;
        EXPECT_EQ(Bloqueado(w->Text_Aux(r.n)), r.locked) << r.n;
        EXPECT_EQ(Bloqueado(w->Text_Aux_2(r.n)), r.locked) << r.n;
        EXPECT_TRUE(w->Text_Aux_2(r.n)->isHidden()) << "second-pass boxes wait for a pending weighing";
    }
    // Without a D_AUX1 setting the box holds a single space; D_AUX4 fills its box with LOTE.
    EXPECT_EQ(w->Text_Aux1->text(), QStringLiteral(" "));
    EXPECT_EQ(w->Text_Aux4->text(), QStringLiteral("LOTE"));
    EXPECT_TRUE(w->Label_1.value(14)->isHidden());
    EXPECT_TRUE(w->Label_2.value(14)->isHidden());
    EXPECT_FALSE(w->Label_2.value(13)->isHidden());
    // Row 7 has no A_AUX7 setting. Row 8's "11" shows it but does not lock it.
    EXPECT_TRUE(w->Text_Aux7->isHidden()) << "rows 7 to 9 are hidden by default";
    EXPECT_TRUE(w->Label_2.value(15)->isHidden());
    EXPECT_FALSE(w->Text_Aux8->isHidden());
    EXPECT_FALSE(Bloqueado(w->Text_Aux8)) << "rows 7 to 9 are never locked";

    // MCUIT "1" shows the tax number column. TBD "True" locks both transport tax boxes, while the
    // sender box stays free without CBD.
    EXPECT_FALSE(w->Label_1.value(9)->isHidden());
    EXPECT_FALSE(w->Text_CUIT_T->isHidden());
    EXPECT_FALSE(w->Label_2.value(9)->isHidden());
    EXPECT_TRUE(w->Text_CUIT_T_2->isHidden());
    EXPECT_TRUE(Bloqueado(w->Text_CUIT_T));
    EXPECT_TRUE(Bloqueado(w->Text_CUIT_T_2));
    EXPECT_FALSE(Bloqueado(w->Text_CUIT_R));
    // Without MCODIGOS the code boxes and their heading stay hidden.
    EXPECT_TRUE(w->DBC_T_Codigo->isHidden()) << "MCODIGOS missing hides the codes";
    EXPECT_TRUE(w->Label_1.value(29)->isHidden());
}

TEST_F(EntradaTest, AuxFlagsInEveryForm)
{
    struct Case {
        int n;
        const char *flags; // nullptr: missing
        bool shown;        // both caption labels and the first-pass box
        bool locked;       // the first-pass box (rows 1 to 6 also their second-pass box)
    };
    // Rows 1 to 6 follow both flag characters. Rows 7 to 9 start hidden when the flag is missing,
    // show when the first character is 1, and never lock.
    const Case cases[] = {
        {1, nullptr, true, false},  {1, "10", true, false}, {1, "11", true, true},   {1, "01", false, true},
        {1, "00", false, false},    {1, "1", true, true},   {1, "100", true, false}, {6, "0", false, false},
        {7, nullptr, false, false}, {7, "10", true, false}, {8, "11", true, false},  {9, "1", true, false},
    };
    const QByteArray addresses = readFile("Vorta.ini");
    for (const Case &c : cases) {
        const std::string name = "A_AUX" + std::to_string(c.n) + " " + (c.flags ? c.flags : "missing");
        writeFile("Vorta.ini", addresses);
        ajuste(QStringLiteral("indicador_1"), 3);
        if (c.flags)
            ajuste(QStringLiteral("A_AUX") + QString::number(c.n), QString::fromLatin1(c.flags));
        ajuste(QStringLiteral("D_AUX") + QString::number(c.n), QStringLiteral("INICIAL"));
        delete w.data();
        abrir();
        // A message while opening would mean the flags were turned down; the queued texts are
        // printed to show why.
        ASSERT_TRUE(scripted().messages().isEmpty()) << name << scripted().texts().join(" | ").toStdString();
        // Caption_Aux gives the caption index of an aux row, and both label sets use the same
        // index.
        const int caption = frmPeso::Caption_Aux[size_t(c.n)];
        EXPECT_EQ(!w->Label_1.value(caption)->isHidden(), c.shown) << name;
        EXPECT_EQ(!w->Label_2.value(caption)->isHidden(), c.shown) << name;
        EXPECT_EQ(!w->Text_Aux(c.n)->isHidden(), c.shown) << name;
        EXPECT_EQ(Bloqueado(w->Text_Aux(c.n)), c.locked) << name;
        // Only rows 1 to 6 have a second-pass box with the same lock, and only they take their
        // D_AUX text at opening.
        if (c.n <= 6) {
            EXPECT_EQ(Bloqueado(w->Text_Aux_2(c.n)), c.locked) << name;
            EXPECT_EQ(w->Text_Aux(c.n)->text(), QStringLiteral("INICIAL")) << name;
        } else {
            EXPECT_TRUE(w->Text_Aux(c.n)->text().isEmpty()) << name << ": rows 7 to 9 get no initial text";
        }
    }
}

TEST_F(EntradaTest, CuitBoxesAndCodeColumn)
{
    struct Case {
        const char *tbd, *cbd, *mcuit, *mcodigos; // nullptr: missing
        bool cuitShown, codesShown;
        bool lockT, lockRD;
    };
    // MCUIT "1" shows the tax boxes and MCODIGOS "2" shows the codes, while "0" or a missing key
    // hides them. TBD locks the transport tax boxes; CBD, as "1" or "True", locks the sender and
    // receiver ones.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, false, false, false, false},
        {"True", nullptr, "0", nullptr, false, false, true, false},
        {nullptr, "1", "1", "2", true, true, false, true},
        {"True", "True", "1", "0", true, false, true, true},
    };
    const QByteArray addresses = readFile("Vorta.ini");
    for (const Case &c : cases) {
        writeFile("Vorta.ini", addresses);
        ajuste(QStringLiteral("indicador_1"), 3);
        const std::pair<const char *, const char *> settings[] = {
            {"TBD", c.tbd}, {"CBD", c.cbd}, {"MCUIT", c.mcuit}, {"MCODIGOS", c.mcodigos}};
        std::string name;
        for (const auto &[key, value] : settings) {
            name += std::string(key) + "=" + (value ? value : "-") + " ";
            if (value)
                ajuste(QString::fromLatin1(key), QString::fromLatin1(value));
        }
        delete w.data();
        abrir();
        // The element type is spelled out because a braced list of different widget pointer types
        // cannot be deduced on its own.
        for (QWidget *cuit : std::initializer_list<QWidget *>{w->Label_1.value(9), w->Text_CUIT_T, w->Text_CUIT_R,
                                                              w->Text_CUIT_D, w->Label_2.value(9)})
            EXPECT_EQ(!cuit->isHidden(), c.cuitShown) << name << cuit->objectName().toStdString();
        for (QWidget *code : std::initializer_list<QWidget *>{w->Label_1.value(29), w->DBC_T_Codigo, w->DBC_R_Codigo,
                                                              w->DBC_D_Codigo, w->DBC_P_Codigo, w->Label_2.value(29)})
            EXPECT_EQ(!code->isHidden(), c.codesShown) << name << code->objectName().toStdString();
        EXPECT_TRUE(w->Text_CUIT_T_2->isHidden()) << name << ": the second-pass boxes wait for a pending weighing";
        for (QLineEdit *box : {w->Text_CUIT_T, w->Text_CUIT_T_2})
            EXPECT_EQ(Bloqueado(box), c.lockT) << name << box->objectName().toStdString();
        for (QLineEdit *box : {w->Text_CUIT_R, w->Text_CUIT_D, w->Text_CUIT_R_2, w->Text_CUIT_D_2})
            EXPECT_EQ(Bloqueado(box), c.lockRD) << name << box->objectName().toStdString();
    }
}

TEST_F(EntradaTest, LoadOptionsOfTheTabs)
{
    ajuste(QStringLiteral("PMultiples"), QStringLiteral("1"));
    // With BzaFiscal 2 these settings show the multiple-pass and reweigh boxes and both container
    // boxes.
    ajuste(QStringLiteral("Repesada"), QStringLiteral("2"));
    ajuste(QStringLiteral("BzaFiscal"), 2);
    ajuste(QStringLiteral("Copias"), 0);
    ajuste(QStringLiteral("Copias_2"), 5);
    ajuste(QStringLiteral("CtrlModulo"), 0, QStringLiteral("Control_Vehicular"));
    abrir();
    for (QCheckBox *box : {w->Chk_PMultiples_1, w->Chk_PMultiples_2}) {
        EXPECT_FALSE(box->isHidden());
        EXPECT_TRUE(box->isChecked());
    }
    EXPECT_FALSE(w->Chk_Repesada_2->isHidden());
    EXPECT_FALSE(w->Chk_Contenedor->isHidden());
    EXPECT_FALSE(w->Chk_Contenedor2->isHidden());
    // Rows 7 and 9 on both tabs are disabled and painted in the button colour.
    for (QLineEdit *box : {w->Text_Aux7, w->Text_Aux9, w->Text_Aux7_2, w->Text_Aux9_2}) {
        EXPECT_FALSE(Habilitado(box));
        EXPECT_EQ(Fondo(box), Color_Boton());
    }
    EXPECT_TRUE(w->cmdImprimir->isHidden());
    // Each copy label shows its own setting, including 0.
    EXPECT_EQ(w->Label_copias->text(), QStringLiteral("0"));
    EXPECT_EQ(w->Label_copias_2->text(), QStringLiteral("5"));
    EXPECT_FALSE(w->cmdCtrlVec->isHidden()) << "documents checked at the scale";
    // The control station locks the second-pass driver box but leaves the first-pass one free.
    EXPECT_FALSE(Bloqueado(w->DBCombo_Chofer));
    EXPECT_TRUE(Bloqueado(w->DBCombo_Chofer_2));

    // On a fiscal platform activation leaves only the first-pass tab.
    w->Form_Activate();
    EXPECT_EQ(w->tbsOptions->currentIndex(), 0);
    // The first-pass tab stays current, the second-pass tab is hidden, and the first panel is
    // enabled.
    EXPECT_FALSE(w->tbsOptions->isTabVisible(1));
    EXPECT_TRUE(Habilitado(w->picOptions[0]));
}

TEST_F(EntradaTest, FirstShowingReadiesTheFirstPassPanelWithoutFocus)
{
    // Built directly instead of through abrir, so nothing has activated the window yet; the first
    // panel starts disabled.
    w = new frmPeso;
    EXPECT_FALSE(Habilitado(w->picOptions[0]));
    // Showing the window for the first time selects tab 0 and enables only its panel.
    w->show();
    EXPECT_EQ(w->tbsOptions->currentIndex(), 0);
    EXPECT_TRUE(Habilitado(w->picOptions[0]));
    EXPECT_FALSE(Habilitado(w->picOptions[1]));
}

TEST_F(EntradaTest, NoDocumentCheckLeavesTheBoxesFree)
{
    // With all three document checks off, the check button hides and no plate or driver box is
    // locked.
    for (const char *key : {"CtrlChofer", "CtrlChasis", "CtrlAcoplado"})
        ajuste(QString::fromLatin1(key), 0, QStringLiteral("Control_Vehicular"));
    // PMultiples "2" hides the multiple-pass box, where "1" shows it ticked.
    ajuste(QStringLiteral("PMultiples"), QStringLiteral("2"));
    abrir();
    EXPECT_TRUE(w->cmdCtrlVec->isHidden());
    EXPECT_FALSE(Bloqueado(w->DBCombo_Chofer_2));
    EXPECT_FALSE(Bloqueado(w->DBCombo_Acoplado));
    EXPECT_TRUE(w->Chk_PMultiples_1->isHidden());
}

TEST_F(EntradaTest, ListsFilledFromTheDatabase)
{
    const QString veh = TestDatabase::tablaDe(QStringLiteral("Vehiculos"));
    // The vehicle rows hold a duplicate plate, a lowercase plate and a NULL plate, to test
    // removing duplicates and sorting.
    sql("INSERT INTO " + veh + " (FICHA, PATENTE) VALUES (1, 'KLM200'), (2, 'abc100'), (3, 'KLM200'), (4, NULL)");
    sql("INSERT INTO " + TestDatabase::tablaDe(QStringLiteral("Controlados"))
        + " (PATENTE, TICKET, CONTROLV) VALUES ('ZZZ999', 1, 1), ('AAA111', 2, 0)");
    sql("INSERT INTO " + TestDatabase::tablaDe(QStringLiteral("Clientes"))
        + " (CODIGO, NOMBRE) VALUES (20, 'ACME'), (3, 'ZETA'), (100, 'beta')");
    sql("INSERT INTO " + TestDatabase::tablaDe(QStringLiteral("Transportes")) + " (CODIGO, NOMBRE) VALUES (7, 'RUTA')");
    sql("INSERT INTO " + TestDatabase::tablaDe(QStringLiteral("Productos"))
        + " (CODIGO, NOMBRE) VALUES (2, 'TRIGO'), (1, 'MAIZ')");
    sql("INSERT INTO " + TestDatabase::tablaDe(QStringLiteral("Choferes"))
        + " (DNI, NOMBRE) VALUES (9000000, 'PEREZ'), (10000000, 'GOMEZ'), (5, 'ana')");
    sql("INSERT INTO " + TestDatabase::tablaDe(QStringLiteral("Acoplados")) + " (PATENTE) VALUES ('TRL2'), ('TRL1')");
    sql("INSERT INTO " + TestDatabase::tablaDe(QStringLiteral("Pendientes"))
        + " (PATENTE, PESO, FECHA_1, HORA_1, TICKET, BALPAS1, CONTROLV) VALUES "
          "('PND2', 1, '2026-01-02', '10:00:00', 1, '1', 0), ('PND1', 1, '2026-01-02', '10:00:00', 2, '1', 0)");
    abrir();
    ASSERT_TRUE(scripted().messages().isEmpty()) << scripted().texts().join(" | ").toStdString();

    // With the control station on, the plates come from Controlados, whatever their CONTROLV
    // value, sorted.
    EXPECT_EQ(entries(w->DBCombo_Patente), (QStringList{"AAA111", "ZZZ999"})) << "plates from the control station";
    for (QComboBox *box : {w->DBCombo_Remitente, w->DBCombo_Destinatario_2})
        EXPECT_EQ(entries(box), (QStringList{"ACME", "beta", "ZETA"}));
    for (QComboBox *box : {w->DBC_R_Codigo, w->DBC_D_Codigo_2})
        EXPECT_EQ(entries(box), (QStringList{"3", "20", "100"})) << "codes in code order";
    EXPECT_EQ(entries(w->DBCombo_Transportista_2), QStringList{"RUTA"});
    EXPECT_EQ(entries(w->DBC_T_Codigo), QStringList{"7"});
    EXPECT_EQ(entries(w->DBCombo_Producto), (QStringList{"MAIZ", "TRIGO"}));
    EXPECT_EQ(entries(w->DBC_P_Codigo_2), (QStringList{"1", "2"}));
    EXPECT_EQ(entries(w->DBCombo_Chofer_2), (QStringList{"ana", "GOMEZ", "PEREZ"}))
        << "names in order without regard to case";
    // Sorted as text, "10000000" comes before "5", which comes before "9000000".
    EXPECT_EQ(entries(w->DBCombo_DNI), (QStringList{"10000000", "5", "9000000"})) << "document numbers sort as text";
    EXPECT_EQ(entries(w->DBCombo_Acoplado_2), (QStringList{"TRL1", "TRL2"}));
    EXPECT_EQ(entries(w->DBCombo_Patente_2), (QStringList{"PND1", "PND2"}));

    // Without the control station the plates are the vehicles', once each; a typed plate stays.
    ajuste(QStringLiteral("CtrlModulo"), 0, QStringLiteral("Control_Vehicular"));
    // The partial plate typed before the refill must survive it.
    w->DBCombo_Patente->setEditText(QStringLiteral("KL"));
    w->Llena_Lista_Patentes();
    // KLM200 appears once although two vehicles carry it, and the list starts with an empty entry.
    EXPECT_EQ(entries(w->DBCombo_Patente), (QStringList{"", "abc100", "KLM200"}));
    EXPECT_EQ(w->DBCombo_Patente->currentText(), QStringLiteral("KL"));
}

TEST_F(EntradaTest, AListThatCannotBeFilledEndsTheLoad)
{
    // With Productos gone its list cannot be filled. OK dismisses the error and No answers the
    // question about closing the window.
    sql("DROP TABLE " + TestDatabase::tablaDe(QStringLiteral("Productos")));
    scripted().answer(Msg::OK);
    scripted().answer(Msg::No);
    abrir();
    ASSERT_EQ(scripted().messages().size(), 2);
    EXPECT_TRUE(scripted().messages()[0].text.endsWith(QStringLiteral("La referencia de datos es incorrecta.")));
    EXPECT_EQ(scripted().messages()[1].text, QStringLiteral("Desea cerrar la ventana?"));
}

TEST_F(EntradaTest, ControlledStateOfTheFirstPassTab)
{
    abrir();
    // The pre-controlled state raises the flag and shows the image but locks no box.
    w->PreControlado(true);
    EXPECT_TRUE(w->Es_Controlado);
    EXPECT_FALSE(w->ImageControl->isHidden());
    EXPECT_FALSE(Bloqueado(w->DBCombo_Patente)) << "the pre-controlled state locks nothing";

    w->Controlado(true);
    // The controlled state locks the four boxes and paints them in the button colour; leaving it
    // frees them and brings back the window colour.
    for (QComboBox *box : {w->DBCombo_Patente, w->DBCombo_Acoplado, w->DBCombo_Chofer, w->DBCombo_DNI}) {
        EXPECT_TRUE(Bloqueado(box));
        EXPECT_EQ(Fondo(box), Color_Boton());
    }
    w->Controlado(false);
    EXPECT_FALSE(w->Es_Controlado);
    EXPECT_TRUE(w->ImageControl->isHidden());
    for (QComboBox *box : {w->DBCombo_Patente, w->DBCombo_Acoplado, w->DBCombo_Chofer, w->DBCombo_DNI}) {
        EXPECT_FALSE(Bloqueado(box));
        EXPECT_EQ(Fondo(box), Color_Ventana());
    }
}

TEST_F(EntradaTest, TabSwitchCopiesAndTicketCaption)
{
    abrir();
    // Switching tabs enables only the chosen panel and swaps the truck pictures.
    w->tbsOptions->setCurrentIndex(1);
    EXPECT_FALSE(Habilitado(w->picOptions[0]));
    EXPECT_TRUE(Habilitado(w->picOptions[1]));
    EXPECT_TRUE(w->PicCamion->isHidden());
    EXPECT_FALSE(w->PicCamion_2->isHidden());
    EXPECT_FALSE(w->Frame1->isHidden()) << "PesoNeto missing counts as 1";
    w->tbsOptions->setCurrentIndex(0);
    EXPECT_TRUE(Habilitado(w->picOptions[0]));
    EXPECT_FALSE(Habilitado(w->picOptions[1]));
    EXPECT_FALSE(w->PicCamion->isHidden());
    EXPECT_TRUE(w->PicCamion_2->isHidden());
    // PesoNeto is read again at each switch: missing, it shows Frame1; set to 0, the next switch
    // to tab 1 hides it.
    ajuste(QStringLiteral("PesoNeto"), 0, QStringLiteral("Control_Vehicular"));
    w->tbsOptions->setCurrentIndex(1);
    EXPECT_TRUE(w->Frame1->isHidden());

    // Each scroll bar writes its value into its copy label.
    w->HScroll_copias->setValue(4);
    EXPECT_EQ(w->Label_copias->text(), QStringLiteral("4"));
    w->HScroll_copias_2->setValue(0);
    EXPECT_EQ(w->Label_copias_2->text(), QStringLiteral("0"));

    w->Label_ticket_2->setText(QStringLiteral("1234"));
    // The second tab's caption follows the ticket label.
    EXPECT_EQ(w->tbsOptions->tabText(1), QStringLiteral("Segunda Pasada TICKET : 1234"));
}

TEST_F(EntradaTest, ListButtonsOpenTheBrowsersModally)
{
    abrir();
    w->Form_Activate();
    for (auto [button, expected] : {std::pair{w->cmdImprimir, "frmPENDFILE"}, std::pair{w->cmdImprimir_2, "frmPLANILLA"}}) {
        Lista_Abierta = false;
        QString shown;
        bool open = false;
        // The zero timer runs inside the modal's event loop after the click blocks. It records the
        // window's class name and the list flag, then closes the window so the click returns.
        QTimer::singleShot(0, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            shown = modal ? QString::fromLatin1(modal->metaObject()->className()) : QString();
            open = Lista_Abierta;
            if (modal)
                modal->close();
        });
        // Each button is clicked from its own tab.
        w->tbsOptions->setCurrentIndex(button == w->cmdImprimir ? 0 : 1);
        button->click();
        EXPECT_EQ(shown, QString::fromLatin1(expected));
        EXPECT_TRUE(open) << "set before the browser opens";
    }
    Lista_Abierta = false;
}

TEST_F(EntradaTest, ClosingAModalWindowBringsTheFirstPassTabBack)
{
    struct Case {
        int bzaFiscal;
        int tab; // the tab the modal window opens from
        std::function<void(frmPeso *)> abre;
        const char *ventana;
    };
    // The browser, the transport list and the driver list each open as a modal window, from the
    // tab given, the last one on a fiscal platform.
    const Case cases[] = {
        {0, 1, [](frmPeso *w) { w->cmdImprimir_2->click(); }, "frmPLANILLA"},
        {0, 1, [](frmPeso *w) { QTest::mouseDClick(w->Label_2.value(8), Qt::LeftButton); }, "frmTRANSPOR"},
        {2, 0, [](frmPeso *w) { QTest::mouseDClick(w->Label_1.value(0), Qt::LeftButton); }, "frmChoferes"},
    };
    const QByteArray addresses = readFile("Vorta.ini");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ventana);
        writeFile("Vorta.ini", addresses);
        ajuste(QStringLiteral("indicador_1"), 3);
        ajuste(QStringLiteral("BzaFiscal"), c.bzaFiscal);
        delete w.data();
        abrir();
        w->show();
        w->activateWindow();
        ASSERT_TRUE(Esperar([&] { return QApplication::activeWindow() == w; }));
        w->tbsOptions->setCurrentIndex(c.tab);
        QString vista;
        // Waits until the modal window is active before closing it, and records its class name in
        // vista.
        closeNextModal(vista, [](QWidget &modal) { Esperar([&] { return QApplication::activeWindow() == &modal; }); });
        c.abre(w.data());
        ASSERT_EQ(vista, QString::fromLatin1(c.ventana));
        // The desktop hands the focus back to the window that opened the modal one.
        w->activateWindow();
        // Closing any of these windows brings back the first-pass tab, with only the first panel
        // enabled.
        EXPECT_TRUE(Esperar([&] { return QApplication::activeWindow() == w && w->tbsOptions->currentIndex() == 0; }));
        EXPECT_TRUE(Habilitado(w->picOptions[0]));
        EXPECT_FALSE(Habilitado(w->picOptions[1]));
        EXPECT_EQ(w->tbsOptions->isTabVisible(1), c.bzaFiscal != 2) << "a fiscal platform never shows the second pass";
    }
    Lista_Abierta = false;
}

TEST_F(EntradaTest, WeightBoxesTakeDigitsOnly)
{
    abrir();
    w->Form_Activate();
    w->Text_Tara->show();
    // The letter, the comma and the space are dropped, so only the digits remain.
    QTest::keyClicks(w->Text_Tara, QStringLiteral("12a,3 4"));
    EXPECT_EQ(w->Text_Tara->text(), QStringLiteral("1234"));
    // The handler takes the key code by reference: Enter becomes 0, a digit stays, a point becomes
    // 0.
    int key = 13;
    w->Text_PesoManual_KeyPress(key);
    EXPECT_EQ(key, 0) << "Enter moves on";
    key = '7';
    w->Text_PesoManual_KeyPress(key);
    EXPECT_EQ(key, '7');
    key = '.';
    w->Text_PesoManual_KeyPress(key);
    EXPECT_EQ(key, 0);
}

TEST_F(EntradaTest, WeightBoxesKeepTabAndDelete)
{
    abrir();
    w->show();
    w->Check_tara->show();
    w->Frame_Tara->show();
    w->Text_Tara->show();
    w->Check_tara->setEnabled(true);
    w->Text_Tara->setText(QStringLiteral("1234"));
    w->Text_Tara->setFocus();
    ASSERT_EQ(w->focusWidget(), w->Text_Tara);
    w->Text_Tara->setCursorPosition(0);
    // The text that the desktop gives the key, as X11 does.
    QTest::sendKeyEvent(QTest::Click, w->Text_Tara, Qt::Key_Delete, QString(QChar(127)), Qt::NoModifier);
    EXPECT_EQ(w->Text_Tara->text(), QStringLiteral("234")) << "Delete is no typed character";
    // Tab must move the focus away, not be swallowed by the digit filter.
    QTest::keyClick(w->Text_Tara, Qt::Key_Tab);
    EXPECT_NE(w->focusWidget(), w->Text_Tara) << "Tab moves on";
}

} // namespace
