#pragma once

#include "core/ScreenCatalogue.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>

class QWidget;

namespace velto::core {

// Small roles a screen takes on so that other screens and the main window can
// work with it without knowing its class: the caller finds a role with
// dynamic_cast on the screen widget, never by a control's name.

// A screen that lists members, one of them selected (the member search).
class MemberListRole
{
public:
    virtual ~MemberListRole() = default;

    // The number of members the last search found.
    virtual qint64 foundCount() const = 0;
    // The member key of the selected row, as the list shows it; a header or
    // totals row answers what it shows there, no row answers an empty text.
    virtual QString selectedMemberKey() const = 0;
};

// A screen that may keep the program from ending (unsaved work, a run under
// way). Every open screen is asked before any of them closes, so a refusal
// leaves all of them as they were.
class CloseGuardRole
{
public:
    virtual ~CloseGuardRole() = default;

    // False keeps the program running; the screen tells the user why.
    virtual bool mayClose() = 0;
};

// A screen that shows one member's card.
class CustomerCardRole
{
public:
    virtual ~CustomerCardRole() = default;

    // Loads the member with that key into the card.
    virtual void loadMember(const QString& memberKey) = 0;
    // The card is back in front after another screen, which may have posted
    // to the member meanwhile.
    virtual void cameBackToFront() {}
};

// The schedule search screen: the texts its branch and agency filters show,
// which the work-log prints carry while it is open.
class ScheduleFiltersRole
{
public:
    virtual ~ScheduleFiltersRole() = default;

    virtual QString branchFilterText() const = 0;
    virtual QString agencyFilterText() const = 0;
};

// The bank-lodged application screens (EB11): the pending-files screen applies
// the waiting EB11 files through the one it opens, a send refreshes it.
class BankReceiptFilesRole
{
public:
    virtual ~BankReceiptFilesRole() = default;

    // Applies the EB11 files waiting in the work folders.
    virtual void applyWaitingEb11() = 0;
    // Re-reads the work folders and rebuilds the file lists (after a send).
    virtual void reloadFileLists() = 0;
};

// The EI13 file screen: a send of an EI13 file reloads its list.
class AgreementFilesRole
{
public:
    virtual ~AgreementFilesRole() = default;

    virtual void reloadList() = 0;
};

// The registration-file screen (EB13/EB14): the pending-files screen applies
// the waiting EB14 files through it, the send and creation screens reload it.
class RegistrationFilesRole
{
public:
    virtual ~RegistrationFilesRole() = default;

    virtual void reloadList() = 0;
    // Applies the EB14 files waiting in the work folder.
    virtual void applyWaitingEb14() = 0;
};

// The withdrawal file screen (EB21/EB22): the bulk-sales popup hands it the
// month's choices, the withdrawal target screen reads them, and the
// pending-files screen applies the waiting EB22 files through it.
class WithdrawalFilesRole
{
public:
    virtual ~WithdrawalFilesRole() = default;

    // The withdrawal date and the transfer month of the bulk-sales step as date
    // texts, and its transfer day (1-31) as text; empty when the step was not used.
    virtual QString withdrawalDate() const = 0;
    virtual QString transferMonth() const = 0;
    virtual QString transferDay() const = 0;
    // The bulk-sales step's hand-over after a successful run.
    virtual void setBulkSalesChoice(const QString& withdrawDate, const QString& transferMonth,
                                    const QString& transferDay) = 0;
    // "err" when the step's server posting failed; emptied by every menu action.
    virtual QString bulkSalesStatus() const = 0;
    virtual void setBulkSalesStatus(const QString& status) = 0;

    virtual void reloadList() = 0;
    // The way on from the bulk-sales screen: that screen closes and the
    // withdrawal targets open, or the user is told there are none.
    virtual void openTargetsAfterBulkSales() = 0;
    // Applies the EB22 files waiting in the work folder.
    virtual void applyWaitingEb22() = 0;
    // Whether its withdrawal request button is enabled: false when
    // the last listing found no withdrawal candidate.
    virtual bool requestOffered() const = 0;
};

// The withdrawal target screen: the file screen sets its exclusion criterion
// (entry 6 is "제외안함") and has it list the month's targets.
class WithdrawalTargetsRole
{
public:
    virtual ~WithdrawalTargetsRole() = default;

