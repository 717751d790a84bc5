#include "foundation/Listado.h"

#include "common/RecordingPrinter.h"
#include "platform/RuntimeError.h"

#include <QDate>
#include <QFile>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A list of the numbers 1 to n, one a line.
Listado numeros(int n)
{
    Listado l;
    for (int i = 1; i <= n; ++i) {
        l.Valor_En(1, i);
        l.Fin_Linea();
    }
    return l;
}

TEST(ListadoDocumento, PlacesTextAtItsColumnOrOnTheNextLine)
{
    Listado l;
    l.Texto_En(3, QStringLiteral("AB")); // ends at column 4: column 5 still fits
    l.Texto_En(5, QStringLiteral("C"));
    l.Texto_En(6, QStringLiteral("D")); // exactly where the line stands
    l.Texto_En(2, QStringLiteral("E")); // the line is past column 2
    l.Texto_En(0, QStringLiteral("F")); // below 1 counts as 1
    l.Fin_Linea();
    EXPECT_EQ(l.Textos(), QStringList({QStringLiteral("  ABCD"), QStringLiteral(" E"), QStringLiteral("F")}));
}

TEST(ListadoDocumento, PrintsValuesAsTheProgramDoes)
{
    const struct {
        QVariant valor;
        const char *texto;
    } cases[] = {{QVariant(42), " 42 "},   {QVariant(qlonglong(-7)), "-7 "},
                 {QVariant(2.5), " 2.5 "}, {QVariant(QStringLiteral("ARENA")), "ARENA"},
                 {QVariant(), ""},         {QVariant(QMetaType(QMetaType::Int)), ""}};
    for (const auto &c : cases)
        EXPECT_EQ(Listado::Texto_Valor(c.valor), QString::fromLatin1(c.texto)) << c.texto;

    // A Null prints nothing but still moves the position, so what follows may break the line.
    Listado l;
    l.Valor_En(1, 1234567890);
    l.Valor_En(12, QStringLiteral("X"));
    l.Valor_En(20, QVariant());
    l.Valor_En(15, QStringLiteral("Y"));
    l.Fin_Linea();
    EXPECT_EQ(l.Textos(), QStringList({QStringLiteral(" 1234567890 "), QStringLiteral("           X"),
                                       QStringLiteral("              Y")}));
}

TEST(ListadoDocumento, EmptyLinesRulesAndStylesAreKept)
{
    Listado l;
    l.Fin_Linea();
    l.Regla();
    l.Fin_Linea();
    l.Subrayado(true);
    l.Texto_En(3, QStringLiteral("Codigo"));
    l.Subrayado(false);
    l.Negrita(true);
    l.Texto_En(20, QStringLiteral("Total"));
    l.Fin_Linea();
    l.Fin_Linea();
    const QList<Listado::Linea> lineas = l.Lineas();
    ASSERT_EQ(lineas.size(), 4);
    EXPECT_TRUE(lineas[0].textos.isEmpty());
    EXPECT_FALSE(lineas[0].regla);
    EXPECT_TRUE(lineas[1].regla);
    ASSERT_EQ(lineas[2].textos.size(), 2);
    EXPECT_TRUE(lineas[2].textos[0].subrayado);
    EXPECT_FALSE(lineas[2].textos[0].negrita);
    EXPECT_FALSE(lineas[2].textos[1].subrayado);
    EXPECT_TRUE(lineas[2].textos[1].negrita);
    EXPECT_TRUE(lineas[3].textos.isEmpty());
}

