/*
 * Builds the about box, showing the program's title, its version taken from VORTA_VERSION, the
 * licensed user and organisation read from the settings, a link label and three buttons. The
 * constructor creates and lays out the widgets, connects the buttons and then calls Form_Load, so
 * the texts are in place before the window's size is fixed to its size hint. Clicks on the link
 * label reach Label1_Click through eventFilter, because a QLabel has no clicked signal. The
 * system-information button looks for the listed programs on the path, in order, and starts the
 * first one it finds.
 */
#include "foundation/frmAbout.h"

#include "foundation/Settings.h"
#include "foundation/Globals.h"
#include "foundation/frmTip.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/UserStore.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

const QString ENCABEZADO_LICENCIA = QStringLiteral("Este producto está licenciado a:");

namespace {
const QString SITIO_WEB = QStringLiteral("https://www.example.com/vorta");
const QString SIN_INFORMACION = QStringLiteral("La información del sistema no está disponible en este momento");

// "1.2.3" as the three plain numbers of the version, without leading zeros.
QString Numero_Version()
{
    // A missing part reads as an empty string and a part that is not a plain number reads as 0, so
    // "01.2" gives "1.2.0" and there are always three numbers.
    const QStringList parts = QStringLiteral(VORTA_VERSION).split(QLatin1Char('.'));
    QStringList numbers;
    for (int i = 0; i < 3; ++i)
        numbers << QString::number(parts.value(i).toInt());
    return numbers.join(QLatin1Char('.'));
}
} // namespace

frmAbout::frmAbout(QWidget *parent) : Centrado_En_Duenio(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("Acerca de ..."));
    // A dialog with only a title and a close box, held at a fixed size.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setPixmap(QPixmap(QStringLiteral(":/iconos/vorta.png")));
    picIcon->setAlignment(Qt::AlignTop);

    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = lblTitle->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    lblTitle->setFont(titleFont);
    QPalette blue = lblTitle->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 192));
    lblTitle->setPalette(blue);

    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblDescription = new QLabel(this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setTextFormat(Qt::PlainText);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setText(SITIO_WEB);
    Label1->setCursor(Qt::PointingHandCursor);
    QPalette link = Label1->palette();
    link.setColor(QPalette::WindowText, QColor(0, 0, 255));
    Label1->setPalette(link);
    QFont underlined = Label1->font();
    underlined.setUnderline(true);
    Label1->setFont(underlined);
    // Lets eventFilter see the label's mouse events, which is how the label becomes clickable.
    Label1->installEventFilter(this);

    Line1_0 = new QFrame(this);
    Line1_0->setObjectName(QStringLiteral("Line1_0"));
    Line1_0->setFrameShape(QFrame::HLine);
    Line1_0->setFrameShadow(QFrame::Plain);
    QPalette white = Line1_0->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    Line1_0->setPalette(white);

    cmdOK = new QPushButton(QStringLiteral("Aceptar"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Return accepts the dialog. The other two buttons turn auto-default off so that having the
    // focus does not make them take Return.
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton(QStringLiteral("&Información..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    cmdSysInfo->setAutoDefault(false);
    Cmd_Sugerencia = new QPushButton(QStringLiteral("Sugerencia"), this);
    Cmd_Sugerencia->setObjectName(QStringLiteral("Cmd_Sugerencia"));
    Cmd_Sugerencia->setAutoDefault(false);

    auto *texts = new QVBoxLayout;
    texts->addWidget(lblTitle);
    texts->addWidget(lblVersion);
    texts->addSpacing(8);
    texts->addWidget(lblDescription);
    texts->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(picIcon);
    top->addSpacing(12);
    top->addLayout(texts, 1);
    auto *buttons = new QGridLayout;
    // The link spans the three button rows in the left column, at its bottom left. The stretch on
    // column 0 keeps the buttons at the right.
    buttons->addWidget(Label1, 0, 0, 3, 1, Qt::AlignLeft | Qt::AlignBottom);
    buttons->addWidget(cmdOK, 0, 1);
    buttons->addWidget(cmdSysInfo, 1, 1);
    buttons->addWidget(Cmd_Sugerencia, 2, 1);
    buttons->setColumnStretch(0, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Line1_0);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);
    connect(Cmd_Sugerencia, &QPushButton::clicked, this, &frmAbout::Cmd_Sugerencia_Click);

    Form_Load();
    // This must follow Form_Load so that the fixed size fits the filled-in texts.
    setFixedSize(sizeHint());
}

void frmAbout::Form_Load()
{
    lblTitle->setText(TITULO_PROGRAMA);
    lblVersion->setText(QStringLiteral("Versión ") + Numero_Version());
    // When a setting is absent, its line shows only spaces.
    const QString usuario = Leer_Config(SECCION_GLOBAL, QStringLiteral("Usuario"), QStringLiteral("        ")).toString();
    const QString organizacion = Leer_Config(SECCION_GLOBAL, QStringLiteral("Organización"), QStringLiteral(" ")).toString();
    lblDescription->setText(ENCABEZADO_LICENCIA + QLatin1Char('\n') + usuario + QLatin1Char('\n') + organizacion);
}

QStringList frmAbout::Programas_Informacion()
{
    return {QStringLiteral("hardinfo"), QStringLiteral("kinfocenter"), QStringLiteral("lshw-gtk"),
            QStringLiteral("gnome-system-monitor")};
}

void frmAbout::StartSysInfo()
{
    // Only the first program found is started. If it fails to start, the message is shown and the
    // later programs are not tried.
    for (const QString &name : Programas_Informacion()) {
        const QString program = QStandardPaths::findExecutable(name);
        if (program.isEmpty())
            continue;
        if (!Desktop::instance().startProgram(program, {}))
            MsgBox(SIN_INFORMACION, Msg::OKOnly, TITULO_PROGRAMA);
        return;
    }
    // Reached only when none of the programs is on the path.
    MsgBox(SIN_INFORMACION, Msg::OKOnly, TITULO_PROGRAMA);
}

void frmAbout::cmdSysInfo_Click()
{
    StartSysInfo();
}

void frmAbout::Cmd_Sugerencia_Click()
{
    // The value is written before the tip window opens.
    UserStore::write(Nombre_Ejecutable(), QStringLiteral("Opciones"), CLAVE_SUGERENCIAS, QStringLiteral("1"));
    frmTip tip(this);
    tip.exec();
}

void frmAbout::Label1_Click()
{
    Desktop::instance().openDocument(SITIO_WEB);
}

bool frmAbout::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release on the link counts. Returning true consumes it, and every other
    // event goes on to QDialog.
    if (watched == Label1 && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        Label1_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
