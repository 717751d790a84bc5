#include "foundation/DatosLog.h"

#include "foundation/CDatos.h"
#include "foundation/TextHelpers.h"
#include "platform/Clock.h"
#include "platform/Conexion.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"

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

// A connection that could not be opened during the operator's action under way, its block held
// back: the action tells the operator and logs the failure it ends in, whose block then gives
// the opening's cause, so that one failure is one block. Should the action log nothing of it,
// the opening's own block is written as the action ends.
struct Apertura_Fallida {
    QString mensaje;
    QString rutina;
    QString causa;
};
thread_local std::optional<Apertura_Fallida> aperturaRetenida;

void Escribir_Retenida()
{
    if (const std::optional<Apertura_Fallida> a = std::exchange(aperturaRetenida, std::nullopt))
        Escribir_Datos_Log(0, a->mensaje, a->rutina, {});
}

// The causes of the database out of reach that blocks of the operator's action under way gave,
// until the action ends: a later step of the same action that meets the same outage (a lookup the
// failed step set off, an opening refused without trying) is that same failure, already logged.
thread_local QStringList causasDeLaAccion;

bool Ya_Anotada_En_Accion(const QString &causa)
{
    return !causa.isEmpty() && causasDeLaAccion.contains(causa);
}

void Recordar_En_Accion(const QString &causa)
{
    if (causa.isEmpty() || !Ultima_Conexion_Fallida())
        return;
    if (causasDeLaAccion.isEmpty() && !Al_Fin_De_Accion([] { causasDeLaAccion.clear(); }))
        return;
    causasDeLaAccion.append(causa);
}

void Anotar_Datos_Log(qint32 paso, const QString &mensaje, const QString &rutina, QString causa = QString())
{
    if (aperturaRetenida) {
        if (causa.isEmpty())
            causa = aperturaRetenida->causa;
        // Another failure than the opening's keeps its block apart.
        if (causa.contains(aperturaRetenida->causa))
            aperturaRetenida.reset();
    }
    if (Ya_Anotada_En_Accion(causa))
        return;
    Escribir_Datos_Log(paso, mensaje, rutina, causa);
    Recordar_En_Accion(causa);
}

// The cause of the failure being handled, when the log is written from its handler.
QString Causa_En_Curso()
{
    const std::exception_ptr actual = std::current_exception();
    if (!actual)
        return {};
    try {
        std::rethrow_exception(actual);
    } catch (const std::exception &e) {
        return Causa_Fallo(e);
    } catch (...) {
    }
    return {};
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
    // The same failure again within the action is the same block.
    if ((aperturaRetenida && aperturaRetenida->causa == causa) || Ya_Anotada_En_Accion(causa))
        return;
    Escribir_Retenida();
    if (!Al_Fin_De_Accion(Escribir_Retenida)) {
        Escribir_Datos_Log(0, mensaje, rutina, {});
        return;
    }
    aperturaRetenida = Apertura_Fallida{mensaje, rutina, causa};
}

void Avisar_Fallo(const QString &rutina, const QObject *ventana, const QString &mensaje, int estilo,
                  const QString &titulo)
{
    QString traza = QStringLiteral("Rutina: ") + rutina;
    if (ventana)
        traza += QStringLiteral(" (Formulario ") + ventana->objectName() + QLatin1Char(')');
    Anotar_Datos_Log(0, mensaje, traza, Causa_En_Curso());
    MsgBox(mensaje, estilo, titulo);
}

void Referencia_Incorrecta(const QString &rutina, const QObject *ventana)
{
    Avisar_Fallo(rutina, ventana, QStringLiteral("La referencia de datos es incorrecta."), Msg::Critical,
                 QStringLiteral("Error"));
}

void DatosLog::Anotar_Error() const
{
    Anotar_Datos_Log(Paso_Error, Msg_Error, Rutina_Error, Causa_En_Curso());
}

void DatosLog::Mostrar_Error(int icono) const
{
    MsgBox(QStringLiteral("Error de validacion Nº ") + QString::number(Paso_Error) + QStringLiteral(".\r") + Msg_Error,
           Msg::OKOnly | icono, QStringLiteral("Error!!!"));
}
