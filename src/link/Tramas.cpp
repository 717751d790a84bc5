/*
 * Decodes indicator frames: it checks a configurable frame layout, turns weight and flag texts
 * into a Lectura and runs one receive step of a serial scale per port event. Recibir_Trama
 * alternates between waiting for a start character, at a threshold of 1, and taking the rest of
 * the frame in one event, at the frame length less one. The caller keeps enTrama between calls,
 * and each call returns the threshold to set next. The paso numbers mark how far a step got, for
 * the error log.
 */
#include "link/Tramas.h"

#include "foundation/TextHelpers.h"
#include "platform/RuntimeError.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {

bool esCaracter(int code)
{
    // A code must fit in one byte to match a received character.
    return code >= 0 && code <= 255;
}

bool esCodigo(const QByteArray &c, int code)
{
    // An empty read, meaning nothing was waiting, matches no code.
    return c.size() == 1 && quint8(c.at(0)) == code;
}

} // namespace

QString Config_Trama_Invalida(const Config_Trama &c)
{
    if (!esCaracter(c.Inicio))
        return QStringLiteral("Inicio no es un caracter");
    if (!esCaracter(c.Fin))
        return QStringLiteral("Fin no es un caracter");
    // The body is what lies between start and end: Longitud 12 leaves 10 characters.
    const int cuerpo = c.Longitud - 2;
    if (cuerpo < 1)
        return QStringLiteral("Longitud no deja lugar al peso");
    if (c.Inicio_Peso < 1 || c.Inicio_Peso > cuerpo)
        return QStringLiteral("Inicio_Peso fuera de la trama");
    if (c.Longitud_Peso < 1)
        return QStringLiteral("Longitud_Peso no abarca ningun caracter");
    // Only the upper bound is checked, because an Inicio_Status below 1 means the frame has no
    // status character.
    if (c.Inicio_Status > cuerpo)
        return QStringLiteral("Inicio_Status fuera de la trama");
    if (c.Inicio_Status >= 1 && !esCaracter(c.Status_OK))
        return QStringLiteral("Status_OK no es un caracter");
    return {};
}

double KVal(const QString &text)
{
    return Valor_Decimal(text);
}

