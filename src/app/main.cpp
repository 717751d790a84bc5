#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "app/Startup.h"
#include "app/frmMain.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vorta"));

    // The program speaks Spanish: the standard buttons of Qt's own dialogs ("Sí", "Cancelar") too.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    const std::unique_ptr<frmMain> principal = Main();
    if (!principal)
        return 0;
    return QApplication::exec();
}
