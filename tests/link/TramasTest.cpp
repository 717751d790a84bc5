/*
 * Tests frame parsing by Recibir_Trama through Linea, a fake line that behaves like a serial port.
 * Linea hands characters out on request and raises an event whenever the threshold's worth waits.
 * Linea carries the waiting bytes, the in-frame flag and the threshold returned by each event into
 * the next call, so a frame split over several writes resumes where it stopped. The cases cover
 * fixed frames with identifier and flags, and configurable frames laid out by Config_Trama. They
 * also cover the lamp read from flags, weight texts that are not numbers, which settings are
 * valid, kinds that read nothing, and KVal's decimal point.
 */
#include "common/Indicador.h"
#include "link/Tramas.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Characters waiting on a port, handed out as it would, with its receive events raised while
// at least the threshold waits and the reader takes some.
class Linea : public Entrada
{
public:
    // Hands out up to k characters from the front, fewer when fewer wait, and an empty array when
    // none wait.
    QByteArray tomar(int k) override
    {
        const QByteArray part = waiting.left(k);
        waiting.remove(0, part.size());
        return part;
    }

    // One call to Recibir_Trama stands for one receive event, and the threshold it returns gates
    // the next one. For example, a 38-character fixed frame gives two events: with threshold 1 the
    // start character is read and 37 is returned, then the remaining 37 are read.
    QList<Recepcion> recibir(const QByteArray &data, int tipo, const Config_Trama &c = {})
    {
        waiting += data;
        QList<Recepcion> events;
        while (waiting.size() >= umbral) {
            const qsizetype before = waiting.size();
            const Recepcion r = Recibir_Trama(*this, tipo, c, enTrama);
            umbral = r.umbral;
            events << r;
            // If a parse took no characters, the same bytes would meet the threshold again
            // forever, so the loop stops.
            if (waiting.size() >= before)
                break;
        }
        return events;
    }

    // Keeps only the events that end a frame (valid, discarded or incomplete) and drops the ones
    // that merely took characters.
    QList<Recepcion> completas(const QByteArray &data, int tipo, const Config_Trama &c = {})
    {
        QList<Recepcion> out;
        for (const Recepcion &r : recibir(data, tipo, c))
            if (r.resultado != Recepcion::Nada)
                out << r;
        return out;
    }

    QByteArray waiting;
    // Passed by reference to every parse. The tests expect it to be false once a frame has been
    // read to its end.
    bool enTrama = false;
    // Starting at 1 means the first character that comes raises an event, as a start character
    // must.
    int umbral = 1;
};

// The end character defaults to ETX, and passing another value builds a frame that should be
// dropped.
QByteArray fija(const QString &peso, const QString &flags, char fin = ETX)
{
    return Trama_Fija_Prueba(QStringLiteral("IND-01"), peso, flags, fin);
}

TEST(TramaFija, WholeFramesOnlyAndInTwoEvents)
{
    Linea linea;
    const QList<Recepcion> events =
        linea.recibir(fija(QStringLiteral("   01234.5"), QStringLiteral("0000000000")), Trama_Fija);
    ASSERT_EQ(events.size(), 2) << "the start character, then the other 37";
    EXPECT_EQ(events[0].resultado, Recepcion::Nada);
    EXPECT_EQ(events[0].umbral, 37);
    const Recepcion &r = events[1];
    EXPECT_EQ(r.resultado, Recepcion::Valida);
    EXPECT_EQ(r.lectura.peso, QStringLiteral("   01234.5")) << "the weight text as it came";
    EXPECT_DOUBLE_EQ(r.lectura.valor, 1234.5);
    EXPECT_TRUE(r.lectura.verde);
    // The identifier field is ten characters wide, so "IND-01" comes back with four trailing
    // spaces.
    EXPECT_EQ(r.identificador, QStringLiteral("IND-01    "));
    // The threshold returns to 1 so the next frame's start character raises an event of its own.
    EXPECT_EQ(r.umbral, 1);
    EXPECT_FALSE(linea.enTrama);
    EXPECT_EQ(r.paso, 417);
}

