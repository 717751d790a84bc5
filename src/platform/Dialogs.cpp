#include "platform/Dialogs.h"

#include "platform/AnchoCaja.h"
#include "platform/Centrado.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>

#include <algorithm>

namespace {

Dialogs *&installed()
{
    static Dialogs *dialogs = nullptr;
    return dialogs;
}

struct BotonRespuesta {
    QMessageBox::StandardButton button;
    int answer;
};

QList<BotonRespuesta> buttonsOf(int style)
{
    switch (Msg::buttons(style)) {
    case Msg::OKCancel:
        return {{QMessageBox::Ok, Msg::OK}, {QMessageBox::Cancel, Msg::Cancel}};
    case Msg::AbortRetryIgnore:
        return {{QMessageBox::Abort, Msg::Abort}, {QMessageBox::Retry, Msg::Retry}, {QMessageBox::Ignore, Msg::Ignore}};
    case Msg::YesNoCancel:
        return {{QMessageBox::Yes, Msg::Yes}, {QMessageBox::No, Msg::No}, {QMessageBox::Cancel, Msg::Cancel}};
    case Msg::YesNo:
        return {{QMessageBox::Yes, Msg::Yes}, {QMessageBox::No, Msg::No}};
    case Msg::RetryCancel:
        return {{QMessageBox::Retry, Msg::Retry}, {QMessageBox::Cancel, Msg::Cancel}};
    default:
        return {{QMessageBox::Ok, Msg::OK}};
    }
}

QMessageBox::Icon iconOf(int style)
{
    switch (Msg::icon(style)) {
    case Msg::Critical:
        return QMessageBox::Critical;
    case Msg::Question:
        return QMessageBox::Question;
    case Msg::Exclamation:
        return QMessageBox::Warning;
    case Msg::Information:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// The width a window needs for the desktop to show `title` whole in its title bar: the title in
// the title bar's font, bold as desktops draw it, beside the window's icon and its three buttons
// with a button's room shared out on either side of the text.
int titleWidth(const QWidget *window, const QString &title)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const int button = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return QFontMetrics(font).horizontalAdvance(title) + 5 * button;
}

// Makes a message box at least as wide as its title needs. The box sets its own size from its
// layout each time it is shown, so the width goes in as the layout's least width.
void holdTitle(QMessageBox &box)
{
    auto *layout = qobject_cast<QGridLayout *>(box.layout());
    if (!layout)
        return;
    const int width = titleWidth(&box, box.windowTitle());
    const QMargins margins = layout->contentsMargins();
    layout->addItem(new QSpacerItem(width - margins.left() - margins.right(), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                    layout->rowCount(), 0, 1, layout->columnCount());
}

} // namespace

Dialogs &Dialogs::instance()
{
    static ScreenDialogs screen;
    return installed() ? *installed() : screen;
}

void Dialogs::install(Dialogs *dialogs)
{
    installed() = dialogs;
}

int ScreenDialogs::msgBox(const QString &prompt, int style, const QString &title)
{
    Centrado_En_Duenio<QMessageBox> box(iconOf(style), title.isEmpty() ? QApplication::applicationName() : title, prompt,
                                        QMessageBox::NoButton, QApplication::activeWindow());
    const QList<BotonRespuesta> botones = buttonsOf(style);
    for (const BotonRespuesta &boton : botones)
        box.addButton(boton.button);
    const int defaultIndex = Msg::defaultButton(style) / 256;
    if (defaultIndex < botones.size())
        box.setDefaultButton(botones[defaultIndex].button);
    holdTitle(box);
    const auto pressed = QMessageBox::StandardButton(box.exec());
    for (const BotonRespuesta &boton : botones)
        if (boton.button == pressed)
            return boton.answer;
    // Closing the box counts as its cancel button, or its only button.
    return botones.size() == 1 ? botones.first().answer : Msg::Cancel;
}

std::optional<QString> ScreenDialogs::inputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    Centrado_En_Duenio<QInputDialog> dialog(QApplication::activeWindow());
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    // The text offered to edit shows whole, as far as the screen holds it beside the dialog's
    // margins and frame: the box grows for it, and the dialog with the box, before it shows.
    if (auto *caja = dialog.findChild<QLineEdit *>()) {
        const QScreen *pantalla = dialog.screen();
        const int maximo = pantalla ? pantalla->availableGeometry().width() - 64 : QWIDGETSIZE_MAX;
        caja->setMinimumWidth(std::min(Ancho_Caja_Para(caja, defaultText), maximo));
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

namespace {

// Qt's own file dialog, standing as the program's dialogs do (centred on the window the user
// works in), and wide enough for its list's size, type and date to show whole beside the name:
// at its own size it cuts them ("376…KiB", "17 Dec…").
QString Pedir_Archivo(QFileDialog::AcceptMode modo, QFileDialog::FileMode archivos, const QString &title,
                      const QString &folder, const QString &filter)
{
    Centrado_En_Duenio<QFileDialog> dialog(QApplication::activeWindow(), title, folder, filter);
    dialog.setAcceptMode(modo);
    dialog.setFileMode(archivos);
    if (archivos == QFileDialog::Directory)
        dialog.setOption(QFileDialog::ShowDirsOnly);
    for (QHeaderView *columnas : dialog.findChildren<QHeaderView *>()) {
        columnas->setSectionResizeMode(QHeaderView::ResizeToContents);
        columnas->setStretchLastSection(false);
    }
    const QScreen *pantalla = dialog.screen();
    const QSize libre = pantalla ? pantalla->availableGeometry().size() - QSize(64, 64) : QSize(800, 560);
    dialog.resize(std::min(800, libre.width()), std::min(520, libre.height()));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

} // namespace

QString ScreenDialogs::openFileName(const QString &title, const QString &folder, const QString &filter)
{
    return Pedir_Archivo(QFileDialog::AcceptOpen, QFileDialog::ExistingFile, title, folder, filter);
}

QString ScreenDialogs::saveFileName(const QString &title, const QString &folder, const QString &filter)
{
    return Pedir_Archivo(QFileDialog::AcceptSave, QFileDialog::AnyFile, title, folder, filter);
}

QString ScreenDialogs::existingFolder(const QString &title, const QString &folder)
{
    return Pedir_Archivo(QFileDialog::AcceptOpen, QFileDialog::Directory, title, folder, QString());
}

bool ScreenDialogs::printerSetup(QPrinter &printer)
{
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

bool ScreenDialogs::pageSetup(QPrinter &printer)
{
    QPageSetupDialog dialog(&printer, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

std::optional<QFont> ScreenDialogs::chooseFont(const QFont &initial)
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, QApplication::activeWindow());
    if (!ok)
        return std::nullopt;
    return font;
}

int MsgBox(const QString &prompt, int style, const QString &title)
{
    return Dialogs::instance().msgBox(prompt, style, title);
}

QString InputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    return Dialogs::instance().inputBox(prompt, title, defaultText).value_or(QString());
}

QAction *ScreenDialogs::popupMenu(QMenu &menu, const QPoint &globalPos)
{
    return menu.exec(globalPos);
}
