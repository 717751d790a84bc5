// A workstation without windows, for the scripts that check a shared database: started in a
// program folder, it reads the folder's settings file as the program does and then works
// through the program's own database routines.
//   puesto_prueba tickets <n>      takes n ticket numbers, one a line
//   puesto_prueba cliente <name>   the code of the client of that name, or "ninguno"
//   puesto_prueba fecha-chr        the date delimiter read, and whether it marks a networked one
// A failure prints its description to the standard error and ends with status 1.

#include "app/Startup.h"
#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "platform/Paths.h"
#include "vehicles/Busquedas.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <exception>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // The folder it was started in is its program folder ("Datos.log" goes there).
    Paths::setProgramFolder(QDir::currentPath());
    try {
        Leer_Direcciones();
        const QString mode = args.value(0);
        if (mode == QLatin1String("tickets") && args.size() == 2) {
            for (int i = 0, n = args[1].toInt(); i < n; ++i)
                out << Tomar_Numero(QStringLiteral("Ticket")) << '\n';
        } else if (mode == QLatin1String("cliente") && args.size() == 2) {
            const std::optional<Fila_Maestra> fila = Buscar_Por_Nombre(QStringLiteral("Clientes"), args[1]);
            out << (fila ? QString::number(fila->Codigo) : QStringLiteral("ninguno")) << '\n';
        } else if (mode == QLatin1String("fecha-chr") && args.size() == 1) {
            out << Fecha_Chr << ' ' << (Terminal_En_Red() ? "red" : "local") << '\n';
        } else {
            err << "uso: puesto_prueba tickets <n> | cliente <nombre> | fecha-chr\n";
            return 2;
        }
    } catch (const std::exception &e) {
        err << QString::fromUtf8(e.what()) << '\n';
        return 1;
    }
    return 0;
}
