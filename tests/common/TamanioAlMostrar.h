#pragma once

#include <QEvent>
#include <QObject>
#include <QSize>
#include <QWidget>

// Notes the size a window has when its show event comes, before the window's own handler runs:
// a window that changes its fixed size from there on, while it is being shown, stays black
// under a window manager that framed it at the first size. Install it on the window before
// showing it; `tamanio` stays empty until the window shows.
class TamanioAlMostrar : public QObject
{
public:
    QSize tamanio;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && tamanio.isEmpty())
            tamanio = static_cast<QWidget *>(watched)->size();
        return QObject::eventFilter(watched, event);
    }
};
