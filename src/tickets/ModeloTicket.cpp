/*
 * Keeps the layout of one ticket model in the settings: 39 text labels (table indices 0 to 25 and
 * 31 to 43) and five ruling lines, each with a fixed parking place and its sample text.
 * `ModeloTicket` starts with everything parked. `abrir` reads section "Ticket"n over that state,
 * and `guardar` writes it back in one pass and then checks every key by reading it again. The free
 * functions answer lookups on the fixed tables and on the active model's captions.
 */
#include "tickets/ModeloTicket.h"

#include "foundation/Settings.h"
#include "link/Conversion.h"

#include <QVariant>

#include <cmath>

namespace {

// Sample texts 8, 15 and 25 characters wide; the "kg" form matches the weight fields.
constexpr const char *X8 = "XXXXXXXX";
constexpr const char *X15 = "XXXXXXXXXXXXXXX";
constexpr const char *X25 = "XXXXXXXXXXXXXXXXXXXXXXXXX";
constexpr const char *X8kg = "XXXXXXXX kg";

// Text labels by index; entries 26 to 30 have no label.
const std::array<EtiquetaFija, 44> kTextos = {{
    {0, "Titulo 1", 1, "", 0, 18300},
    {1, "Titulo 2", 1, "", 0, 18500},
    {2, "Nro. de Ticket", 2, X8, 4440, 17100},
    {3, "Remitente", 2, X25, 0, 17300},
    {4, "CUIT Remitente", 2, X15, 4440, 17300},
    {5, "Destino", 2, X25, 0, 17500},
    {6, "CUIT Destino", 2, X15, 4440, 17500},
    {7, "Transporte", 2, X25, 0, 17700},
    {8, "CUIT Transporte", 2, X15, 4440, 17700},
    {9, "Patente", 2, X8, 4440, 17900},
    {10, "Producto", 2, X25, 0, 17100},
    {11, "Aux1", 2, X25, 0, 17900},
    {12, "Aux2", 2, X25, 4440, 18100},
    {13, "Aux3", 2, X25, 0, 18100},
    {14, "Salida (Hora)", 2, X8, 7680, 17900},
    {15, "Entrada (Fecha)", 2, X8, 7680, 17700},
    {16, "Peso Bruto", 3, X8kg, 7680, 17100},
    {17, "Tara", 3, X8kg, 7680, 17300},
    {18, "Peso Neto", 3, X8kg, 7680, 17500},
    {19, "Tara Manual", 3, "", 0, 18700},
    {28, "Chofer", 2, X25, 5520, 19500},
    {29, "Nro Documento", 2, X8, 5520, 19700},
    {30, "Acoplado", 2, X8, 3480, 18760},
    {25, "Aux4", 2, X25, 8640, 18520},
    {26, "Aux5", 2, X25, 8640, 18280},
    {27, "Aux6", 2, X25, 8640, 18040},
    {},
    {},
    {},
    {},
    {},
    {31, "Codigo de Aduana", 1, "", 0, 19100},
    {32, "L.O.T.", 1, "", 0, 19300},
    {33, "Certificado y Vencimiento Habilitación", 1, "", 0, 19500},
    {34, "Datos Vehículo", 1, "", 0, 19700},
    {35, "Cantidad (Aux7)", 2, X25, 1560, 19100},
    {36, "Tara Cont.(Aux8)", 2, X8kg, 1560, 19300},
    {37, "Peso Bruto (Aux9)", 2, X8kg, 1560, 19500},
    {38, "Fecha Hora (Aux10)", 2, X25, 1560, 19700},
    {39, "Nacionalidad", 2, X25, 5520, 19100},
    {40, "Tipo de Documento", 2, X25, 5520, 19300},
    {41, "Operador Balanza", 3, X15, 0, 19920},
    {42, "Copias", 3, X8, 0, 20120},
    {43, "Observaciones", 3, X25, 5520, 20120},
}};

// Every line has the same parking place; only the item number that keys its settings differs.
const std::array<EtiquetaFija, 5> kLineas = {{
    {20, "Linea", 0, "", 0, 18900},
    {21, "Linea", 0, "", 0, 18900},
    {22, "Linea", 0, "", 0, 18900},
    {23, "Linea", 0, "", 0, 18900},
    {24, "Linea", 0, "", 0, 18900},
}};

// The text labels in the order the store writes their items.
constexpr std::array<int, 39> kOrdenGuardar = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                               13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
                                               31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43};

