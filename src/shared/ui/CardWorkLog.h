#pragma once

#include "shared/WorkLogPrint.h"
#include "shared/ui/CardTabPage.h"

#include <QString>

class QComboBox;
class QDateTime;
class QWidget;

namespace velto::shared {

// What the customer card asks of its work-log panel: its start-up when the
// card loads, the member the card shows, the list of that member's entries,
// and, as each tab page of the card, whether the user has changed anything on
// it and its quiet read on a return to the front. The card defines it and the
// work log, a subsystem above the card, implements it; the composition root
// hands the work log's panel to the card, which without one keeps a panel of
// its own that lists nothing.
class CardWorkLog : public CardTabPage
{
public:
    virtual ~CardWorkLog() = default;
    virtual QWidget* widget() = 0;
    virtual void frontStartUp(const QDateTime& now) = 0;
    // The card's member and its line "◆ 고객명 : …" once the card is loaded.
    virtual void showMember(const QString& memberKey, const QString& memberLine) = 0;
    // Lists the shown member's entries, as the panel's list button does.
    virtual void listEntries() = 0;
    // What the work-log print takes from the panel: the saved copies of the
    // titles and extra fields and the list as shown. Nothing until the panel lists entries.
    virtual WorkLogPrint workLogPrint() const { return {}; }
};

// The work log's filter modes into its mode list, "기간조회" chosen as a click would choose it.
void fillWorkLogModes(QComboBox* modes);

} // namespace velto::shared
