/*
 * Answers a queue of frmMenu pick lists, one per modal. Each handler checks its title and entries,
 * hands the rest of the queue on, then closes its list with Enter or Escape.
 */
#include "common/PickLists.h"

#include "common/ModalDialogs.h"
#include "foundation/frmMenu.h"

#include <QListWidget>
#include <QTest>

void responder(QList<Respuesta> respuestas)
{
    if (respuestas.isEmpty())
        return;
    const Respuesta r = respuestas.takeFirst();
    whenModal<frmMenu>([r, respuestas](frmMenu &menu) {
        EXPECT_EQ(menu.windowTitle(), r.titulo);
        QStringList shown;
        for (int i = 0; i < menu.Lista->count(); ++i)
            shown << menu.Lista->item(i)->text();
        EXPECT_EQ(shown, r.entradas) << r.titulo.toStdString();
        // The remaining answers are queued before this list closes, so a list shown after this one
        // finds its answer waiting.
        responder(respuestas);
        if (!r.elegir) {
            QTest::keyClick(menu.Lista, Qt::Key_Escape);
            return;
        }
        const QList<QListWidgetItem *> found = menu.Lista->findItems(QString::fromLatin1(r.elegir), Qt::MatchExactly);
        // An entry not found leaves the current item as it stands, and Enter still closes the
        // list.
        if (!found.isEmpty())
            menu.Lista->setCurrentItem(found.first());
        QTest::keyClick(menu.Lista, Qt::Key_Return);
    });
}
