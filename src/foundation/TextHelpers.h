#pragma once

#include <QString>
#include <array>
#include <optional>

// The value of a text of digits alone (no more than 15, all a double holds exactly), a minus
// sign allowed before them and blanks around it: the form of nearly every weight and status an
// indicator sends, read alike under every locale. None for any other text.
std::optional<double> Numero_Digitos(QStringView text);

// A weight text of an indicator as Peso_Mostrado reads it, the empty text giving 0; any other
// text that is no weight throws RuntimeError.
double Valor_Decimal(const QString &text);

// The leading number of a text as searches and displays read it: blanks before it skipped, a
// sign, digits and one point as decimal separator, up to the first character that cannot
// continue it. A text that does not begin with a number gives 0. No exponent and no blank inside: "1e3" and "1 5" read 1, as a code typed into a
// search or a weight on a display never means more than its leading digits.
double Numero_Texto(const QString &text);

// A number typed into an entry box (a code, a DNI) as every record the program writes stores it,
// the weighing window's and the control station's alike: "0" put in front, blanks skipped
// anywhere, digits and one point as decimal separator whatever the locale, up to the first
// character that cannot continue it. So "" gives 0, " 12" 12, "12AB" 12 and "-5" 0.
double Numero_Registro(const QString &texto);

// The same reading without the "0" in front, so a leading sign counts ("-5" gives -5): a value
// typed as an answer (a load plan, the sixth auxiliary value).
double Numero_Con_Signo(const QString &texto);

// A code or document number typed or pasted into a lookup box: blanks around it fall away, then
// a whole number a key column can hold ("-" allowed, "+" not), or none. A text that is no whole
// number matches nothing and never reaches a query.
std::optional<qint32> Numero_Clave(const QString &texto);

// A weight typed into a box (the manual tare, the manual gross, the container's weight): the
// leading number of the text, an empty text or one of letters giving 0.
double Peso_Tecleado(const QString &texto);

// A weight as a display or an indicator shows it: blanks around it, a sign, digits and at most one
// decimal separator, a point or the user's locale's own. None for anything else: an exponent
// ("2e4"), digit grouping, letters, blanks inside. An indicator never sends those for a weight,
// so such a text is shown as it came and never taken as one.
std::optional<double> Peso_Mostrado(const QString &texto);

// A setting's number, as the program's conversions read a stored text: under the user's locale
// first, then with a point as decimal separator; blanks around it fall away. None for a text that
// is no number (letters, "nan", "inf").
std::optional<double> Numero_Ajuste(const QString &texto);

// A setting that must be a whole number (a switch, a choice, a position): a setting's number
// without a fraction and within 32 bits, or none.
std::optional<qint32> Entero_Ajuste(const QString &texto);

// A ticket number typed or shown as text: blanks around it fall away, then a whole number, or none.
std::optional<qint64> Numero_Ticket(const QString &texto);

// Mode "D" splits `first` at its first "-" (and leaves it trimmed); any other mode joins
// `first` and `second` with "-" into element 0.
std::array<QString, 3> Dato_Compuesto(QString &first, const QString &second, const QString &mode);

// Key filter of entry boxes: 0 letters, 1 digits, 2 decimal number with one separator
// (typed "." or "," becomes "."), 3 letters, digits and blank; Backspace passes in modes 0 to 3.
// Gives the code to keep, 0 for a refused key, and stores the same in `keyAscii`.
int Valida_Tecla(const QString &boxText, int &keyAscii, int mode);

class QKeyEvent;
// The character code a key press types (its Latin-1 code; 0x100 for any character outside
// Latin-1, an emoji of two units included), 0 when it types none: Tab, Shift+Tab and Delete type
// none, so that they keep their work in every filtered box.
int Codigo_Tecla(const QKeyEvent &tecla);

class QDate;
class QTime;
class QDateTime;

// A date, a time of day and a moment as the user's system writes them: the short date, the
// time with seconds, and the two joined by a blank.
QString Texto_Fecha(const QDate &date);
// A date as tickets, labels and the browsers they are reprinted from write it: 05/01/2027, day,
// month and the whole year, as an Argentine installation writes it. The user's short form
// (5/1/27) changes its width with the date and shifts the label printer's fixed columns.
QString Texto_Fecha_Ticket(const QDate &date);
QString Texto_Hora(const QTime &time);
// A date as a person types it: day, month and year in that order, as dd/mm/yy or dd/mm/yyyy
// (day and month of one or two digits, "/", "-" or "." between the parts) or as the digits
// alone (ddmmyy, ddmmyyyy). A year of two digits falls at most 20 years after today. Nothing
// for any other text and for a day the calendar does not have: the text is never made to mean
// another date.
std::optional<QDate> Fecha_Tecleada(const QString &texto);
QString Texto_Momento(const QDateTime &moment);

class QVariant;
// A stored value as the record windows, the browsers and every grid show it: numbers with every
// digit, the user's decimal separator and no thousands separator; dates as tickets print them
// (30/11/2026); times with seconds; Null as the empty text.
QString Texto_Dato(const QVariant &valor);
