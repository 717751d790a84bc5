#include "foundation/Controles.h"

#include "common/Teclado.h"
#include "platform/Textos.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QImage>
#include <QTimerEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QSignalSpy>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

TEST(Etiqueta, EveryRealCaptionChangeRaisesChangeAndTheScreenShowsTheFirstAtOnce)
{
    Etiqueta etiqueta(QStringLiteral("Label_Peso_1"));
    QSignalSpy cambios(&etiqueta, &Etiqueta::Change);
    const auto *pantalla = etiqueta.findChild<QLabel *>();
    ASSERT_NE(pantalla, nullptr);

    etiqueta.setText(QStringLiteral("  1200"));
    etiqueta.setText(QStringLiteral("  1200"));
    EXPECT_EQ(cambios.count(), 1) << "the same caption again is no change";
    EXPECT_EQ(pantalla->text(), QStringLiteral("  1200"));

    etiqueta.setText(QStringLiteral("  1210"));
    EXPECT_EQ(cambios.count(), 2);
    EXPECT_EQ(etiqueta.text(), QStringLiteral("  1210")) << "the caption is always current";
    EXPECT_EQ(pantalla->text(), QStringLiteral("  1200")) << "the screen follows at its own pace";

    // The caption is no QLabel's text: nothing can set it past the change event.
    EXPECT_EQ(qobject_cast<QLabel *>(static_cast<QObject *>(&etiqueta)), nullptr);
}

// One period for every caption: at its end each screen behind its caption shows the last one;
// a screen with nothing more to show leaves the period, and its next change shows at once.
TEST(Etiqueta, AfterABurstEveryScreenShowsItsLastCaptionAtTheEndOfThePeriod)
{
    Etiqueta uno(QStringLiteral("Label_Peso_1")), dos(QStringLiteral("Label_Peso_2"));
    const auto *pantallaUno = uno.findChild<QLabel *>();
    const auto *pantallaDos = dos.findChild<QLabel *>();
    uno.setText(QStringLiteral("  1200"));
    dos.setText(QStringLiteral("  3000"));
    auto *periodo = QCoreApplication::instance()->findChild<QObject *>(QStringLiteral("RepintadoEtiquetas"));
    ASSERT_NE(periodo, nullptr);
    auto finDelPeriodo = [periodo] {
        QTimerEvent tick(0);
        QCoreApplication::sendEvent(periodo, &tick);
    };

    uno.setText(QStringLiteral("  1210"));
    uno.setText(QStringLiteral("  1220"));
    dos.setText(QStringLiteral("  3010"));
    EXPECT_EQ(pantallaUno->text(), QStringLiteral("  1200"));
    EXPECT_EQ(pantallaDos->text(), QStringLiteral("  3000"));
    finDelPeriodo();
    EXPECT_EQ(pantallaUno->text(), QStringLiteral("  1220")) << "the last of the burst";
    EXPECT_EQ(pantallaDos->text(), QStringLiteral("  3010"));

    dos.setText(QStringLiteral("  3020"));
    finDelPeriodo(); // scale 1 has nothing more to show
    EXPECT_EQ(pantallaDos->text(), QStringLiteral("  3020"));
    uno.setText(QStringLiteral("  1230"));
    EXPECT_EQ(pantallaUno->text(), QStringLiteral("  1230")) << "a screen out of the period shows at once";
    dos.setText(QStringLiteral("  3030"));
    EXPECT_EQ(pantallaDos->text(), QStringLiteral("  3020")) << "still in the period";
}

