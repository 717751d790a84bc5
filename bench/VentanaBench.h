#pragma once
// What the benchmarks of windows share: every table of the program in one database, a program
// folder set up for the weighing window, and a main that runs them with a widget application on
// the offscreen platform.
#include "BenchDatabase.h"
#include "BenchMain.h"
#include "foundation/Globals.h"
#include "foundation/frmFiltro.h"
#include "foundation/Settings.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Printer.h"
#include "weighing/frmPeso.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <optional>

// Points the address of every table word at the database of `cs` (the word Global at table
// Tabla_Global).
inline void Direccionar_Tablas(const QString &cs)
{
    for (const QString &palabra : Palabras_Tabla())
        Fijar_Tabla(palabra, cs, palabra == QLatin1String("Global") ? QStringLiteral("Tabla_Global") : palabra);
}

// Answers the filter dialog the next step of the event loop opens as the operator does: `patron`
// in its box, then Return where the keyboard sends it. `alPulsar` runs just before the Return.
inline void Responder_Filtro(const QString &patron, std::function<void()> alPulsar = {})
{
    QTimer::singleShot(0, [patron, alPulsar] {
        auto *dialogo = qobject_cast<frmFiltro *>(QApplication::activeModalWidget());
        if (!dialogo)
            return;
        dialogo->TxtDato->setText(patron);
        QWidget *foco = QApplication::focusWidget() ? QApplication::focusWidget() : dialogo;
        QKeyEvent baja(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QKeyEvent sube(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        if (alPulsar)
            alPulsar();
        QCoreApplication::sendEvent(foco, &baja);
        QCoreApplication::sendEvent(foco, &sube);
    });
}

// Every message answered at once with OK.
class SinPreguntas : public ScreenDialogs
{
public:
    int msgBox(const QString &, int, const QString &) override { return Msg::OK; }
};

// A program folder (the working directory while it lives) whose tables all lie in the database
// of `cs`, set for the weighing window: one indicator, the plate list from the vehicle
// combinations (not from the control station), and every message answered at once.
class CarpetaPesaje
{
public:
    explicit CarpetaPesaje(const QString &cs)
    {
        Direccionar_Tablas(cs);
        Guardar_Config(QStringLiteral("Global"), QStringLiteral("indicador_1"), 3);
        Guardar_Config(QStringLiteral("Control_Vehicular"), QStringLiteral("CtrlModulo"), 0);
        Dialogs::install(&dialogos_);
    }
    ~CarpetaPesaje() { Dialogs::install(nullptr); }
    CarpetaPesaje(const CarpetaPesaje &) = delete;
    CarpetaPesaje &operator=(const CarpetaPesaje &) = delete;

private:
    CarpetaBench carpeta_; // made first: the settings above are written in it
    SinPreguntas dialogos_;
};

// Messages answered as the operator of a bench's passes does: no ticket printed, yes to the rest.
class SiATodo : public ScreenDialogs
{
public:
    int msgBox(const QString &texto, int style, const QString &) override
    {
        if (texto.startsWith(QStringLiteral("¿Desea imprimir")))
            return Msg::No;
        return Msg::buttons(style) == Msg::OKOnly ? Msg::OK : Msg::Yes;
    }
};

// The program folder `carpeta` (the working directory while this lives) set for whole passes
// through the weighing window on the database of `cs`: one indicator, the plate list from the
// vehicle combinations, no theoretical weight asked, tickets printed to an image, messages
// answered by SiATodo.
class EntornoPasadas
{
public:
    EntornoPasadas(const QString &carpeta, const QString &cs) : anterior_(Paths::currentDir())
    {
        Paths::setCurrentDir(carpeta);
        Paths::setProgramFolder(carpeta);
        // The type pictures of a plant's folder: the window shows them at every plate.
        QDir(carpeta).mkdir(QStringLiteral("Gif"));
        for (const QFileInfo &gif : QDir(QStringLiteral(VORTA_SOURCE_DIR "/assets/Gif")).entryInfoList(QDir::Files))
            QFile::copy(gif.filePath(), carpeta + QStringLiteral("/Gif/") + gif.fileName());
        Direccionar_Tablas(cs);
        Guardar_Config(QStringLiteral("Global"), QStringLiteral("indicador_1"), 3);
        Guardar_Config(QStringLiteral("Control_Vehicular"), QStringLiteral("CtrlModulo"), 0);
        Guardar_Config(QStringLiteral("Control_Vehicular"), QStringLiteral("EncuestarPT"), 0);
        Dialogs::install(&dialogos_);
        Printer::instalar([this] { return std::make_unique<Printer>(&hoja_, [] { return true; }); });
        Usuario_Actual = QStringLiteral("BENCH");
    }
    ~EntornoPasadas()
    {
        Printer::instalar({});
        Dialogs::install(nullptr);
        Paths::setCurrentDir(anterior_);
    }
    EntornoPasadas(const EntornoPasadas &) = delete;
    EntornoPasadas &operator=(const EntornoPasadas &) = delete;

private:
    QString anterior_;
    SiATodo dialogos_;
    QImage hoja_{800, 1100, QImage::Format_RGB32};
};

// The weighing window as the operator opens it, on a program folder of its own set up as a
// plant's (EntornoPasadas), over the database `crear` makes for that folder (its connection
// string; empty when there is none, and then no window either).
struct PuestoPesaje {
    explicit PuestoPesaje(const std::function<QString(const QString &carpeta)> &crear,
                          const QString &plantilla = QDir::temp().filePath(QStringLiteral("vorta-bench-XXXXXX")))
        : carpeta(plantilla), cs(crear(carpeta.path()))
    {
        if (cs.isEmpty())
            return;
        entorno.emplace(carpeta.path(), cs);
        w = std::make_unique<frmPeso>();
        w->Form_Load();
        // Its lists in, as the operator finds them once the window has settled.
        w->Esperar_Listas();
        w->Form_Activate();
    }
    QTemporaryDir carpeta;
    QString cs;
    std::optional<EntornoPasadas> entorno;
    std::unique_ptr<frmPeso> w; // closed before the folder's settings go
};

inline int benchWidgetsMain(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return correrEnElBucle(app, argc, argv);
}
