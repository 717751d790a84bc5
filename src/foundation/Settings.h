#pragma once

#include <QString>
#include <QList>
#include <QPair>
#include <QVariant>

#include <optional>

// The one scrambling key of the program. A key from 0x80 to 0x9F turns printable Latin-1 into
// printable Latin-1 (0x20-0x7E and 0xA0-0xFF swap halves), so no value scrambles into a line
// break, a carriage return or a tab. Of those keys 0x8D alone also keeps every printable
// character from becoming a blank, which the settings file would trim at the start of a value
// (only the soft hyphen becomes one); "ò" becomes DEL, which the file holds as it is.
constexpr unsigned char CLAVE_CODIFICAR = 0x8D;

// Combines every character's Latin-1 code with `key` by exclusive or; applying it twice gives
// the text back. A number gives the scrambled form of its text, a null value the empty text.
QString Codificar(const QVariant &text, unsigned char key = CLAVE_CODIFICAR);

// The settings file's name.
extern const QString ARCHIVO_CONFIG;

// The settings file of a folder, its name matched without regard to case; the empty text when
// the folder holds none.
QString Archivo_Config(const QString &carpeta);

// Sections of the settings file read in more than one place.
inline const QString SECCION_GLOBAL = QStringLiteral("Global");
inline const QString SECCION_CONTROL = QStringLiteral("Control_Vehicular");
inline const QString SECCION_BASE_DATOS = QStringLiteral("BaseDeDatos");
// The section of scale profile row 1 to 9: "Comunicacion", "Comunicacion2" ... "Comunicacion9".
QString Seccion_Comunicacion(int fila);

// Reads one setting from the settings file in the working directory (each stored value carries one
// extra character that is dropped), or from the settings table when `fromTable` is set.
// The file is parsed once and read again only when it changed, whoever changed it.
// Gives `defaultValue` unchanged when the store holds nothing for the key, a null variant for
// an empty table value; scrambled last when `scrambled` is set.
QVariant Leer_Config(const QString &section, const QString &key, const QVariant &defaultValue, bool scrambled = false,
                     bool fromTable = false);

// A number that changes whenever what Leer_Config reads from the settings file may have changed
// (another working directory, another file, other contents), so that what a caller builds from
// many settings can be kept while the number stays.
quint64 Version_Config();

// Writes one setting: the value's text with "." appended into the settings file, or the value
// as it is into the settings table when `toTable` is set. The file write is silent on failure.
void Guardar_Config(const QString &section, const QString &key, const QVariant &value, bool scrambled = false,
                    bool toTable = false);

// Writes several settings of one section of the settings file at once, each as Guardar_Config
// writes it, in the order given. False when the file could not be written; `aviso`, when
// given, then receives what to tell the user: which file and why.
bool Guardar_Config_Seccion(const QString &section, const QList<QPair<QString, QVariant>> &values,
                            QString *aviso = nullptr);

// The text of a value as the settings file stores it.
QString Texto_Valor(const QVariant &value);

// A Yes/No setting read as the program always has: "True", "False", "Verdadero", "Falso" in
// any case, or a number (non-zero is yes). Anything else gives `defaultValue`.
bool Valor_Logico(const QVariant &value, bool defaultValue = false);

// Table mode of the settings store.
QVariant Leer_Config_Tabla(const QString &key, const QVariant &defaultValue);
void Guardar_Config_Tabla(const QString &key, const QVariant &value);

// Takes a number from a counter of the settings table ("Ticket", "Control"): reads it (1 when
// the row is missing) and stores it plus one, as one indivisible step for every workstation
// that shares the table. Throws RuntimeError, before anything is written, when the counter
// does not hold a 32-bit whole number below the largest one.
qint32 Tomar_Numero(const QString &contador);
// The same on a connection the caller keeps open to the database of the settings table.
qint32 Tomar_Numero(class Conexion &conexion, const QString &contador);

// The statement of the common take of Tomar_Numero on `motor`: one UPDATE of the settings
// table that advances the counter named by its "?" when it holds a plain whole number below the
// largest 32-bit one, and gives the stored value (the number taken plus one) as its only
// column; it changes nothing otherwise. `ademas` is a further condition of the take, in which
// "%1" stands for the number that would be taken; its own "?" come after the counter's.
enum class Motor;
QString Sentencia_Toma_Directa(Motor motor, const QString &ademas = QString());

// A take of Tomar_Numero that also gives `junto`, an SQL expression over the tables of the
// settings table's database in which "%1" stands for the number taken, from the same statement
// (one exchange with the server). A counter the one-statement take cannot advance (a missing
// row, a value that is not a plain number) is taken the careful way, without `junto`: the
// caller then asks for it on its own.
struct Numero_Tomado {
    qint32 numero = 0;
    std::optional<QVariant> junto;
};
Numero_Tomado Tomar_Numero_Junto(class Conexion &conexion, const QString &contador, const QString &junto);

// Sets a counter of the settings table to `nuevo` only while it still holds `esperado`, the
// value read from it before (a missing row holds "1", the number a take would give). False
// when another workstation changed the counter in between: it then keeps its value, which
// `actual` receives. Failures throw RuntimeError.
bool Fijar_Contador(const QString &contador, const QVariant &esperado, qint32 nuevo, QVariant &actual);
