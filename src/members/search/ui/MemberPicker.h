#pragma once

#include "core/ui/PopupDialog.h"
#include "shared/ui/PickerTargets.h"

#include <array>

class QLabel;

namespace velto::platform {
class CheckList;
} // namespace velto::platform

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::members {

// The member picker: the members the customer card's search found; the pick opens
// the chosen one through the opener (the card's loadMember) and closes.
class MemberPicker final : public core::PopupDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MemberPicker)

public:
    MemberPicker(core::AppContext& context, shared::MemberOpener& opener, QWidget* parent = nullptr);

    // The card's search field (a name of its cbosearch list) and its search
    // text, cleaned by the card. True when members were found and the list is
    // ready to be shown; False after the no-result message.
    bool searchUser(const QString& field, const QString& text);

    // A double-click or Enter in the list: the selected member goes to the opener.
    void pick();

    platform::CheckList* list() const { return m_list; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    core::AppContext& m_context;
    shared::MemberOpener& m_opener;
    QLabel* m_caption = nullptr;
    std::array<QLabel*, 5> m_headings{};
    platform::CheckList* m_list = nullptr;
};

} // namespace velto::members
