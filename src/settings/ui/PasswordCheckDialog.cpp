/*
 * Asks for the current password and a repeat of the new one before a password change goes ahead.
 * The constructor lays out three boxes and settles which check judges the current password; each
 * show empties the two typed boxes. The OK button and the Enter key both end in confirm(), which
 * accepts only after the check has passed and the two new passwords are equal. A refusal shows a
 * message and leaves the dialog open with the refused box focused and selected.
 */
#include "settings/ui/PasswordCheckDialog.h"

#include "platform/MessageBox.h"
#include "core/AppContext.h"
#include "core/ui/DialogFrame.h"
#include "session/SignIn.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace velto::settings {

PasswordCheckDialog::PasswordCheckDialog(core::AppContext& context, const QString& newPassword,
                                         CurrentPasswordCheck check, QWidget* parent, QString wrongCurrentText)
    : PopupDialog(parent),
      m_context(context),
      m_check(std::move(check)),
      m_wrongCurrentText(wrongCurrentText.isEmpty() ? u"기존 비밀번호가 맞지 않습니다."_s : std::move(wrongCurrentText))
{
    setObjectName(u"frmpassChk"_s);
    setModal(true);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"QDialog#frmpassChk { border: 1px solid #466198; }"_s);

    auto* grid = new QGridLayout;
    const std::array<std::pair<int, QString>, 3> rows{{
        {2, u"기존 비밀번호"_s},
        {0, u"변경 비밀번호"_s},
        {1, u"비밀번호 확인"_s},
    }};
    // The order of the list is the order on screen, while the index is the box's fixed number:
    // index 2 lands in row 0, index 0 in row 1 and index 1 in row 2.
    int row = 0;
    for (const auto& [index, caption] : rows) {
        auto* box = new QLineEdit(this);
        box->setObjectName(u"txtPassword_"_s + QString::number(index));
        box->setEchoMode(QLineEdit::Password);
        box->installEventFilter(this);
        // The new password is the caller's; the current one and the confirmation are typed here.
        box->setReadOnly(index == 0);
        m_boxes.at(static_cast<size_t>(index)) = box;
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(box, row, 1);
        ++row;
    }

    auto* ok = new QPushButton(u"확인"_s, this);
    ok->setObjectName(u"scrBTN_0"_s);
    // Neither button may take Enter as an automatic default, so the key reaches confirm() through
    // eventFilter() alone.
    ok->setAutoDefault(false);
    auto* no = new QPushButton(u"취소"_s, this);
    no->setObjectName(u"scrBTN_1"_s);
    no->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(no);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 10);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 8, 12, 0);
    body->addLayout(grid);
    body->addLayout(buttons);
    layout->addLayout(body);
    core::DialogFrame* frame = installFrame(u"비밀번호 확인"_s);
    frame->titleLabel()->setObjectName(u"Label2"_s);
    frame->closeImage()->setObjectName(u"img2"_s);

    connect(ok, &QPushButton::clicked, this, &PasswordCheckDialog::confirm);
    connect(no, &QPushButton::clicked, this, &PasswordCheckDialog::reject);

    txtPassword(0)->setText(newPassword);
    // An empty check means the caller gave none. The fallback asks the context for its database at
    // each call, not once here.
    if (!m_check)
        m_check = [this](const QString& typed) { return session::currentPasswordMatches(m_context.db(), typed); };
}

void PasswordCheckDialog::confirm()
{
    QLineEdit* current = txtPassword(2);
    // The current password is judged first, so a wrong one is what gets reported even when the
    // repeat is wrong too.
    if (!m_check(current->text())) {
        m_context.messages().show(m_wrongCurrentText, platform::Buttons::Ok, u"비밀번호 확인"_s);
        current->setFocus();
        current->selectAll();
        return;
    }
    QLineEdit* confirmation = txtPassword(1);
    // The comparison is exact: one extra blank or a different case in the repeat refuses it.
    if (txtPassword(0)->text() != confirmation->text()) {
        m_context.messages().show(u"암호가 잘못되었습니다. 다시 시도하십시오"_s, platform::Buttons::Ok,
                                  u"비밀번호 확인"_s);
        confirmation->setFocus();
        confirmation->selectAll();
        return;
    }
    accept();
}

void PasswordCheckDialog::showEvent(QShowEvent* event)
{
    txtPassword(2)->clear();
    txtPassword(1)->clear();
    txtPassword(2)->setFocus();
    QDialog::showEvent(event);
}

bool PasswordCheckDialog::eventFilter(QObject* watched, QEvent* event)
{
    const bool isBox = std::find(m_boxes.begin(), m_boxes.end(), watched) != m_boxes.end();
    if (isBox && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter acts on its release. The press is swallowed as well, so neither the box nor
            // the dialog handles the key itself, and with an empty confirmation box it does
            // nothing.
            if (event->type() == QEvent::KeyRelease && !txtPassword(1)->text().isEmpty())
                confirm();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace velto::settings
