/*
 * Runs three searches over CMS add-service data and returns each result as a grid description with
 * headings, widths, alignments and rows. Two of them read the client database, one over members
 * and one over recorded requests; the third asks the centre through the session's module and
 * leaves its dates, buffer and result code in the session. The field names offered to the user and
 * the column lists inside the searches share their positions, so they have to change together. An
 * empty optional means that the input was refused or the centre call failed, which is different
 * from a view without rows.
 */
#include "transfer/KftcAddServiceSearch.h"

#include "platform/MessageBox.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/CodeLists.h"
#include "shared/MemberCodes.h"
#include "transfer/KftcAddService.h"
#include "transfer/KftcBookkeeping.h"
#include "transfer/KftcSession.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace velto::transfer {

namespace {

// Stride of the flat list the centre's reply is split into: field k of record i sits at 7 * i + k,
// so the result code (k = 5) of the third record is element 19.
constexpr int kKftcHistoryFields = 7;

// The three strings must describe the same number of columns, and the appended rows must match
// them cell for cell. In the callers the first column has the title 0 and width 0, which is why
// their rows start with an empty string.
KftcListView columns(const QString& titles, const QString& widths, const QString& aligns)
{
    KftcListView v;
    v.titles = titles.split(u'|');
    v.widths = kftcNumberList(widths);
    v.aligns = kftcNumberList(aligns);
    return v;
}

// Cuts a number of 13 or more characters to its first 6, while a shorter one, such as a 10-digit
// number, is shown whole.
QString holderShown(const QString& holder)
{
    return holder.size() >= 13 ? holder.left(6) : holder;
}

QString removeText(const QString& code)
{
    // Slot 0 is only padding so that codes 1 to 4 index the list directly. Text that is no number
    // converts to 0 and, like any code out of range, gives an empty text.
    static const QStringList texts{QString(), u"정상"_s, u"해지"_s, u"보류"_s, u"삭제"_s};
    const int n = code.trimmed().toInt();
    return n >= 1 && n <= 4 ? texts[n] : QString();
}

QString kindText(const QString& code)
{
    const int n = code.trimmed().toInt();
    return n == kAddServiceNameCheck  ? u"계좌조회"_s
           : n == kAddServiceRegister ? u"출금이체신청"_s
           : n == kAddServiceCancel   ? u"출금해지"_s
                                      : QString();
}

// A session fragment over member_user moved onto another table's column; the
// column itself (or '' for the bank) while the fragments are not built.
QString fragment(const QString& sql, const QString& from, const QString& to, const QString& fallback)
{
    if (sql.isEmpty())
        return fallback;
    // The replacement works in place, so it needs a copy of the session's shared fragment.
    // COALESCE then turns a NULL from the fragment into an empty text.
    QString out = sql;
    return u"COALESCE("_s + out.replace(from, to) + u", '')"_s;
}

// The CMS-state text of a request row's own code: the plain wording, never
// the approval wording of phone-bill members.
QString historyCmsText(const core::SessionState& s, const QString& column)
{
    QString sql = s.CodeCaseSql[shared::CmsStatusCase];
    // The history query reads kftc_addserv without joining member_user, so this condition would
    // name an unknown column. The match is literal: if the fragment's spelling of it changes, this
    // line must follow.
    sql.replace(u"member_user.settle_accounts = 4"_s, u"FALSE"_s);
    return fragment(sql, u"member_user.cms_status"_s, column, column);
}

QString contains(const QString& text)
{
    return u'%' + text + u'%';
}

} // namespace

// The position of a name here is the number that comes back as the search field. The 7 member
// names follow the column list of the customer search; the 8 history names are its 5 text columns
// followed by its 3 code columns.
QStringList addServiceSearchFields(int selDiv)
{
    if (selDiv == 0)
        return {u"상호"_s, u"고객명"_s, u"계좌번호"_s, u"납부자번호"_s, u"예금주번호"_s, u"CMS상태"_s, u"외부참조키"_s};
    if (selDiv == 1)
        return {u"예금주명"_s,   u"외부참조키"_s, u"납부자번호"_s,    u"계좌번호"_s,
                u"예금주번호"_s, u"CMS상태"_s,    u"처리후CMS상태"_s, u"처리구분"_s};
    return {u"부가서비스 구분"_s};
}

