#pragma once

#include "core/Registry.h"
#include "core/ui/ScreenRoles.h"
#include "shared/MemberConditions.h"
#include "shared/ui/FilterLists.h"
#include "shared/ui/OrgFilters.h"
#include "members/search/ui/FoundMembers.h"

#include <QWidget>

#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace velto::members {

// The member search "▶ 회원관리 > 조회": thirteen filter lists,
// the instalment check box, a text search on a chosen column, the result
// grid with totals, the title sort, the card on a double click, the
// Excel export and the SMS hand-off. The branch list's position is kept for
// the next opening.
class MemberSearchWindow final : public QWidget, public core::MemberListRole, public core::OpensScreensRole
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MemberSearchWindow)
    Q_PROPERTY(qint64 foundCount READ foundCount)

public:
    // sms: the program's SMS module, for the SMS button.
    explicit MemberSearchWindow(core::AppContext& context, sms::SmsModule* sms = nullptr, QWidget* parent = nullptr);
    ~MemberSearchWindow() override;

    qint64 foundCount() const override { return m_found->foundCount(); }
    QString selectedMemberKey() const override { return m_found->selectedMemberKey(); }
    void setScreenOpener(core::ScreenOpener* opener) override { m_found->setScreenOpener(opener); }

    const shared::SendWhere& sendWhere() const { return m_found->sendWhere(); }

    // The search button (busy panel around it), the reset button, Enter.
    void search();
    void reset();
    // Filters refilled and the grid back to its header.
    void LoadSearchFilters();
    void RunMemberSearch(bool headerOnly);
    // The double click, by grid position.
    void openMember(int gridRow);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void salesKindChanged();
    void cmsStateChanged();
    void fillDayAndInfoLists();
    void fillFieldList();
    void restoreSavedBranch();
    shared::SearchFilters filters() const;

    core::AppContext& m_context;
    sms::SmsModule* m_sms = nullptr;
    std::array<QComboBox*, 15> m_filterLists{}; // by the filter numbers of the member search; 6 and 8 are not used
    shared::OrgFilterCascade m_cascade{m_context, QStringLiteral("없음"),
                                       shared::OrgFilterCascade::ManagerValues::WhenFastSearchOff};
    QCheckBox* m_installmentFull = nullptr;
    QToolButton* m_infoButton = nullptr;
    QFrame* m_infoPanel = nullptr;
    std::array<QLabel*, 3> m_infoCaptions{};
    QComboBox* m_field = nullptr;
    QLineEdit* m_search = nullptr;
    std::array<QPushButton*, 2> m_buttons{};
    std::optional<FoundMembersList> m_found; // made with the controls
    shared::ListPositionsAtClose m_positions{core::UserSettingKeys::SearchComboKey};
};

} // namespace velto::members