TEST(TramaFija, NoiseSplitWritesAndBadEnds)
{
    Linea linea;
    // Characters between frames go one per event.
    QList<Recepcion> events = linea.recibir("xy\x03z", Trama_Fija);
    // Four characters outside a frame give four events and no result, including an end character
    // that arrives alone.
    EXPECT_EQ(events.size(), 4);
    for (const Recepcion &r : events)
        EXPECT_EQ(r.resultado, Recepcion::Nada);

    // A frame in three writes is read when its last character comes.
    const QByteArray frame = fija(QStringLiteral("      1500"), QStringLiteral("         0"));
    // The frame is split into 1, 20 and 17 characters, and only the third write completes it.
    EXPECT_TRUE(linea.completas(frame.left(1), Trama_Fija).isEmpty());
    EXPECT_TRUE(linea.completas(frame.mid(1, 20), Trama_Fija).isEmpty());
    QList<Recepcion> whole = linea.completas(frame.mid(21), Trama_Fija);
    ASSERT_EQ(whole.size(), 1);
    EXPECT_EQ(whole[0].lectura.peso, QStringLiteral("      1500"));

    // A wrong end character drops the frame; its identifier and flags were read all the same,
    // and the next frame is read normally.
    whole = linea.completas(fija(QStringLiteral("      9999"), QStringLiteral("0000000004"), 'X')
                                + fija(QStringLiteral("      2000"), QStringLiteral("0")),
                            Trama_Fija);
    // Both frames arrive in one write. The first is discarded because of its 'X' end, yet its
    // flags were parsed; the second is read as valid.
    ASSERT_EQ(whole.size(), 2);
    EXPECT_EQ(whole[0].resultado, Recepcion::Descartada);
    EXPECT_TRUE(whole[0].cuerpoFijo);
    EXPECT_EQ(whole[0].flags, QStringLiteral("0000000004"));
    EXPECT_EQ(whole[1].resultado, Recepcion::Valida);
    EXPECT_EQ(whole[1].lectura.peso, QStringLiteral("      2000"));
}

TEST(TramaFija, LampFromTheFlags)
{
    struct Case {
        const char *flags;
        std::optional<bool> verde;
    };
    // Blank text, letters and values beyond the 32-bit range, such as "9999999999" or
    // "-2147483649", give no lamp. Surrounding spaces, leading zeros, a sign and a fractional part
    // are all read.
    const Case cases[] = {
        {"0000000001", false},    {"0000000004", false}, {"0000000005", false},
        {"         1", false},    {"         5", false}, {"0000000000", true},
        {"0000000002", true},     {"         8", true},  {"   8      ", true},
        {"4.5", false},           {"1.5", true},         {"0.5", true},
        {"          ", {}},       {"ABC", {}},           {"9999999999", {}},
        {"2147483647", false},    {"-8", true},          {"-0000000004", false},
        {" -0000000001 ", false}, {"-2147483649", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Lampara_Flags(QString::fromLatin1(c.flags)), c.verde) << c.flags;
}

TEST(TramaFija, AFrameWhoseFlagsCannotBeReadCarriesOnlyItsWeight)
{
    Linea linea;
    // Blank or partly alphabetic flags leave the frame Incompleta, keeping its weight but carrying
    // no status. The same Linea is reused, which shows that the in-frame flag is cleared after
    // each frame.
    for (const QString &flags : {QStringLiteral("          "), QStringLiteral("12AB")}) {
        SCOPED_TRACE(flags.toStdString());
        const QList<Recepcion> r = linea.completas(fija(QStringLiteral("    1000.1"), flags), Trama_Fija);
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r[0].resultado, Recepcion::Incompleta);
        EXPECT_EQ(r[0].lectura.peso, QStringLiteral("    1000.1"));
        EXPECT_FALSE(r[0].lectura.conEstado);
        EXPECT_EQ(r[0].paso, 414) << "stopped at the lamp";
        EXPECT_FALSE(linea.enTrama);
    }
}

