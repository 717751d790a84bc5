/*
 * Checks the about window: its title, version and the installation's user and organisation read
 * from the settings, the system information button, the tips button and the web label.
 * RecordingDesktop takes the place of the desktop, so started programs and opened addresses are
 * recorded instead of run, and startSucceeds can make a start fail. Messages are answered through
 * scripted(), and Cerrar_Modal closes the next modal window to report it. SetUp writes a Vorta.ini
 * holding only a Global section and saves PATH, which TearDown restores because one test narrows
 * it.
 */
#include "common/ProgramFolder.h"
#include "common/ScriptedDialogs.h"
#include "foundation/RecordingDesktop.h"
#include "foundation/Settings.h"
#include "foundation/frmAbout.h"
#include "foundation/frmTip.h"
#include "platform/UserStore.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest/QTest>

namespace {

class AboutTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        writeFile(QStringLiteral("Vorta.ini"), "[Global]\r\n");
        pathBefore_ = qgetenv("PATH");
    }
    void TearDown() override
    {
        qputenv("PATH", pathBefore_);
        ProgramFolderTest::TearDown();
    }

    // Closes the next modal window as soon as it shows and tells its name and owner.
    void Cerrar_Modal(QString &nombre, QWidget *&dueno)
    {
        // The zero-delay timer fires only once the modal window's own loop runs, so it must be
        // armed before the click that opens the window; nombre and dueno are captured by reference
        // and must outlive the click.
        QTimer::singleShot(0, [&nombre, &dueno] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                nombre = modal->objectName();
                dueno = modal->parentWidget();
                modal->close();
            }
        });
    }

    RecordingDesktop desktop;
    QByteArray pathBefore_;
};

TEST_F(AboutTest, ShowsTitleVersionAndTheInstallationsUser)
{
    {
        frmAbout about;
        EXPECT_EQ(about.windowTitle(), QStringLiteral("Acerca de ..."));
        EXPECT_EQ(about.lblTitle->text(), QStringLiteral("Vorta"));
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^Versión \\d+\\.\\d+\\.\\d+$")).match(about.lblVersion->text()).hasMatch())
            << about.lblVersion->text().toStdString();
        // With no user or organisation saved, the description is the licence header followed by
        // the filler lines.
        EXPECT_EQ(about.lblDescription->text(), ENCABEZADO_LICENCIA + QStringLiteral("\n        \n "));
    }
    // Saved user and organisation then appear on their own lines after the header.
    Guardar_Config(QStringLiteral("Global"), QStringLiteral("Usuario"), QStringLiteral("Juan Pérez"));
    Guardar_Config(QStringLiteral("Global"), QStringLiteral("Organización"), QStringLiteral("Planta Sur"));
    frmAbout about;
    EXPECT_EQ(about.lblDescription->text(), ENCABEZADO_LICENCIA + QStringLiteral("\nJuan Pérez\nPlanta Sur"));
}

TEST_F(AboutTest, StartsTheSystemInformationProgramOrSaysThereIsNone)
{
    frmAbout about;
    // PATH names only a folder that does not exist yet, so no information program is found and the
    // message comes instead.
    qputenv("PATH", path(QStringLiteral("bin")).toLocal8Bit());
    scripted().answer(Msg::OK);
    about.cmdSysInfo->click();
    EXPECT_TRUE(desktop.started.isEmpty());
    ASSERT_EQ(scripted().messages().size(), 1);
    EXPECT_EQ(scripted().messages()[0].text,
              QStringLiteral("La información del sistema no está disponible en este momento"));
    EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("Vorta"));
    EXPECT_EQ(scripted().messages()[0].style, int(Msg::OKOnly));

    // A program on the path is started; when starting it fails the same message follows.
    const QString program = path(QStringLiteral("bin/") + frmAbout::Programas_Informacion().value(1));
    QDir().mkpath(path(QStringLiteral("bin")));
    writeFile(QStringLiteral("bin/") + frmAbout::Programas_Informacion().value(1), "#!/bin/sh\n");
    QFile(program).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    scripted().clear();
    about.cmdSysInfo->click();
    // The program is started by its full path and no message shows.
    EXPECT_EQ(desktop.started, QStringList{program});
    EXPECT_TRUE(scripted().messages().isEmpty());

    // When the start fails, the same message as for no program is shown.
    desktop.startSucceeds = false;
    scripted().answer(Msg::OK);
    about.cmdSysInfo->click();
    EXPECT_EQ(scripted().texts(),
              QStringList{QStringLiteral("La información del sistema no está disponible en este momento")});
}

TEST_F(AboutTest, TipButtonSwitchesTipsOnAndShowsThem)
{
    // Tips are turned off first; a click stores "1" even though, without a tips file, the tip
    // window closes itself.
    UserStore::write(Nombre_Ejecutable(), QStringLiteral("Opciones"), CLAVE_SUGERENCIAS, QStringLiteral("0"));
    frmAbout about;
    // Without a tips file the tip window closes itself and nothing more happens.
    about.Cmd_Sugerencia->click();
    EXPECT_EQ(UserStore::read(Nombre_Ejecutable(), QStringLiteral("Opciones"), CLAVE_SUGERENCIAS, QString()),
              QStringLiteral("1"));

    writeFile(QStringLiteral("TIPOFDAY.TXT"), "Pese siempre con el camión detenido.\n");
    UserStore::write(Nombre_Ejecutable(), QStringLiteral("Opciones"), CLAVE_SUGERENCIAS, QStringLiteral("0"));
    QString nombre;
    QWidget *dueno = nullptr;
    Cerrar_Modal(nombre, dueno);
    about.Cmd_Sugerencia->click();
    EXPECT_EQ(nombre, QStringLiteral("frmTip"));
    // With a tips file the click opens frmTip as a modal window owned by the about window.
    EXPECT_EQ(dueno, &about);
}

TEST_F(AboutTest, WebAddressOpensInTheBrowser)
{
    frmAbout about;
    about.show();
    // Shown first so the click reaches a visible label; the label's own text is what the desktop
    // is asked to open.
    QTest::mouseClick(about.Label1, Qt::LeftButton);
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened[0], about.Label1->text());
}

} // namespace
