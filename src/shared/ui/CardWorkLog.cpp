#include "shared/ui/CardWorkLog.h"

#include <QComboBox>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;

namespace velto::shared {

void fillWorkLogModes(QComboBox* combo1)
{
    {
        const QSignalBlocker quiet(combo1);
        combo1->clear();
        combo1->addItems({u"기간조회"_s, u"상세내역"_s});
        combo1->setCurrentIndex(-1);
    }
    combo1->setCurrentIndex(0);
}

} // namespace velto::shared
