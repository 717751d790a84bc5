/*
 * Tests the file fingerprint HuellaArchivo::de takes and its intacta check. The cases show that a
 * file reads as unchanged only when its size, node and both times all match. The read must also
 * have come more than INCIERTO_NS after the later of its modified and changed times. A missing
 * file or a folder gives a fingerprint with existe false.
 */
#include "common/ProgramFolder.h"
#include "platform/HuellaArchivo.h"

#include <QFile>

namespace {

using HuellaArchivoTest = ProgramFolderTest;

TEST_F(HuellaArchivoTest, TellsWhenOnlyTheContentsCanTell)
{
    writeFile("a.ini", "[s]\nk=1\n");
    const HuellaArchivo leida = HuellaArchivo::de(path("a.ini"));
    ASSERT_TRUE(leida.existe);
    EXPECT_EQ(leida.largo, 8);
    EXPECT_FALSE(HuellaArchivo::de(path("no.ini")).existe);
    EXPECT_FALSE(HuellaArchivo::de(folder.path()).existe) << "a folder is no file";

    const qint64 tiempos = std::max(leida.modificado, leida.cambiado);
    // despues is 1 ns past the margin after the later time; despues - 2 lands 1 ns inside it,
    // where the contents alone could tell.
    const qint64 despues = tiempos + HuellaArchivo::INCIERTO_NS + 1;
    auto con = [&](auto cambio) {
        HuellaArchivo h = leida;
        cambio(h);
        return h;
    };
    const struct {
        const char *caso;
        HuellaArchivo ahora;
        qint64 leidoEn;
        bool intacta;
    } casos[] = {
        {"same file, read well after its last write", leida, despues, true},
        {"read within the margin of its last write", leida, despues - 2, false},
        {"read before its last write", leida, tiempos - 1, false},
        {"another size", con([](HuellaArchivo &h) { ++h.largo; }), despues, false},
        {"another file in its place", con([](HuellaArchivo &h) { ++h.nodo; }), despues, false},
        {"modified", con([](HuellaArchivo &h) { ++h.modificado; }), despues, false},
        {"changed", con([](HuellaArchivo &h) { ++h.cambiado; }), despues, false},
        {"gone", HuellaArchivo(), despues, false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(leida.intacta(c.ahora, c.leidoEn), c.intacta) << c.caso;
    // A fingerprint of no file never compares as intact, even against another fingerprint of no
    // file.
    EXPECT_FALSE(HuellaArchivo().intacta(HuellaArchivo(), despues)) << "no file is never known";
}

} // namespace