// The screen draws a weight itself; it must look exactly as a label with the same text, font,
// colours, size and alignment does.
TEST(Etiqueta, TheScreenLooksAsALabelDoes)
{
    QFont negrita(QStringLiteral("Arial"));
    negrita.setPointSizeF(20.25);
    negrita.setBold(true);
    QFont chica = QFont();
    chica.setPointSizeF(9.75);
    const struct {
        QFont font;
        QSize size;
        Qt::Alignment alignment;
    } formas[] = {
        {negrita, {139, 31}, Qt::AlignRight | Qt::AlignVCenter}, // the weighing window's display
        {negrita, {141, 33}, Qt::AlignRight | Qt::AlignVCenter},
        {negrita, {140, 34}, Qt::AlignLeft | Qt::AlignTop},
        {chica, {97, 21}, Qt::AlignHCenter | Qt::AlignBottom},
        {chica, {60, 15}, Qt::AlignHCenter | Qt::AlignVCenter},
    };
    const QString textos[] = {QStringLiteral("  1200"), QStringLiteral("-12345.6"), QStringLiteral("0"),
                              QStringLiteral("  98,3"), QStringLiteral(" 1 2 "), QStringLiteral("123456789012"),
                              QStringLiteral("Error !"), QStringLiteral("+7")};
    for (const auto &forma : formas) {
        for (const QString &texto : textos) {
            // A caption's first text shows at once.
            Etiqueta etiqueta(QStringLiteral("Label_Peso_1"));
            etiqueta.setFont(forma.font);
            etiqueta.setAlignment(forma.alignment);
            etiqueta.setForeColor(QColor(0, 0, 192));
            etiqueta.setBackColor(QColor(255, 255, 255));
            etiqueta.resize(forma.size);
            etiqueta.setText(texto);
            auto *pantalla = etiqueta.findChild<QLabel *>();
            ASSERT_NE(pantalla, nullptr);
            const QImage visto = pantalla->grab().toImage().convertToFormat(QImage::Format_ARGB32);
            QWidget marco;
            QLabel modelo(texto, &marco);
            modelo.setFont(forma.font);
            modelo.setAlignment(forma.alignment);
            QPalette colores = modelo.palette();
            colores.setColor(QPalette::WindowText, QColor(0, 0, 192));
            colores.setColor(QPalette::Window, QColor(255, 255, 255));
            modelo.setPalette(colores);
            modelo.setAutoFillBackground(true);
            modelo.setGeometry(pantalla->geometry());
            const QImage esperado = modelo.grab().toImage().convertToFormat(QImage::Format_ARGB32);
            EXPECT_EQ(visto, esperado) << qPrintable(texto) << " in " << qPrintable(forma.font.toString()) << " at "
                                       << forma.alignment.toInt();
        }
    }
}

// Two tabs with a box on each page, as the weighing window holds them.
template <typename Tabs>
struct DosPaginas {
    Tabs tabs;
    QLineEdit *cajas[2];
    DosPaginas()
    {
        for (int i = 0; i < 2; ++i) {
            auto *pagina = new QWidget;
            cajas[i] = new QLineEdit(pagina);
            cajas[i]->setGeometry(40, 60 + 30 * i, 150, 22);
            tabs.addTab(pagina, i == 0 ? QStringLiteral("Primera Pasada") : QStringLiteral("Segunda Pasada"));
        }
        // A tab widget lays its pane out only once shown.
        tabs.resize(400, 300);
        tabs.show();
    }
};