// The settings key of an item, e.g. item 35 with "_Y" gives "35_Y".
QString clave(int item, const char *sufijo)
{
    return QString::number(item) + QLatin1String(sufijo);
}

// The caption an item from 31 to 43 takes when its model does not name one.
QString textoPorDefecto(int item)
{
    // Item 31 gives "Titulo 3" and 34 gives "Titulo 6"; items 35 to 40 give "Aux 7:" to "Aux 12:".
    if (item <= 34)
        return QStringLiteral("Titulo ") + QString::number(item - 28);
    if (item <= 40)
        return QStringLiteral("Aux ") + QString::number(item - 28) + QLatin1Char(':');
    if (item == 41)
        return QStringLiteral("Operador:");
    if (item == 42)
        return QStringLiteral("Copia ");
    return QStringLiteral("Observaciones:");
}

struct Lector {
    QString seccion;
    bool nuevos; // items 31 to 43, with defaults of their own

    // Old-style items read 1 for every missing key, whatever `nuevo` says.
    QVariant leer(int item, const char *sufijo, const QVariant &nuevo) const
    {
        return Leer_Config(seccion, clave(item, sufijo), nuevos ? nuevo : QVariant(1));
    }
};

// The "_E" flag decides the position: when it is false, top and left stay as the caller left them,
// which `abrir` has just set to the parking place.
void leerTexto(const Lector &lector, EtiquetaModelo &e, int item)
{
    if (CBool(lector.leer(item, "_E", 1))) {
        e.top = CLng(lector.leer(item, "_Y", 18000));
        e.left = CLng(lector.leer(item, "_X", 1));
    }
    // Captions, fonts and flags are read whether or not the label is on the page, so a parked
    // label keeps its look.
    e.texto = Texto_Valor(lector.leer(item, "_T", textoPorDefecto(item)));
    e.conTexto = CBool(lector.leer(item, "_C", 1));
    e.fuente = Texto_Valor(lector.leer(item, "_F", QStringLiteral("Courier")));
    e.tamanio = CDbl(lector.leer(item, "_S", 10));
    e.negrita = CBool(lector.leer(item, "_B", 0));
}

} // namespace

// Null for an index outside the table or for an entry whose item is negative.
const EtiquetaFija *Etiqueta_Texto(int label)
{
    if (label < 0 || label >= int(kTextos.size()) || kTextos[label].item < 0)
        return nullptr;
    return &kTextos[label];
}

// The bounds-checked `at`, so an index outside 0 to 4 throws std::out_of_range.
const EtiquetaFija &Etiqueta_Linea(int line)
{
    return kLineas.at(line);
}

// The same labels whose table kind is 1: the two titles and items 31 to 34.
bool Es_Titulo(int label)
{
    return label == 0 || label == 1 || (label >= 31 && label <= 34);
}

QString Nombre_Modelo(int n)
{
    return n == 5 ? QStringLiteral("T. FISCAL") : QStringLiteral("Ticket %1").arg(n);
}

// Reads the caption from the model chosen in ModTicket (model 1 when unset); a missing caption
// gives the text of the default 1.
QString Titulo_Modelo_Activo(int item)
{
    const QString modelo =
        QStringLiteral("Ticket")
        + Texto_Valor(Leer_Config(QStringLiteral("Global"), QStringLiteral("ModTicket"), QStringLiteral("1")));
    return Texto_Valor(Leer_Config(modelo, QString::number(item) + QStringLiteral("_T"), 1));
}

// A new model has every label and line at its parking place until `abrir` reads one.
ModeloTicket::ModeloTicket()
{
    aparcar();
}

QString ModeloTicket::seccion(int n)
{
    return QStringLiteral("Ticket") + QString::number(n);
}

