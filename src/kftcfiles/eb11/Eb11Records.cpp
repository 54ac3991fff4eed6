/*
 * Provides the fixed outcomes of an EB11 request line, the rules that bring bank codes and payer
 * numbers into one comparable form, and the check that gives a pending file its status. An outcome
 * is a text with a flag and a code, which are either both filled or both empty. Bank codes and
 * payers follow different rules on the standard and the bank-receipt screen, chosen by the
 * variant. checkEb11File walks the records once, collects their payers, and then asks the database
 * a single question about all of them.
 */
#include "kftcfiles/eb11/Eb11Records.h"

#include "core/Database.h"
#include "core/JsonBatch.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/ByteString.h"
#include "shared/MemberCodes.h"
#include "shared/PayerNumbers.h"

#include <QSet>

#include <array>
#include <initializer_list>

using namespace Qt::StringLiterals;

namespace velto::kftcfiles {

namespace {

// A cancellation whose member differs from the file's record in the items named.
Eb11Outcome cancellationDiffers(bool bankDiffers, bool accountDiffers, bool holderDiffers)
{
    // Names the differing items in a fixed order: bank and account give "은행,계좌번호" between the
    // brackets. At least one flag must be true, or the brackets stay empty.
    QStringList items;
    if (bankDiffers)
        items.append(u"은행"_s);
    if (accountDiffers)
        items.append(u"계좌번호"_s);
    if (holderDiffers)
        items.append(u"생년월일(법인)번호"_s);
    return {u"해지대상의 정보("_s + items.join(u',') + u") 가 파일정보와 다릅니다."_s, u"N"_s, u"A013"_s};
}

} // namespace

namespace outcomes {
Eb11Outcome otherInstitution()
{
    return {u"이용기관코드가 잘못된 회원입니다.(처리불가)"_s, u"N"_s, u"A013"_s};
}
Eb11Outcome wrongPayerLength()
{
    return {u"자릿수체계가 잘못된 회원입니다.(처리불가)"_s, u"N"_s, u"A013"_s};
}
Eb11Outcome deletedAtIntake()
{
    return {u"삭제된 회원입니다.(처리불가)"_s, u"N"_s, u"A017"_s};
}
Eb11Outcome notRegistered()
{
    return {u"미등록된 회원입니다.(처리불가)"_s, u"N"_s, u"A013"_s};
}
Eb11Outcome notCmsMember()
{
    return {u"CMS회원이 아닙니다."_s, u"N"_s, u"A013"_s};
}
Eb11Outcome deleted()
{
    return {u"삭제된 회원입니다."_s, u"N"_s, u"A017"_s};
}
// The standard screen names only bank and account; a differing holder number can be reported only
// through receipt::mismatch.
Eb11Outcome mismatch(bool bankDiffers, bool accountDiffers)
{
    return cancellationDiffers(bankDiffers, accountDiffers, false);
}
// The mark at the end is needed: viewAppliedDate finds waiting lines by searching for it. Flag and
// code stay empty, as the line has no final answer yet.
Eb11Outcome waiting()
{
    return {u"~신청중인 회원입니다."_s + waitingMark(), {}, {}};
}
Eb11Outcome alreadyCancelled()
{
    return {u"이미 해지된 회원입니다."_s, {}, {}};
}
Eb11Outcome registered()
{
    return {u"신규처리(은행/계좌/예금주번호) 완료"_s, {}, {}};
}
Eb11Outcome cancelled()
{
    return {u"해지 처리 완료"_s, {}, {}};
}
namespace receipt {
// Outcomes of the bank-receipt screen, in their own namespace because some names repeat. They are
// not interchangeable: a deleted member gets A013 here but A017 in the outcomes above.
Eb11Outcome deleted()
{
    return {u"삭제된 납부자번호 입니다."_s, u"N"_s, u"A013"_s};
}
Eb11Outcome alreadyRegistered()
{
    return {u"기 등록 회원입니다."_s, u"N"_s, u"A013"_s};
}
Eb11Outcome reactivated()
{
    return {u"회원변경(은행/계좌/생년월일) 완료"_s, {}, {}};
}
Eb11Outcome mismatch(bool bankDiffers, bool accountDiffers, bool holderDiffers)
{
    return cancellationDiffers(bankDiffers, accountDiffers, holderDiffers);
}
Eb11Outcome notRegistered()
{
    return {u"미 등록된 회원 입니다."_s, u"N"_s, u"A013"_s};
}
Eb11Outcome payerNotANumber()
{
    return {u"납부자 번호 체계 오류"_s, u"N"_s, u"A013"_s};
}
// Belongs to the payers that receiptPayer marks as reserved, from 9000000000 upwards.
Eb11Outcome reservedPayer()
{
    return {u"신규등록 불가 납부자번호 (9000000000 이상임)"_s, u"N"_s, u"A013"_s};
}
Eb11Outcome created()
{
    return {u"신규처리 완료"_s, {}, {}};
}
} // namespace receipt
} // namespace outcomes

// Kept in one place because it is both written into results and searched for in stored ones. With
// another wording, lines stored under this one would no longer be recognised as waiting.
QString waitingMark()
{
    return u"(처리대기중)"_s;
}

// Maps a merged bank's code to the one that represents its group, "0060000" to "0040000"; a code
// not listed comes back unchanged. No representative is itself listed as merged, so one pass is
// enough and a second changes nothing. The whole seven digits are compared, so blanks must be
// turned into zeros beforehand.
QString mergedBankCodeEb11(const QString& bankCode)
{
    struct Group
    {
        const char16_t* representative;
        std::initializer_list<const char16_t*> merged;
    };
    static const std::array<Group, 15> groups{{
        {u"0040000", {u"0060000", u"0190000", u"0290000", u"0780000", u"0790000"}},
        {u"0110000", {u"0100000", u"0160000"}},
        {u"0120000", {u"0130000", u"0140000", u"0150000", u"0170000", u"0180000"}},
        {u"0200000", {u"0840000", u"0220000", u"0240000", u"0830000", u"0410000"}},
        {u"0880000", {u"0210000", u"0260000", u"0280000"}},
        {u"0270000", {u"0360000", u"0530000"}},
        {u"0450000", {u"0460000", u"0850000", u"0860000"}},
        {u"0480000", {u"0490000", u"0470000"}},
        {u"0710000", {u"0720000", u"0730000", u"0740000", u"0750000"}},
        {u"0810000", {u"0250000", u"0330000", u"0820000", u"0800000", u"0050000"}},
        {u"2470000", {u"2890000"}},
        {u"2380000", {u"2300000"}},
        {u"0070000", {u"0090000"}},
        {u"0300000", {u"0690000", u"0700000"}},
        {u"0030000", {u"0430000"}},
    }};
    for (const Group& group : groups) {
        for (const char16_t* code : group.merged) {
            if (bankCode == QStringView(code))
                return QString::fromUtf16(group.representative);
        }
    }
    return bankCode;
}

// A narrower table than the standard one: it lacks 0780000 and 0050000 and the groups of 2380000,
// 0070000, 0300000 and 0030000. So "0050000" stays as it is here, while the standard table gives
// "0810000".
QString mergedBankCodeReceipt(const QString& bankCode)
{
    struct Group
    {
        const char16_t* representative;
        std::initializer_list<const char16_t*> merged;
    };
    static const std::array<Group, 11> groups{{
        {u"0040000", {u"0060000", u"0190000", u"0290000", u"0790000"}},
        {u"0110000", {u"0100000", u"0160000"}},
        {u"0120000", {u"0130000", u"0140000", u"0150000", u"0170000", u"0180000"}},
        {u"0200000", {u"0840000", u"0220000", u"0240000", u"0830000", u"0410000"}},
        {u"0880000", {u"0210000", u"0260000", u"0280000"}},
        {u"0270000", {u"0360000", u"0530000"}},
        {u"0450000", {u"0460000", u"0850000", u"0860000"}},
        {u"0480000", {u"0490000", u"0470000"}},
        {u"0710000", {u"0720000", u"0730000", u"0740000", u"0750000"}},
        {u"0810000", {u"0250000", u"0330000", u"0820000", u"0800000"}},
        {u"2470000", {u"2890000"}},
    }};
    for (const Group& group : groups) {
        for (const char16_t* code : group.merged) {
            if (bankCode == QStringView(code))
                return QString::fromUtf16(group.representative);
        }
    }
    return bankCode;
}

// Two codes can be compared only after both went through the same variant, since the tables
// differ.
QString mergedBankCode(Eb11Variant variant, const QString& bankCode)
{
    return variant == Eb11Variant::BankReceipt ? mergedBankCodeReceipt(bankCode) : mergedBankCodeEb11(bankCode);
}

// Reads the payer field as a number. A blank field, or one with anything but 0 to 9, returns with
// number empty, and callers test for that.
ReceiptPayer receiptPayer(const QString& field)
{
    ReceiptPayer payer;
    const QString text = field.trimmed();
    if (text.isEmpty())
        return payer;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return payer;
    }
    // Skips leading zeros but stops before the last character, so "0000" becomes "0" and not an
    // empty text that would look like no number.
    qsizetype first = 0;
    while (first < text.size() - 1 && text.at(first) == u'0')
        ++first;
    payer.number = text.mid(first);
    // Ten digits at most are a member number; every longer one lies past 9000000000.
    payer.reserved = payer.number.size() > 10 || payer.number.toLongLong() >= 9000000000LL;
    // Up to 18 digits fit a 64-bit integer. A longer number keeps the default key, and the length
    // test above already marks it reserved.
    if (payer.number.size() <= 18)
        payer.key = payer.number.toLongLong();
    return payer;
}

