#include "common/ProgramFolder.h"
#include "platform/RuntimeError.h"
#include "tickets/Etiquetadora.h"

#include <QFile>

namespace {

Datos_Etiqueta datos()
{
    Datos_Etiqueta d;
    d.Ticket = QStringLiteral("     123");
    d.Bruto = QStringLiteral(" 15000,5");
    d.Tara = QStringLiteral("    2660");
    d.Neto = QStringLiteral("   12340");
    d.Fecha = QStringLiteral("14/12/2026");
    d.Hora = QStringLiteral("09:05:07");
    d.Codigo.fill(QStringLiteral("0"));
    d.Columna1 = {QStringLiteral("REMITENTE SA"), QStringLiteral("ESPAÑA"), {}, {}, {}, {}, {}, {}, QStringLiteral("NUEVE")};
    d.Columna2[0] = QStringLiteral("20-1");
    d.LineaMemo = {QStringLiteral("PRIMERA"), QStringLiteral("SEGUNDA"), {}, {}, {}, {}, {},
                   QStringLiteral("OCTAVA"),  QStringLiteral("NOVENA")};
    return d;
}

TEST(PlantillaEtiqueta, FieldsBlocksAndBytes)
{
    struct Case {
        QByteArray plantilla;
        int pasada;
        QByteArray salida;
    };
    const Case cases[] = {
        // Weight fields: right-aligned, or zero-padded with the decimal separator dropped.
        {"[N 080]", 2, "   12340"},
        {"[N 087]", 2, "00012340"},
        {"[N 047]", 2, "2340"},
        {"[B 087]", 2, "00150005"},
        {"[T 060]", 1, "  2660"},
        {"[N 000]", 2, ""},
        // Number fields, the codes 1 to 8 only; a value without digits pads to zeros.
        {"[I 087]", 1, "00000123"},
        {"[C1037]", 1, "000"},
        {"[C8027]", 1, "00"},
        {"[C9087]", 1, ""},
        // Text fields, cut or padded; columns 1 to 9, remark lines 1 to 8.
        {"[D125]", 1, "REMITENTE SA             "},
        {"[D105]", 1, "REMIT"},
        {"[L208]", 1, "SEGUNDA "},
        {"[L806]", 1, "OCTAVA"},
        {"[L910]", 1, ""},
        {"[D905]", 1, "NUEVE"},
        {"[D010]", 1, ""},
        {"[E410]", 1, "          "},
        {"[E19]x", 1, "20-1     x"},
        // Date, time and the manual-tare note.
        {"[F][H]", 1, "14/12/202609:05:07"},
        {"[M]", 0, "Tara ingresada manualmente"},
        {"[M]", 2, ""},
        // Final-ticket blocks: kept for kinds 0 and 2, dropped with everything in them otherwise.
        {"{A[F]B", 2, "A14/12/2026B"},
        {"{A[F]B", 1, ""},
        {"x{A[N 080]}y", 1, "xy"},
        {"x{A}y{B}z", 0, "xAyBz"},
        {"x{A}y", 7, "xy"},
        // A "]" outside a tag is text, a "}" outside a block is dropped.
        {"a]b}c", 1, "a]bc"},
        // A number tag whose "]" stands at the fill digit skips on to the next "]".
        {"[I 05]", 1, "  123"},
        {"[I 05]abc]z", 1, "  123z"},
        // Other letters, lower case included, print nothing; a tag without "]" ends the output.
        {"[f]x[Q12]y", 1, "xy"},
        {"a[D125", 1, "aREMITENTE SA             "},
        {"a[", 1, "a"},
        // Control bytes pass unchanged; the texts go out as Latin-1.
        {QByteArray("\x02"
                    "L\r\n[D206]\x1b"
                    "E\r\n"),
         1,
         QByteArray("\x02"
                    "L\r\nESPA\xD1"
                    "A\x1b"
                    "E\r\n")},
        {QByteArray("\xA9\x80[D1]"), 1, QByteArray("\xA9\x80")},
    };
    const Datos_Etiqueta d = datos();
    for (const Case &c : cases)
        EXPECT_EQ(Plantilla_Etiqueta(c.plantilla, d, c.pasada), c.salida)
            << c.plantilla.toStdString() << " pass " << c.pasada;
}

TEST(PlantillaEtiqueta, ANegativeWidthFails)
{
    const Datos_Etiqueta d = datos();
    EXPECT_THROW(Plantilla_Etiqueta("[D1-5]", d, 1), RuntimeError);
    EXPECT_THROW(Plantilla_Etiqueta("[N -27]", d, 2), RuntimeError);
}

class TxTest : public ProgramFolderTest
{
};

TEST_F(TxTest, ReadsTheFileByteForByte)
{
    const QByteArray bytes("\x00\x01\xFF\r\n{", 6);
    writeFile(QStringLiteral("t.txt"), bytes);
    EXPECT_EQ(Tx(path(QStringLiteral("t.txt"))), bytes);
    EXPECT_TRUE(Tx(path(QStringLiteral("missing.txt"))).isEmpty());
}

} // namespace
