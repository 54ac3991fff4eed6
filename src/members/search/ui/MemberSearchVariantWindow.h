#pragma once

#include "core/ui/ScreenRoles.h"
#include "shared/MemberConditions.h"
#include "shared/ui/OrgFilters.h"
#include "members/search/ui/FoundMembers.h"

#include <QWidget>

#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace velto::members {

// The second member search: five filters, one field chosen for a
// text or a value from a list, and "결과내" to search within the last result.
// Nothing is kept between openings.
class MemberSearchVariantWindow final : public QWidget, public core::MemberListRole, public core::OpensScreensRole
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MemberSearchVariantWindow)
    Q_PROPERTY(qint64 foundCount READ foundCount)

public:
    // sms: the program's SMS module, for the SMS button.
    explicit MemberSearchVariantWindow(core::AppContext& context, sms::SmsModule* sms = nullptr,
                                       QWidget* parent = nullptr);

    qint64 foundCount() const override { return m_found->foundCount(); }
    QString selectedMemberKey() const override { return m_found->selectedMemberKey(); }
    void setScreenOpener(core::ScreenOpener* opener) override { m_found->setScreenOpener(opener); }

    const shared::SendWhere& sendWhere() const { return m_found->sendWhere(); }
    const shared::MemberConditions& lastWhere() const { return m_lastWhere; }

    void search();
    void loadFilters();
    void runSearch(bool headerOnly);
    void openMember(int gridRow);

private:
    void buildControls();
    void fieldChanged();
    shared::VariantFilters filters() const;

    core::AppContext& m_context;
    sms::SmsModule* m_sms = nullptr;
    std::array<QComboBox*, 5> m_filterLists{};
    shared::OrgFilterCascade m_cascade{m_context}; // branch and agency
    QComboBox* m_field = nullptr;
    QLineEdit* m_search = nullptr;
    QComboBox* m_values = nullptr;
    QCheckBox* m_within = nullptr;
    QPushButton* m_searchButton = nullptr;
    std::optional<FoundMembersList> m_found; // made with the controls
    shared::MemberConditions m_lastWhere;
};

} // namespace velto::members
