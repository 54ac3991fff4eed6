#pragma once

#include "core/ui/PopupDialog.h"
#include "shared/EvidenceLink.h"
#include "members/card/AccountChange.h"

#include <QString>

#include <array>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::members {

// What the customer card hands the dialog when it opens it: the mode from its
// settle-method choice and the member's current values with their tags
// (UsrInfo(0) to UsrInfo(7)).
struct AccountChangeOpening
{
    bool cardMode = false;
    std::array<QString, kUsrInfoLabels> captions;
    std::array<QString, kUsrInfoLabels> tags;
};

// The account or card change, a modal dialog over the customer
// card, made anew at each opening so its boxes start empty. A change leaves
// the new member's number in newMember() and accepts the dialog.
class AccountChangeDialog final : public core::PopupDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AccountChangeDialog)

public:
    AccountChangeDialog(core::AppContext& context, const AccountChangeOpening& opening,
                        shared::EvidenceLinkFactory links = {}, QWidget* parent = nullptr);

    // Copies a current value into its entry box.
    void copyCurrentValue(int index);

    qint64 newMember() const { return m_newMember; }
    QLabel* usrInfo(int n) const { return m_currentValues[static_cast<size_t>(n)]; }
    QLineEdit* indata(int n) const { return m_changeBoxes[static_cast<size_t>(n)]; }
    QComboBox* cbo1() const { return m_banks; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* captionLabel(int n, const QString& caption = {});
    void applyMode(const AccountChangeOpening& opening);
    // The change of the mode the dialog opened in.
    void runChange();

    core::AppContext& m_context;
    shared::EvidenceLinkFactory m_links;
    QLabel* m_title = nullptr;
    QLabel* m_notice = nullptr;
    std::array<QLabel*, kUsrInfoLabels> m_currentValues{};
    std::array<QLineEdit*, kChangeBoxes> m_changeBoxes{};
    std::array<QLabel*, 30> m_captions{};
    QComboBox* m_banks = nullptr;
    QFrame* m_mobileFrame = nullptr;
    QFrame* m_mobilePanel = nullptr;
    qint64 m_newMember = 0;
};

} // namespace velto::members
