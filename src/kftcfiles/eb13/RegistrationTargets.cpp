/*
 * Prepares and lists the members due for a registration or cancellation request.
 * loadRegistrationTargets first cleans the member texts, then marks unfit new members as refused,
 * and selects last, so the list reflects both updates. The relay setting of the session decides
 * the marking rules, the selection and the columns alike. Each selected row becomes a typed target
 * and a line of grid cells at the same index.
 */
#include "kftcfiles/eb13/RegistrationTargets.h"

#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/MemberCodes.h"

using namespace Qt::StringLiterals;

namespace velto::kftcfiles {

namespace {

namespace CmsStatus = shared::CmsStatus;
namespace MemberState = shared::MemberState;
using shared::sqlCode;
using shared::sqlCodes;

// Goes into the SQL as it stands, brackets included, as the right side of an IN.
const QString kMobilePrefixes = u"('010', '011', '016', '017', '018', '019')"_s;

// Counts characters, not digits: an 11-character number starting with 010 passes, the same number
// written with two hyphens has 13 and fails. Shared by the marking rule and the selection so that
// both judge a number alike.
QString validMobile()
{
    return u"(LEFT(certificate_number, 3) IN "_s + kMobilePrefixes
           + u" AND CHAR_LENGTH(certificate_number) IN (10, 11))"_s;
}

// The bank name of the code list; an empty text before the lists are built.
QString bankNameSql(const core::SessionState& s)
{
    // The text is placed in the SELECT list as an expression; the quoted empty string keeps the
    // statement valid and the later columns in position.
    const QString sql = s.CodeCaseSql[6].trimmed();
    return sql.isEmpty() ? u"''"_s : sql;
}

// Builds the WHERE clause in layers: the base rule for both roads, then the relay's data checks,
// then the agreement rule. Each layer is joined by AND and can only narrow the list.
QString selectionCondition(const core::SessionState& s)
{
    const bool relay = s.transfersThroughRelay();
    // New members and cancellations still to request, and deleted members
    // whose registration still stands (on the relay road its superseded rows).
    const QString standing =
        relay ? QString(u"= "_s + sqlCode(CmsStatus::Superseded))
              : QString(u"IN ("_s
                        + sqlCodes({CmsStatus::Registered, CmsStatus::Withdrawn, CmsStatus::WithdrawalFailed,
                                    CmsStatus::ToCancel, CmsStatus::Superseded})
                        + u')');
    QString sql = u" WHERE member_user.settle_accounts = '1' AND ((cms_status IN ("_s
                  + sqlCodes({CmsStatus::New, CmsStatus::ToCancel}) + u") AND `remove` IN ("_s
                  + sqlCodes({MemberState::Normal, MemberState::Cancelled}) + u")) OR (`remove` = "_s
                  + sqlCode(MemberState::Deleted) + u" AND cms_status "_s + standing + u"))"_s;
    if (relay) {
        // Leaving members are excused from the 6 or 10 character check on account_jumin, but not
        // from the account number length. With certificate_kind '1', a cancelled member passes
        // whatever the mobile number. The bracket opened before certificate_kind stays open here;
        // both branches below must close it.
        const QString leaving = sqlCodes({MemberState::Cancelled, MemberState::Deleted});
        sql += u" AND (`remove` IN ("_s + leaving + u") OR CHAR_LENGTH(account_jumin) IN (6, 10))"_s
               + u" AND CHAR_LENGTH(account_no) >= 8 AND ((certificate_kind = '1' AND (`remove` = "_s
               + sqlCode(MemberState::Cancelled) + u" OR "_s + validMobile() + u"))"_s;
        // With AccountPhoneUse, a normal member needs kind '2', '3' or '4', and one whose kind is
        // empty or NULL is not listed; leaving members may have it empty. Without the setting, the
        // empty kind is accepted for both.
        if (s.AccountPhoneUse) {
            sql += u" OR (`remove` = "_s + sqlCode(MemberState::Normal)
                   + u" AND certificate_kind IN ('2', '3', '4')) OR (`remove` IN ("_s + leaving
                   + u") AND IFNULL(certificate_kind, '') IN ('2', '3', '4', '')))"_s;
        } else {
            sql += u" OR IFNULL(certificate_kind, '') IN ('2', '3', '4', ''))"_s;
        }
    }
    // Holds back new members alone; a member in ToCancel is listed whatever its cms_agree_status.
    if (s.AgreementFilesEnabled)
        sql += u" AND (cms_status <> "_s + sqlCode(CmsStatus::New) + u" OR cms_agree_status IN ('2', '3'))"_s;
    return sql;
}

} // namespace

bool RegistrationTarget::isNew() const
{
    // Compares with the literal the SELECT in loadRegistrationTargets writes as kindtext; the two
    // texts must stay equal.
    return kindText == u"신규";
}

// Has to run before the length checks: an 11-digit mobile number with a trailing tab counts 12
// characters and would be marked as wrong.
void cleanMemberTexts(core::Database& db)
{
    const QString clientDb = db.session().clientDatabase();
    static const QStringList columns = {u"username"_s, u"account_name"_s, u"account_no"_s, u"account_jumin"_s,
                                        u"certificate_number"_s};
    QStringList sets;
    QStringList holds;
    for (const QString& c : columns) {
        sets << c + u" = REPLACE(REPLACE(REPLACE("_s + c + u", CHAR(13), ''), CHAR(10), ''), CHAR(9), '')"_s;
        holds << u"INSTR("_s + c + u", CHAR(13)) > 0 OR INSTR("_s + c + u", CHAR(10)) > 0 OR INSTR("_s + c
                     + u", CHAR(9)) > 0"_s;
    }
    // The WHERE repeats the search per column, so rows without such a character are not updated.
    db.ExecuteSql(u"UPDATE "_s + clientDb + u".member_user SET "_s + sets.join(u", "_s) + u" WHERE "_s
                  + holds.join(u" OR "_s));
}

void markUnfitMembers(core::Database& db)
{
    const core::SessionState& s = db.session();
    // Each rule looks for status New and sets Refused, so the first matching rule takes the member
    // and its reason is not overwritten. On the relay road, a wrong mobile number together with a
    // wrong bank code is therefore reported as the mobile error.
    const QString head = u"UPDATE "_s + db.session().clientDatabase() + u".member_user SET cms_status = "_s
                         + sqlCode(CmsStatus::Refused)
                         + u", cms_error = ? WHERE settle_accounts = '1' AND cms_status = "_s + sqlCode(CmsStatus::New)
                         + u" AND `remove` = "_s + sqlCode(MemberState::Normal) + u" AND "_s;
    const QString badBank = u"CHAR_LENGTH(bank_code) <> 7"_s;
    if (!s.transfersThroughRelay()) {
        db.ExecuteSql(head + badBank, {u"은행코드오류"_s});
        return;
    }
    db.ExecuteSql(head + u"certificate_kind = '1' AND NOT "_s + validMobile(), {u"계좌주휴대폰오류"_s});
    db.ExecuteSql(head + badBank, {u"은행코드오류"_s});
    db.ExecuteSql(head + u"(CHAR_LENGTH(account_jumin) NOT IN (6, 10) OR CHAR_LENGTH(account_no) < 7)"_s,
                  {u"계좌자릿수오류 또는 예금주번호오류"_s});
}

// The order and number must match the cells built in loadRegistrationTargets: 13 columns, or 16 on
// the relay road. The untitled columns of width 0 carry the bank code, cms_status and, for the
// relay, certificate_kind.
QList<core::GridColumn> registrationTargetColumns(bool relay)
{
    QList<core::GridColumn> columns = {
        {u"고객명"_s, 1400, 1, -1, {}},     {u"상호"_s, 1400, 1, -1, {}},     {u"이체예정일"_s, 1200, 4, -1, {}},
        {u"은행명"_s, 1400, 1, -1, {}},     {u"계좌번호"_s, 1600, 1, -1, {}}, {u"예금주명"_s, 1400, 1, -1, {}},
        {u"예금주번호"_s, 1400, 1, -1, {}}, {u"처리"_s, 700, 4, -1, {}},      {u"납부자번호"_s, 1500, 4, -1, {}},
    };
    if (relay)
        columns << core::GridColumn{u"회원인증방법"_s, 1300, 1, -1, {}}
                << core::GridColumn{u"회원연락처"_s, 1200, 1, -1, {}};
    columns << core::GridColumn{u"CMS에러"_s, 3000, 1, -1, {}} << core::GridColumn{u"등록일자"_s, 1200, 1, -1, {}}
            << core::GridColumn{QString(), 0, 1, -1, {}} << core::GridColumn{QString(), 0, 1, -1, {}};
    if (relay)
        columns << core::GridColumn{QString(), 0, 1, -1, {}};
    return columns;
}

RegistrationTargetList loadRegistrationTargets(core::Database& db)
{
    const core::SessionState& s = db.session();
    const bool relay = s.transfersThroughRelay();
    cleanMemberTexts(db);
    markUnfitMembers(db);

    // The fields are read by position, so the 17 items here must keep the order of the
    // RegistrationTarget members. Padding makes the text order of payer numeric: member 42 becomes
    // 0000000042. The bank code keeps its first three digits, 0041234 giving 0040000.
    const QString sql =
        u"SELECT username, client_company, inday, "_s + bankNameSql(s)
        + u", account_no, account_name, account_jumin, IF(`remove` = "_s + sqlCode(MemberState::Normal)
        + u", '신규', '해지') AS kindtext, LPAD(member_inx, 10, '0') AS payer, "_s
          u"CASE certificate_kind WHEN '0' THEN '미선택' WHEN '1' THEN '휴대전화' WHEN '2' THEN 'FAX' WHEN '3' "
          u"THEN '동의서' WHEN '4' THEN '해당없음' ELSE '' END, IF(certificate_kind = '1', certificate_number, ''), "
          u"IF(cms_status = "_s
        + sqlCode(CmsStatus::Refused)
        + u", cms_error, ''), FROM_UNIXTIME(signdate, '%Y-%m-%d'), CONCAT(LEFT(bank_code, 3), "
          u"'0000'), cms_status, certificate_kind, cms_agree_status FROM "_s
        + s.clientDatabase() + u".member_user"_s + selectionCondition(s) + u" ORDER BY kindtext, payer"_s;
    core::Recordset rs;
    db.OpenRecordset(sql, {}, rs);

    RegistrationTargetList list;
    list.columns = registrationTargetColumns(relay);
    for (int i = 0; i < rs.RecordCount(); ++i) {
        const QList<QVariant>& r = rs.row(i);
        const auto text = [&r](int k) { return r.value(k).toString(); };
        RegistrationTarget t{text(0), text(1),  text(2),  text(3),  text(4),  text(5),  text(6),  text(7), text(8),
                             text(9), text(10), text(11), text(12), text(13), text(14), text(15), text(16)};
        QStringList cells = {t.username,    t.company,      t.inday,    t.bankName, t.accountNo,
                             t.accountName, t.accountJumin, t.kindText, t.payerNo};
        // Added under the same condition as the two extra columns; otherwise the later cells would
        // shift under the wrong titles.
        if (relay)
            cells << t.certKindText << t.certPhone;
        cells << t.cmsError << t.signDate << t.bankCode << t.cmsStatus;
        if (relay)
            cells << t.certKind;
        list.targets.append(t);
        list.cells.append(cells);
    }
    return list;
}

} // namespace velto::kftcfiles
