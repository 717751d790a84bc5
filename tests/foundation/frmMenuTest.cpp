#include "foundation/frmMenu.h"

#include "common/ModalDialogs.h"
#include "common/ProgramFolder.h"
#include "common/RevisionDisenio.h"
#include "common/TamanioAlMostrar.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

class MenuDialog : public ProgramFolderTest
{
protected:
    // Fills the dialog as its callers do and shows it; `keys` runs while it is up.
    QString choose(const QString &preset, std::function<void(frmMenu &)> keys,
                   const QStringList &entries = {QStringLiteral("TRANSPORTES SUR"), QStringLiteral("ACME"),
                                                 QStringLiteral("BETA")})
    {
        frmMenu menu;
        menu.setWindowTitle(QStringLiteral("TRANSPORTES"));
        menu.Lista->clear();
        menu.Lista->addItems(entries);
        menu.Dato = preset;
        whenModal<frmMenu>(keys);
        menu.exec();
        return menu.Dato;
    }
};

TEST_F(MenuDialog, EnterReturnsThePreselectedEntry)
{
    const struct {
        const char *preset;
        const char *chosen;
        int row;
    } cases[] = {
        {"", "TRANSPORTES SUR", 0}, // nothing asked for: the first entry
        {"BETA", "BETA", 2},
        {"acme", "", -1}, // no entry with that text: nothing selected
        {"NADA", "", -1},
    };
    for (const auto &c : cases) {
        const QString chosen = choose(QString::fromLatin1(c.preset), [&c](frmMenu &d) {
            EXPECT_EQ(d.focusWidget(), d.Lista);
            EXPECT_EQ(d.Lista->selectedItems().size(), c.row < 0 ? 0 : 1) << c.preset;
            if (c.row >= 0) {
                EXPECT_EQ(d.Lista->row(d.Lista->selectedItems().first()), c.row);
            }
            QTest::keyClick(d.Lista, Qt::Key_Return);
        });
        EXPECT_EQ(chosen, QString::fromLatin1(c.chosen)) << c.preset;
    }
}

TEST_F(MenuDialog, KeepsTheCallersOrderAndFollowsTheArrowKeys)
{
    const QString chosen = choose(QString(), [](frmMenu &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("TRANSPORTES"));
        EXPECT_EQ(d.Lista->item(1)->text(), QStringLiteral("ACME"));
        QTest::keyClick(d.Lista, Qt::Key_Down);
        QTest::keyClick(d.Lista, Qt::Key_Return);
    });
    EXPECT_EQ(chosen, QStringLiteral("ACME"));
}

TEST_F(MenuDialog, EscapeAndCancelReturnNothingWhateverIsSelected)
{
    EXPECT_EQ(choose(QStringLiteral("BETA"), [](frmMenu &d) { QTest::keyClick(d.Lista, Qt::Key_Escape); }), QString());
    EXPECT_EQ(choose(QStringLiteral("BETA"), [](frmMenu &d) { d.CmdCancelDato->click(); }), QString());
}

TEST_F(MenuDialog, DoubleClickOnlySelects)
{
    const QString chosen = choose(QString(), [](frmMenu &d) {
        const QRect rect = d.Lista->visualItemRect(d.Lista->item(2));
        QTest::mouseDClick(d.Lista->viewport(), Qt::LeftButton, {}, rect.center());
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.Lista->item(2)->isSelected());
        d.CmdOkDato->click();
    });
    EXPECT_EQ(chosen, QStringLiteral("BETA"));
}

TEST_F(MenuDialog, AnEmptyListGivesNothing)
{
    EXPECT_EQ(choose(QString(), [](frmMenu &d) { QTest::keyClick(d.Lista, Qt::Key_Return); }, {}), QString());
}

// Two names of the 30 letters a name column keeps that differ only at their end, in either of
// the widest letters, read apart: each entry shows whole, beside the list's scroll bar when the
// entries outnumber its rows, in a window that had its width before it showed.
TEST_F(MenuDialog, LongNamesThatDifferOnlyAtTheirEndShowWhole)
{
    for (const QChar letra : {QLatin1Char('W'), QLatin1Char('M')}) {
        for (int cuantas : {2, 30}) {
            QStringList entradas;
            for (int i = 0; i < cuantas; ++i)
                entradas << QString(29, letra) + QChar(u'A' + i % 26);
            frmMenu menu;
            menu.setWindowTitle(QStringLiteral("TRANSPORTES"));
            menu.Lista->addItems(entradas);
            TamanioAlMostrar vigia;
            menu.installEventFilter(&vigia);
            QStringList faltas;
            whenModal<frmMenu>([&faltas](frmMenu &d) {
                faltas = Faltas_De_Disenio(&d);
                d.CmdOkDato->click();
            });
            menu.exec();
            EXPECT_TRUE(faltas.isEmpty()) << letra.toLatin1() << cuantas << ": " << faltas.join(u'\n').toStdString();
            EXPECT_EQ(vigia.tamanio, menu.size()) << letra.toLatin1() << cuantas;
        }
    }
}

// Counts the paintings of a window.
class Pintadas : public QObject
{
public:
    int veces = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++veces;
        return false;
    }
};

// Whoever asks goes on at once with the choice (look-ups, the next list), which keeps the event
// loop away: the window the list stood over is painted again before the choice is handed back,
// so that the place the list left is not left black meanwhile.
TEST_F(MenuDialog, TheWindowBelowIsPaintedAgainBeforeTheChoiceComesBack)
{
    QWidget ventana;
    auto *panel = new QWidget(&ventana);
    ventana.resize(400, 300);
    ventana.show();
    QCoreApplication::processEvents();
    Pintadas pintadas;
    ventana.installEventFilter(&pintadas);
    int alCerrar = -1;
    whenModal<frmMenu>([&](frmMenu &d) {
        alCerrar = pintadas.veces;
        d.CmdOkDato->click();
    });
    EXPECT_EQ(frmMenu::Elegir(panel, QStringLiteral("ACOPLADOS"), {QStringLiteral("AB123CD"), QStringLiteral("WW888WW")}),
              QStringLiteral("AB123CD"));
    EXPECT_GT(pintadas.veces, alCerrar);
    EXPECT_GE(alCerrar, 0);
}

} // namespace
