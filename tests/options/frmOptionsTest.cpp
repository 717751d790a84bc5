#include "common/ModalDialogs.h"
#include "common/ProgramFolder.h"
#include "common/ScriptedDialogs.h"
#include "foundation/Settings.h"
#include "options/frmOptions.h"
#include "tickets/frmTicket.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using frmOptionsTest = ProgramFolderTest;

TEST_F(frmOptionsTest, TheStoredModelIsChosenAndEditorOpensTheChosenOne)
{
    writeFile("Vorta.ini", "[Global]\r\nModTicket=3.\r\nImpLogo=0.\r\n");
    frmOptions w;
    const QStringList captions = {"Ticket 1", "Ticket 2", "Ticket 3", "Ticket 4", "T. FISCAL"};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(w.Option1[i]->text(), captions[i - 1]);
        EXPECT_EQ(w.Option1[i]->isChecked(), i == 3);
    }
    EXPECT_EQ(w.Frm_Ticket->title(), QStringLiteral("Ticket a imprimir"));

    w.show();
    QTest::mouseClick(w.Option1[5], Qt::LeftButton);
    QString shown;
    QWidget *owner = nullptr;
    whenModal<frmTicket>([&](frmTicket &designer) {
        shown = designer.Label_Ticket->text();
        owner = designer.parentWidget();
        designer.cmdCancel->click();
    });
    QTest::mouseClick(w.Command1, Qt::LeftButton);

    EXPECT_EQ(shown, QStringLiteral("5"));
    EXPECT_EQ(owner, &w);
    EXPECT_EQ(Leer_Config("Global", "ModTicket", 0).toString(), QStringLiteral("5"));
}

TEST_F(frmOptionsTest, WithNoModelChosenTheDesignerCannotLoad)
{
    writeFile("Vorta.ini", "[Global]\r\nImpLogo=0.\r\n");
    frmOptions w;
    for (QRadioButton *option : w.Option1)
        EXPECT_FALSE(option->isChecked());
    scripted().answer(Msg::OK);

    w.Command1_Click();

    EXPECT_EQ(scripted().texts(), QStringList{"La referencia de datos es incorrecta."});
    EXPECT_TRUE(readFile("Vorta.ini").contains("ModTicket=.\r\n"));
}

} // namespace