std::optional<bool> Lampara_Flags(const QString &flags)
{
    const QString text = flags.trimmed();
    bool ok = true;
    double value = 0;
    // Three readings are tried in turn: the digits-only form, the C locale, then the user's
    // locale. For example, " 5 " is 5, binary 101, so bit 1 is set and the lamp is red, while "2"
    // is green.
    if (const std::optional<double> digitos = Numero_Digitos(text))
        value = *digitos;
    else
        value = QLocale::c().toDouble(text, &ok);
    if (!ok)
        value = QLocale().toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // Under the default rounding mode nearbyint rounds half to even: "2.5" becomes 2 (green) and
    // "3.5" becomes 4 (red).
    const double whole = std::nearbyint(value);
    // The range is checked before the cast, because converting a double outside the qint32 range
    // is undefined.
    if (whole < double(std::numeric_limits<qint32>::min()) || whole > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    const qint32 bits = qint32(whole);
    return (bits & 1) == 0 && (bits & 4) == 0;
}

Lectura Leer_Peso(const QString &peso, bool verde)
{
    try {
        // KVal throws for a text that is no number; the catch turns that into a red reading with
        // numero false and valor 0, keeping the text as it came.
        return Lectura{peso, verde, KVal(peso), true};
    } catch (const RuntimeError &) {
        return Lectura{peso, false, 0, false};
    }
}

Lectura Leer_Trama_Fija(const QString &peso, const QString &flags)
{
    const std::optional<bool> verde = Lampara_Flags(flags);
    if (!verde) {
        // Apart from conEstado, the reading keeps the struct's defaults: a red lamp and valor 0.
        Lectura sinEstado{peso};
        sinEstado.conEstado = false;
        return sinEstado;
    }
    return Leer_Peso(peso, *verde);
}

Lectura Leer_Trama_Configurable(const QByteArray &cuerpo, const Config_Trama &c)
{
    const QString body = QString::fromLatin1(cuerpo);
    // Positions count from 1, so 1 is subtracted. A span that runs past the body yields a shorter
    // text instead of failing.
    const QString peso = body.mid(c.Inicio_Peso - 1, c.Longitud_Peso);
    bool verde = true;
    if (c.Inicio_Status >= 1)
        verde = body.mid(c.Inicio_Status - 1, 1) == QString(QChar(c.Status_OK));
    return Leer_Peso(peso, verde);
}

int Umbral_Recepcion(int tipo, const Config_Trama &config, bool enTrama)
{
    // Between frames the port waits for one character. Inside one it waits for the rest: 37 for a
    // fixed frame, or Longitud − 1 (11 by default) for a configurable one.
    if (!enTrama)
        return 1;
    return tipo == Trama_Fija ? LargoTramaFija - 1 : config.Longitud - 1;
}

Recepcion Recibir_Trama(Entrada &entrada, int tipo, const Config_Trama &config, bool &enTrama)
{
    Recepcion r;
    r.paso = 400;
    if (tipo == Trama_Fija) {
        r.paso = 410;
        if (!enTrama) {
            // Any character other than STX is taken and dropped, so the stream resynchronises on
            // the next STX.
            if (esCodigo(entrada.tomar(1), STX))
                enTrama = true;
            r.umbral = Umbral_Recepcion(tipo, config, enTrama);
            return r;
        }
        r.paso = 411;
        // The fields are taken in layout order: 10+2+10+2+10+2 characters, then ETX, which is the
        // 37 the threshold asked for after STX.
        r.identificador = QString::fromLatin1(entrada.tomar(10));
        entrada.tomar(2);
        const QString peso = QString::fromLatin1(entrada.tomar(10));
        entrada.tomar(2);
        r.flags = QString::fromLatin1(entrada.tomar(10));
        entrada.tomar(2);
        r.cuerpoFijo = true;
        r.paso = 412;
        // A wrong end character discards the frame, but cuerpoFijo is already set, so the
        // identifier and flags read from it still reach the window.
        if (esCodigo(entrada.tomar(1), ETX)) {
            r.paso = 413;
            r.lectura = Leer_Trama_Fija(peso, r.flags);
            if (r.lectura.conEstado) {
                r.resultado = Recepcion::Valida;
                r.paso = 417;
            } else {
                // The weight reaches the display; the lamp is where the frame stops.
                r.resultado = Recepcion::Incompleta;
                r.paso = 414;
            }
        } else {
            r.resultado = Recepcion::Descartada;
        }
        // Whatever the outcome, the next event looks for a new start character.
        enTrama = false;
        r.umbral = 1;
        return r;
    }
    // A layout that addresses no character falls through to the last return and reads nothing.
    if (tipo == Trama_Configurable && Config_Trama_Invalida(config).isEmpty()) {
        r.paso = 420;
        if (!enTrama) {
            if (esCodigo(entrada.tomar(1), config.Inicio))
                enTrama = true;
            r.umbral = Umbral_Recepcion(tipo, config, enTrama);
            return r;
        }
        r.paso = 421;
        // The body is Longitud − 2 characters, followed by one end character checked against Fin.
        const QByteArray cuerpo = entrada.tomar(config.Longitud - 2);
        if (esCodigo(entrada.tomar(1), config.Fin)) {
            r.paso = 422;
            r.lectura = Leer_Trama_Configurable(cuerpo, config);
            r.resultado = Recepcion::Valida;
            r.paso = 423;
        } else {
            r.resultado = Recepcion::Descartada;
        }
        r.paso = 424;
        enTrama = false;
        r.umbral = 1;
        return r;
    }
    // A kind with no frame reading takes nothing from the port and only reports the threshold for
    // the present state.
    r.umbral = Umbral_Recepcion(tipo, config, enTrama);
    return r;
}