// What indicators send for an overload, an under-range or motion is a reading, not a failure:
// its text as it came, a red lamp whatever the status says, and no weight.
TEST(Recepcion, AWeightTextThatIsNoNumberIsAReadingWithoutWeight)
{
    Config_Trama c;
    c.Longitud = 13;
    c.Inicio_Status = 11;
    c.Status_OK = 32;
    struct Case {
        int tipo;
        QByteArray frame;
        QString peso;
    };
    // The fixed weight field is ten characters, so "------" comes back padded with spaces. The
    // configurable frames use the default weight position 1 to 10, with the status at 11.
    const Case cases[] = {
        {Trama_Fija, fija(QStringLiteral("        OL"), QStringLiteral("0")), QStringLiteral("        OL")},
        {Trama_Fija, fija(QStringLiteral("------"), QStringLiteral("2")), QStringLiteral("------    ")},
        {Trama_Configurable, QByteArray("\x02") + "    OL    \x20\x03", QStringLiteral("    OL    ")},
        {Trama_Configurable, QByteArray("\x02") + "  12kg 45  \x03", QStringLiteral("  12kg 45 ")},
    };
    for (const Case &k : cases) {
        Linea linea;
        const QList<Recepcion> r = linea.completas(k.frame, k.tipo, c);
        ASSERT_EQ(r.size(), 1) << k.peso.toStdString();
        EXPECT_EQ(r[0].resultado, Recepcion::Valida);
        EXPECT_EQ(r[0].lectura.peso, k.peso);
        EXPECT_FALSE(r[0].lectura.numero);
        // The lamp is red even where the status alone would read green. For example, flags "0"
        // give green in the lamp table, but not here.
        EXPECT_FALSE(r[0].lectura.verde);
        EXPECT_EQ(r[0].lectura.valor, 0);
        EXPECT_FALSE(linea.enTrama) << "the reader is ready for the next frame";
        EXPECT_EQ(r[0].umbral, 1);
    }
}

TEST(TramaConfigurable, TheExampleOfLength13)
{
    Config_Trama c;
    c.Longitud = 13;
    c.Inicio_Peso = 1;
    c.Longitud_Peso = 10;
    c.Inicio_Status = 11;
    c.Status_OK = 32;
    ASSERT_TRUE(Config_Trama_Invalida(c).isEmpty());
    Linea linea;
    QList<Recepcion> events = linea.recibir(QByteArray("\x02") + "  12345.50 \x03", Trama_Configurable, c);
    ASSERT_EQ(events.size(), 2);
    // The frame is 13 characters long. Once the start character is taken, 12 remain: ten weight
    // characters, the status and the end character.
    EXPECT_EQ(events[0].umbral, 12);
    EXPECT_EQ(events[1].resultado, Recepcion::Valida);
    EXPECT_EQ(events[1].lectura.peso, QStringLiteral("  12345.50"));
    EXPECT_TRUE(events[1].lectura.verde);
    EXPECT_FALSE(events[1].cuerpoFijo) << "a configurable frame has no identifier and flags";

    events = linea.recibir(QByteArray("\x02") + "  12345.50A\x03", Trama_Configurable, c);
    ASSERT_EQ(events.size(), 2);
    // A status other than Status_OK turns the lamp red, while the weight is still read.
    EXPECT_FALSE(events[1].lectura.verde);

    events = linea.recibir(QByteArray("\x02") + "  12345.50 \x04", Trama_Configurable, c);
    ASSERT_EQ(events.size(), 2);
    // An end character other than the configured one discards the frame.
    EXPECT_EQ(events[1].resultado, Recepcion::Descartada);
}