    virtual void setExclusionCriterion(int entry) = 0;
    virtual void listTargets() = 0;
};

// The card registration file list: its creation screen reloads it on closing.
class CardMemberFilesRole
{
public:
    virtual ~CardMemberFilesRole() = default;

    virtual void reloadList() = 0;
};

// The card withdrawal file list: the card sales popup's dates, which
// its withdrawal file screen reads when it loads, and the reload that its
// withdrawal file and cancellation screens ask for on closing.
class CardWithdrawalFilesRole
{
public:
    virtual ~CardWithdrawalFilesRole() = default;

    // The withdrawal date and the billing-month date ("yyyy-mm-dd") of the
    // last card sales run; empty when the screen was opened without one.
    virtual QString withdrawalDate() const = 0;
    virtual QString billingMonth() const = 0;
    // The card sales popup's hand-over after a posted run.
    virtual void setCardSalesChoice(const QString& withdrawDate, const QString& billingMonth) = 0;
    virtual void reloadList() = 0;
};

// The bulk-collection runs screen: the bulk-collection screen reloads its
// list through it after a run.
class BulkCollectionRunsRole
{
public:
    virtual ~BulkCollectionRunsRole() = default;

    virtual void reloadList() = 0;
};

// The issued-bill screen: the bill creation lists its batches
// again after a successful creation.
class BillListRole
{
public:
    virtual ~BillListRole() = default;

    virtual void reloadBatches() = 0;
};

// The year-end deduction screen: the donation receipt screen makes
// it for the run of its current run row and hands it that run's number, which
// the screen keeps for as long as it is open.
class YearEndRunRole
{
public:
    virtual ~YearEndRunRole() = default;

    // The run number as the run list shows it (giftbill.giftinx, ten digits);
    // loads the run's donors. Only the first call counts.
    virtual void openRun(const QString& runNumber) = 0;
};

// The web edition's module page: while it is open, the main window sends the
// web edition's sign-out through the page's own browser, so the session the
// page signed in with is the one signed out.
class WebEditionPageRole
{
public:
    virtual ~WebEditionPageRole() = default;

    // Posts the form (application/x-www-form-urlencoded) to the address.
    virtual void postForm(const QString& url, const QByteArray& body) = 0;
};

// What opens the client area's screens (the main window's host): a screen
// that leads to another asks it, so the other opens as if from its menu.
class ScreenOpener
{
public:
    virtual ~ScreenOpener() = default;

    // The open screen of that entry, made when it is not open; nullptr when none.
    virtual QWidget* load(ScreenId id) = 0;
    // Loads the screen and shows it on top.
    virtual QWidget* show(ScreenId id) = 0;
    // The open screen of that entry; nullptr when it is not open.
    virtual QWidget* findOpen(ScreenId id)
    {
        (void)id;
        return nullptr;
    }
    // Asks the open screen of that entry to close; false when it is not open or refused.
    virtual bool close(ScreenId id)
    {
        (void)id;
        return false;
    }
    // Runs the entry's modal window to its end; false when none is registered.
    virtual bool run(ScreenId id)
    {
        (void)id;
        return false;
    }
    // Shows a screen of the file group as its file menu does: the group's
    // sub-menu built, file tab `tab` marked current, the screen the active one.
    virtual QWidget* showInFileTab(ScreenId id, int tab)
    {
        (void)tab;
        return show(id);
    }
};

// The branch and agency texts of the schedule search screen when the opener
// finds it open; nothing when it is not (the screen is not loaded for them).
std::optional<std::pair<QString, QString>> openScheduleFilterTexts(ScreenOpener* opener);

// A screen that opens other screens; the host hands itself in when it loads it.
class OpensScreensRole
{
public:
    virtual ~OpensScreensRole() = default;

    virtual void setScreenOpener(ScreenOpener* opener) = 0;
};

} // namespace velto::core
