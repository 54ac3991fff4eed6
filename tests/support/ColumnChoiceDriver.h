#pragma once

#include "platform/ui/CheckList.h"
#include "export/ui/ColumnChoiceDialog.h"
#include "support/Find.h"

#include <QApplication>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

namespace velto::test {

// Saves with the offered columns once the grid exporter shows its column
// choice, and keeps what it offered: each column's key with "+" when it was
// ticked, "-" when not (offered), and each column's caption (captions). Only
// for programs that link the export screens.
class ColumnChoiceDriver final
{
public:
    ColumnChoiceDriver()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<exporting::ColumnChoiceDialog*>(w);
                if (!d || !d->isVisible())
                    continue;
                m_timer.stop();
                for (int i = 0; i < d->list()->ListCount(); ++i) {
                    m_offered.append(d->list()->ItemKey(i)
                                     + (d->list()->Selected(i) ? QStringLiteral("+") : QStringLiteral("-")));
                    m_captions.append(d->list()->List(i));
                }
                find<QPushButton>(d, QStringLiteral("scrmenu_0"))->click();
                return;
            }
        });
        m_timer.start();
    }
    QStringList offered() const { return m_offered; }
    QStringList captions() const { return m_captions; }

private:
    QTimer m_timer;
    QStringList m_offered;
    QStringList m_captions;
};

} // namespace velto::test