std::optional<KftcListView> searchAddServiceCustomers(core::Database& db, const AddServiceSearch& search)
{
    const QString text = search.text.trimmed();
    // An empty text would become the pattern %% and match nearly every member, so it is refused
    // except for the CMS state, which is chosen by code.
    if (text.isEmpty() && search.field != kCustomerCmsField)
        return std::nullopt;
    // The empty slot at position 5 stands for the CMS state, which is compared by code and not by
    // LIKE; it keeps ext_key at position 6.
    static const QStringList textColumns{u"client_company"_s, u"username"_s, u"account_no"_s, u"member_inx"_s,
                                         u"account_jumin"_s,  QString(),     u"ext_key"_s};
    if (search.field < 0 || search.field >= textColumns.size())
        return std::nullopt;
    const core::SessionState& s = db.session();
    QString where = u"settle_accounts = '1' AND `remove` <> "_s + shared::sqlCode(shared::MemberState::Deleted);
    core::SqlValues values;
    if (search.field == kCustomerCmsField) {
        // Without a chosen code no condition is added, so members of every CMS state are listed.
        if (search.cmsCode) {
            where += u" AND cms_status = ?"_s;
            values.append(*search.cmsCode);
        }
    } else {
        where += u" AND "_s + textColumns[search.field] + u" LIKE ?"_s;
        values.append(contains(text));
    }
    // This query reads member_user itself, so the column is replaced by its own name; the call
    // serves for the COALESCE and for the fallback.
    const QString bank =
        fragment(s.CodeCaseSql[shared::BankCase], u"member_user.bank_code"_s, u"member_user.bank_code"_s, u"''"_s);
    const QString cms = fragment(s.CodeCaseSql[shared::CmsStatusCase], u"member_user.cms_status"_s,
                                 u"member_user.cms_status"_s, u"member_user.cms_status"_s);
    core::Recordset rs;
    db.OpenRecordset(u"SELECT client_company, username, account_no, "_s + bank
                         + u", bank_code, account_jumin, LPAD(member_inx, 10, '0'), `remove`, "_s + cms
                         + u", ext_key, cms_agree_status, cms_status FROM "_s + s.clientDatabase()
                         + u".member_user WHERE "_s + where + u" ORDER BY member_inx DESC"_s,
                     values, rs);

    KftcListView v =
        columns(u"0|상호|고객명|계좌번호|은행|은행코드|예금주번호|납부자번호|회원상태|CMS상태|외부참조키|"_s
                u"remove|cms_status|cms_agree_status"_s,
                u"0,1400,1400,1600,1400,1000,1600,1600,1000,1600,1600,0,0,0"_s, u"0,0,0,0,0,2,0,0,0,0,0,0,0,0"_s);
    for (; !rs.EOF_(); rs.MoveNext()) {
        const QString removeCode = rs.text(7);
        // The member number arrives padded to 10 digits, so right(10) drops the apostrophe again:
        // 12345 becomes '0000012345 and then 0000012345. The external key keeps its apostrophe.
        // The last three cells are zero-width columns with raw codes, where cms_status (11) comes
        // before cms_agree_status (10), the reverse of the SELECT.
        v.rows.append({QString(), rs.text(0), rs.text(1), rs.text(2), rs.text(3), rs.text(4), holderShown(rs.text(5)),
                       QString(u'\'' + rs.text(6)).right(10), removeText(removeCode), rs.text(8), u'\'' + rs.text(9),
                       removeCode, rs.text(11), rs.text(10)});
    }
    v.count = static_cast<std::size_t>(v.rows.size());
    return v;
}

