#include "records/ReimpresionTicket.h"

#include "common/TestDatabase.h"
#include "foundation/Globals.h"
#include "platform/RuntimeError.h"

namespace {

const QDateTime kAhora(QDate(2026, 12, 14), QTime(16, 45, 30));

Reporte_Mostrado registro()
{
    Reporte_Mostrado r;
    r.dato = {
        {3, "123"}, {4, QString(40, QLatin1Char('R'))}, {5, "30-12345678-9"}, {6, "DESTINO SA"}, {7, "30-2"},
        {8, "TRANSPORTES DEL SUR"}, {9, "30-3"}, {10, "AB123CD"}, {11, "MAIZ"}, {12, "X1"}, {13, "X2"}, {14, "X3"},
        {15, "8:00:00 AM"}, {16, "12/13/26"}, {17, "12345"}, {18, "2345"}, {19, "10000"}, {20, "ACO12345"},
        {21, "JUAN PEREZ"}, {22, "123456789"}, {26, "X4"}, {27, "X5"}, {28, "X6"}, {33, "ANA"},
        {35, "4:30:00 PM"}, {36, "12/14/26"}, {40, "X7"}, {41, "X8"}, {42, "X9"},
    };
    return r;
}

TEST(ValoresReimpresion, EverySlotFromTheShownTexts)
{
    struct Case {
        QVariant fechaHora;
        const char *salida, *entrada;
    };
    for (const Case &c : {Case{"0", "4:30:00 PM", "12/14/26"}, Case{1, "12/14/26 - 4:30:00 PM", "12/13/26 - 8:00:00 AM"}}) {
        const ValoresTicket v = Valores_Reimpresion(registro(), c.fechaHora, QStringLiteral("DNI-ARGENTINA"), kAhora);
        const QMap<int, QString> esperado = {
            {1, ""}, {2, ""}, {3, "     123"}, {4, QString(25, QLatin1Char('R'))}, {5, "30-12345678-9"},
            {6, "DESTINO SA"}, {7, "30-2"}, {8, "TRANSPORTES DEL SUR"}, {9, "30-3"}, {10, "AB123CD"}, {11, "MAIZ"},
            {12, "X1"}, {13, "X2"}, {14, "X3"}, {15, c.salida}, {16, c.entrada}, {17, "   12345 kg"},
            {18, "    2345 kg"}, {19, "   10000 kg"}, {20, ""}, {26, "X4"}, {27, "X5"}, {28, "X6"},
            {29, "JUAN PEREZ"}, {30, "123456789"}, {31, "ACO12345"}, {33, "ANA"}, {34, ""},
            {38, "X7"}, {39, "X8"}, {40, "X9"}, {41, "14/12/2026 - 4:45:30 PM"}, {42, "ARGENTINA"}, {43, "DNI"},
        };
        for (int slot = 0; slot < 46; ++slot) {
            if (esperado.contains(slot))
                EXPECT_EQ(v[size_t(slot)].toString(), esperado[slot]) << "slot " << slot << " FechaHora " << c.fechaHora.toString().toStdString();
            else
                EXPECT_FALSE(v[size_t(slot)].isValid()) << "slot " << slot;
        }
        const Datos_Etiqueta e = Datos_De_Ticket(v);
        EXPECT_EQ(e.Bruto, QStringLiteral("   12345"));
        EXPECT_EQ(e.Fecha, QString::fromLatin1(c.entrada));
        EXPECT_EQ(e.Hora, QString::fromLatin1(c.salida));
        EXPECT_EQ(e.Columna2[5], QStringLiteral("123456789"));
    }
    EXPECT_THROW(Valores_Reimpresion(registro(), QStringLiteral("x"), QString(), kAhora), RuntimeError);
}

TEST(ValoresReimpresion, DriverInfoAndRemarks)
{
    struct Info {
        const char *info, *tipo, *nacionalidad;
    };
    for (const Info &c : {Info{"DNI-ARGENTINA", "DNI", "ARGENTINA"}, Info{" CEDULA ", "CEDULA", ""}, Info{"A-B-C", "A", "B-C"},
                          Info{"-", "", ""}, Info{"", "", ""}}) {
        const ValoresTicket v = Valores_Reimpresion(registro(), 0, QString::fromLatin1(c.info), kAhora);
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
    for (const Memo &m : {Memo{QStringLiteral("A\r\nB"), {"A", "B"}}, Memo{QStringLiteral("A\nB"), {"A", "B"}},
                          Memo{doce.join('\n'), doce.mid(0, 9)}}) {
        Reporte_Mostrado r = registro();
        r.observaciones = m.observaciones;
        const ValoresTicket v = Valores_Reimpresion(r, 0, QString(), kAhora);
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
    EXPECT_EQ(Info_Chofer(QStringLiteral("123456789")), QStringLiteral("DNI-ARGENTINA"));
    EXPECT_EQ(Info_Chofer(QStringLiteral("22")), QString()) << "a Null INFO";
    EXPECT_EQ(Info_Chofer(QStringLiteral("999")), QString()) << "no driver";
    EXPECT_EQ(Info_Chofer(QString()), QString()) << "no number: no lookup";
    EXPECT_THROW(Info_Chofer(QStringLiteral("ABC")), RuntimeError);
    Fijar_Tabla(QStringLiteral("Choferes"), QStringLiteral("Provider=SQLite;Data Source=") + path(QStringLiteral("sin/base.db")),
                QStringLiteral("choferes"));
    EXPECT_THROW(Info_Chofer(QStringLiteral("123456789")), std::exception);
}

} // namespace
