#pragma once

#include "core/ui/PopupDialog.h"
#include "shared/ui/PickerTargets.h"

#include <QPointer>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace velto::platform {
class CheckList;
} // namespace velto::platform

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::members {

// The virtual-account picker "가상계좌 선택": the client's free virtual accounts at one bank; the
// pick writes the account into the caller's box (text and tag) and closes. It
// reserves nothing: the caller's save claims the account.
class VirtualAccountPicker final : public core::PopupDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VirtualAccountPicker)

public:
    explicit VirtualAccountPicker(core::AppContext& context, QWidget* parent = nullptr);

    // Keeps the bank (the caller's bank list's text) and the caller's box, and
    // fills both segment lists; the caller then shows the picker (exec).
    void loadBank(const QString& bank, const shared::VirtualAccountTarget& target);

    // Runs on every change of the digits box and after a click in a segment list: a
    // text that does not qualify leaves the list as it is.
    void filter();
    // The search button: tells the user why a text does not qualify, else filters.
    void searchDigits();
    // The double-click on a row.
    void pick(int row);

    platform::CheckList* list() const { return m_list; }

private:
    void fillSegments(QComboBox* combo, const QStringList& values);
    QString segment(const QComboBox* combo) const;

    core::AppContext& m_context;
    QString m_bank;
    QPointer<QLineEdit> m_account;
    QComboBox* m_first = nullptr;
    QComboBox* m_second = nullptr;
    QLineEdit* m_digits = nullptr;
    QPushButton* m_search = nullptr;
    platform::CheckList* m_list = nullptr;
};

} // namespace velto::members
