#include "platform/MessageBox.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "members/card/CardLoad.h"
#include "members/card/CardSave.h"

using namespace Qt::StringLiterals;

namespace velto::members {

namespace {

qint64 whole(const QString& text)
{
    return wholePart(QString(text).remove(u',')).value_or(0);
}

} // namespace

CardDecision decideState(core::AppContext& context, CardForm& card)
{
    const platform::MessageBox messages = context.messages();
    const core::SessionState& s = context.session();
    const MemberForm& f = card.form;
    CardDecision d;
    const QString loadedRemove = card.comboTags[0].trimmed();
    const QString loadedStatus = card.tags[17].trimmed();
    const int loadedMethod = card.comboTags[4].trimmed().toInt();
    const int newMethod = f.method();
    d.newRemove = f.combo(0).code.trimmed();
    d.newCmsStatus = loadedStatus;

    // 1. The member-state rules.
    if (loadedMethod == kMethodCms || loadedMethod == kMethodPhone || loadedMethod == kMethodCard) {
        if (loadedRemove == u"1"_s && d.newRemove == u"2"_s) {
            d.newCmsStatus = loadedMethod == kMethodPhone ? u"13"_s : u"11"_s;
        } else if (loadedRemove == u"2"_s && (s.TransferMode == u"1"_s || s.TransferMode == u"2"_s)) {
            if (loadedStatus == u"11"_s) {
                if (d.newRemove == u"1"_s)
                    d.newCmsStatus = u"3"_s;
            } else {
                const bool hyosung = s.TransferMode == u"2"_s;
                const bool asked = d.newRemove != u"2"_s && (hyosung || f.indata[22].contains(u"은행"_s));
                if (asked) {
                    const QString text = hyosung ? u"해지고객을 정상으로 변경시 새 납부자번호가 발급됩니다."_s
                                                 : u"은행해지고객을 정상으로 변경시 새 납부자번호가 발급됩니다."_s;
                    if (messages.ask(u"회원상태를 변경 하시겠습니까?\r\n\r\n"_s + text))
                        d.reissue = true;
                    else
                        d.newRemove = loadedRemove;
                }
                if (!hyosung && d.newRemove == u"1"_s)
                    d.newCmsStatus = u"0"_s;
            }
        }
    }

    // 2. The settle-method rule.
    if ((newMethod == kMethodCms && loadedMethod != kMethodCms)
        || (newMethod == kMethodPhone && loadedMethod != kMethodPhone))
        d.newCmsStatus = u"0"_s;

    // 3. The failed-registration rule.
    d.authKind = card.tags[36].trimmed();
    if (loadedStatus == u"2"_s) {
        const bool authChanged = f.box(31) != card.tags[31];
        const bool changed = whole(f.combo(6).code) != whole(card.comboTags[6]) || f.box(24) != card.tags[24]
                             || f.box(23) != card.tags[23] || (s.TransferMode == u"2"_s && authChanged)
                             || (loadedMethod == kMethodCard && authChanged);
        if (changed) {
            d.newCmsStatus = u"0"_s;
            if (s.TransferMode == u"2"_s)
                d.authKind = u"1"_s;
            if (card.evidenceCaption == u"전송함"_s && s.AgreementFilesEnabled && d.newRemove == u"1"_s) {
                messages.show(
                    u"계좌정보가 변경되어 동의자료설정 상태값이 미등록 상태로 초기화 됩니다.\r\n"
                    u"정보가 변경된 후 동의자료를 다시 설정해주시기 바랍니다.\r\n\r\n"
                    u"※ 동의자료설정 상태값이 미설정이고 CMS상태가 신규인 고객은\r\n신규신청되지 않습니다."_s);
            }
        }
    }

    // 5. The donation receipt wants the resident number.
    if (f.combo(10).text == u"기부금영수증"_s && f.box(7).trimmed().isEmpty()) {
        messages.show(u"기부금영수증 발행시 필요한\r\n[주민/법인번호]가 비어있습니다.\r\n\r\n"
                      u"발행시 누락될 수 있으니 입력해주시기 바랍니다."_s);
        d.focus = 7;
    }
    return d;
}

bool chkMemStat(core::Database& db, const CardForm& card)
{
    return chkMemStat(db, card.memberSetinx, card.comboTags[0], card.tags[17]);
}

bool chkMemStat(core::Database& db, const QString& memberKey, const QString& loadedRemove, const QString& loadedStatus)
{
    const std::optional<qint64> key = memberKeyValue(memberKey.trimmed());
    if (memberKey.trimmed().isEmpty() || !key)
        return false;
    core::Recordset rs;
    db.OpenRecordset(u"SELECT `remove`, cms_status FROM "_s + db.session().clientDatabase()
                         + u".member_user WHERE member_inx = ? FOR UPDATE"_s,
                     {*key}, rs);
    if (rs.EOF_() || rs.value(0).isNull() || rs.value(1).isNull())
        return false;
    return rs.text(0) == loadedRemove.trimmed() && rs.text(1) == loadedStatus.trimmed();
}

QString maskCardNumber(const QString& number)
{
    if (number.size() <= 4)
        return number;
    return QString(number.size() - 4, u'*') + number.right(4);
}

QString maskResidentNumber(const QString& number)
{
    if (number.size() <= 6)
        return number;
    return number.left(6) + QString(number.size() - 6, u'*');
}

QString changeList(const CardForm& card, const QString& newRemove, const QString& startMonth, bool reissue)
{
    const MemberForm& f = card.form;
    QString list;
    const auto add = [&list](const QString& label, const QString& before, const QString& after) {
        list += label + before + u'>' + after + u"), "_s;
    };
    const auto differs = [](const QString& a, const QString& b) { return a.trimmed() != b.trimmed(); };

    if (differs(newRemove, card.comboTags[0]) && !reissue)
        add(u"회원상태("_s, QString::number(whole(card.comboTags[0])), QString::number(whole(newRemove)));
    switch (f.method()) {
    case kMethodCms:
        if (differs(card.comboTags[6], f.combo(6).code))
            add(u"거래은행("_s, QString::number(whole(card.comboTags[6])), f.combo(6).code);
        if (differs(card.tags[23], f.box(23)))
            add(u"계좌번호("_s, card.tags[23], f.box(23));
        if (differs(card.tags[24], f.box(24)))
            add(u"예금주번호("_s, card.tags[24], f.box(24));
        if (differs(card.tags[31], f.box(31)))
            add(u"계좌주휴대폰("_s, card.tags[31], f.box(31));
        break;
    case kMethodPhone:
        if (differs(card.comboTags[6], f.combo(6).code))
            add(u"통신사("_s, QString::number(whole(card.comboTags[6])), f.combo(6).code);
        if (differs(card.tags[23], f.box(23)))
            add(u"전화번호("_s, card.tags[23], f.box(23));
        if (differs(card.tags[24], f.box(24)))
            add(u"주민번호("_s, maskResidentNumber(card.tags[24]), maskResidentNumber(f.box(24)));
        break;
    case kMethodCard:
        if (differs(card.tags[23], f.box(23)))
            add(u"카드번호("_s, maskCardNumber(card.tags[23]), maskCardNumber(f.box(23)));
        if (differs(card.tags[24], f.box(24)))
            add(u"유효년월("_s, card.tags[24], f.box(24));
        break;
    default:
        break;
    }
    if (differs(card.comboTags[8], f.combo(8).text))
        add(u"이체예정일("_s, card.comboTags[8].trimmed(), f.combo(8).text.trimmed());
    if (differs(card.comboTags[5], f.combo(5).code))
        add(u"매출구분("_s, card.comboTags[5].trimmed(), f.combo(5).code.trimmed());
    if (whole(card.tags[27]) != whole(f.box(27)))
        add(u"월납입액("_s, card.tags[27], f.box(27));
    if (whole(card.tags[28]) != whole(f.box(28)))
        add(u"약정금액/기간("_s, card.tags[28], f.box(28));
    const QString loadedStart = card.comboTags[14] + u'-' + card.comboTags[15];
    if (loadedStart != startMonth)
        add(u"이체개시월("_s, loadedStart, startMonth);
    if (differs(card.mppMaxTag, f.monthLimit))
        add(u"월청구제한("_s, card.mppMaxTag.trimmed(), f.monthLimit.trimmed());
    return list;
}

} // namespace velto::members
