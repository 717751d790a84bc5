#include "tickets/Etiquetadora.h"

#include "foundation/DatosLog.h"
#include "foundation/Settings.h"
#include "foundation/TextHelpers.h"
#include "link/Conversion.h"
#include "link/PuertoSerie.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/RuntimeError.h"

#include <QFile>

#include <cmath>

namespace {

// The longest the printer gets to take one copy before the next one is written behind it.
constexpr int kEsperaCopia = 2000;

// The printer's text: a character outside Latin-1 prints as one "?", an emoji (two UTF-16
// units) included, so that every field's width counts its characters.
QByteArray latin1(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const uint c : text.toUcs4())
        bytes += c <= 0xFF ? char(c) : '?';
    return bytes;
}

void anchoValido(int ancho)
{
    if (ancho < 0)
        throw RuntimeError(QStringLiteral("Llamada a procedimiento o argumento no válidos"), 5);
}

QByteArray aDerecha(const QByteArray &valor, int ancho)
{
    return (QByteArray(ancho, ' ') + valor).right(ancho);
}

// A number field: right-aligned in `ancho`; fill digit 7 writes it as a whole number of `ancho`
// digits padded with zeros (a value without digits gives zeros only).
QByteArray campoNumero(const QByteArray &valor, int ancho, int relleno)
{
    anchoValido(ancho);
    const QByteArray alineado = aDerecha(valor, ancho);
    if (relleno != 7)
        return alineado;
    const double numero = std::nearbyint(Numero_Texto(QString::fromLatin1(alineado)));
    QByteArray cifras = QByteArray::number(std::fabs(numero), 'f', 0);
    if (cifras.size() < ancho)
        cifras.prepend(QByteArray(ancho - cifras.size(), '0'));
    if (numero < 0)
        cifras.prepend('-');
    return cifras;
}

// A weight field: as a number field, but zero-padding first drops the decimal separator so
// that every digit of the weight stays.
QByteArray campoPeso(QByteArray valor, int ancho, int relleno)
{
    if (relleno == 7) {
        valor.replace('.', QByteArray());
        valor.replace(',', QByteArray());
    }
    return campoNumero(valor, ancho, relleno);
}

// A text field: the first `ancho` characters, padded with blanks.
QByteArray campoTexto(const QByteArray &valor, int ancho)
{
    anchoValido(ancho);
    return (valor + QByteArray(ancho, ' ')).left(ancho);
}

// The entry `n` (from 1) of a list, when n is 1 to `hasta`.
const QString *entrada(const std::array<QString, 9> &lista, int n, int hasta)
{
    return n >= 1 && n <= hasta ? &lista[size_t(n - 1)] : nullptr;
}

// The output of the field tag whose letter stands at `letra`, and in `cierre` where the search
// for the "]" that ends the tag starts.
QByteArray campo(const QByteArray &t, qsizetype letra, const Datos_Etiqueta &d, int pasada, qsizetype &cierre)
{
    // Parameters are read as leading numbers at fixed places after the letter.
    auto parametro = [&](int lugar, int largo) {
        return int(Numero_Texto(QString::fromLatin1(t.mid(letra + lugar, largo))));
    };
    const char tag = letra < t.size() ? t.at(letra) : '\0';
    switch (tag) {
    case 'F':
    case 'H':
    case 'M':
        cierre = letra + 1;
        if (tag == 'F')
            return latin1(d.Fecha);
        if (tag == 'H')
            return latin1(d.Hora);
        return pasada == 0 ? QByteArrayLiteral("Tara ingresada manualmente") : QByteArray();
    case 'I':
    case 'B':
    case 'T':
    case 'N':
    case 'C': {
        cierre = letra + 5;
        const int ancho = parametro(2, 2);
        const int relleno = parametro(4, 1);
        switch (tag) {
        case 'I':
            return campoNumero(latin1(d.Ticket), ancho, relleno);
        case 'B':
            return campoPeso(latin1(d.Bruto), ancho, relleno);
        case 'T':
            return campoPeso(latin1(d.Tara), ancho, relleno);
        case 'N':
            return campoPeso(latin1(d.Neto), ancho, relleno);
        default: {
            const QString *codigo = entrada(d.Codigo, parametro(1, 1), 8);
            return codigo ? campoNumero(latin1(*codigo), ancho, relleno) : QByteArray();
        }
        }
    }
    case 'D':
    case 'E':
    case 'L': {
        cierre = letra + 3;
        const int n = parametro(1, 1);
        const QString *texto = tag == 'D'   ? entrada(d.Columna1, n, 9)
                               : tag == 'E' ? entrada(d.Columna2, n, 9)
                                            : entrada(d.LineaMemo, n, 8);
        return texto ? campoTexto(latin1(*texto), parametro(2, 2)) : QByteArray();
    }
    default:
        cierre = letra + 1;
        return {};
    }
}

} // namespace

QByteArray Plantilla_Etiqueta(const QByteArray &t, const Datos_Etiqueta &datos, int pasada)
{
    const bool final = pasada == 0 || pasada == 2;
    QByteArray salida;
    qsizetype i = 0;
    while (i < t.size()) {
        const char c = t.at(i);
        if (c == '{') {
            if (final) {
                ++i;
                continue;
            }
            // Not on this ticket: up to and including the next "}", unread.
            const qsizetype fin = t.indexOf('}', i + 1);
            if (fin < 0)
                break;
            i = fin + 1;
        } else if (c == '}') {
            ++i;
        } else if (c == '[') {
            qsizetype desde = 0;
            salida += campo(t, i + 1, datos, pasada, desde);
            const qsizetype fin = desde < t.size() ? t.indexOf(']', desde) : -1;
            if (fin < 0)
                break;
            i = fin + 1;
        } else {
            salida += c;
            ++i;
        }
    }
    return salida;
}

QByteArray Tx(const QString &archivo)
{
    QFile file(archivo);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw RuntimeError(QStringLiteral("No se puede leer ") + archivo + QStringLiteral(": ") + file.errorString(), 75);
    return file.readAll();
}

void ImpEltron(PuertoSerie &Comm3, const Datos_Etiqueta &datos, int pasada, int copias)
{
    const QString seccion = QStringLiteral("global");
    Comm3.setRTSEnable(true);
    Comm3.setCommPort(CInt(Leer_Config(seccion, QStringLiteral("PuertoImp"), 2)));
    Comm3.setHandshaking(PuertoSerie::comNone);
    Comm3.setRThreshold(1);
    Comm3.setSettings(Leer_Config(seccion, QStringLiteral("PueImpSet"), QStringLiteral("9600,n,8,1")).toString());
    if (!Comm3.PortOpen())
        Comm3.setPortOpen(true);
    const QByteArray plantilla = Tx(Paths::inProgramFolder(QStringLiteral("Ticket.txt")));
    for (int copia = 1; copia <= copias; ++copia) {
        const QByteArray salida = Plantilla_Etiqueta(plantilla, datos, pasada);
        if (salida.size() > Buffer_Etiquetadora)
            Avisar_Fallo(QStringLiteral("ImpEltron"), Comm3.parent() ? Comm3.parent() : &Comm3,
                         QStringLiteral("Buffer de salida lleno"), Msg::OKOnly | Msg::Critical, QStringLiteral("ERROR"));
        Comm3.Enviar(salida);
        Comm3.Esperar_Salida(kEsperaCopia);
    }
    if (Comm3.PortOpen())
        Comm3.Cerrar_Enviando(kEsperaCopia);
}
