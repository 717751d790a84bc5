#include <QApplication>

#include "foundation/Startup.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vorta"));
    if (!Main())
        return 0;
    return QApplication::exec();
}
