/*
 * Builds the tip-of-the-day dialog and drives it. exec() first runs Form_Load, which reads the
 * per-user switch stored under the executable's name; only when the switch is a non-zero whole
 * number does it check the box and load TIPOFDAY.TXT from the program folder. If either step gives
 * false, exec returns Rejected and the window is never shown. LoadTips keeps the file's lines in
 * tips_, PickRandomTip sets the 1-based currentTip_, and DisplayCurrentTip puts that line into the
 * label. Next picks again at random, so a tip can repeat; the checkbox writes the switch back at
 * each click.
 */
#include "foundation/frmTip.h"

#include "foundation/TextHelpers.h"
#include "platform/Paths.h"
#include "platform/UserStore.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QVBoxLayout>

const QString CLAVE_SUGERENCIAS = QStringLiteral("Mostrar sugerencias al iniciar");

namespace {
const QString SECCION_OPCIONES = QStringLiteral("Opciones");

// The tips file is text of the system's 8-bit code page; a file saved as UTF-8 is read as such.
QString Texto_Archivo(const QByteArray &bytes)
{
    // Decodes the whole file as UTF-8. On any invalid sequence, every byte becomes one Latin-1
    // character instead, so a file with accented letters in an 8-bit encoding still loads.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}
} // namespace

// completeBaseName drops only the last suffix: "/opt/p/vorta.bin" gives "vorta", and "a.b.exe"
// gives "a.b".
QString Nombre_Ejecutable()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

frmTip::frmTip(QWidget *parent) : Centrado_En_Duenio(parent)
{
    setObjectName(QStringLiteral("frmTip"));
    setWindowTitle(QStringLiteral("Sugerencia del día"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::StyledPanel);
    Picture1->setAutoFillBackground(true);
    QPalette white = Picture1->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    Picture1->setPalette(white);
    Picture1->setMinimumSize(330, 160);

    Label1 = new QLabel(QStringLiteral("Sabía que..."), Picture1);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    Label1->setFont(bold);
    lblTipText = new QLabel(Picture1);
    lblTipText->setObjectName(QStringLiteral("lblTipText"));
    lblTipText->setWordWrap(true);
    lblTipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *inside = new QVBoxLayout(Picture1);
    inside->addWidget(Label1);
    inside->addWidget(lblTipText, 1);

    cmdOK = new QPushButton(QStringLiteral("Aceptar"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Enter triggers Aceptar. Next has autoDefault off, so it does not take Enter even while it
    // has focus.
    cmdOK->setDefault(true);
    cmdNextTip = new QPushButton(QStringLiteral("&Siguiente sugerencia"), this);
    cmdNextTip->setObjectName(QStringLiteral("cmdNextTip"));
    cmdNextTip->setAutoDefault(false);
    chkLoadTipsAtStartup = new QCheckBox(QStringLiteral("&Mostrar sugerencias al iniciar"), this);
    chkLoadTipsAtStartup->setObjectName(QStringLiteral("chkLoadTipsAtStartup"));

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdNextTip);
    buttons->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(Picture1, 1);
    top->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(chkLoadTipsAtStartup);

    // Esc closes the dialog as its cancel button would.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdNextTip, &QPushButton::clicked, this, &frmTip::cmdNextTip_Click);
    connect(chkLoadTipsAtStartup, &QCheckBox::clicked, this, &frmTip::chkLoadTipsAtStartup_Click);
}

int frmTip::exec()
{
    // A false load ends here, before anything is shown, and the caller sees Rejected just as after
    // Esc.
    if (!Form_Load())
        return QDialog::Rejected;
    return QDialog::exec();
}

bool frmTip::Form_Load()
{
    // With nothing stored the default "1" applies, so tips show until the operator switches them
    // off.
    const QString stored = UserStore::read(Nombre_Ejecutable(), SECCION_OPCIONES, CLAVE_SUGERENCIAS, QStringLiteral("1"));
    // A value that is no whole number counts as switched off.
    if (Entero_Ajuste(stored).value_or(0) == 0)
        return false;
    // The box is set only here, because a switched-off window never reaches the screen to show it
    // unchecked.
    chkLoadTipsAtStartup->setChecked(true);
    return LoadTips(Paths::programFolder() + QStringLiteral("/TIPOFDAY.TXT"));
}

bool frmTip::LoadTips(const QString &sFile)
{
    if (sFile.isEmpty())
        return false;
    const QFileInfo info(sFile);
    const QString path = Paths::resolveNoCase(info.absolutePath(), info.fileName());
    // A missing path or a directory gives false, so the window stays hidden.
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = Texto_Archivo(file.readAll());
    file.close();

    // tips_ is emptied first, so an empty file leaves no tips from an earlier load.
    tips_.clear();
    if (!text.isEmpty()) {
        // Line breaks of any system are accepted: "a\r\nb\n" splits into "a", "b" and "". The
        // trailing "" is removed below, while blank lines inside the file stay as empty tips.
        tips_ = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        // The line break that ends the last line opens no tip of its own.
        if (tips_.last().isEmpty())
            tips_.removeLast();
    }
    // An empty file still returns true: currentTip_ becomes 1, DisplayCurrentTip returns at once
    // and the window shows with a blank tip.
    PickRandomTip();
    return true;
}

void frmTip::DisplayCurrentTip()
{
    if (tips_.isEmpty())
        return;
    // value() gives an empty string rather than failing when the index is out of range.
    lblTipText->setText(tips_.value(currentTip_ - 1));
}

void frmTip::PickRandomTip()
{
    const double r = QRandomGenerator::global()->generateDouble();
    // generateDouble lies in [0, 1), so the result runs from 1 to size. With 4 tips and r = 0.6:
    // 0.6 × 4 + 1 = 3.4, truncated to 3, which shows tips_[2].
    currentTip_ = int(r * tips_.size() + 1);
    DisplayCurrentTip();
}

void frmTip::cmdNextTip_Click()
{
    PickRandomTip();
}

void frmTip::chkLoadTipsAtStartup_Click()
{
    // Written at the click itself, so closing the window with Esc does not undo the change.
    UserStore::write(Nombre_Ejecutable(), SECCION_OPCIONES, CLAVE_SUGERENCIAS,
                     chkLoadTipsAtStartup->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}
