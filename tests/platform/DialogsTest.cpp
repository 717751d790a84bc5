#include "platform/Dialogs.h"

#include "common/LugarVentana.h"
#include "common/ModalDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeView>

#include <chrono>
#include <functional>
#include <optional>

namespace {

// The desktop draws a message box's title in its title bar, bold, beside the window's icon and
// its three buttons: the box is wide enough for all of it, or the title shows cut in the middle.
TEST(ScreenDialogsTest, AMessageBoxIsWideEnoughForItsTitle)
{
    int ancho = 0;
    int necesario = 0;
    whenModal<QMessageBox>([&](QMessageBox &caja) {
        QFont titulo = QApplication::font("QMdiSubWindowTitleBar");
        titulo.setBold(true);
        const int boton = caja.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &caja);
        necesario = QFontMetrics(titulo).horizontalAdvance(caja.windowTitle()) + 4 * boton;
        ancho = caja.width();
        caja.button(QMessageBox::No)->click();
    });
    ScreenDialogs pantalla;
    EXPECT_EQ(pantalla.msgBox(QStringLiteral("Acepta Peso Manual: 30000 kg"),
                              Msg::YesNo | Msg::Information | Msg::DefaultButton2, QStringLiteral("Peso Ingresado Manualmente")),
              Msg::No);
    EXPECT_GE(ancho, necesario);
    EXPECT_GT(necesario, 0);
}

// An input box offers a text to edit whole, as the ticket designer offers the text of an item:
// a title of the shipped model, the longest title it takes (79 of the widest letter) and the
// longest other item (11).
TEST(ScreenDialogsTest, AnInputBoxShowsTheTextItOffersWhole)
{
    const QString textos[] = {QStringLiteral("Acceso principal - Control de cargas"), QString(79, QLatin1Char('W')),
                              QString(11, QLatin1Char('M'))};
    for (const QString &texto : textos) {
        int tiene = 0;
        int necesita = 0;
        whenModal<QInputDialog>([&](QInputDialog &dialogo) {
            const QLineEdit *caja = dialogo.findChild<QLineEdit *>();
            ASSERT_TRUE(caja);
            // The room the style leaves the text inside the box's frame and margins, less the two
            // pixels the box keeps clear either side; the text needs its advance and a pixel for
            // the cursor after it, or the box scrolls it.
            QStyleOptionFrame opcion;
            opcion.initFrom(caja);
            opcion.rect = caja->rect();
            opcion.lineWidth = caja->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcion, caja);
            tiene = caja->style()->subElementRect(QStyle::SE_LineEditContents, &opcion, caja).marginsRemoved(caja->textMargins()).width() - 2 * 2;
            necesita = caja->fontMetrics().horizontalAdvance(caja->text()) + 1;
            EXPECT_EQ(caja->text(), texto);
            dialogo.reject();
        });
        ScreenDialogs pantalla;
        pantalla.inputBox(QStringLiteral("Ingrese el texto."), QStringLiteral("Titulo"), texto);
        EXPECT_GT(necesita, 1) << texto.toStdString();
        EXPECT_GE(tiene, necesita) << texto.toStdString();
    }
}

