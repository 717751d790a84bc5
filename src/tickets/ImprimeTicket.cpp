#include "tickets/ImprimeTicket.h"

#include "foundation/Settings.h"
#include "foundation/TextHelpers.h"
#include "link/Conversion.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Printer.h"
#include "platform/RuntimeError.h"

#include <QDateTime>

#include <array>
#include <memory>
#include <optional>

namespace {

const QString kGlobal = QStringLiteral("Global");

// The value slot an item prints after its caption; -1 for the titles and the lines, which
// print no value, and for the copy number and the remarks, which are made apart.
int slotDe(int item)
{
    if ((item >= 2 && item <= 19) || (item >= 25 && item <= 30))
        return item + 1;
    if (item >= 35 && item <= 40)
        return item + 3;
    if (item == 41)
        return Casilla::Operador;
    return -1;
}

bool esLinea(int item)
{
    return item >= 20 && item <= 24;
}

// Exit time, tare and net belong to a completed weighing; the manual-tare note to a single pass.
bool seImprime(int item, int pasada)
{
    if (item == 14 || item == 17 || item == 18)
        return pasada == 0 || pasada == 2;
    if (item == 19)
        return pasada == 0;
    return true;
}

// The remarks, each line opened by three blanks.
QString observaciones(const QVariant &valor)
{
    QString texto = QStringLiteral("   ");
    for (const QChar c : Texto_Ticket(valor)) {
        texto += c;
        if (c == QLatin1Char('\n'))
            texto += QStringLiteral("   ");
    }
    return texto;
}

// The settings a ticket prints from, as they are stored: a ticket reads some four hundred of
// them, so they are read once and again only after the settings file changed. They are
// converted where they are used, so a bad value stops the print where it always did.
struct Modelo {
    enum Dato { E, Y, X, C, T, F, S, B, kDatos };
    static constexpr int kItems = 44;

    quint64 version = 0;
    QString seccion;
    QVariant bzaFiscal, papel, orientacion, impLogo;
    std::array<std::array<QVariant, kDatos>, kItems> items;

