/*
 * Checks the text helpers: the many rules that read a number from a text, Valor_Decimal,
 * Dato_Compuesto's joining and splitting, Valida_Tecla's key filtering and Texto_Hora. LocaleScope
 * sets the default QLocale for one scope and puts the former one back on leaving, so the
 * locale-sensitive rules can be tried under a point locale and a comma locale without one test's
 * locale reaching the next. The table in EveryRuleReadsEveryTextOneWay sets the rules side by side
 * over the same texts, so a change to one rule shows as a single differing cell.
 */
#include "foundation/TextHelpers.h"
#include "platform/RuntimeError.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>
#include <optional>
#include <gtest/gtest.h>

namespace {

class LocaleScope
{
public:
    // QLocale() here is the default in force before the switch; the destructor restores it even
    // when an assertion fails.
    explicit LocaleScope(const QLocale &locale) : previous_(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(previous_); }

private:
    QLocale previous_;
};

const QLocale kPointLocale(QLocale::English, QLocale::UnitedStates);
const QLocale kCommaLocale(QLocale::Spanish, QLocale::Argentina);

// Blanks are skipped, an optional sign and one point are read, and reading stops at the first
// other character: a comma ends it ("12,5" is 12), an exponent is not read ("1e3" is 1) and an
// inner blank ends it ("1 5" is 1).
TEST(Numero_Texto, ReadsTheLeadingNumberWithAPoint)
{
    const struct {
        const char *text;
        double value;
    } cases[] = {
        {"", 0},
        {"abc", 0},
        {"0", 0},
        {"15", 15},
        {"15abc", 15},
        {"  7", 7},
        {"12.5", 12.5},
        {"12,5", 12},
        {"1.2.3", 1.2},
        {"-3", -3},
        {"+4", 4},
        {".5", 0.5},
        {"-", 0},
        {"x15", 0},
        {"1e3", 1},
        {"1 5", 1},
        {"\t-2.5x", -2.5},
        {"Error !   ", 0},
        {"     45501", 45501},
        {"   45500.5", 45500.5},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(Numero_Texto(QString::fromLatin1(c.text)), c.value) << c.text;
}

// Every rule that reads a number from a text, over the same texts, under the program's home
// locale (comma as decimal separator, point as group separator). None: the rule finds no number.
TEST(ReglasDeNumeros, EveryRuleReadsEveryTextOneWay)
{
    using L = std::optional<double>;
    const L no = std::nullopt;
    // A throw from Valor_Decimal counts as finding no number.
    const auto decimal = [](const QString &t) -> L {
        try {
            return Valor_Decimal(t);
        } catch (const RuntimeError &) {
            return std::nullopt;
        }
    };
    // Turns the optional-like result of a rule into an optional double, so all columns compare
    // alike.
    const auto opcional = [](const auto &n) -> L { return n ? L(double(*n)) : std::nullopt; };
    const struct {
        const char *texto;
        L inicial, registro, conSigno, clave, tecleado, mostrado, ajuste, enteroAjuste, ticket, valorDecimal;
    } filas[] = {
        // text          leading  record  signed  lookup  typed   shown   setting whole   ticket  decimal
        {" 12", 12, 12, 12, 12, 12, 12, 12, 12, 12, 12},
        {"1 2", 1, 12, 12, no, 1, no, no, no, no, no},
        {"1e3", 1, 1, 1, no, 1, no, 1000, 1000, no, no},
        {"+5", 5, 0, 5, no, 5, 5, 5, 5, 5, 5},
        {"12,5", 12, 12, 12, no, 12, 12.5, 12.5, no, no, 12.5},
        {"12.5", 12.5, 12.5, 12.5, no, 12.5, 12.5, 12.5, no, no, 12.5},
        {"", 0, 0, 0, no, 0, no, no, no, no, 0},
        {"abc", 0, 0, 0, no, 0, no, no, no, no, no},
        {"2147483648", 2147483648.0, 2147483648.0, 2147483648.0, no, 2147483648.0, 2147483648.0, 2147483648.0, no,
         2147483648.0, 2147483648.0},
    };
    // The whole table holds under the comma locale.
    LocaleScope casa(kCommaLocale);
    for (const auto &f : filas) {
        const QString t = QString::fromLatin1(f.texto);
        EXPECT_EQ(L(Numero_Texto(t)), f.inicial) << "leading reading of '" << f.texto << "'";
        EXPECT_EQ(L(Numero_Registro(t)), f.registro) << "code stored from '" << f.texto << "'";
        EXPECT_EQ(L(Numero_Con_Signo(t)), f.conSigno) << "signed answer '" << f.texto << "'";
        EXPECT_EQ(opcional(Numero_Clave(t)), f.clave) << "code looked up from '" << f.texto << "'";
        EXPECT_EQ(L(Peso_Tecleado(t)), f.tecleado) << "typed weight '" << f.texto << "'";
        EXPECT_EQ(Peso_Mostrado(t), f.mostrado) << "displayed weight '" << f.texto << "'";
        EXPECT_EQ(Numero_Ajuste(t), f.ajuste) << "setting '" << f.texto << "'";
        EXPECT_EQ(opcional(Entero_Ajuste(t)), f.enteroAjuste) << "whole setting '" << f.texto << "'";
        EXPECT_EQ(opcional(Numero_Ticket(t)), f.ticket) << "ticket number '" << f.texto << "'";
        EXPECT_EQ(decimal(t), f.valorDecimal) << "point-written number '" << f.texto << "'";
    }
}

TEST(ValorDecimal, ReadsPointTextsUnderEitherLocale)
{
    // Under both locales a point is the decimal separator, blanks and leading zeros are allowed,
    // "-0" keeps its sign, and more digits than a double holds are rounded rather than refused;
    // letters, two points, nan and infinities throw.
    for (const QLocale &locale : {kPointLocale, kCommaLocale}) {
        LocaleScope scope(locale);
        EXPECT_DOUBLE_EQ(Valor_Decimal(""), 0);
        EXPECT_DOUBLE_EQ(Valor_Decimal("12.5"), 12.5) << locale.name().toStdString();
        EXPECT_DOUBLE_EQ(Valor_Decimal("  32000"), 32000);
        EXPECT_DOUBLE_EQ(Valor_Decimal("-40"), -40);
        EXPECT_DOUBLE_EQ(Valor_Decimal(" 0012000 "), 12000);
        EXPECT_TRUE(std::signbit(Valor_Decimal("-0"))) << "a negative zero stays negative";
        EXPECT_DOUBLE_EQ(Valor_Decimal("12345678901234567890123"), 12345678901234567890123.0)
            << "more digits than a double holds";
        EXPECT_DOUBLE_EQ(Valor_Decimal("999999999999999"), 999999999999999.0);
        EXPECT_THROW(Valor_Decimal("abc"), RuntimeError);
        EXPECT_THROW(Valor_Decimal("1.2.3"), RuntimeError);
        for (const char *letters : {"nan", "inf", "-inf"})
            EXPECT_THROW(Valor_Decimal(letters), RuntimeError) << letters;
    }
    LocaleScope comma(kCommaLocale);
    // Under the comma locale a comma is read as the separator as well.
    EXPECT_DOUBLE_EQ(Valor_Decimal("12,5"), 12.5) << "a comma is the separator of a comma locale";
}

// With any mode but "D" the first two texts are trimmed and joined by a hyphen into part 0, and
// the first argument is left untouched; only "D" splits.
TEST(DatoCompuesto, JoinsAndSplits)
{
    QString first = "DNI ";
    EXPECT_EQ(Dato_Compuesto(first, " ARG", "A"), (std::array<QString, 3>{"DNI-ARG", "", ""}));
    EXPECT_EQ(first, "DNI ") << "joining changes no argument";
    EXPECT_EQ(Dato_Compuesto(first, " ARG", "d")[0], "DNI-ARG") << "only an upper-case D splits";

    struct Split {
        QString input;
        std::array<QString, 3> parts;
        QString left;
    };
    // Splitting trims the text in place and cuts it at the first hyphen into parts 1 and 2; a text
    // without a hyphen goes whole into parts 0 and 1.
    const QList<Split> splits = {
        {"  DNI-ARG ", {"", "DNI", "ARG"}, "DNI-ARG"},
        {"DNI", {"DNI", "DNI", ""}, "DNI"},
        {"A-B-C", {"", "A", "B-C"}, "A-B-C"},
        {"-X", {"", "", "X"}, "-X"},
        {"   ", {"", "", ""}, ""},
        {"", {"", "", ""}, ""},
    };
    for (Split s : splits) {
        QString text = s.input;
        EXPECT_EQ(Dato_Compuesto(text, "ignored", "D"), s.parts) << s.input.toStdString();
        EXPECT_EQ(text, s.left);
    }
}

// The key kept is returned and also written back through code; 0 means rejected.
TEST(ValidaTecla, FiltersKeysByMode)
{
    struct Key {
        int mode;
        QString box;
        int code;
        int kept;
    };
    const int enter = 13, escape = 27, backspace = 8, ctrlV = 22, enye = 0xF1, eAcute = 0xE9;
    // Mode 0 keeps unaccented letters and backspace, mode 1 only digits, mode 2 digits and one
    // separator, turning a comma into a point and refusing it when the box already has one, mode 3
    // unaccented letters, digits and space; mode 7 keeps nothing.
    const QList<Key> keys = {
        {0, "", 'a', 'a'},   {0, "", 'Z', 'Z'},   {0, "", '1', 0},
        {0, "", ' ', 0},     {0, "", enye, 0},    {0, "", backspace, backspace},
        {1, "", '7', '7'},   {1, "", 'a', 0},     {1, "", '.', 0},
        {1, "", '-', 0},     {2, "12", ',', '.'}, {2, "12", '.', '.'},
        {2, "12.5", ',', 0}, {2, "12,5", '.', 0}, {2, "", '-', 0},
        {2, "", '9', '9'},   {3, "", ' ', ' '},   {3, "", 'q', 'q'},
        {3, "", '4', '4'},   {3, "", eAcute, 0},  {3, "", 0xD1, 0},
        {3, "", '-', 0},     {7, "", 'a', 0},     {7, "", backspace, 0},
    };
    for (const Key &k : keys) {
        int code = k.code;
        EXPECT_EQ(Valida_Tecla(k.box, code, k.mode), k.kept) << "mode " << k.mode << " key " << k.code;
        EXPECT_EQ(code, k.kept);
    }
    for (int mode = 0; mode <= 3; ++mode) {
        // Enter, escape, ctrl-V and the other control codes listed are rejected in modes 0 to 3.
        for (int control : {enter, escape, ctrlV, 3, 24}) {
            int code = control;
            EXPECT_EQ(Valida_Tecla("", code, mode), 0) << "mode " << mode << " control " << control;
        }
    }
}

TEST(TextoHora, TheLongFormOfTheLocaleInUseWithoutItsZone)
{
    // In turns, so that a form kept from the locale before would show.
    const std::pair<QLocale, QString> casos[] = {
        {kPointLocale, "9:05:07 AM"}, {kCommaLocale, "09:05:07"}, {kPointLocale, "9:05:07 AM"}};
    for (const auto &[locale, texto] : casos) {
        LocaleScope scope(locale);
        // The point locale gives "9:05:07 AM" and the comma locale "09:05:07": the locale's long
        // time form, its zone left out.
        EXPECT_EQ(Texto_Hora(QTime(9, 5, 7)), texto) << locale.name().toStdString();
    }
}

} // namespace
