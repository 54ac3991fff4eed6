#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>

// The code sets of a member row (member_user) and of its ledger postings
// (pay_pross), by name. The values are stored in the database and written into
// files: they never change; only the names are ours.
namespace velto::shared {

// member_user.remove: the member's state (회원상태).
namespace MemberState {
inline const QString Normal = QStringLiteral("1");    // 정상: billed
inline const QString Cancelled = QStringLiteral("2"); // 해지
inline const QString OnHold = QStringLiteral("3");    // 보류
inline const QString Deleted = QStringLiteral("4");   // 삭제: retired, hidden from every list
} // namespace MemberState

// member_user.cms_status: the member's state towards KFTC or the relay.
namespace CmsStatus {
inline const QString New = QStringLiteral("0");                 // 신규: registration not yet requested
inline const QString Requested = QStringLiteral("1");           // 신규신청중
inline const QString Refused = QStringLiteral("2");             // 신규신청불능 (reason in cms_error)
inline const QString Registered = QStringLiteral("3");          // 신규신청완료
inline const QString WithdrawalRequested = QStringLiteral("6"); // 출금신청중
inline const QString Withdrawn = QStringLiteral("7");           // 출금완료
inline const QString WithdrawalFailed = QStringLiteral("8");    // 출금불능 (reason in cms_error)
inline const QString ToCancel = QStringLiteral("11");           // 해지: cancellation to be requested
inline const QString CancelRequested = QStringLiteral("12");    // 해지신청중
inline const QString CancelDone = QStringLiteral("13");         // 해지완료
inline const QString CancelRefused = QStringLiteral("14");      // 해지불능
inline const QString Superseded = QStringLiteral("15");         // the old row of an account or card change
} // namespace CmsStatus

// member_user.account_divide: the sales kind (매출구분).
namespace SalesKind {
inline const QString Monthly = QStringLiteral("1");    // 월매출
inline const QString Occasional = QStringLiteral("2"); // 수시매출
inline const QString Instalment = QStringLiteral("3"); // 할부매출
inline const QString Period = QStringLiteral("4");     // 기간매출
} // namespace SalesKind

// pay_pross.paystat: what a ledger posting is.
namespace PostingKind {
inline const QString Sale = QStringLiteral("0");
inline const QString Collection = QStringLiteral("1");
} // namespace PostingKind

// Codes of the program's own sets as SQL text literals, for statements that
// compare a column with a fixed set: sqlCode(CmsStatus::New) is "'0'",
// sqlCodes({CmsStatus::New, CmsStatus::Refused}) is "'0', '2'". Only for these
// constants (digits), never for outside text, which is bound.
QString sqlCode(const QString& code);
QString sqlCodes(std::initializer_list<QString> codes);

} // namespace velto::shared
