/*
 * Builds the columns and rows of two upload sheets: donations from pay_pross joined to
 * member_user, sponsors from member_user alone. Both readers need a client database, take their
 * member condition from sheetMembers and return no rows when countSheetMembers finds nobody. The
 * donation reader makes cells while records arrive, the sponsor reader from a loaded Recordset.
 * Cells are matched to titles by position alone, so a column table and its reader have to change
 * together.
 */
#include "donations/WelfareSheets.h"

#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/LoginScope.h"
#include "shared/MemberCodes.h"
#include "shared/MemberConditions.h"

#include <QHash>

#include <array>

using namespace Qt::StringLiterals;

namespace velto::donations {

namespace {

struct SheetColumn
{
    const char16_t* title;
    int width;
    int alignment;
};

constexpr int kLeft = 1;
constexpr int kCentre = 4;
constexpr int kRight = 7;

// Same order as the twelve cells appended in ReadDonationSheet. The size is stated, so leaving out
// an entry would still compile and put a null title at the end.
constexpr std::array<SheetColumn, 12> kDonationColumns{{
    {u"입금일", 1000, kCentre},
    {u"후원금종류", 1400, kCentre},
    {u"계좌번호('-'제외)", 1600, kCentre},
    {u"연도", 1000, kCentre},
    {u"계정", 1400, kCentre},
    {u"입금방법", 1000, kCentre},
    {u"후원자번호", 1600, kCentre},
    {u"해당년월", 1000, kCentre},
    {u"후원금액", 1000, kRight},
    {u"수수료", 800, kRight},
    {u"행사코드", 1000, kCentre},
    {u"비고", 1000, kLeft},
}};

// ReadSponsorSheet writes to these positions by number, for example 21 to 23 for the address and
// 24 to 26 for the mailing address. A column inserted in the middle shifts every index after it.
constexpr std::array<SheetColumn, 34> kSponsorColumns{{
    {u"저장여부", 1000, kCentre},
    {u"등록일", 1000, kCentre},
    {u"후원자명", 1400, kLeft},
    {u"후원구분", 800, kCentre},
    {u"비영리법인상세구분", 1400, kCentre},
    {u"비영리법인기타", 1400, kCentre},
    {u"모금(자)기관여부", 1400, kCentre},
    {u"기부금단체여부", 1400, kCentre},
    {u"성별", 800, kCentre},
    {u"사업구분", 1000, kCentre},
    {u"주민(사업자)번호('-'제외)", 1600, kCentre},
    {u"생년월일", 1000, kCentre},
    {u"양/음력구분", 1400, kCentre},
    {u"전화번호", 1400, kLeft},
    {u"핸드폰", 1400, kLeft},
    {u"팩스", 1400, kLeft},
    {u"추천인", 1000, kLeft},
    {u"전자우편", 1400, kLeft},
    {u"후원자여부", 1400, kCentre},
    {u"봉사자여부", 1400, kCentre},
    {u"무기명여부", 1400, kCentre},
    {u"주소우편번호", 1400, kCentre},
    {u"주소", 2000, kLeft},
    {u"상세주소", 1400, kLeft},
    {u"우편물주소_우편번호", 1400, kCentre},
    {u"우편물주소", 2000, kLeft},
    {u"상세주소", 1400, kLeft},
    {u"비고", 1400, kLeft},
    {u"우편물발송여부", 1400, kCentre},
    {u"이메일발송여부", 1400, kCentre},
    {u"팩스발송여부", 1400, kCentre},
    {u"지로발송여부", 1400, kCentre},
    {u"DM성명", 1000, kLeft},
    {u"단체대표자명(사업구분단체일경우)", 2000, kLeft},
}};

struct DepositMethod
{
    const char16_t* title;
    const char16_t* code;
};

constexpr std::array<DepositMethod, 8> kDepositMethods{{
    {u"통장입금", u"01"},
    {u"자동이체", u"02"},
    {u"지로", u"03"},
    {u"CMS", u"04"},
    {u"신용카드결제", u"05"},
    {u"유선전화", u"06"},
    {u"휴대폰", u"07"},
    {u"일시금", u"10"},
}};

template<std::size_t N>
QList<core::GridColumn> toGridColumns(const std::array<SheetColumn, N>& columns)
{
    QList<core::GridColumn> out;
    out.reserve(static_cast<qsizetype>(N));
    for (const SheetColumn& c : columns)
        out.append(core::GridColumn{QString::fromUtf16(c.title), c.width, c.alignment, -1, {}});
    return out;
}

// Members of the sheets: not deleted, and a branch or agency login's own only.
shared::MemberConditions sheetMembers(const core::SessionState& session, const QString& alias)
{
    shared::MemberConditions where;
    where.add(alias + u"`remove` <> "_s + shared::sqlCode(shared::MemberState::Deleted));
    // The scope is collected apart so that the alias can be put before each of its terms, which
    // works only while a term starts with a bare column name. Its values are appended in the same
    // order, which keeps them matched to the placeholders.
    shared::MemberConditions scope;
    shared::addLoginScope(scope, session);
    for (const QString& term : std::as_const(scope.terms))
        where.terms << alias + term;
    where.values.append(scope.values);
    return where;
}

qlonglong countSheetMembers(core::Database& db, const QString& client)
{
    // One table is read here, so the alias is empty and the column names stay bare.
    const shared::MemberConditions where = sheetMembers(db.session(), {});
    return db.QueryValue(u"SELECT COUNT(*) FROM "_s + client + u".member_user WHERE "_s + where.sql(), where.values)
        .toLongLong();
}

QString twoDigits(int n)
{
    // Pads but does not cut: 3 gives "03", while 123 would stay "123". This is why the year is
    // reduced modulo 100 before it comes here.
    return QString::number(n).rightJustified(2, u'0');
}

} // namespace

QList<core::GridColumn> welfareSheetColumns(WelfareSheet sheet)
{
    return sheet == WelfareSheet::Donation ? toGridColumns(kDonationColumns) : toGridColumns(kSponsorColumns);
}

QString donationSigndatePrefix(const WelfarePeriod& period)
{
    const QString year = twoDigits(period.year % 100);
    return period.month == 0 ? year : year + u'-' + twoDigits(period.month);
}

QString depositMethodCode(const QString& settleTitle)
{
    // The title has to match exactly: another letter case or a stray space ends at "99".
    for (const DepositMethod& m : kDepositMethods) {
        if (settleTitle == QStringView(m.title))
            return QString::fromUtf16(m.code);
    }
    return u"99"_s;
}

// "A|B|C" gives the kind "B" and the account "C"; "A|B" gives "B" for both. Empty pieces are kept,
// so "A|" gives an empty text for both.
QString donationKind(const QString& manager)
{
    const QStringList pieces = manager.split(u'|');
    return pieces.size() > 1 ? pieces.at(1) : manager;
}

QString donationAccount(const QString& manager)
{
    // split returns at least one piece even for an empty text, so last() has something to return.
    return manager.split(u'|').last();
}

SponsorIdentity sponsorIdentity(const QString& jumin)
{
    SponsorIdentity identity;
    identity.number = QString(jumin).remove(u'-');
    const qsizetype length = identity.number.size();
    // The length without hyphens decides alone: 13 is "A", 10 is "B", anything else, an empty
    // number included, is "C".
    identity.kind = length == 13 ? u"A"_s : length == 10 ? u"B"_s : u"C"_s;
    if (length == 13) {
        // The seventh character gives the century: 850312 followed by 2 becomes "19850312", 050312
        // followed by 3 becomes "20050312". With any other character the birth date stays empty.
        const QChar seventh = identity.number.at(6);
        if (seventh == u'1' || seventh == u'2')
            identity.birthDate = u"19"_s + identity.number.left(6);
        else if (seventh == u'3' || seventh == u'4')
            identity.birthDate = u"20"_s + identity.number.left(6);
    }
    return identity;
}

SheetRows ReadDonationSheet(core::Database& db, const WelfarePeriod& period)
{
    const core::Result<QString> client = db.session().requireClientDatabase();
    if (!client.ok())
        return {};
    // Read once, because the same value fills the third cell of each row.
    const QVariant accountCode(
        db.QueryValue(u"SELECT account_code FROM dornsystem.admin_company WHERE inx = ?"_s, {db.session().CompanyIndex})
            .toString());
    // This counts members, not collections. A client with members but no collection in the period
    // passes and gets an empty list from the main query.
    if (countSheetMembers(db, client.value()) <= 0)
        return {};

    // The alias has to be the one member_user carries in the join below.
    shared::MemberConditions where = sheetMembers(db.session(), u"m."_s);
    where.add(u"p.paystat = "_s + shared::sqlCode(shared::PostingKind::Collection));
    where.add(u"p.signdate LIKE ?"_s, {QVariant(donationSigndatePrefix(period) + u'%')});
    // A year's sheet has tens of thousands of lines but few dates, managers
    // and methods: the cells made from them are made once and shared. The
    // lines are made as they are read, with no snapshot of the answer between.
    QHash<QString, std::array<QVariant, 3>> dates; // signdate: day, year, year and month
    QHash<QString, std::array<QVariant, 2>> managers;
    QHash<QString, QVariant> methods;
    // Holds an empty QString rather than being an invalid QVariant, so blank cells have the same
    // type as the others.
    const QVariant none{QString()};
    SheetRows rows;
    db.ForEachRecord(
        u"SELECT p.signdate, m.client_manager, p.settle_title, m.ext_key, p.input_pay, m.username FROM "_s
            + client.value() + u".pay_pross p JOIN "_s + client.value()
            + u".member_user m ON m.member_inx = p.userlink_inx WHERE "_s + where.sql()
            + u" ORDER BY p.pay_inx, m.member_inx"_s,
        where.values,
        [&](QList<QVariant>& r) {
            const QString signdate = r.at(0).toString();
            // The iterator stays usable until the row is appended, because later inserts in this
            // pass go into the other two hashes.
            auto date = dates.constFind(signdate);
            if (date == dates.cend()) {
                // "24-03-15" gives day "240315" and the three cells "20240315", "2024" and
                // "202403".
                const QString day = QString(signdate).remove(u'-');
                date = dates.insert(signdate, {QVariant(u"20"_s + day), QVariant(u"20"_s + signdate.left(2)),
                                               QVariant(u"20"_s + day.left(4))});
            }
            const QString manager = r.at(1).toString();
            auto pieces = managers.constFind(manager);
            if (pieces == managers.cend())
                pieces =
                    managers.insert(manager, {QVariant(donationKind(manager)), QVariant(donationAccount(manager))});
            const QString title = r.at(2).toString();
            auto method = methods.constFind(title);
            if (method == methods.cend())
                method = methods.insert(title, QVariant(depositMethodCode(title)));
            // Cells follow kDonationColumns. The fee and the event code stay blank, and the remark
            // column takes the member's name.
            rows.append(QList<QVariant>{(*date)[0], (*pieces)[0], accountCode, (*date)[1], (*pieces)[1], *method,
                                        QVariant(r.at(3).toString()), (*date)[2], QVariant(r.at(4).toString()), none,
                                        none, QVariant(r.at(5).toString())});
        },
        [&rows](qsizetype count) { rows.reserve(count); });
    return rows;
}

SheetRows ReadSponsorSheet(core::Database& db)
{
    const core::Result<QString> client = db.session().requireClientDatabase();
    if (!client.ok())
        return {};
    if (countSheetMembers(db, client.value()) <= 0)
        return {};

    const shared::MemberConditions where = sheetMembers(db.session(), {});
    core::Recordset rs;
    // The registration time is a Unix time; its day is the Korean one, whatever
    // the connection's time zone.
    db.OpenRecordset(u"SELECT DATE_FORMAT(TIMESTAMP('1970-01-01') + INTERVAL (signdate + 32400) SECOND, '%Y%m%d'), "
                     u"username, jumin, tel, private_tel, fax, user_email, zipcode, address, addressDetail FROM "_s
                         + client.value() + u".member_user WHERE "_s + where.sql() + u" ORDER BY member_inx"_s,
                     where.values, rs);
    SheetRows rows;
    rows.reserve(rs.RecordCount());
    const QVariant empty{QString()};
    for (int i = 0; i < rs.RecordCount(); ++i) {
        const QList<QVariant>& r = rs.row(i);
        // Turns a field into a QString value, so that numbers and nulls also reach the grid as
        // text.
        const auto text = [&r](int field) { return QVariant(r.at(field).toString()); };
        const SponsorIdentity identity = sponsorIdentity(r.at(2).toString());
        // Starts with all 34 cells blank; columns not assigned below stay so, such as the sponsor
        // type at 3 or the sex at 8.
        QList<QVariant> cells(static_cast<qsizetype>(kSponsorColumns.size()), empty);
        cells[0] = QVariant(u"Y"_s);
        // The query adds 32400 seconds, which is nine hours: 1709218800, 15:00 UTC on 29 February
        // 2024, becomes "20240301".
        cells[1] = text(0);
        cells[2] = text(1);
        cells[9] = QVariant(identity.kind);
        cells[10] = QVariant(identity.number);
        cells[11] = QVariant(identity.birthDate);
        cells[13] = text(3);
        cells[14] = text(4);
        cells[15] = text(5);
        cells[17] = text(6);
        cells[21] = text(7);
        cells[22] = text(8);
        cells[23] = text(9);
        // The query reads one address per member, so fields 7 to 9 are used again for the mailing
        // address.
        cells[24] = text(7);
        cells[25] = text(8);
        cells[26] = text(9);
        rows.append(std::move(cells));
    }
    return rows;
}

// yearText goes in unchanged for both sheets: "2024" and a sponsor sheet give "2024_Sponsor_"
// before the company name.
QString welfareSheetTitle(WelfareSheet sheet, const QString& yearText, const QString& companyName)
{
    return yearText + (sheet == WelfareSheet::Donation ? u"_Donation_"_s : u"_Sponsor_"_s) + companyName;
}

} // namespace velto::donations