// Labels 26 to 30 have no table entry and are left as they are.
void ModeloTicket::aparcarTexto(int label)
{
    if (const EtiquetaFija *fija = Etiqueta_Texto(label)) {
        textos[label].left = fija->parqueIzq;
        textos[label].top = fija->parqueSup;
    }
}

void ModeloTicket::aparcarLinea(int line)
{
    lineas[line].left = Etiqueta_Linea(line).parqueIzq;
    lineas[line].top = Etiqueta_Linea(line).parqueSup;
}

void ModeloTicket::aparcar()
{
    for (int label = 0; label < int(textos.size()); ++label)
        aparcarTexto(label);
    for (int line = 0; line < int(lineas.size()); ++line)
        aparcarLinea(line);
}

// Parking first means a label hidden by "_E" shows in the parking area, not at the place left by a
// model read earlier.
void ModeloTicket::abrir(int n)
{
    aparcar();
    const Lector antiguos{seccion(n), false};
    // Labels 20 to 25 are keyed by their table item (28, 29, 30, 25, 26, 27), not by their index.
    for (int label = 0; label <= 25; ++label)
        leerTexto(antiguos, textos[label], kTextos[label].item);

    const Lector nuevos{seccion(n), true};
    for (int label = 31; label <= 43; ++label) {
        leerTexto(nuevos, textos[label], label);
        // A model older than these items reads them as on the page at the default top.
        if (textos[label].top == 18000)
            aparcarTexto(label);
    }

    // Lines read the old defaults, so a line whose "_E" holds but whose "_Y" is missing lands at
    // top 1 with left 0.
    for (int line = 0; line < 5; ++line) {
        const int item = kLineas[line].item;
        EtiquetaModelo &e = lineas[line];
        if (CBool(antiguos.leer(item, "_E", 1))) {
            e.top = CLng(antiguos.leer(item, "_Y", 1));
            e.left = 0;
        }
        e.fuente = Texto_Valor(antiguos.leer(item, "_F", 1));
        e.tamanio = CDbl(antiguos.leer(item, "_S", 1));
        e.negrita = CBool(antiguos.leer(item, "_B", 1));
    }
}

// Returns false when the section cannot be written or when any key reads back different from what
// was written.
bool ModeloTicket::guardar(int n) const
{
    // One rewrite of the file for the whole model, keys in the order of the items below.
    QList<QPair<QString, QVariant>> claves;
    // Each item writes eight keys, 352 in all for the 39 labels and 5 lines.
    auto item = [&](int k, const EtiquetaModelo &e, const QString &texto, int left, bool conTexto) {
        claves.append({clave(k, "_T"), texto});
        claves.append({clave(k, "_E"), e.enPagina()});
        claves.append({clave(k, "_Y"), e.top});
        claves.append({clave(k, "_X"), left});
        claves.append({clave(k, "_C"), conTexto});
        claves.append({clave(k, "_F"), e.fuente});
        // The size is stored rounded: 10.4 is saved as 10 and 10.5 as 10, to even.
        claves.append({clave(k, "_S"), int(std::nearbyint(e.tamanio))});
        claves.append({clave(k, "_B"), e.negrita});
    };
    for (int label : kOrdenGuardar) {
        const EtiquetaModelo &e = textos[label];
        item(kTextos[label].item, e, e.texto, e.left, e.conTexto);
    }
    // Lines always store the caption "-", left 1 and the caption flag set, whatever their state
    // holds.
    for (int line = 0; line < 5; ++line)
        item(kLineas[line].item, lineas[line], QStringLiteral("-"), 1, true);

    const QString section = seccion(n);
    if (!Guardar_Config_Seccion(section, claves))
        return false;
    for (const auto &[key, valor] : claves) {
        // The profile reader drops leading blanks, so a caption that starts with one reads
        // back without it, as it always has.
        QString esperado = Texto_Valor(valor);
        while (esperado.startsWith(QLatin1Char(' ')) || esperado.startsWith(QLatin1Char('\t')))
            esperado.remove(0, 1);
        // A key missing after the write counts as a failure, even when the value written was
        // empty.
        const QVariant leido = Leer_Config(section, key, QVariant());
        if (!leido.isValid() || leido.toString() != esperado)
            return false;
    }
    return true;
}
