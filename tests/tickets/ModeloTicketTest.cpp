/*
 * Checks that a ticket model stored with guardar under a numbered section of Vorta.ini reads back
 * through abrir, and how the reader treats what it finds there. The tests cover the fixed order
 * keys are written in, the reader's defaults for an empty section, newer items parked when an
 * older section lacks them, truth values written as numbers or words, values that cannot be
 * converted, and a file that cannot be written. Each test works on the settings file in the
 * ProgramFolderTest folder.
 */
#include "common/ProgramFolder.h"
#include "foundation/Settings.h"
#include "platform/RuntimeError.h"
#include "tickets/ModeloTicket.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

using ModeloTicketTest = ProgramFolderTest;

// The round trip checks these labels only; items 26 to 30 are left out of the list.
const int kEtiquetas[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                          20, 21, 22, 23, 24, 25, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43};

// A label counts as parked when it sits at the parking place its Etiqueta_Texto entry gives.
void expectParked(const ModeloTicket &m, int label)
{
    EXPECT_EQ(m.textos[label].left, Etiqueta_Texto(label)->parqueIzq) << "label " << label;
    EXPECT_EQ(m.textos[label].top, Etiqueta_Texto(label)->parqueSup) << "label " << label;
}

TEST_F(ModeloTicketTest, AStoredModelLoadsBackTheSame)
{
    ModeloTicket m;
    m.textos[0] = {120, 0, QStringLiteral("ACME S.A."), true, QStringLiteral("Arial"), 14.25, true};
    m.textos[5] = {240, 1000, QStringLiteral("Destino:   "), false, QStringLiteral("Courier"), 10.5, false};
    m.textos[20] = {0, 16800, QStringLiteral("Chofer:"), true, QStringLiteral("Courier"), 11.5, false};
    m.textos[43] = {600, 2000, QStringLiteral("Obs.:"), true, QStringLiteral("Times"), 9.75, true};
    m.textos[33].texto = QStringLiteral("Habilitación");
    m.textos[7].top = 17000; // on no page: stored, then parked on loading
    m.lineas[2] = {0, 3000, QString(), true, QStringLiteral("Courier"), 9.75, false};

    ASSERT_TRUE(m.guardar(2));
    ModeloTicket leido;
    leido.abrir(2);

    for (int label : kEtiquetas) {
        const EtiquetaModelo &e = leido.textos[label];
        if (label == 7) {
            expectParked(leido, label);
        } else {
            EXPECT_EQ(e.left, m.textos[label].left) << "label " << label;
            EXPECT_EQ(e.top, m.textos[label].top) << "label " << label;
        }
        EXPECT_EQ(e.texto, m.textos[label].texto) << "label " << label;
        EXPECT_EQ(e.conTexto, m.textos[label].conTexto) << "label " << label;
        EXPECT_EQ(e.fuente, m.textos[label].fuente) << "label " << label;
        EXPECT_EQ(e.negrita, m.textos[label].negrita) << "label " << label;
    }
    // Sizes come back as whole numbers: 14.25 reads 14 and 9.75 reads 10, while the halves 10.5
    // and 11.5 read 10 and 12, so a half goes to the even neighbour; label 3, never set, reads 10.
    const std::pair<int, double> sizes[] = {{0, 14}, {5, 10}, {20, 12}, {43, 10}, {3, 10}};
    for (const auto &[label, size] : sizes)
        EXPECT_EQ(leido.textos[label].tamanio, size) << "label " << label;
    EXPECT_EQ(leido.lineas[2].top, 3000);
    EXPECT_EQ(leido.lineas[2].left, 0);
    EXPECT_EQ(leido.lineas[0].top, 18900);
    // In the file the value ends in a dot, which carries the trailing blanks of "Destino:   "
    // through the reader.
    EXPECT_EQ(Leer_Config("Ticket2", "5_T", 1).toString(), QStringLiteral("Destino:   "));
    EXPECT_TRUE(readFile("Vorta.ini").contains("\r\n5_T=Destino:   .\r\n"));
    // The file keeps label 7 as stored, E False and top 17000; the parking happens only when
    // loading.
    EXPECT_EQ(Leer_Config("Ticket2", "7_E", 1).toString(), QStringLiteral("False"));
    EXPECT_EQ(Leer_Config("Ticket2", "7_Y", 1).toString(), QStringLiteral("17000"));
}