TEST(ListadoImpresion, TextsStandAtTheirCharacterColumnsAndLines)
{
    Listado l;
    l.Regla();
    l.Texto_En(1, QStringLiteral("---"));
    l.Fin_Linea();
    l.Fin_Linea();
    l.Subrayado(true);
    l.Texto_En(3, QStringLiteral("Codigo"));
    l.Subrayado(false);
    l.Valor_En(23, 7);

    RecordingDevice device;
    auto impresora = device.impresora();
    Imprimir_Listado(l, *impresora, FormatoListado{QStringLiteral("Courier"), 12, 5000, 2});

    const auto baselines = device.baselines();
    ASSERT_EQ(baselines.size(), 2);
    const double alto = baselines[1].second - baselines[0].second;
    EXPECT_GT(alto, 0);
    const auto primera = device.linea(1, baselines[0].second);
    const auto tercera = device.linea(1, baselines[1].second);
    ASSERT_EQ(primera.size(), 1);
    ASSERT_EQ(tercera.size(), 2);
    EXPECT_EQ(device.columna(primera[0]), 1);
    EXPECT_EQ(tercera[0].texto, QStringLiteral("Codigo"));
    EXPECT_EQ(device.columna(tercera[0]), 3);
    EXPECT_TRUE(tercera[0].fuente.underline());
    EXPECT_EQ(tercera[1].texto, QStringLiteral(" 7 "));
    EXPECT_EQ(device.columna(tercera[1]), 23);
    EXPECT_FALSE(tercera[1].fuente.underline());
    EXPECT_DOUBLE_EQ(tercera[0].fuente.pointSizeF(), 12);
    // The empty line between them keeps its height: two lines of the font from the first to the third.
    EXPECT_NEAR(alto, 2 * impresora->TextHeight(), 1);
    // The rule runs along the top of the first line, 5000 twips from the left edge.
    // (The underline of a heading is painted as a line of its own, under its text.)
    const auto regla = std::find_if(device.rayas.begin(), device.rayas.end(),
                                    [](const RecordingDevice::Raya &r) { return r.linea.length() > 1000; });
    ASSERT_NE(regla, device.rayas.end());
    EXPECT_EQ(regla->linea, QLineF(0, 0, 5000, 0));
    EXPECT_EQ(regla->grosor, 2);
    EXPECT_EQ(std::count_if(device.rayas.begin(), device.rayas.end(),
                            [](const RecordingDevice::Raya &r) { return r.linea.length() > 1000; }),
              1);
}

TEST(ListadoImpresion, AFullPageGoesOnOnTheNextWithoutAnEmptyPageAtTheEnd)
{
    const Listado l = numeros(30);
    // Room for about twelve lines of Courier 12 on a page.
    RecordingDevice device(11000, 3500);
    auto impresora = device.impresora();
    Imprimir_Listado(l, *impresora);
    EXPECT_EQ(device.textos.size(), 30);
    EXPECT_GE(device.paginas, 3);
    EXPECT_EQ(device.textos.last().pagina, device.paginas);
    for (const RecordingDevice::Texto &t : device.textos)
        EXPECT_LT(t.lugar.y(), 3500) << t.texto.toStdString();
}

TEST(ListadoImpresion, APrinterThatRefusesANewPageFails)
{
    const Listado l = numeros(30);
    RecordingDevice device(11000, 3500);
    auto impresora = device.impresora(1);
    EXPECT_THROW(Imprimir_Listado(l, *impresora), RuntimeError);
}

TEST(ListadoImpresion, RendersToAPdf)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString archivo = dir.filePath(QStringLiteral("lista.pdf"));
    Listado l;
    for (int i = 1; i <= 120; ++i) {
        l.Valor_En(1, i);
        l.Texto_En(12, QStringLiteral("PRODUCTO %1").arg(i));
        l.Fin_Linea();
    }
    {
        QPdfWriter pdf(archivo);
        pdf.setResolution(600);
        Printer impresora(&pdf);
        Imprimir_Listado(l, impresora);
    }
    QFile file(archivo);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray contenido = file.readAll();
    EXPECT_TRUE(contenido.startsWith("%PDF"));
    // 120 lines of 12 points do not fit on one page: the document has more than one.
    EXPECT_GE(contenido.count("/Type /Page\n") + contenido.count("/Type /Page\r") + contenido.count("/Type /Page "), 2);
}

} // namespace
