/*
 * Keeps a process-wide map from each table word to its connection string and table name, which
 * Fijar_Tabla fills and DataCS and DataTb read, alongside the run's shared date settings and login
 * values. Alguna_Base_Nombrada tries the words in Palabras_Tabla order and stops at the first
 * whose connection string reads.
 */
#include "foundation/Globals.h"

#include "platform/Conexion.h"

#include <QHash>

namespace {
struct TableAddress {
    QString connection;
    QString table;
};

QHash<QString, TableAddress> &addresses()
{
    // Built on the first call, so whatever order the files' statics start in, Fijar_Tabla never
    // writes to a map not yet constructed.
    static QHash<QString, TableAddress> map;
    return map;
}
} // namespace

const QStringList &Palabras_Tabla()
{
    static const QStringList words = {
        QStringLiteral("Clientes"),    QStringLiteral("Productos"), QStringLiteral("Operarios"),
        QStringLiteral("Pendientes"),  QStringLiteral("Reporte"),   QStringLiteral("Detalles"),
        QStringLiteral("Transportes"), QStringLiteral("Vehiculos"), QStringLiteral("Global"),
        QStringLiteral("Chasis"),      QStringLiteral("Acoplados"), QStringLiteral("TChasis"),
        QStringLiteral("TAcoplados"),  QStringLiteral("Choferes"),  QStringLiteral("Controlados"),
    };
    return words;
}

QString DataCS(const QString &word)
{
    // A word never fixed gives an empty string, here and in DataTb.
    return addresses().value(word).connection;
}

QString DataTb(const QString &word)
{
    return addresses().value(word).table;
}

void Fijar_Tabla(const QString &word, const QString &connection, const QString &table)
{
    // Fixing a word again replaces its earlier address.
    addresses()[word] = {connection, table};
}

bool Alguna_Base_Nombrada()
{
    for (const QString &word : Palabras_Tabla()) {
        try {
            CadenaConexion::leer(DataCS(word));
            return true;
        } catch (const std::exception &) {
            // No database in this one: the next may name one.
        }
    }
    return false;
}

const QString TITULO_PROGRAMA = QStringLiteral("Vorta");

QString Fecha_Frm = QStringLiteral("DD/MM/YYYY");
QString Fecha_Chr = QStringLiteral("#");
QString Fecha_Msk = QStringLiteral("##/##/####");
const QDate FECHA_POR_DEFECTO(1810, 5, 25);
QDate Fec_Defecto = FECHA_POR_DEFECTO;

QString Usuario_Actual;
QString Nivel_Usuario;
bool Lista_Abierta = false;
bool Resultado_Control = false;
bool Vehiculo_Nuevo = false;
