#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One answer of a pick list (frmMenu): its expected title and entries, and the entry to choose
// (Enter), or nullptr for Escape.
struct Respuesta {
    QString titulo;
    QStringList entradas;
    const char *elegir;
};

// Answers the pick lists shown next, one after the other, as an operator does; a list with
// another title or other entries fails the test. Queue it before the call that shows them.
void responder(QList<Respuesta> respuestas);
