/*
 * Tests of the tip-of-the-day dialog: whether Form_Load agrees to show it, given the switch kept
 * under "Opciones" in the user store and the TIPOFDAY.TXT file in the program folder, how the
 * file's lines become tips, and how the check box writes the switch back. The two fixture helpers
 * read and set that stored switch; Interruptor passes "?" as the read's fallback. Each test writes
 * its tip file through ProgramFolderTest before it builds the dialog, so Form_Load finds it.
 */
#include "common/ProgramFolder.h"
#include "foundation/frmTip.h"
#include "platform/UserStore.h"

#include <QCheckBox>
#include <QLabel>
#include <QSet>

namespace {

class TipTest : public ProgramFolderTest
{
protected:
    static QString Interruptor()
    {
        return UserStore::read(Nombre_Ejecutable(), QStringLiteral("Opciones"), CLAVE_SUGERENCIAS, QStringLiteral("?"));
    }
    static void Fijar_Interruptor(const QString &value)
    {
        UserStore::write(Nombre_Ejecutable(), QStringLiteral("Opciones"), CLAVE_SUGERENCIAS, value);
    }
};

TEST_F(TipTest, ClosesItselfWhenSwitchedOffOrWithoutTips)
{
    frmTip sinArchivo;
    EXPECT_FALSE(sinArchivo.Form_Load()); // switch on by default, no file
    // Form_Load's refusal makes exec give Rejected at once, with no key pressed, so the dialog
    // closes itself.
    EXPECT_EQ(sinArchivo.exec(), QDialog::Rejected);

    writeFile(QStringLiteral("TIPOFDAY.TXT"), "Una sugerencia\r\n");
    // Both "0" and "no" count as off, and with the switch off the file is not even read, so Tips
    // stays empty.
    for (const QString value : {"0", "no"}) {
        Fijar_Interruptor(value);
        frmTip apagada;
        EXPECT_FALSE(apagada.Form_Load()) << value.toStdString();
        EXPECT_TRUE(apagada.Tips().isEmpty());
    }
    Fijar_Interruptor(QStringLiteral("1"));
    frmTip encendida;
    EXPECT_TRUE(encendida.Form_Load());
    EXPECT_TRUE(encendida.chkLoadTipsAtStartup->isChecked());
}

TEST_F(TipTest, EmptyFileShowsAnEmptyTip)
{
    // The name is in lower case here and is still found.
    writeFile(QStringLiteral("tipofday.txt"), "");
    frmTip tip;
    ASSERT_TRUE(tip.Form_Load());
    EXPECT_TRUE(tip.Tips().isEmpty());
    EXPECT_TRUE(tip.lblTipText->text().isEmpty());
    // With no tips, asking for the next one leaves the label empty rather than failing.
    tip.cmdNextTip_Click();
    EXPECT_TRUE(tip.lblTipText->text().isEmpty());
}

TEST_F(TipTest, OneLineShowsAlwaysThatLine)
{
    // The 8-bit byte must come out as "í", and a last line with no line end still counts as a tip.
    writeFile(QStringLiteral("TIPOFDAY.TXT"), "La tara se pesa vac\xEDo."); // 8-bit text, no line end
    frmTip tip;
    ASSERT_TRUE(tip.Form_Load());
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(tip.lblTipText->text(), QStringLiteral("La tara se pesa vacío."));
        tip.cmdNextTip_Click();
    }
}

TEST_F(TipTest, EveryTipComesUpAndOnlyTipsOfTheFile)
{
    // The third line is empty and is kept as a tip; the fourth is UTF-8, so both this and the
    // 8-bit text of the previous test decode.
    writeFile(QStringLiteral("TIPOFDAY.TXT"), "Primera\r\nSegunda\r\n\r\nCuarta, en UTF-8: ñandú\r\n");
    frmTip tip;
    ASSERT_TRUE(tip.Form_Load());
    const QStringList expected = {QStringLiteral("Primera"), QStringLiteral("Segunda"), QString(),
                                  QStringLiteral("Cuarta, en UTF-8: ñandú")};
    EXPECT_EQ(tip.Tips(), expected);
    QSet<int> seen;
    // CurrentTip runs from 1 to 4 here; 400 clicks must bring up all four tips at least once.
    for (int i = 0; i < 400; ++i) {
        ASSERT_GE(tip.CurrentTip(), 1);
        ASSERT_LE(tip.CurrentTip(), 4);
        seen.insert(tip.CurrentTip());
        // Tip 3 is the empty line, so its label is not compared.
        if (tip.CurrentTip() != 3) {
            EXPECT_EQ(tip.lblTipText->text(), expected[tip.CurrentTip() - 1]);
        }
        tip.cmdNextTip_Click();
    }
    EXPECT_EQ(seen.size(), 4);
}

TEST_F(TipTest, CheckBoxSwitchesTheTipsForTheNextStart)
{
    writeFile(QStringLiteral("TIPOFDAY.TXT"), "Una\r\n");
    {
        frmTip tip;
        ASSERT_TRUE(tip.Form_Load());
        // One click unchecks the box and writes "0" to the store at once, before the dialog goes
        // away.
        tip.chkLoadTipsAtStartup->click();
        EXPECT_EQ(Interruptor(), QStringLiteral("0"));
    }
    {
        frmTip tip;
        EXPECT_FALSE(tip.Form_Load());
    }
    Fijar_Interruptor(QStringLiteral("1"));
    frmTip tip;
    ASSERT_TRUE(tip.Form_Load());
    // A second click rechecks it and writes "1" back.
    tip.chkLoadTipsAtStartup->click();
    tip.chkLoadTipsAtStartup->click();
    EXPECT_EQ(Interruptor(), QStringLiteral("1"));
}

TEST_F(TipTest, LoadTipsRefusesAnEmptyNameAndAMissingFile)
{
    frmTip tip;
    // Both an empty name and a file that is not there give false; with the file written, bare LF
    // line ends split it into two tips.
    EXPECT_FALSE(tip.LoadTips(QString()));
    EXPECT_FALSE(tip.LoadTips(path(QStringLiteral("otro.txt"))));
    writeFile(QStringLiteral("otro.txt"), "A\nB\n");
    EXPECT_TRUE(tip.LoadTips(path(QStringLiteral("otro.txt"))));
    EXPECT_EQ(tip.Tips(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
}

} // namespace
