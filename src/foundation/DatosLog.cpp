#include "foundation/DatosLog.h"

#include "foundation/TextHelpers.h"
#include "platform/Clock.h"
#include "platform/Conexion.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/RuntimeError.h"

#include <QFile>
#include <QObject>
#include <QMutex>
#include <exception>
#include <optional>
#include <utility>

namespace {

// Appends a failure to "Datos.log" in the program folder: a block with the version, the step it
// failed at, the moment, the message, the routine and, when known, the cause in the engine's
// words. A log that cannot be written loses the block; the operator still sees the failure.
void Escribir_Datos_Log(qint32 paso, const QString &mensaje, const QString &rutina, const QString &causa)
{
    const QString crlf = QStringLiteral("\r\n");
    QString block = QStringLiteral("******************* Nuevo Error *******************") + crlf + QStringLiteral("Version ")
                    + QStringLiteral(VORTA_VERSION) + crlf + QString::number(paso) + crlf + QStringLiteral("Fecha y Hora: ")
                    + Texto_Momento(Clock::now()) + crlf + mensaje + crlf + rutina + crlf;
    if (!causa.isEmpty())
        block += QStringLiteral("Causa: ")
                 + QString(causa).replace(crlf, QStringLiteral("\n")).replace(QLatin1Char('\n'), crlf) + crlf;
    block += crlf;
    // Connections opened on other threads (an export's) report here too.
    static QMutex escritura;
    const QMutexLocker bloqueo(&escritura);
    QFile log(Paths::inProgramFolder(QStringLiteral("Datos.log")));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    log.write(block.toLatin1());
}

// What the log knows of the operator's action under way on this thread, until it ends (where
// the event loop that dispatched it gets control back):
// - a connection that could not be opened, its block held back: the action tells the operator
//   and logs the failure it ends in, whose block then gives the opening's cause, so that one
//   failure is one block; should the action log nothing of it, the opening's own block is
//   written as the action ends;
// - whether the action has told a failure of the database (a block of it was written): once it
//   has, a later step that finds the database out of reach (a lookup the failed step set off, a
//   list read again after it, an opening refused without trying) is the same failure, and
//   neither logged nor shown again.
struct Apertura_Fallida {
    QString mensaje;
    QString rutina;
    QString causa;
};
struct Accion_En_Curso {
    std::optional<Apertura_Fallida> retenida;
    bool avisada = false;
};
thread_local std::optional<Accion_En_Curso> accion;

void Escribir_Retenida(Accion_En_Curso &a)
{
    if (const std::optional<Apertura_Fallida> r = std::exchange(a.retenida, std::nullopt))
        Escribir_Datos_Log(0, r->mensaje, r->rutina, {});
}

// The action under way, known from here on; none outside an action (no event loop runs).
Accion_En_Curso *Accion()
{
    if (!accion) {
        const bool enAccion = Al_Fin_De_Accion([] {
            if (accion)
                Escribir_Retenida(*accion);
            accion.reset();
        });
        if (!enAccion)
            return nullptr;
        accion.emplace();
    }
    return &*accion;
}

// Whether `causa` is the database out of reach: why an opening failed on this thread (refused
// by the server, or refused without trying once a statement was cut for a silent server).
bool Fuera_De_Alcance(const QString &causa)
{
    const QString apertura = Conexion::Apertura_Fallida_Del_Hilo();
    return !causa.isEmpty() && !apertura.isEmpty() && causa.contains(apertura);
}

// The failure being handled, when the log is written from its handler: its cause, and whether
// the database met it (a statement it refused or that could not run, a connection closed).
struct Fallo_En_Curso {
    QString causa;
    bool deBase = false;
};
Fallo_En_Curso Fallo_Manejado()
{
    const std::exception_ptr actual = std::current_exception();
    if (!actual)
        return {};
    try {
        std::rethrow_exception(actual);
    } catch (const std::exception &e) {
        const auto *r = dynamic_cast<const RuntimeError *>(&e);
        return {Causa_Fallo(e), r && (r->number() == ErrorDatos::Operacion || r->number() == ErrorDatos::Cerrado)};
    } catch (...) {
    }
    return {};
}

// Gives false, writing nothing, for a failure the action under way has told already.
bool Anotar_Datos_Log(qint32 paso, const QString &mensaje, const QString &rutina, Fallo_En_Curso fallo = {})
{
    QString &causa = fallo.causa;
    Accion_En_Curso *a = accion ? &*accion : nullptr;
    if (a && a->retenida && causa.isEmpty())
        causa = a->retenida->causa;
    if (a && a->avisada && Fuera_De_Alcance(causa))
        return false;
    // Another failure than the opening's keeps its block apart.
    if (a && a->retenida && causa.contains(a->retenida->causa))
        a->retenida.reset();
    Escribir_Datos_Log(paso, mensaje, rutina, causa);
    if ((fallo.deBase || Fuera_De_Alcance(causa)) && (a = Accion()))
        a->avisada = true;
    return true;
}

// What the database layer finds wrong as it opens a database goes to this log too. Set as the
// program loads this file, which every part that writes the log links.
[[maybe_unused]] const bool avisosAlLog = [] {
    Escuchar_Avisos_Base([](const QString &aviso, const QString &rutina) { Escribir_Datos_Log(0, aviso, rutina, {}); });
    return true;
}();

} // namespace

void Anotar_Fallo_Conexion(const QString &causa, const QString &rutina)
{
    const QString mensaje = SIN_CONEXION + QStringLiteral(": ") + causa;
    Accion_En_Curso *a = Accion();
    if (!a) {
        Escribir_Datos_Log(0, mensaje, rutina, {});
        return;
    }
    // The failure the action told, or the same one held already.
    if (a->avisada || (a->retenida && a->retenida->causa == causa))
        return;
    Escribir_Retenida(*a);
    a->retenida = Apertura_Fallida{mensaje, rutina, causa};
}

void Avisar_Fallo(const QString &rutina, const QObject *ventana, const QString &mensaje, int estilo,
                  const QString &titulo)
{
    QString traza = QStringLiteral("Rutina: ") + rutina;
    if (ventana)
        traza += QStringLiteral(" (Formulario ") + ventana->objectName() + QLatin1Char(')');
    if (Anotar_Datos_Log(0, mensaje, traza, Fallo_Manejado()))
        MsgBox(mensaje, estilo, titulo);
}

void Referencia_Incorrecta(const QString &rutina, const QObject *ventana)
{
    Avisar_Fallo(rutina, ventana, QStringLiteral("La referencia de datos es incorrecta."), Msg::Critical,
                 QStringLiteral("Error"));
}

bool DatosLog::Anotar_Error() const
{
    return Anotar_Datos_Log(Paso_Error, Msg_Error, Rutina_Error, Fallo_Manejado());
}

void DatosLog::Mostrar_Error(int icono) const
{
    MsgBox(QStringLiteral("Error de validacion Nº ") + QString::number(Paso_Error) + QStringLiteral(".\r") + Msg_Error,
           Msg::OKOnly | icono, QStringLiteral("Error!!!"));
}
