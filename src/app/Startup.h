#pragma once

#include <QDate>
#include <QLocale>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class frmMain;
class QTranslator;

// Starts the program: reads the table addresses and date settings, checks the settings file,
// runs the first-run and login windows and shows the main window, which it hands to the caller
// to keep for the run. Nothing when the program must end at once.
std::unique_ptr<frmMain> Main();

// The locale the program runs in: the system's own, or Spanish (Argentina), the language of the
// program's texts, where the system names none (C or POSIX).
QLocale Idioma_Programa(const QLocale &sistema);
// Sets the program's locale for the system's (Idioma_Programa) and, through `textosQt`, which
// must live as long as the program runs in it, puts Qt's own texts in Spanish: the standard
// buttons of its dialogs ("Sí", "Cancelar") too.
void Fijar_Idioma(const QLocale &sistema, QTranslator &textosQt);

// Why the program cannot open its windows with these command-line arguments and this
// environment: the platform Qt would use needs a display that is not there. The empty text
// when nothing is missing.
QString Falta_Sesion_Grafica(const QStringList &argumentos, const QProcessEnvironment &entorno);

// Reads the table addresses of section "BaseDeDatos" and the date settings of section "global".
void Leer_Direcciones();

// A date typed as the user's locale writes it (day, month and year in the order of its short
// date form, any separator, two-digit years as 1930 to 2029); a day and month that cannot be
// in that order are tried the other way round. An invalid date when the text is no date.
QDate Fecha_Desde_Texto(const QString &texto);

// Shows one of start-up's modal windows by name ("frmLogin2", "frmLogin1") and gives its OK
// once it has closed. Tests replace it to script the windows; an empty one restores them.
using Ventana_Modal = std::function<bool(const QString &nombre)>;
void Fijar_Ventana_Modal(Ventana_Modal ventana);
