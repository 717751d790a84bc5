/*
 * Checks how a stored weighing row is turned into the reprint ticket's numbered slots, and how
 * those slots feed the label data. Valores_Reimpresion reads each column through a Campo_Fila
 * accessor and takes the remarks, a date-time mode, the driver's info text and the current moment.
 * Datos_De_Ticket then reads its fields back out of the slots. The last tests look up a driver's
 * info by document number in the Choferes table.
 */
#include "records/ReimpresionTicket.h"

#include "common/TestDatabase.h"
#include "foundation/Globals.h"
#include "platform/RuntimeError.h"

namespace {

// Fixed "now" so that slot 41 has a known value: "14/12/2026 - 4:45:30 PM".
const QDateTime kAhora(QDate(2026, 12, 14), QTime(16, 45, 30));

// A stored report row: each column's value as the database gives it.
QVariantMap registro()
{
    // The 40-character R_NOMBRE checks the cut to 25 characters in slot 4. The weights and DNI are
    // doubles, to check that they print without decimals.
    return {
        {"TICKET", 123},
        {"R_NOMBRE", QString(40, QLatin1Char('R'))},
        {"R_CUIT", "30-12345678-9"},
        {"D_NOMBRE", "DESTINO SA"},
        {"D_CUIT", "30-2"},
        {"T_NOMBRE", "TRANSPORTES DEL SUR"},
        {"T_CUIT", "30-3"},
        {"PATENTE", "AB123CD"},
        {"P_NOMBRE", "MAIZ"},
        {"AUX1", "X1"},
        {"AUX2", "X2"},
        {"AUX3", "X3"},
        {"HORA_1", QTime(8, 0)},
        {"FECHA_1", QDate(2026, 12, 13)},
        {"BRUTO", 12345.0},
        {"TARA", 2345.0},
        {"NETO", 10000.0},
        {"ACOPLADO", "ACO12345"},
        {"CHOFER", "JUAN PEREZ"},
        {"DNI", 123456789.0},
        {"AUX4", "X4"},
        {"AUX5", "X5"},
        {"AUX6", "X6"},
        {"OPERADOR", "ANA"},
        {"HORA_2", QTime(16, 30)},
        {"FECHA_2", QDate(2026, 12, 14)},
        {"AUX7", "X7"},
        {"AUX8", "X8"},
        {"AUX9", "X9"},
    };
}

Campo_Fila fila(const QVariantMap &columnas)
{
    // A column missing from the map gives an invalid QVariant, the default of QVariantMap::value.
    return [columnas](const QString &columna) { return columnas.value(columna); };
}

TEST(ValoresReimpresion, EverySlotFromTheShownTexts)
{
    // With mode "0", slot 15 holds only the exit time and slot 16 the exit date. With mode 1, they
    // hold the exit and entry date and time.
    struct Case {
        QVariant fechaHora;
        const char *salida, *entrada;
    };
    for (const Case &c :
         {Case{"0", "4:30:00 PM", "14/12/2026"}, Case{1, "14/12/2026 - 4:30:00 PM", "13/12/2026 - 8:00:00 AM"}}) {
        const ValoresTicket v =
            Valores_Reimpresion(fila(registro()), QString(), c.fechaHora, QStringLiteral("DNI-ARGENTINA"), kAhora);
        // Padding traced: the ticket 123 right-aligned in 8 characters is "     123", and 12345
        // becomes "   12345 kg". DNI-ARGENTINA splits into 43 "DNI" and 42 "ARGENTINA".
        const QMap<int, QString> esperado = {
            {1, ""},
            {2, ""},
            {3, "     123"},
            {4, QString(25, QLatin1Char('R'))},
            {5, "30-12345678-9"},
            {6, "DESTINO SA"},
            {7, "30-2"},
            {8, "TRANSPORTES DEL SUR"},
            {9, "30-3"},
            {10, "AB123CD"},
            {11, "MAIZ"},
            {12, "X1"},
            {13, "X2"},
            {14, "X3"},
            {15, c.salida},
            {16, c.entrada},
            {17, "   12345 kg"},
            {18, "    2345 kg"},
            {19, "   10000 kg"},
            {20, ""},
            {26, "X4"},
            {27, "X5"},
            {28, "X6"},
            {29, "JUAN PEREZ"},
            {30, "123456789"},
            {31, "ACO12345"},
            {33, "ANA"},
            {34, ""},
            {38, "X7"},
            {39, "X8"},
            {40, "X9"},
            {41, "14/12/2026 - 4:45:30 PM"},
            {42, "ARGENTINA"},
            {43, "DNI"},
        };
        // Every slot not listed, 0 and 45 included, must be left invalid rather than empty.
        for (int slot = 0; slot < 46; ++slot) {
            if (esperado.contains(slot))
                EXPECT_EQ(v[size_t(slot)].toString(), esperado[slot])
                    << "slot " << slot << " FechaHora " << c.fechaHora.toString().toStdString();
            else
                EXPECT_FALSE(v[size_t(slot)].isValid()) << "slot " << slot;
        }
        // The label reads Fecha from slot 16, Hora from slot 15, and Bruto without the " kg"
        // suffix.
        const Datos_Etiqueta e = Datos_De_Ticket(v);
        EXPECT_EQ(e.Bruto, QStringLiteral("   12345"));
        EXPECT_EQ(e.Fecha, QString::fromLatin1(c.entrada));
        EXPECT_EQ(e.Hora, QString::fromLatin1(c.salida));
        EXPECT_EQ(e.Columna2[5], QStringLiteral("123456789"));
    }
    // A mode that is not a number is rejected with a RuntimeError.
    EXPECT_THROW(Valores_Reimpresion(fila(registro()), QString(), QStringLiteral("x"), QString(), kAhora), RuntimeError);
}

TEST(ValoresReimpresion, DriverInfoAndRemarks)
{
    struct Info {
        const char *info, *tipo, *nacionalidad;
    };
    // The info splits at the first '-' only and is trimmed. "A-B-C" gives type "A" and nationality
    // "B-C", and text without a dash is all type.
    for (const Info &c : {Info{"DNI-ARGENTINA", "DNI", "ARGENTINA"}, Info{" CEDULA ", "CEDULA", ""},
                          Info{"A-B-C", "A", "B-C"}, Info{"-", "", ""}, Info{"", "", ""}}) {
        const ValoresTicket v = Valores_Reimpresion(fila(registro()), QString(), 0, QString::fromLatin1(c.info), kAhora);
        EXPECT_EQ(v[43].toString(), QString::fromLatin1(c.tipo)) << c.info;
        EXPECT_EQ(v[42].toString(), QString::fromLatin1(c.nacionalidad)) << c.info;
    }

    struct Memo {
        QString observaciones;
        QStringList lineas;
    };
    QStringList doce;
    for (int n = 1; n <= 12; ++n)
        doce << QStringLiteral("L%1").arg(n);
    // Both line endings split the remarks. Twelve lines keep only the first nine, while Memo keeps
    // every line with its breaks made "\r\n".
    for (const Memo &m : {Memo{QStringLiteral("A\r\nB"), {"A", "B"}}, Memo{QStringLiteral("A\nB"), {"A", "B"}},
                          Memo{doce.join('\n'), doce.mid(0, 9)}}) {
        const ValoresTicket v = Valores_Reimpresion(fila(registro()), m.observaciones, 0, QString(), kAhora);
        const Datos_Etiqueta e = Datos_De_Ticket(v);
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(e.LineaMemo[size_t(i)], m.lineas.value(i)) << m.observaciones.toStdString() << " line " << i;
        EXPECT_EQ(e.Memo, QString(m.observaciones).replace("\r\n", "\n").replace("\n", "\r\n"));
    }
}

class InfoChoferTest : public DatabaseTest
{
};

TEST_F(InfoChoferTest, TheDriverOfTheShownDocumentNumber)
{
    base->ejecutar(QStringLiteral("INSERT INTO Choferes (DNI, NOMBRE, INFO) VALUES (123456789, 'JUAN', 'DNI-ARGENTINA')"));
    base->ejecutar(QStringLiteral("INSERT INTO Choferes (DNI, NOMBRE) VALUES (22, 'SIN INFO')"));
    EXPECT_EQ(Info_Chofer(123456789), QStringLiteral("DNI-ARGENTINA"));
    EXPECT_EQ(Info_Chofer(22), QString()) << "a Null INFO";
    EXPECT_EQ(Info_Chofer(999), QString()) << "no driver";
    // A zero number returns empty without querying, even where a row might match.
    EXPECT_EQ(Info_Chofer(0), QString()) << "no number: no lookup";
    // Points Choferes at a database file in a folder that does not exist, so the next lookup fails
    // to read.
    Fijar_Tabla(QStringLiteral("Choferes"),
                QStringLiteral("Provider=SQLite;Data Source=") + path(QStringLiteral("sin/base.db")),
                QStringLiteral("choferes"));
    // A read failure surfaces as an exception, unlike a missing driver, which gives an empty text.
    EXPECT_THROW(Info_Chofer(123456789), std::exception);
}

} // namespace