// The file dialog lists a folder's files with their size, type and date whole beside their names,
// as it opens, for the file offered and for a name of 60 letters.
TEST(ScreenDialogsTest, TheFileDialogShowsEveryColumnOfItsListWhole)
{
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const QString largo = QString(60, QLatin1Char('W')) + QStringLiteral(".db");
    for (const QString &nombre : {QStringLiteral("data.db"), largo}) {
        QFile archivo(carpeta.filePath(nombre));
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        archivo.write(QByteArray(385'024, '\0'));
    }
    QStringList cortadas;
    int filas = 0;
    whenModal<QFileDialog>([&](QFileDialog &dialogo) {
        const QTreeView *lista = dialogo.findChild<QTreeView *>();
        ASSERT_TRUE(lista);
        // The folder is read on a thread of the dialog's own; the columns follow its rows.
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (lista->model()->rowCount(lista->rootIndex()) < 2 && std::chrono::steady_clock::now() < limite) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(2);
        }
        QCoreApplication::processEvents();
        filas = lista->model()->rowCount(lista->rootIndex());
        const QHeaderView *columnas = lista->header();
        const QAbstractItemView *vista = lista; // where the width a column's cells take is public
        for (int c = 0; c < columnas->count(); ++c) {
            if (columnas->isSectionHidden(c))
                continue;
            const int necesita = std::max(vista->sizeHintForColumn(c), columnas->sectionSizeHint(c));
            if (columnas->sectionSize(c) < necesita)
                cortadas << QStringLiteral("%1: %2 px of %3")
                                .arg(lista->model()->headerData(c, Qt::Horizontal).toString())
                                .arg(columnas->sectionSize(c))
                                .arg(necesita);
        }
        dialogo.reject();
    });
    ScreenDialogs pantalla;
    pantalla.saveFileName(QStringLiteral("Copiar Base de Datos"), carpeta.filePath(QStringLiteral("data.db")),
                          QStringLiteral("Base de datos (*.db)"));
    EXPECT_EQ(filas, 2);
    EXPECT_TRUE(cortadas.isEmpty()) << cortadas.join(QLatin1Char('\n')).toStdString();
}

// A message or input box stands with its frame, title bar included, centred on the window the
// user works in, or on the screen when no window is up, and wholly on the screen when that
// window stands partly off it. The offscreen screen frames its windows too (2 px all round):
// Qt's own centring shows there where it has no window to learn the frame from, and where it
// keeps only the box's inside on the screen.
TEST(ScreenDialogsTest, ABoxStandsCentredByItsFrameOnTheWindowTheUserWorksIn)
{
    const struct {
        const char *caso;
        std::optional<QPoint> duenio; // where the window the user works in stands; none: no window up
    } lugares[] = {{"no window up", std::nullopt},
                   {"a window off the middle of the screen", QPoint(40, 420)},
                   {"a window in the bottom right corner, partly off the screen", QPoint(880, 640)}};
    const struct {
        const char *caso;
        std::function<void(Dialogs &)> abrir;
    } cajas[] = {{"message box",
                  [](Dialogs &d) { d.msgBox(QStringLiteral("No se pudo guardar el registro."), Msg::OKOnly, QStringLiteral("Atencion")); }},
                 {"input box", [](Dialogs &d) { d.inputBox(QStringLiteral("Número de plan:"), QStringLiteral("PLAN DE CARGA"), {}); }},
                 {"file dialog", [](Dialogs &d) {
                      d.saveFileName(QStringLiteral("Copiar Base de Datos"), QDir::temp().filePath(QStringLiteral("data.db")),
                                     QStringLiteral("Base de datos (*.db)"));
                  }}};
    for (const auto &lugar : lugares) {
        for (const auto &caja : cajas) {
            SCOPED_TRACE(std::string(caja.caso) + " with " + lugar.caso);
            QWidget duenio;
            duenio.setWindowTitle(QStringLiteral("Reporte"));
            duenio.resize(320, 240);
            if (lugar.duenio) {
                duenio.move(*lugar.duenio);
                duenio.show();
                duenio.activateWindow();
                QCoreApplication::processEvents();
                ASSERT_EQ(QApplication::activeWindow(), &duenio);
            }
            QStringList faltas;
            bool vista = false;
            whenModal<QDialog>([&](QDialog &abierta) {
                vista = true;
                faltas = Faltas_De_Lugar(&abierta, lugar.duenio ? duenio.frameGeometry() : abierta.screen()->geometry());
                abierta.reject();
            });
            ScreenDialogs pantalla;
            caja.abrir(pantalla);
            EXPECT_TRUE(vista);
            EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
        }
    }
}

} // namespace