TEST_F(ModeloTicketTest, ANewSectionListsItsKeysInTheStoreOrder)
{
    // A default model stored into a section the file does not have yet.
    ASSERT_TRUE(ModeloTicket().guardar(4));

    const QString file = QString::fromLatin1(readFile("Vorta.ini"));
    QStringList keys;
    // Each line starting "<item>_<letter>=" yields one key, in file order.
    const QRegularExpression line(QStringLiteral("^(\\d+_[A-Z])="), QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(file); it.hasNext();)
        keys << it.next().captured(1);
    // 44 items with 8 keys each, 352 keys in all.
    ASSERT_EQ(keys.size(), 44 * 8);
    // Within an item the letters follow the order T, E, Y, X, C, F, S, B.
    const QStringList firstItem = {"0_T", "0_E", "0_Y", "0_X", "0_C", "0_F", "0_S", "0_B"};
    EXPECT_EQ(keys.mid(0, 8), firstItem);
    QStringList itemOrder;
    // Every eighth key starts a new item, so its number gives the order in which items were
    // written.
    for (int i = 0; i < keys.size(); i += 8)
        itemOrder << keys[i].section('_', 0, 0);
    // Items 25 to 30 and 20 to 24 are written out of numeric order, as this string spells out.
    EXPECT_EQ(itemOrder.join(','), QStringLiteral("0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,28,29,30,25,26,27,"
                                                  "31,32,33,34,35,36,37,38,39,40,41,42,43,20,21,22,23,24"));
    // A default item 20 stores caption "-", E False, top 18900, left 1, with its caption shown.
    EXPECT_TRUE(file.contains(QStringLiteral("\r\n20_T=-.\r\n20_E=False.\r\n20_Y=18900.\r\n20_X=1.\r\n20_C=True.\r\n")));
}

TEST_F(ModeloTicketTest, AnEmptySectionLoadsTheReadersDefaults)
{
    ModeloTicket m;
    // Section 3 was never written, so every key falls back to the default the reader passes.
    m.abrir(3);

    // For items 0 to 25 that default is 1 for every key, so captions and font names read "1", and
    // 1 as a truth value means on the page and bold.
    for (int label = 0; label <= 25; ++label) {
        const EtiquetaModelo &e = m.textos[label];
        EXPECT_EQ(e.left, 1) << label;
        EXPECT_EQ(e.top, 1) << label;
        EXPECT_EQ(e.texto, QStringLiteral("1")) << label;
        EXPECT_EQ(e.fuente, QStringLiteral("1")) << label;
        EXPECT_EQ(e.tamanio, 1) << label;
        EXPECT_TRUE(e.negrita) << label;
        EXPECT_TRUE(e.conTexto) << label;
    }
    // Lines read top 1 but keep left 0.
    for (const EtiquetaModelo &linea : m.lineas) {
        EXPECT_EQ(linea.top, 1);
        EXPECT_EQ(linea.left, 0);
    }
    // Items 31 to 43 take their own defaults instead: parked, Courier 10, not bold, caption shown,
    // with captions such as these.
    const std::pair<int, const char *> textos[] = {{31, "Titulo 3"},      {34, "Titulo 6"},  {35, "Aux 7:"},
                                                   {40, "Aux 12:"},       {41, "Operador:"}, {42, "Copia "},
                                                   {43, "Observaciones:"}};
    for (const auto &[label, texto] : textos)
        EXPECT_EQ(m.textos[label].texto, QLatin1String(texto));
    for (int label = 31; label <= 43; ++label) {
        expectParked(m, label);
        EXPECT_EQ(m.textos[label].fuente, QStringLiteral("Courier"));
        EXPECT_EQ(m.textos[label].tamanio, 10);
        EXPECT_FALSE(m.textos[label].negrita);
        EXPECT_TRUE(m.textos[label].conTexto);
    }
}