std::optional<KftcListView> searchAddServiceHistory(core::Database& db, const AddServiceSearch& search)
{
    const QString text = search.text.trimmed();
    // Fields 0 to 4 search by text and need one; from 5 on the search goes by code, and the text
    // is ignored.
    if (text.isEmpty() && search.field < 5)
        return std::nullopt;
    static const QStringList textColumns{u"kas_account_name"_s, u"kas_extkey"_s, u"kas_member_inx"_s,
                                         u"kas_account_no"_s, u"kas_account_jumin"_s};
    static const QStringList codeColumns{u"kas_cms_status"_s, u"kas_post_cms_status"_s, u"kas_divcode"_s};
    if (search.field < 0 || search.field >= textColumns.size() + codeColumns.size())
        return std::nullopt;
    const core::SessionState& s = db.session();
    QString where = u"kas_remove >= '1'"_s;
    core::SqlValues values;
    if (search.field < textColumns.size()) {
        where += u" AND "_s + textColumns[search.field] + u" LIKE ?"_s;
        values.append(contains(text));
    } else {
        // The code columns continue the numbering after the 5 text columns: field 6 gives index 1,
        // kas_post_cms_status.
        const QString column = codeColumns[search.field - textColumns.size()];
        // With no code chosen, the two state columns must still hold a value of 0 or more, which
        // leaves out rows where they are NULL. The request kind gets no condition, so requests of
        // every kind are listed.
        if (search.cmsCode) {
            where += u" AND "_s + column + u" = ?"_s;
            values.append(*search.cmsCode);
        } else if (column != u"kas_divcode"_s) {
            where += u" AND "_s + column + u" >= 0"_s;
        }
    }
    // The fragment is written for member_user, which this query does not read, so it is pointed at
    // the request row's own bank code.
    const QString bank =
        fragment(s.CodeCaseSql[shared::BankCase], u"member_user.bank_code"_s, u"kftc_addserv.kas_bank_code"_s, u"''"_s);
    core::Recordset rs;
    db.OpenRecordset(u"SELECT kas_member_inx, kas_account_name, "_s + bank
                         + u", kas_bank_code, kas_account_no, kas_account_jumin, kas_divcode, kas_remove, "_s
                         + historyCmsText(s, u"kftc_addserv.kas_cms_status"_s) + u", "_s
                         + historyCmsText(s, u"kftc_addserv.kas_post_cms_status"_s)
                         + u", kas_responsestr, kas_extkey, FROM_UNIXTIME(kas_stime), FROM_UNIXTIME(kas_etime) FROM "_s
                         + s.clientDatabase() + u".kftc_addserv WHERE "_s + where + u" ORDER BY kas_inx DESC"_s,
                     values, rs);

    KftcListView v = columns(u"0|납부자번호|예금주명|은행|은행코드|계좌번호|예금주번호|처리구분|회원상태|CMS상태|"_s
                             u"처리후CMS상태|결과메세지|외부참조키|시작시간|종료시간"_s,
                             u"0,1200,1600,1400,1000,1500,1500,1400,1000,1400,1500,3000,1600,2200,2200"_s,
                             u"0,2,0,0,2,0,0,2,2,0,0,0,0,2,2"_s);
    // Falls back to the raw text when the value is no valid date, so an unset time does not break
    // the row.
    auto time = [&rs](int i) {
        const QDateTime t = rs.value(i).toDateTime();
        return t.isValid() ? t.toString(u"yyyy-MM-dd HH:mm:ss"_s) : rs.text(i);
    };
    for (; !rs.EOF_(); rs.MoveNext())
        v.rows.append({QString(), rs.text(0), rs.text(1), rs.text(2), rs.text(3), rs.text(4), holderShown(rs.text(5)),
                       kindText(rs.text(6)), removeText(rs.text(7)), rs.text(8), rs.text(9), rs.text(10), rs.text(11),
                       time(12), time(13)});
    v.count = static_cast<std::size_t>(v.rows.size());
    return v;
}

std::optional<KftcListView> searchAddServiceKftc(KftcSession& session, int kindPosition, const QString& from,
                                                 const QString& to)
{
    core::AppContext& c = session.context();
    // Position 0 means nothing was chosen. It must be stopped here, because addServiceKind would
    // turn it into the name check.
    if (kindPosition <= 0) {
        c.messages().show(u"부가서비스 구분 값을 선택해주시기 바랍니다."_s);
        return std::nullopt;
    }
    session.busy(u"CMS 실시간 부가서비스 내역 조회\r\n(금결원제공) 중입니다."_s);
    const int kind = addServiceKind(kindPosition);
    session.listBuf.clear();
    session.fromDate = kftcUndash(from);
    session.toDate = kftcUndash(to);
    std::int32_t count = 0;
    session.yield();
    // The kind travels as a single char, so position 2 sends the value 51. The call fills count
    // and the session's buffer, which are read only after a result of 0.
    session.lastResult = session.module().CP_AdditionalServiceInfoReq(
        static_cast<char>(kind), session.fromDate.toLatin1(), session.toDate.toLatin1(), count, session.listBuf);
    session.yield();
    if (session.lastResult != 0) {
        session.showKftcError(u"CMS 실시간 부가서비스 내역 조회(금결원제공) 결과 ("_s + session.fromDate + u'-'
                              + session.toDate + u')');
        return std::nullopt;
    }
    KftcListView v = columns(u"0|작업일자|은행코드|납부자번호|계좌번호|예금주번호|결과(코드)|오류메시지"_s,
                             u"0,1100,1100,1400,1600,1400,1600,3600"_s, u"0,2,2,2,0,0,2,0"_s);
    // A negative count is raised to 0 first, since converting it to the unsigned size would give a
    // huge number.
    v.count = static_cast<std::size_t>(std::max(0, count));
    QStringList f;
    // If the reply cannot be split into records, the view goes back with its headings and the
    // reported count but no rows.
    if (!splitKftcRecords(kftcText(session.listBuf), count, kKftcHistoryFields, f))
        return v;
    core::Database& db = c.db();
    for (int i = 0; i < count; ++i) {
        const auto at = [&](int k) { return f[kKftcHistoryFields * i + k].trimmed(); };
        const QString code = at(5);
        const QString text = addServiceText(db, code);
        const bool done = code == u"0000"_s;
        // Code 0000 shows its text beside the code and leaves the message column empty. Any other
        // code shows 승인실패 with the code, and its text moves to the message column.
        v.rows.append({QString(), at(0), at(1), at(2), at(3), at(4), (done ? text : u"승인실패"_s) + u'(' + code + u')',
                       done ? QString() : text});
    }
    return v;
}

} // namespace velto::transfer