// The frame comes from a picture: whole, in part, and after whatever it depends on changed, it
// must show what the plain tab widget shows.
TEST(CajaPestanias, TheFrameLooksAsThePlainTabWidgetsDoes)
{
    DosPaginas<CajaPestanias> vista;
    DosPaginas<QTabWidget> modelo;
    QImage visto, esperado;
    auto pintarTodo = [&] {
        visto = vista.tabs.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        esperado = modelo.tabs.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    };
    // Only the part a changed box covers, over what was shown before.
    auto pintarCaja = [&](int i) {
        const QRegion parte(vista.cajas[i]->geometry().translated(vista.cajas[i]->parentWidget()->pos()));
        vista.tabs.render(&visto, parte.boundingRect().topLeft(), parte);
        modelo.tabs.render(&esperado, parte.boundingRect().topLeft(), parte);
    };
    const struct {
        const char *caso;
        std::function<void(QTabWidget &)> cambio;
    } casos[] = {
        {"first shown", [](QTabWidget &) {}},
        {"second tab current", [](QTabWidget &t) { t.setCurrentIndex(1); }},
        {"resized", [](QTabWidget &t) { t.resize(593, 473); }},
        {"second tab hidden", [](QTabWidget &t) { t.setTabVisible(1, false); }},
        {"disabled", [](QTabWidget &t) { t.setEnabled(false); }},
        {"other colours", [](QTabWidget &t) {
             QPalette p = t.palette();
             p.setColor(QPalette::Button, QColor(200, 80, 80));
             p.setColor(QPalette::Window, QColor(90, 160, 90));
             t.setPalette(p);
         }},
    };
    for (const auto &caso : casos) {
        caso.cambio(vista.tabs);
        caso.cambio(modelo.tabs);
        pintarTodo();
        ASSERT_EQ(visto, esperado) << caso.caso;
        const int actual = qMax(0, vista.tabs.currentIndex());
        vista.cajas[actual]->setText(QStringLiteral("AB123CD"));
        modelo.cajas[actual]->setText(QStringLiteral("AB123CD"));
        pintarCaja(actual);
        EXPECT_EQ(visto, esperado) << caso.caso << ", a box repainted";
    }
}

// Paint events a widget received.
struct Pintadas : QObject {
    int cuenta = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        cuenta += e->type() == QEvent::Paint;
        return false;
    }
};

// A caption of another width moves only the bar: what the screen shows afterwards is what the
// plain tab widget shows, while the boxes of the page were not painted again.
TEST(CajaPestanias, ACaptionRepaintsTheBarAndFrameButNotThePage)
{
    DosPaginas<CajaPestanias> vista;
    DosPaginas<QTabWidget> modelo;
    for (QTabWidget *t : {static_cast<QTabWidget *>(&vista.tabs), &modelo.tabs}) {
        t->setCurrentIndex(1);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(t));
    }
    QCoreApplication::sendPostedEvents();
    Pintadas caja, barra;
    vista.cajas[1]->installEventFilter(&caja);
    vista.tabs.tabBar()->installEventFilter(&barra);
    for (const QString &texto : {QStringLiteral("Segunda Pasada TICKET : 41"), QStringLiteral("Segunda Pasada")}) {
        const int antes = barra.cuenta;
        vista.tabs.ponerTexto(1, texto);
        modelo.tabs.setTabText(1, texto);
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(vista.tabs.tabText(1), texto);
        EXPECT_GT(barra.cuenta, antes) << qPrintable(texto);
        EXPECT_EQ(vista.tabs.tabBar()->geometry(), modelo.tabs.tabBar()->geometry()) << qPrintable(texto);
        const QImage enPantalla =
            vista.tabs.screen()->grabWindow(vista.tabs.winId()).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage esperado = modelo.tabs.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(enPantalla, esperado) << qPrintable(texto);
    }
    EXPECT_EQ(caja.cuenta, 0);
}

// A group box with a title and a box in it, as the weighing window holds them.
template <typename Grupo>
struct Marco {
    Grupo grupo{QStringLiteral("Peso Bruto")};
    QLineEdit *caja = new QLineEdit(&grupo);
    Marco()
    {
        grupo.resize(180, 90);
        caja->setGeometry(12, 30, 120, 22);
        grupo.show();
    }
};

