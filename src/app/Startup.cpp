#include "app/Startup.h"

#include "foundation/Globals.h"
#include "foundation/Settings.h"
#include "foundation/frmLogin1.h"
#include "foundation/frmLogin2.h"
#include "app/frmActualizacion.h"
#include "app/frmMain.h"
#include "platform/ActualizacionIndices.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QThread>
#include <QTranslator>

#include <algorithm>

namespace {

template <class Ventana>
bool mostrar()
{
    Ventana ventana;
    ventana.exec();
    return ventana.OK;
}

bool ventanaReal(const QString &nombre)
{
    if (nombre == QLatin1String("frmLogin2"))
        return mostrar<frmLogin2>();
    return mostrar<frmLogin1>();
}

Ventana_Modal &ventanaModal()
{
    static Ventana_Modal ventana = ventanaReal;
    return ventana;
}

const QString kActualizando = QStringLiteral("Actualizando los índices de la base de datos");
const QString kEsperando = QStringLiteral("Otro puesto actualiza los índices de la base de datos");
constexpr int kIntentosMarca = 5;
constexpr int kPausaMarca = 10; // ms

// Waits in frmActualizacion until the workstation that holds the mark of `base` gives it back,
// then holds it; shows how many of the database's changes are made meanwhile.
void Esperar_Otro_Puesto(Actualizacion_Indices &base)
{
    frmActualizacion espera;
    // Until the catalogue is read: it waits while the other workstation's step writes.
    espera.setRange(0, 0);
    espera.setLabelText(kEsperando);
    espera.Esperar([&] {
        if (base.Tomar())
            return true;
        const Estado_Indices estado = base.Estado_Aparte();
        if (estado.total > 0)
            espera.Rotular(kEsperando, std::min(estado.hechos + 1, estado.total), estado.total);
        return false;
    });
}

// Takes the mark of `base`. Another start that only looks at the indexes holds it for an
// instant: that is no workstation at work yet, and it is tried again for a while that short.
bool Tomar_Marca(Actualizacion_Indices &base)
{
    for (int intento = 0;; ++intento) {
        if (base.Tomar())
            return true;
        if (intento == kIntentosMarca)
            return false;
        QThread::msleep(kPausaMarca);
    }
}

// Brings the indexes of the database of `cadena` in line before any other window, in
// frmActualizacion when there are steps to make, under the mark another workstation's start
// waits for; while another one holds it, waits for it or, when the user would rather not,
// gives false: the program ends. The mark is looked at first: the catalogue may be locked
// while the other workstation's step writes, and the user is asked at once. Each step runs
// apart while the window stays painted and the program answers the desktop; every start counts
// the same steps of the same total. A database that cannot be reached is left to the windows
// that use it to tell.
bool Actualizar_Base(const QString &cadena)
{
    Actualizacion_Indices base;
    try {
        if (!base.Abrir(cadena))
            return true;
        if (!Tomar_Marca(base)) {
            if (MsgBox(QStringLiteral("La base de datos se está actualizando en otro puesto. ¿Desea esperar a que "
                                      "termine?\n\nSi responde No, el programa se cerrará."),
                       Msg::YesNo | Msg::Question)
                != Msg::Yes)
                return false;
            Esperar_Otro_Puesto(base);
        }
        // What is left to do: the mark held, no other workstation's step writes meanwhile.
        const Estado_Indices estado = base.Estado();
        if (estado.pasos.isEmpty())
            return true;
        frmActualizacion ventana;
        for (int i = 0; i < estado.pasos.size(); ++i) {
            ventana.Avance(kActualizando, estado.hechos + i + 1, estado.total);
            base.Dar_Aparte(estado.pasos[i].indice);
        }
    } catch (const std::exception &) {
        // The connection failed on the way.
    }
    return true;
}

// Actualizar_Base of every database the table addresses name, once each.
bool Actualizar_Bases()
{
    QStringList vistas;
    for (const QString &palabra : Palabras_Tabla()) {
        const QString cadena = DataCS(palabra);
        if (cadena.isEmpty()
            || std::any_of(vistas.cbegin(), vistas.cend(), [&](const QString &vista) { return Misma_Base(vista, cadena); }))
            continue;
        vistas << cadena;
        if (!Actualizar_Base(cadena))
            return false;
    }
    return true;
}

} // namespace

QLocale Idioma_Programa(const QLocale &sistema)
{
    if (sistema.language() == QLocale::C)
        return QLocale(QLocale::Spanish, QLocale::Argentina);
    return sistema;
}

void Fijar_Idioma(const QLocale &sistema, QTranslator &textosQt)
{
    QLocale::setDefault(Idioma_Programa(sistema));
    if (textosQt.load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&textosQt);
}