TEST_F(ModeloTicketTest, AnOlderSectionOfItemsUpTo30LoadsTheNewerOnesParked)
{
    ModeloTicket m;
    m.textos[3].top = 400;
    m.textos[3].left = 1200;
    m.textos[35].top = 600;
    // Items 31 to 43 are still written here; the filter below removes them.
    ASSERT_TRUE(m.guardar(1));
    // Drop every key of items 31 to 43, as a model written before they existed.
    const QStringList lines = QString::fromLatin1(readFile("Vorta.ini")).split(QStringLiteral("\r\n"));
    QStringList older;
    // The pattern needs two digits, so "35_Y" is dropped while "3_Y" stays.
    for (const QString &l : lines)
        if (!QRegularExpression(QStringLiteral("^(3[1-9]|4[0-3])_")).match(l).hasMatch())
            older << l;
    writeFile("Vorta.ini", older.join(QStringLiteral("\r\n")).toLatin1());

    ModeloTicket leido;
    leido.abrir(1);

    // Items up to 30 keep what was stored.
    EXPECT_EQ(leido.textos[3].top, 400);
    EXPECT_EQ(leido.textos[3].left, 1200);
    for (int label = 31; label <= 43; ++label)
        expectParked(leido, label);
    // The top of 600 stored for item 35 went with its keys, so item 35 reads its default caption
    // and parking place.
    EXPECT_EQ(leido.textos[35].texto, QStringLiteral("Aux 7:"));
}

TEST_F(ModeloTicketTest, TruthValuesReadFromNumbersAndWords)
{
    struct Case {
        const char *stored;
        bool onPage;
    };
    // Truth values are read from numbers and from words in any case: "0" and the false words are
    // false, while "1", "-1" and the true words are true.
    const Case cases[] = {{"0", false},     {"1", true},         {"-1", true},    {"True", true},
                          {"falso", false}, {"VERDADERO", true}, {"False", false}};
    for (const Case &c : cases) {
        writeFile("Vorta.ini", QByteArray("[Ticket1]\r\n3_E=") + c.stored + ".\r\n3_Y=400.\r\n3_X=240.\r\n");
        ModeloTicket m;
        m.abrir(1);
        // E false parks the label whatever its Y says; true leaves it at the stored top of 400.
        EXPECT_EQ(m.textos[3].top, c.onPage ? 400 : Etiqueta_Texto(3)->parqueSup) << c.stored;
    }
}

TEST_F(ModeloTicketTest, AValueThatCannotBeConvertedFailsTheLoad)
{
    // Each line holds one value of the wrong kind: an empty or word truth value, a word for a top
    // or a size. Items 33 and 20 fail the same way as item 3.
    const char *cases[] = {"3_E=.", "3_C=quizas.", "3_Y=abajo.", "3_S=grande.", "33_B=x.", "20_E=."};
    for (const char *line : cases) {
        writeFile("Vorta.ini", QByteArray("[Ticket1]\r\n") + line + "\r\n");
        ModeloTicket m;
        EXPECT_THROW(m.abrir(1), RuntimeError) << line;
    }
}

TEST_F(ModeloTicketTest, AStoreThatCannotWriteReportsIt)
{
    // A settings file the program cannot write: its name is taken by a folder.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Vorta.ini")));
    // guardar reports the failed write by returning false.
    EXPECT_FALSE(ModeloTicket().guardar(1));
}

TEST_F(ModeloTicketTest, AStoreOverAnUnchangedModelReportsSuccess)
{
    ModeloTicket m;
    m.textos[0].texto = QStringLiteral("  sangria"); // the reader drops leading blanks
    ASSERT_TRUE(m.guardar(5));
    // The second store writes the same values and must still return true.
    EXPECT_TRUE(m.guardar(5));
}

} // namespace
