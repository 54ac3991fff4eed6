#pragma once

#include "core/ui/PopupDialog.h"
#include "bulkpost/TextBatchScripts.h"
#include "bulkpost/TextPostingFile.h"

#include <array>

class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::bulkpost {

// The key-kind dialog "TEXT 처리기준 정보 선택": which key the file's second field is.
// The confirm stores the choice in Login.ini; a cancel leaves the key kind None.
class KeyKindDialog final : public core::PopupDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KeyKindDialog)

public:
    // current selects the option the dialog opens with.
    KeyKindDialog(core::AppContext& context, TextKeyKind current, QWidget* parent = nullptr);
    ~KeyKindDialog() override;

    TextKeyKind keyKind() const { return m_keyKind; }
    void confirm();

private:
    core::AppContext& m_context;
    TextKeyKind m_keyKind = TextKeyKind::None;
    std::array<QRadioButton*, 2> m_options{};
    std::array<QPushButton*, 2> m_buttons{};
};

// The apply and the cancel of a text batch: a progress note, and at the fourth
// tick of its one-second timer the one call of the server script, its answer
// told to the user, then the close. Without a stamp nothing is called.
class TextBatchDialog final : public core::PopupDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TextBatchDialog)

public:
    TextBatchDialog(core::AppContext& context, TextBatchAction action, const QString& stamp, const QString& fileName,
                    QWidget* parent = nullptr);
    ~TextBatchDialog() override;

    // Shows the dialog modally until the call is done; at once false without a stamp.
    bool run();
    // One tick of the one-second timer.
    void tick();
    bool called() const { return m_called; }
    TextBatchResult result() const { return m_outcome.result; }

private:
    core::AppContext& m_context;
    TextBatchAction m_action;
    QString m_stamp;
    QString m_fileName;
    QTimer* m_timer = nullptr;
    int m_ticks = 0;
    bool m_called = false;
    TextBatchOutcome m_outcome;
};

} // namespace velto::bulkpost
