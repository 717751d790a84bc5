#include "foundation/Controles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTextCursor>
#include <QTimerEvent>

Lampara::Lampara(const QString &name, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
}

void Lampara::setFillColor(const QColor &color)
{
    if (color == fill_)
        return;
    fill_ = color;
    update();
}

void Lampara::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::WindowText)));
    painter.setBrush(fill_);
    painter.drawEllipse(rect().adjusted(1, 1, -1, -1));
}

Etiqueta::Etiqueta(const QString &name, QWidget *parent) : QFrame(parent), pantalla_(new QLabel(this))
{
    setObjectName(name);
    pantalla_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Placed by hand rather than by a layout: a layout would measure the caption's text again at
// every change, and a weight display changes with every frame of its indicator. Of a fixed
// size, so that a new text asks no one to lay anything out again.
void Etiqueta::colocarPantalla()
{
    pantalla_->setFixedSize(contentsRect().size());
    pantalla_->move(contentsRect().topLeft());
}

void Etiqueta::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    colocarPantalla();
}

void Etiqueta::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::ContentsRectChange) // a border set or taken away
        colocarPantalla();
}

void Etiqueta::setText(const QString &text)
{
    if (text == caption_)
        return;
    caption_ = text;
    if (!repintado_.isActive()) {
        pantalla_->setText(text);
        repintado_.start(kRepintado, this);
    }
    emit Change();
}

void Etiqueta::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != repintado_.timerId()) {
        QFrame::timerEvent(event);
        return;
    }
    if (pantalla_->text() == caption_) {
        repintado_.stop();
        return;
    }
    pantalla_->setText(caption_);
}

Qt::Alignment Etiqueta::alignment() const
{
    return pantalla_->alignment();
}

void Etiqueta::setAlignment(Qt::Alignment alignment)
{
    pantalla_->setAlignment(alignment);
}

void Etiqueta::setTextFormat(Qt::TextFormat format)
{
    pantalla_->setTextFormat(format);
}

QColor Etiqueta::ForeColor() const
{
    return palette().color(QPalette::WindowText);
}

void Etiqueta::setForeColor(const QColor &color)
{
    if (color == ForeColor())
        return;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

QColor Etiqueta::BackColor() const
{
    return palette().color(QPalette::Window);
}

void Etiqueta::setBackColor(const QColor &color)
{
    setAutoFillBackground(true);
    // The caption fills its part with the same colour, so that a new text repaints the caption
    // alone and not the frame behind it.
    pantalla_->setAutoFillBackground(true);
    if (color == BackColor())
        return;
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

void Etiqueta::mousePressEvent(QMouseEvent *event)
{
    QFrame::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit Click();
}

Imagen::Imagen(const QString &name, QWidget *parent) : QLabel(parent)
{
    setObjectName(name);
}

void Imagen::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit Click();
}

namespace {
QLineEdit *editorOf(QWidget *box)
{
    if (auto *edit = qobject_cast<QLineEdit *>(box))
        return edit;
    if (auto *combo = qobject_cast<QComboBox *>(box))
        return combo->lineEdit();
    return nullptr;
}
} // namespace

void Vigilar(QWidget *control, QObject *filtro)
{
    control->installEventFilter(filtro);
    if (auto *combo = qobject_cast<QComboBox *>(control); combo && combo->lineEdit())
        combo->lineEdit()->installEventFilter(filtro);
}

QWidget *Control_De(QObject *watched)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        if (auto *combo = qobject_cast<QComboBox *>(edit->parentWidget()); combo && combo->lineEdit() == edit)
            return combo;
    }
    return widget;
}

void Reenviar_Tecla(QObject *watched, const QKeyEvent &tecla, const QString &texto, QObject *filtro)
{
    QKeyEvent cambiada(QEvent::KeyPress, tecla.key(), tecla.modifiers(), texto);
    watched->removeEventFilter(filtro);
    QCoreApplication::sendEvent(watched, &cambiada);
    watched->installEventFilter(filtro);
}

void Tomar_Como_Tecleado(QComboBox *box)
{
    box->setCompleter(nullptr);
    if (QLineEdit *edit = box->lineEdit())
        QObject::disconnect(edit, &QLineEdit::editingFinished, box, nullptr);
}

void Bloquear(QWidget *box, bool locked)
{
    if (QLineEdit *edit = editorOf(box))
        edit->setReadOnly(locked);
    else if (auto *text = qobject_cast<QPlainTextEdit *>(box))
        text->setReadOnly(locked);
}

void Limitar_Largo(QPlainTextEdit *box, int largo)
{
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, largo] {
        const int exceso = box->toPlainText().size() - largo;
        if (exceso <= 0)
            return;
        // The cursor stands after what was typed or pasted; a text set whole leaves it at the
        // start, and then the end goes.
        QTextCursor cursor = box->textCursor();
        const int fin = cursor.position() >= exceso ? cursor.position() : box->toPlainText().size();
        cursor.setPosition(fin - exceso);
        cursor.setPosition(fin, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    });
}

bool Bloqueado(const QWidget *box)
{
    if (QLineEdit *edit = editorOf(const_cast<QWidget *>(box)))
        return edit->isReadOnly();
    if (auto *text = qobject_cast<const QPlainTextEdit *>(box))
        return text->isReadOnly();
    return false;
}

void Fijar_Fondo(QWidget *box, const QColor &color)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Base, color);
    box->setPalette(p);
    if (QLineEdit *edit = editorOf(box))
        edit->setPalette(p);
}

QColor Fondo(const QWidget *box)
{
    return box->palette().color(QPalette::Base);
}

void Fijar_Color_Texto(QWidget *box, const QColor &color)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Text, color);
    box->setPalette(p);
    if (QLineEdit *edit = editorOf(box))
        edit->setPalette(p);
}

QColor Color_Texto(const QWidget *box)
{
    return box->palette().color(QPalette::Text);
}

QColor Color_Texto_Ventana()
{
    return QApplication::palette().color(QPalette::Text);
}

QColor Color_Boton()
{
    return QApplication::palette().color(QPalette::Button);
}

QColor Color_Ventana()
{
    return QApplication::palette().color(QPalette::Base);
}

QColor Color_Texto_Resaltado()
{
    return QApplication::palette().color(QPalette::HighlightedText);
}

int Ancho_Necesario(const QAbstractButton *button)
{
    if (!qobject_cast<const QPushButton *>(button))
        return button->sizeHint().width();
    const QStyle *style = button->style();
    const int texto = button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width();
    // The style's margin on either side, clear of the frame.
    return texto + 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button)
           + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
}

namespace {

template <class Cabe>
void Achicar_Hasta_Que_Quepa(QWidget *control, Cabe cabe)
{
    QFont font = control->font();
    while (!cabe() && font.pointSizeF() > 6) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        control->setFont(font);
    }
}

} // namespace

void Ajustar_Fuente_Al_Ancho(QAbstractButton *button)
{
    Achicar_Hasta_Que_Quepa(button, [button] { return Ancho_Necesario(button) <= button->width(); });
}

void Ajustar_Fuente_Al_Ancho(QLabel *label, int ancho)
{
    Achicar_Hasta_Que_Quepa(label, [label, ancho] { return label->sizeHint().width() <= ancho; });
}

QColor Color_Letra(const QWidget *box)
{
    return box->palette().color(QPalette::Text);
}

void Fijar_Color_Letra(QWidget *box, const QColor &color)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::WindowText, color);
    box->setPalette(palette);
}