TEST(TramaConfigurable, WithoutStatusPositionTheLampIsGreen)
{
    Config_Trama c; // the defaults: 12 characters, weight 1-10, no status position
    ASSERT_TRUE(Config_Trama_Invalida(c).isEmpty());
    Linea linea;
    // With the default length of 12, the frame is a start character, ten weight characters and an
    // end character.
    const QList<Recepcion> r = linea.completas(QByteArray("\x02") + "    740.00\x03", Trama_Configurable, c);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].resultado, Recepcion::Valida);
    EXPECT_TRUE(r[0].lectura.verde);
    EXPECT_DOUBLE_EQ(r[0].lectura.valor, 740);
}

TEST(TramaConfigurable, SettingsThatAddressNoCharacter)
{
    auto with = [](auto change) {
        Config_Trama c;
        change(c);
        return Config_Trama_Invalida(c).isEmpty();
    };
    EXPECT_TRUE(with([](Config_Trama &) {}));
    EXPECT_TRUE(with([](Config_Trama &c) { c.Inicio_Status = -3; })) << "below 1: no status character";
    // With the default length of 12, positions 1 to 10 form the body, so status 10 is accepted and
    // 11, which falls on the end character, is refused.
    EXPECT_TRUE(with([](Config_Trama &c) { c.Inicio_Status = 10; }));
    EXPECT_TRUE(with([](Config_Trama &c) { c.Longitud_Peso = 40; })) << "a weight cut short by the body";
    EXPECT_FALSE(with([](Config_Trama &c) { c.Inicio_Status = 11; }));
    EXPECT_FALSE(with([](Config_Trama &c) { c.Inicio_Peso = 0; }));
    EXPECT_FALSE(with([](Config_Trama &c) { c.Inicio_Peso = 11; }));
    EXPECT_FALSE(with([](Config_Trama &c) { c.Longitud_Peso = 0; }));
    // A length of 2 leaves room for only the start and end characters.
    EXPECT_FALSE(with([](Config_Trama &c) { c.Longitud = 2; }));
    // The start value 256 and the end value -1 lie outside one byte, and both are refused.
    EXPECT_FALSE(with([](Config_Trama &c) { c.Inicio = 256; }));
    EXPECT_FALSE(with([](Config_Trama &c) { c.Fin = -1; }));
    EXPECT_FALSE(with([](Config_Trama &c) {
        c.Inicio_Status = 1;
        c.Status_OK = 300;
    }));
    EXPECT_TRUE(with([](Config_Trama &c) { c.Status_OK = 300; })) << "unused without a status position";
}

TEST(Recepcion, OtherKindsReadNothing)
{
    Linea linea;
    // A training-mode kind gives one event and consumes nothing, so all four characters stay
    // waiting and the loop in recibir stops.
    const QList<Recepcion> r = linea.recibir("\x02"
                                             "abc",
                                             Modo_Entrenamiento);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(linea.waiting.size(), 4);

    Config_Trama refused;
    refused.Inicio_Peso = 0;
    Linea configurable;
    configurable.recibir("\x02"
                         "abc",
                         Trama_Configurable, refused);
    EXPECT_EQ(configurable.waiting.size(), 4) << "settings that address no character read nothing";
}

TEST(KVal, APointIsTheDecimalSeparatorInEveryLocale)
{
    EXPECT_EQ(KVal(QString()), 0);
    EXPECT_DOUBLE_EQ(KVal(QStringLiteral("  001234.5")), 1234.5);
    // A Spanish (Argentina) default locale uses a comma, yet the point is still read as the
    // decimal separator.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    EXPECT_DOUBLE_EQ(KVal(QStringLiteral("  001234.5")), 1234.5);
    EXPECT_DOUBLE_EQ(KVal(QStringLiteral("    740.00")), 740);
    // The English (US) default is restored so later tests do not run under the Spanish locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

} // namespace
