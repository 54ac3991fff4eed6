#pragma once

#include "transfer/KftcAddService.h"
#include "transfer/KftcSend.h"

#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::transfer {

class KftcSession;

// The "실시간 조회/등록" frame of the KFTC send and receive window: the
// searches (customers to pick, the requests recorded, KFTC's record), one
// real-time request at a time, its last result and the rates page. Its
// buttons run their work through the window's command runner, which holds
// the window's commands and shows its busy panel around it.
class AddServiceFrame final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AddServiceFrame)

public:
    using RunCommand = std::function<void(const std::function<void()>& work)>;
    AddServiceFrame(core::AppContext& context, KftcSession& session, RunCommand run, QWidget* parent = nullptr);
    ~AddServiceFrame() override;

    // The window's load: the request kind, the search source and the search
    // field at their first items.
    void load();

    // The work of the buttons: the search, the request, the last result and
    // the rates page.
    void search();
    void request();
    void lastResult();
    void showRates();
    void hideRates();

    void showKindFields();
    void showSearchValueBox();
    void prepareRequest();
    void showBankCode();
    // A found customer's fields copied into the request (a row of another
    // search clears them).
    void takeFoundRow(QTreeWidgetItem* item);

    QList<QWidget*> commands() const;
    QTreeWidget* list() const { return m_list; }

private:
    void fillCmsStatus();
    void fillList(const KftcListView& view);
    void resetRequestFields();
    AddServiceForm form() const;

    core::AppContext& m_context;
    KftcSession& m_session;
    RunCommand m_run;

    QComboBox* m_searchSource = nullptr;
    QComboBox* m_searchField = nullptr;
    QLineEdit* m_searchText = nullptr;
    QComboBox* m_cmsStatus = nullptr;
    QComboBox* m_kftcKind = nullptr;
    QWidget* m_dates = nullptr;
    std::array<QDateEdit*, 2> m_kftcPeriod{};
    QTreeWidget* m_list = nullptr;
    QLabel* m_count = nullptr;

    QComboBox* m_requestKind = nullptr;
    QComboBox* m_bank = nullptr;
    QLineEdit* m_bankCode = nullptr;
    QLineEdit* m_account = nullptr;
    QLineEdit* m_payerNo = nullptr;
    QLineEdit* m_socialNo = nullptr;
    QLineEdit* m_userName = nullptr;
    QLineEdit* m_removeText = nullptr;
    QLineEdit* m_cmsText = nullptr;
    QLineEdit* m_extKey = nullptr;
    QLineEdit* m_removeCode = nullptr;
    QLineEdit* m_cmsCode = nullptr;
    QLineEdit* m_agreeCode = nullptr;
    QPushButton* m_ratesButton = nullptr;
    QPushButton* m_searchButton = nullptr;
    QPushButton* m_requestButton = nullptr;
    QPushButton* m_lastResultButton = nullptr;

    QFrame* m_rates = nullptr;
    QLabel* m_ratesCaption = nullptr;
};

} // namespace velto::transfer