    const QVariant &dato(int item, Dato d) const { return items[item][d]; }
};

// Shared with the print that uses it, which a newer model read meanwhile leaves alone.
std::shared_ptr<const Modelo> modelo()
{
    static constexpr const char *kSufijos[Modelo::kDatos] = {"_E", "_Y", "_X", "_C", "_T", "_F", "_S", "_B"};
    thread_local std::shared_ptr<const Modelo> guardado;
    const quint64 version = Version_Config();
    if (guardado && guardado->version == version)
        return guardado;
    auto m = std::make_shared<Modelo>();
    m->version = version;
    m->seccion =
        QStringLiteral("Ticket") + Leer_Config(kGlobal, QStringLiteral("ModTicket"), QStringLiteral("1")).toString();
    m->bzaFiscal = Leer_Config(kGlobal, QStringLiteral("BzaFiscal"), 0);
    m->papel = Leer_Config(kGlobal, QStringLiteral("TamPapel"), 1);
    m->orientacion = Leer_Config(kGlobal, QStringLiteral("Orientacion"), 1);
    m->impLogo = Leer_Config(kGlobal, QStringLiteral("ImpLogo"), QStringLiteral("1"));
    for (int item = 0; item < Modelo::kItems; ++item)
        for (int d = 0; d < Modelo::kDatos; ++d)
            m->items[item][d] = Leer_Config(m->seccion, QString::number(item) + QLatin1String(kSufijos[d]), 1);
    guardado = m;
    return m;
}

// The logo of a scale, loaded again only when the settings or the program folder changed.
std::optional<Picture> logoDe(const Modelo &m, int nbalanza)
{
    struct Logo {
        quint64 version = 0;
        QString carpeta;
        int nbalanza = 0;
        std::optional<Picture> imagen;
    };
    thread_local std::optional<Logo> guardado;
    const QString carpeta = Paths::programFolder();
    if (guardado && guardado->version == m.version && guardado->carpeta == carpeta && guardado->nbalanza == nbalanza)
        return guardado->imagen;
    const QString nombre = QStringLiteral("Logo") + QString::number(nbalanza) + QStringLiteral(".gif");
    std::optional<Picture> imagen;
    if (Paths::fileExistsNoCase(carpeta, nombre))
        imagen = LoadPicture(Paths::resolveNoCase(carpeta, nombre));
    guardado = Logo{m.version, carpeta, nbalanza, imagen};
    return imagen;
}

// Paper and orientation of the page about to be printed. A setting the printer refuses, or
// one that is no number, leaves the rest of the set-up undone.
void prepararPagina(Printer &printer, const Modelo &m)
{
    try {
        const double papel = CDbl(m.papel);
        if (papel == 0 && !printer.setPaperSize(9))
            return;
        if (papel == 1 && !printer.setPaperSize(11))
            return;
        const double orientacion = CDbl(m.orientacion);
        if (orientacion == 0)
            printer.setOrientation(1);
        else if (orientacion == 1)
            printer.setOrientation(2);
    } catch (const RuntimeError &) {
    }
}

// The logo of the scale behind the ticket, at about 88 % of its natural size.
void imprimirLogo(Printer &printer, const Modelo &m, int nbalanza)
{
    if (!CBool(m.impLogo))
        return;
    if (const std::optional<Picture> logo = logoDe(m, nbalanza))
        printer.PaintPicture(*logo, 10, 10, logo->widthHimetric / 2.0, logo->heightHimetric / 2.0);
}

struct Copia {
    int pasada;
    int numero;
    int copias;
    const ValoresTicket &valores;
    const Modelo &modelo;
};

void imprimirItem(Printer &printer, const Copia &copia, int item)
{
    const auto leer = [&](Modelo::Dato dato) { return copia.modelo.dato(item, dato); };
    if (!CBool(leer(Modelo::E)))
        return;
    const double y = CDbl(leer(Modelo::Y));
    const double x = CDbl(leer(Modelo::X));
    const QString titulo = CBool(leer(Modelo::C)) ? Texto_Valor(leer(Modelo::T)) : QString();
    const QString fuente = Texto_Valor(leer(Modelo::F));
    const double tamanio = CDbl(leer(Modelo::S));
    const bool negrita = CBool(leer(Modelo::B));
    if (!seImprime(item, copia.pasada))
        return;

    if (esLinea(item)) {
        printer.setDrawWidth(3);
        printer.Line(240, y + 120, 11120, y + 120);
        return;
    }
    QString texto = titulo;
    if (item == 42) {
        texto += QString::number(copia.numero) + QStringLiteral(" de ") + QString::number(copia.copias);
    } else if (item == 43) {
        printer.EndLine();
        texto += observaciones(copia.valores[Casilla::Observaciones]);
    } else if (slotDe(item) >= 0) {
        texto += Texto_Ticket(copia.valores[slotDe(item)]);
        if ((item == 36 || item == 37) && CDbl(copia.modelo.bzaFiscal) != 0)
            texto += QStringLiteral(" kg");
    }
    Imprime_Texto(printer, x, y, texto, fuente, tamanio, negrita);
}

void imprimirCopias(Printer &printer, int pasada, int copias, const ValoresTicket &valores, int nbalanza)
{
    const std::shared_ptr<const Modelo> modeloLeido = modelo();
    const Modelo &m = *modeloLeido;
    for (int c = 1; c <= copias; ++c) {
        prepararPagina(printer, m);
        imprimirLogo(printer, m, nbalanza);
        const Copia copia{pasada, c, copias, valores, m};
        for (int item = 0; item < Modelo::kItems; ++item)
            imprimirItem(printer, copia, item);
        printer.NewPage();
    }
    printer.EndDoc();
}

} // namespace

QString Texto_Ticket(const QVariant &valor)
{
    switch (valor.typeId()) {
    case QMetaType::QDate:
        return Texto_Fecha_Ticket(valor.toDate());
    case QMetaType::QTime:
        return Texto_Hora(valor.toTime());
    case QMetaType::QDateTime:
        return Texto_Fecha_Ticket(valor.toDate()) + QLatin1Char(' ') + Texto_Hora(valor.toTime());
    default:
        return Texto_Valor(valor);
    }
}

void Imprime_Texto(Printer &printer, double X, double Y, const QString &texto, const std::optional<QString> &fuente,
                   std::optional<double> tamanio, std::optional<bool> negrita)
{
    if (fuente)
        printer.setFontName(*fuente);
    if (tamanio)
        printer.setFontSize(*tamanio);
    if (negrita)
        printer.setFontBold(*negrita);
    if (X != -1)
        printer.CurrentX = X;
    if (Y != -1)
        printer.CurrentY = Y;
    printer.Print(texto);
}

void Imprime_Ticket(int pasada, int copias, const ValoresTicket &valores, int nbalanza, const QObject *ventana)
{
    if (copias <= 0)
        return;
    Imprimir_O_Avisar(QStringLiteral("Imprime_Ticket"), ventana,
                      [&](Printer &printer) { imprimirCopias(printer, pasada, copias, valores, nbalanza); });
}