// The largest difference of one colour channel between two pictures of one size.
int Diferencia(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 256;
    int mayor = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            mayor = std::max({mayor, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return mayor;
}

// The box comes from a picture: whole, in part, and after whatever it depends on changed, it
// must show what the plain group box shows. The frame's soft edge is blended twice through the
// picture, which may round a channel by one.
TEST(CajaGrupo, LooksAsThePlainGroupBoxDoes)
{
    Marco<CajaGrupo> vista;
    Marco<QGroupBox> modelo;
    const struct {
        const char *caso;
        std::function<void(QGroupBox &)> cambio;
    } casos[] = {
        {"first shown", [](QGroupBox &) {}},
        {"another title", [](QGroupBox &g) { g.setTitle(QStringLiteral("Tara 12000,3")); }},
        {"no title", [](QGroupBox &g) { g.setTitle(QString()); }},
        {"a title again", [](QGroupBox &g) { g.setTitle(QStringLiteral("Neto")); }},
        {"centred", [](QGroupBox &g) { g.setAlignment(Qt::AlignHCenter); }},
        {"resized", [](QGroupBox &g) { g.resize(230, 70); }},
        {"disabled", [](QGroupBox &g) { g.setEnabled(false); }},
        {"flat", [](QGroupBox &g) { g.setFlat(true); }},
        {"bold", [](QGroupBox &g) {
             QFont f = g.font();
             f.setBold(true);
             g.setFont(f);
         }},
        {"other colours", [](QGroupBox &g) {
             QPalette p = g.palette();
             p.setColor(QPalette::WindowText, QColor(0, 0, 192));
             p.setColor(QPalette::Window, QColor(90, 160, 90));
             g.setPalette(p);
         }},
        {"checkable", [](QGroupBox &g) { g.setCheckable(true); }},
    };
    for (const auto &caso : casos) {
        caso.cambio(vista.grupo);
        caso.cambio(modelo.grupo);
        QImage visto = vista.grupo.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        QImage esperado = modelo.grupo.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_LE(Diferencia(visto, esperado), 1) << caso.caso;
        // Only the part a hidden box leaves, over what was shown before.
        const QRegion parte(vista.caja->geometry());
        vista.caja->hide();
        modelo.caja->hide();
        vista.grupo.render(&visto, parte.boundingRect().topLeft(), parte);
        modelo.grupo.render(&esperado, parte.boundingRect().topLeft(), parte);
        EXPECT_LE(Diferencia(visto, esperado), 1) << caso.caso << ", a box hidden";
        vista.caja->show();
        modelo.caja->show();
    }
}

TEST(Etiqueta, ClicksAnywhereOnItRaiseClick)
{
    Etiqueta etiqueta(QStringLiteral("Label_Peso_1"));
    etiqueta.resize(120, 30);
    etiqueta.setText(QStringLiteral("1200"));
    QSignalSpy clics(&etiqueta, &Etiqueta::Click);
    QTest::mouseClick(&etiqueta, Qt::LeftButton, {}, QPoint(60, 15));
    QTest::mouseClick(&etiqueta, Qt::RightButton, {}, QPoint(60, 15));
    EXPECT_EQ(clics.count(), 1);
}

// Counts the events of one type that reach a widget.
class Contador : public QObject
{
public:
    Contador(QWidget *widget, QEvent::Type tipo) : tipo_(tipo) { widget->installEventFilter(this); }
    int veces = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        veces += event->type() == tipo_;
        return false;
    }

private:
    QEvent::Type tipo_;
};

// A panel of boxes switched off and on again does not walk their closed pick lists; a list
// opened from the panel on again is live: the operator picks from it with the keyboard.
TEST(ListaAparte, APanelSwitchedOffAndOnSkipsTheClosedListAndAnOpenedListTakesKeys)
{
    QWidget panel;
    auto *box = new QComboBox(&panel);
    box->setEditable(true);
    box->addItems({QStringLiteral("AB123CD"), QStringLiteral("AC456EF"), QStringLiteral("AD789GH")});
    Lista_Aparte(box);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    Contador cambios(box->view(), QEvent::EnabledChange);

    panel.setEnabled(false);
    EXPECT_FALSE(box->isEnabled());
    panel.setEnabled(true);
    EXPECT_TRUE(box->isEnabled());
    EXPECT_EQ(cambios.veces, 0) << "the closed list is left out";

    box->showPopup();
    ASSERT_TRUE(box->view()->isVisible());
    QWidget *foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr);
    EXPECT_TRUE(foco->isEnabled());
    QTest::keyClick(foco, Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(box->view()->isVisible());
    EXPECT_EQ(box->currentText(), QStringLiteral("AC456EF"));

    // Closed again, it is out again.
    cambios.veces = 0;
    panel.setEnabled(false);
    panel.setEnabled(true);
    EXPECT_EQ(cambios.veces, 0);
}

// What the operator can see or undo in a text box.
struct Estado_Caja {
    QString texto;
    bool deshacer, rehacer, modificado, seleccion;
    int cursor;
    bool operator==(const Estado_Caja &) const = default;
};

Estado_Caja Estado(const QLineEdit &box)
{
    return {box.text(),         box.isUndoAvailable(), box.isRedoAvailable(), box.isModified(),
            box.hasSelectedText(), box.cursorPosition()};
}

// Two boxes made ready alike, one handled as Qt does and the other by the helper, end alike:
// the helper leaves a box alone only where Qt's call would leave it as it stands.
TEST(PonerTexto, EveryBoxEndsAsSettingItsTextLeavesIt)
{
    struct Caso {
        const char *nombre;
        std::function<void(QLineEdit &)> preparar;
        QString texto;
    };
    const auto teclear = [](QLineEdit &box) {
        box.setFocus();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("AB1"));
    };
    const Caso casos[] = {
        {"typed: an edit to undo", teclear, QStringLiteral("AB1")},
        {"typed and erased: empty with an edit to undo",
         [&](QLineEdit &box) {
             teclear(box);
             for (int i = 0; i < 3; ++i)
                 QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
         },
         QString()},
        {"cursor inside",
         [](QLineEdit &box) {
             box.setText(QStringLiteral("AB1"));
             box.setCursorPosition(1);
         },
         QStringLiteral("AB1")},
        {"all selected",
         [](QLineEdit &box) {
             box.setText(QStringLiteral("AB1"));
             box.selectAll();
         },
         QStringLiteral("AB1")},
        {"another text", [](QLineEdit &box) { box.setText(QStringLiteral("AB1")); }, QStringLiteral("CD2")},
        {"already as set", [](QLineEdit &box) { box.setText(QStringLiteral("AB1")); }, QStringLiteral("AB1")},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        QWidget panel;
        auto *qt = new QLineEdit(&panel);
        auto *combo = new QComboBox(&panel);
        combo->setEditable(true);
        auto *otro = new QPushButton(&panel);
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        caso.preparar(*qt);
        caso.preparar(*combo->lineEdit());
        otro->setFocus();

        qt->setText(caso.texto);
        Poner_Texto(combo, caso.texto);
        EXPECT_EQ(Estado(*combo->lineEdit()), Estado(*qt));
    }
}

