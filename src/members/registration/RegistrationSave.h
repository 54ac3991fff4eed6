#pragma once

#include "members/registration/MemberForm.h"

#include <QString>
#include <QStringList>

namespace velto::core {
class AppContext;
class Database;
} // namespace velto::core

namespace velto::shared {
class EvidenceStore;
} // namespace velto::shared

namespace velto::members {

// What the save did, for the screen: whether it counts as saved (the screen
// then resets when "등록후 초기화" is ticked) and the evidence caption to show.
// A member number means the member was committed, also when the save does not
// count as saved (the evidence could not be copied).
struct MemberSaveResult
{
    bool saved = false;
    qint64 memberInx = 0;
    QString evidenceCaption; // "설정함", "미설정", or empty: unchanged
};

// Writes a checked form (validate() passed): the member, its items, the
// opening posting and the log lines in one transaction, the virtual-account
// claim inside it, then the evidence. Shows its own boxes, the closing
// "정상 저장하였습니다. " included. A failing statement ends the program after
// rolling everything back.
// The box after a pending evidence error: the member was registered all the same.
inline constexpr char16_t kRegisteredWithoutEvidence[] =
    u"신규회원은 등록되었습니다.\r\n동의자료는 수정화면에서 다시 설정해주시기 바랍니다.";

MemberSaveResult saveMember(core::AppContext& context, shared::EvidenceStore& store, const MemberForm& form);

// The member row's data columns from ext_key to start_date, in the order the
// registration inserts them and a re-key copies them.
const QStringList& memberDataColumns();

// bank_code as stored: a phone-bill member's carrier code by the position in
// the bank list ("000000" for none), any other member's bank as three digits and
// "0000" (empty with the first entry chosen).
QString bankCodeValue(const MemberForm& form);

// The claim of one free stock row for a member: a guarded update that goes on
// only when exactly this row was still free. Answers whether it was taken.
bool claimVirtualAccount(core::Database& db, qint64 rInx, qint64 memberInx, const QString& userName);

} // namespace velto::members