// Words the channel from its code and the marker beside it. A blank channel has its own text, and
// a code other than "1" or "4" gives an empty one.
QString eb11ChannelText(const QString& channel, const QString& marker, const QString& kindText)
{
    const QString ch = channel.trimmed();
    const QString mark = marker.trimmed();
    if (ch.isEmpty())
        return u"접수채널 정보없음"_s;
    // An empty marker does not count as digits. With channel "1" and marker "0123" the kind is
    // added, as in "참가기관 해지"; a marker neither numeric nor CHNG gives the general wording.
    bool digits = !mark.isEmpty();
    for (QChar c : mark)
        digits = digits && c.isDigit();
    if (ch == u"1") {
        if (mark == u"CHNG")
            return u"참가기관 계좌변경"_s;
        if (digits)
            return u"참가기관 "_s + kindText;
        return u"참가기관 접수처리"_s;
    }
    if (ch == u"4") {
        if (mark == u"CHNG")
            return u"통합관리서비스 계좌변경"_s;
        if (mark == u"CNCL")
            return u"통합관리서비스 "_s + kindText;
        return u"통합관리서비스 접수처리"_s;
    }
    return {};
}

// Returns "0" for a file that can be processed, "1" for applied or refused, "2" for members in
// progress and, on the standard screen only, "3" for no request to process.
QString checkEb11File(core::Database& db, const QString& path, const PendingFile& file, Eb11Variant variant)
{
    const bool receipt = variant == Eb11Variant::BankReceipt;
    const core::SessionState& s = db.session();
    const QString client = s.clientDatabase();
    QString fileDate = file.date;
    fileDate.remove(u'-');
    // One stored line with the file's date is enough to call it applied. The dashes are removed
    // first, "2024-03-15" becoming "20240315", the form of reg_date.
    const bool applied =
        !client.isEmpty()
        && db.QueryValue(u"SELECT 1 FROM "_s + client + u".file_ea11 WHERE reg_date = ? LIMIT 1"_s, {fileDate})
               .isValid();
    const QString org = s.OrgCode.trimmed();
    bool refused = false;
    int counted = 0;
    QSet<QString> payers;
    const core::Result<QList<QByteArray>> records = readEb11Records(path);
    for (const QByteArray& bytes : records.valueOr({})) {
        const Eb11Record record(bytes);
        const char type = record.type();
        if (type == 'H') {
            if (record.fileName().trimmed().compare(file.name, Qt::CaseInsensitive) != 0
                || record.org().trimmed() != org) {
                // Ends only the reading. Payers collected before a refused line are still looked
                // up below, so the status can become "2" in spite of the refusal.
                refused = true;
                break;
            }
        } else if (type == 'R') {
            if (record.org().trimmed() != org) {
                refused = true;
                break;
            }
            if (receipt) {
                // The payer number is the member number itself.
                if (const ReceiptPayer payer = receiptPayer(record.payer()); payer.key >= 0)
                    payers.insert(QString::number(payer.key));
            } else {
                // A payer that cannot be converted is left out of the lookup but still counts as a
                // request below.
                const core::Result<QString> member =
                    shared::ConvertPayerNumber(db, record.payer().trimmed(), u"apply"_s);
                if (member)
                    payers.insert(*member);
            }
            const QString kind = record.kind();
            if (kind == u"1" || kind == u"3" || kind == u"7")
                ++counted;
        } else if (type == 'T') {
            break;
        } else {
            refused = true;
            break;
        }
    }
    bool inProgress = false;
    if (!payers.isEmpty() && !client.isEmpty()) {
        // One read for the whole file: the members of its payers in progress.
        // The payers go as one JSON text, as many as the file holds (a marker
        // each would stop at the driver's limit of markers a statement).
        QString keys = u"["_s;
        // Builds a text such as ["123","456"]. A length above 1 means that a payer already follows
        // the bracket, so a comma is due. The set has removed duplicates.
        for (const QString& payer : payers) {
            if (keys.size() > 1)
                keys += u',';
            keys += core::jsonString(payer);
        }
        keys += u']';
        const QString requested = shared::sqlCodes(
            {shared::CmsStatus::Requested, shared::CmsStatus::WithdrawalRequested, shared::CmsStatus::CancelRequested});
        inProgress = db.QueryValue(u"SELECT 1 FROM "_s + client
                                       + u".member_user WHERE member_inx IN (SELECT k FROM JSON_TABLE(?, '$[*]' "
                                         u"COLUMNS(k VARCHAR(40) PATH '$')) AS keys_) AND cms_status IN ("_s
                                       + requested + u") LIMIT 1"_s,
                                   {keys})
                         .isValid();
    }
    // The order of the tests differs by screen. A file already applied that also has a member in
    // progress is "2" here but "1" on the standard screen.
    if (receipt)
        return inProgress ? u"2"_s : (applied || refused) ? u"1"_s : u"0"_s;
    QString status = applied ? u"1"_s : inProgress ? u"2"_s : refused ? u"1"_s : u"0"_s;
    // Overrides the other results: without a line of kind 1, 3 or 7 the status is "3", even for a
    // file applied or refused at its header.
    if (counted == 0)
        status = u"3"_s;
    return status;
}

} // namespace velto::kftcfiles