TEST(VaciarTexto, EveryBoxEndsAsItsClearLeavesIt)
{
    for (const bool tecleado : {true, false}) {
        SCOPED_TRACE(tecleado ? "typed" : "untouched");
        QWidget panel;
        auto *qt = new QLineEdit(&panel);
        auto *helper = new QLineEdit(&panel);
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        for (QLineEdit *box : {qt, helper}) {
            box->setFocus();
            if (tecleado)
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("AB1"));
        }
        qt->clear();
        Vaciar_Texto(helper);
        EXPECT_EQ(Estado(*helper), Estado(*qt));
        EXPECT_EQ(helper->isUndoAvailable(), tecleado) << "the clear of typed text can be undone";
    }
}

TEST(VaciarImagen, ALabelShowsNothingAfterwards)
{
    QPixmap dibujo(8, 8);
    dibujo.fill(Qt::red);
    const std::function<void(QLabel &)> casos[] = {
        [](QLabel &l) { l.setText(QStringLiteral("CAM01")); },
        [&](QLabel &l) { l.setPixmap(dibujo); },
        [](QLabel &) {},
    };
    for (const auto &preparar : casos) {
        QLabel imagen;
        preparar(imagen);
        Vaciar_Imagen(&imagen);
        EXPECT_TRUE(imagen.text().isEmpty());
        EXPECT_TRUE(imagen.pixmap().isNull());
    }
}