QString Falta_Sesion_Grafica(const QStringList &argumentos, const QProcessEnvironment &entorno)
{
    QString plataforma = entorno.value(QStringLiteral("QT_QPA_PLATFORM"));
    const qsizetype opcion = argumentos.indexOf(QStringLiteral("-platform"));
    if (opcion >= 0 && opcion + 1 < argumentos.size())
        plataforma = argumentos.at(opcion + 1);
    const bool x11 = !entorno.value(QStringLiteral("DISPLAY")).isEmpty();
    const bool wayland = !entorno.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
    // Qt tries the platforms of a list in turn; without one it takes the X server's.
    const QStringList candidatas = plataforma.isEmpty() ? QStringList{QStringLiteral("xcb"), QStringLiteral("wayland")}
                                                        : plataforma.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &candidata : candidatas) {
        const QString nombre = candidata.section(QLatin1Char(':'), 0, 0);
        if (nombre == QLatin1String("xcb") ? x11 : nombre.startsWith(QLatin1String("wayland")) ? wayland : true)
            return {};
    }
    return QStringLiteral("Vorta necesita una sesión gráfica y no encuentra ninguna: no hay pantalla "
                          "(la variable DISPLAY no está definida). Inícielo desde el escritorio.");
}

void Fijar_Ventana_Modal(Ventana_Modal ventana)
{
    ventanaModal() = ventana ? std::move(ventana) : Ventana_Modal(ventanaReal);
}

QDate Fecha_Desde_Texto(const QString &texto)
{
    static const QRegularExpression separadores(QStringLiteral("[^0-9]+"));
    const QStringList partes = texto.trimmed().split(separadores, Qt::SkipEmptyParts);
    if (partes.size() != 3)
        return {};
    // The order of day, month and year in the locale's short date form.
    const QString formato = QLocale().dateFormat(QLocale::ShortFormat);
    const qsizetype pd = formato.indexOf(QLatin1Char('d'));
    const qsizetype pm = formato.indexOf(QLatin1Char('M'));
    const qsizetype py = formato.indexOf(QLatin1Char('y'));
    int dia = 0, mes = 1, anio = 2;
    if (pd >= 0 && pm >= 0 && py >= 0) {
        dia = int((pd > pm) + (pd > py));
        mes = int((pm > pd) + (pm > py));
        anio = int((py > pd) + (py > pm));
    }
    // A year written first is always a year.
    if (partes[0].size() > 2)
        dia = 2, mes = 1, anio = 0;
    auto numero = [&](int i) { return partes[i].toInt(); };
    int a = numero(anio);
    if (partes[anio].size() <= 2)
        a += a < 30 ? 2000 : 1900;
    QDate fecha(a, numero(mes), numero(dia));
    if (!fecha.isValid())
        fecha = QDate(a, numero(dia), numero(mes));
    return fecha;
}

void Leer_Direcciones()
{
    for (const QString &word : Palabras_Tabla()) {
        const QString cs = Leer_Config(SECCION_BASE_DATOS, QStringLiteral("DataCS") + word, QString(), true).toString();
        const QString tb = Leer_Config(SECCION_BASE_DATOS, QStringLiteral("DataTb") + word, QString(), true).toString();
        Fijar_Tabla(word, cs, tb);
    }
    const QString global = SECCION_GLOBAL;
    Fecha_Frm = Leer_Config(global, QStringLiteral("Fecha_Frm"), QStringLiteral("DD/MM/YYYY")).toString();
    Fecha_Chr = Leer_Config(global, QStringLiteral("Fecha_Chr"), QStringLiteral("#")).toString();
    Fecha_Msk = Leer_Config(global, QStringLiteral("Fecha_Msk"), QStringLiteral("##/##/####")).toString();
    // A setting that is no date must not end the program: the date of no date stays.
    const QString textoDefecto = FECHA_POR_DEFECTO.toString(QStringLiteral("dd/MM/yyyy"));
    const QDate defecto = Fecha_Desde_Texto(Leer_Config(global, QStringLiteral("Fec_Defecto"), textoDefecto).toString());
    Fec_Defecto = defecto.isValid() ? defecto : FECHA_POR_DEFECTO;
}

std::unique_ptr<frmMain> Main()
{
    auto principal = std::make_unique<frmMain>();
    frmMainInstance = principal.get();
    Leer_Direcciones();
    // Ending before the main window was loaded, it goes without its close handlers. A settings
    // file that names no database (emptied by a power cut, damaged, or not read because the
    // program was started from another folder) is as good as missing: the login could only fail.
    if (Archivo_Config(Paths::programFolder()).isEmpty() || !Alguna_Base_Nombrada()) {
        MsgBox(QStringLiteral("No se encuentra vorta.ini o la ruta de trabajo no es correcta.\n\n"),
               Msg::Critical | Msg::OKOnly, QStringLiteral("Error"));
        return nullptr;
    }
    if (!Actualizar_Bases())
        return nullptr;
    if (Paths::fileExistsNoCase(Paths::programFolder(), QStringLiteral("vorta.inf"))) {
        if (!ventanaModal()(QStringLiteral("frmLogin2")))
            return nullptr;
        QFile::remove(Paths::inProgramFolder(QStringLiteral("vorta.inf")));
    }
    if (!ventanaModal()(QStringLiteral("frmLogin1")))
        return nullptr;
    principal->Form_Load();
    principal->show();
    return principal;
}
