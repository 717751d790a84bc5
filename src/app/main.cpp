#include <QApplication>
#include <QTranslator>

#include <cstdio>

#include "app/Startup.h"
#include "app/frmMain.h"

int main(int argc, char *argv[])
{
    // Qt ends the process inside its own start-up when the display is missing; say why first.
    QStringList argumentos;
    for (int i = 0; i < argc; ++i)
        argumentos << QString::fromLocal8Bit(argv[i]);
    const QString falta = Falta_Sesion_Grafica(argumentos, QProcessEnvironment::systemEnvironment());
    if (!falta.isEmpty()) {
        std::fprintf(stderr, "%s\n", falta.toLocal8Bit().constData());
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vorta"));
    QTranslator qtTexts;
    Fijar_Idioma(QLocale::system(), qtTexts);

    const std::unique_ptr<frmMain> principal = Main();
    if (!principal)
        return 0;
    return QApplication::exec();
}