// An emoji is two UTF-16 units and one character of a column: counted once, and cut whole or
// left out, never kept as its first half.
TEST(CortarTexto, KeepsACharacterOfTwoUnitsWholeOrLeavesItOut)
{
    const QString camion = QStringLiteral("\U0001F69A");
    const QString texto = QStringLiteral("ab") + camion + QStringLiteral("c");
    EXPECT_EQ(Largo_Texto(texto), 4);
    EXPECT_EQ(Largo_Texto(QString(QChar(0xD83D)) + QStringLiteral("a")), 2) << "a unit alone counts as one";
    const std::pair<int, QString> cortes[] = {
        {0, QString()}, {2, QStringLiteral("ab")}, {3, QStringLiteral("ab") + camion}, {4, texto}, {9, texto},
    };
    for (const auto &[largo, cortado] : cortes)
        EXPECT_EQ(Cortar_Texto(texto, largo), cortado) << largo;
    EXPECT_EQ(Caracteres_Antes(texto, 4, 1), 2);
    EXPECT_EQ(Caracteres_Antes(texto, 5, 2), 2);
    EXPECT_EQ(Caracteres_Antes(texto, 5, 9), 0);
}

// A box of three characters, one line or several, takes them however they come and never keeps
// half of an emoji: typed at the last place it fits whole; typed, pasted or set past the limit,
// what goes past is left out whole.
TEST(FijarLargo, ABoxTakesItsCharactersAndNeverHalfOfOne)
{
    const QString camion = QStringLiteral("\U0001F69A");
    struct Caso {
        const char *nombre;
        std::function<void()> hacer;
        QString queda;
    };
    const auto pegar = [](const QString &texto) {
        QApplication::clipboard()->setText(texto);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    };
    QWidget panel;
    auto *linea = new QLineEdit(&panel);
    auto *memo = new QPlainTextEdit(&panel);
    memo->move(0, 40);
    Fijar_Largo(linea, 3);
    Limitar_Largo(memo, 3);
    EXPECT_EQ(Largo_Caja(linea), 3);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    for (QWidget *box : {static_cast<QWidget *>(linea), static_cast<QWidget *>(memo)}) {
        const auto poner = [&](const QString &texto) {
            if (box == linea)
                linea->setText(texto);
            else
                memo->setPlainText(texto);
        };
        const auto texto = [&] { return box == linea ? linea->text() : memo->toPlainText(); };
        const Caso casos[] = {
            {"typed at the last place", [&] { Teclear_Foco(QStringLiteral("ab") + camion); }, QStringLiteral("ab") + camion},
            {"typed past it", [&] { Teclear_Foco(QStringLiteral("abc") + camion); }, QStringLiteral("abc")},
            {"typed into a full box", [&] { Teclear_Foco(QStringLiteral("a") + camion + camion + QStringLiteral("d")); },
             QStringLiteral("a") + camion + camion},
            {"pasted across the limit", [&] { Teclear_Foco(QStringLiteral("a")); pegar(QStringLiteral("b") + camion + camion); },
             QStringLiteral("ab") + camion},
            {"pasted with half to spare", [&] { Teclear_Foco(QStringLiteral("ab")); pegar(camion + camion); },
             QStringLiteral("ab") + camion},
            {"set whole", [&] { poner(QStringLiteral("ab") + camion + QStringLiteral("cd")); }, QStringLiteral("ab") + camion},
            {"set with the emoji past the limit", [&] { poner(QStringLiteral("abc") + camion); }, QStringLiteral("abc")},
        };
        for (const Caso &caso : casos) {
            SCOPED_TRACE(std::string(box == linea ? "line: " : "memo: ") + caso.nombre);
            poner(QString());
            box->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), box);
            caso.hacer();
            EXPECT_EQ(texto(), caso.queda);
        }
    }
}

} // namespace
