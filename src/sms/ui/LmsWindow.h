#pragma once

#include "sms/RecipientQuery.h"
#include "sms/ui/SendScreen.h"

namespace velto::sms {

// The general send screen "전송 대상 선택": one SMS or LMS for the members another screen
// found. The caller hands its recipient query (nine columns, values bound)
// with the columns' widths and alignments; the screen fills its grid from
// that one statement on the central connection. Show it with exec(); it
// closes itself after a completed send.
class LmsWindow final : public SendScreen
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LmsWindow)

public:
    LmsWindow(core::AppContext& context, SmsModule& sms, const RecipientQuery& recipients, QWidget* parent = nullptr);

    // The number of recipients the query gave.
    int recipientCount() const { return m_count; }

private:
    int m_count = 0;
};

// How another screen sends to the members it found: opens the send screen modally over
// parent, or answers false without opening it when the query finds nobody
// (the caller then shows its own message).
bool sendToRecipients(core::AppContext& context, SmsModule& sms, const RecipientQuery& recipients,
                      QWidget* parent = nullptr);

} // namespace velto::sms
