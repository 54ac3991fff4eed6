/*
 * Turns the search screen's filters into a count and a list statement, and supplies the grid
 * columns and search-field lists that go with them. Conditions and their bound values are gathered
 * together, then both statements are built from the same FROM and WHERE text, so the count matches
 * the list. The column order in the select lists, the grid columns, and the offsets that turn a
 * field index into a column name depend on one another and must be changed together.
 */
#include "worklog/ScheduleSearch.h"

#include "core/SessionState.h"
#include "shared/CodeLists.h"
#include "shared/LoginScope.h"
#include "shared/MemberCodes.h"
#include "shared/MemberConditions.h"
#include "worklog/WorkLogEditor.h"

using namespace Qt::StringLiterals;

namespace velto::worklog {

namespace {

// Collects conditions along with the values for their placeholders. Adding both in one call keeps
// the values in the order of the question marks, which positional binding depends on.
class Where
{
public:
    void add(const QString& condition, const core::SqlValues& values = {}) { m_where.add(condition, values); }
    void contains(const QString& column, const QString& text)
    {
        add(column + u" LIKE ?"_s, {QString(u"%"_s + text + u"%"_s)});
    }
    void nameOrCompany(const QString& text)
    {
        const QString pattern = u"%"_s + text + u"%"_s;
        add(u"(member_user.username LIKE ? OR member_user.client_company LIKE ?)"_s, {pattern, pattern});
    }
    void scopeTo(const core::SessionState& s) { shared::addLoginScope(m_where, s, u"member_user."_s); }
    QString sql() const { return u" WHERE "_s + m_where.sql(); }
    const core::SqlValues& values() const { return m_where.values; }

private:
    shared::MemberConditions m_where;
};

// The session's fragment is SQL text placed in the select list, not a bound value. An empty one
// becomes an empty literal, so the column still exists and the later ones keep their positions.
QString fragment(const core::SessionState& s, int index)
{
    const QString& f = s.CodeCaseSql[static_cast<size_t>(index)];
    return f.isEmpty() ? u"''"_s : f;
}

QString extraSelect()
{
    QStringList parts;
    for (const QString& column : extraColumns())
        parts.append(u"iltable_ext."_s + column);
    return parts.join(u", "_s);
}

// A payer number typed as text: its digits as a number, nothing when it is none.
std::optional<qlonglong> memberNumber(const QString& text)
{
    // Leading zeros are accepted, so a number copied in its padded form works: "0000000123" gives
    // 123.
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    return ok ? std::optional<qlonglong>(n) : std::nullopt;
}

// Text such as "12a" makes the search return nothing; dropping the condition instead would list
// every member in scope.
void numberCondition(Where& w, const QString& column, const QString& text)
{
    if (const std::optional<qlonglong> n = memberNumber(text))
        w.add(column + u" = ?"_s, {*n});
    else
        w.add(u"1 = 0"_s); // no member has a number that is not one
}

void choiceConditions(Where& w, const ScheduleFilter& f)
{
    for (int i = 0; i < 4; ++i) {
        // Presence decides, not content: a chosen empty value still adds a condition. Index 0
        // stands for extcbo1, hence the plus one.
        if (const std::optional<QString>& v = f.choices[static_cast<size_t>(i)])
            w.add(u"iltable_ext.extcbo"_s + QString::number(i + 1) + u" = ?"_s, {*v});
    }
}

} // namespace

SearchStatements buildScheduleSearch(const core::SessionState& s, const ScheduleFilter& f)
{
    const QString client = s.clientDatabase();
    Where w;
    w.add(u"member_user.remove <> "_s + shared::sqlCode(shared::MemberState::Deleted));
    // The login's own scope first, whatever the combos show.
    w.scopeTo(s);
    // Zero is a real choice here and for the agency, so only negative values mean no filter.
    if (f.branch >= 0)
        w.add(u"member_user.branch_inx = ?"_s, {qlonglong{f.branch}});
    if (f.agency >= 0)
        w.add(u"member_user.agency_inx = ?"_s, {qlonglong{f.agency}});
    const QString text = f.text.trimmed();

    SearchStatements out;
    if (f.view == SearchView::Members) {
        if (f.memberState >= 1 && f.memberState <= 3)
            w.add(u"member_user.remove = ?"_s, {qlonglong{f.memberState}});
        if (f.cmsState)
            w.add(u"member_user.cms_status = ?"_s, {QString::number(*f.cmsState)});
        if (f.settle)
            w.add(u"member_user.settle_accounts = ?"_s, {QString::number(*f.settle)});
        choiceConditions(w, f);
        if (!text.isEmpty()) {
            if (f.field == 0)
                w.nameOrCompany(text);
            else if (f.field == 1)
                numberCondition(w, u"member_user.member_inx"_s, text);
            else if (f.field >= 2 && f.field <= 13)
                w.contains(u"iltable_ext.ext"_s + QString::number(f.field - 1), text);
        }
        // The left join keeps members without an extra-field row, whose extra columns come back
        // null; a condition on an extra column drops them again. The WHERE text is fixed at this
        // point, so conditions have to be added before it.
        const QString from = u" FROM "_s + client + u".member_user LEFT JOIN "_s + client
                             + u".iltable_ext ON member_user.member_inx = iltable_ext.extlinkinx"_s + w.sql();
        out.count = {u"SELECT COUNT(member_user.member_inx)"_s + from, w.values()};
        out.list = {u"SELECT member_user.username, member_user.client_company, member_user.member_inx, "
                    "CASE member_user.remove WHEN "_s
                        + shared::sqlCode(shared::MemberState::Normal) + u" THEN '정상' WHEN "_s
                        + shared::sqlCode(shared::MemberState::Cancelled) + u" THEN '해지' WHEN "_s
                        + shared::sqlCode(shared::MemberState::OnHold) + u" THEN '보류' WHEN "_s
                        + shared::sqlCode(shared::MemberState::Deleted) + u" THEN '삭제' ELSE '' END, "_s
                        + fragment(s, shared::CmsStatusCase) + u", "_s + fragment(s, shared::SettleAccountsCase)
                        + u", "_s + extraSelect() + from + u" ORDER BY member_user.member_inx DESC"_s,
                    w.values()};
        return out;
    }

    if (f.state >= 1 && f.state <= 3)
        w.add(u"iltable.ilstat = ?"_s, {QString::number(f.state)});
    if (!f.kind.isEmpty())
        w.add(u"iltable.ilcombo = ?"_s, {f.kind});
    // This view has the detail text as a third fixed field, so the extra fields start one place
    // later than in the member view: 3 gives ext1 and 14 gives ext12.
    if (!text.isEmpty()) {
        if (f.field == 0)
            w.nameOrCompany(text);
        else if (f.field == 1)
            numberCondition(w, u"iltable.illinkinx"_s, text);
        else if (f.field == 2)
            w.contains(u"iltable.ilsang"_s, text);
        else if (f.field >= 3 && f.field <= 14)
            w.contains(u"iltable_ext.ext"_s + QString::number(f.field - 2), text);
    }
    choiceConditions(w, f);
    // Entry dates are stored as text like "2024-03-05 09:30", so the first 10 characters give the
    // day and the first 7 the month. In this form text order equals date order, which is what
    // makes BETWEEN work. The format below must have the same length as the key.
    const QString key = f.dayUnits ? u"LEFT(iltable.ildate, 10)"_s : u"LEFT(iltable.ildate, 7)"_s;
    const QString format = f.dayUnits ? u"yyyy-MM-dd"_s : u"yyyy-MM"_s;
    // Days sit at positions 0 and 1 of the array, months at 2 and 3. Without untilSecond the
    // second date is ignored and a single day or month is searched.
    const QDate& first = f.dates[f.dayUnits ? 0 : 2];
    const QDate& second = f.dates[f.dayUnits ? 1 : 3];
    if (f.untilSecond)
        w.add(key + u" BETWEEN ? AND ?"_s, {first.toString(format), second.toString(format)});
    else
        w.add(key + u" = ?"_s, {first.toString(format)});
    // Despite the left join, an entry whose member row is missing is not listed: the condition on
    // member_user.remove is not true for null.
    const QString from = u" FROM "_s + client + u".iltable LEFT JOIN "_s + client
                         + u".member_user ON iltable.illinkinx = member_user.member_inx LEFT JOIN "_s + client
                         + u".iltable_ext ON member_user.member_inx = iltable_ext.extlinkinx"_s + w.sql();
    out.count = {u"SELECT COUNT(iltable.ilkey)"_s + from, w.values()};
    // The entry key goes last, behind the sixteen extra columns, where searchColumns puts its
    // hidden column.
    out.list = {u"SELECT iltable.ildate, member_user.username, member_user.client_company, iltable.illinkinx, "
                "CASE iltable.ilstat WHEN '1' THEN '처리전' WHEN '2' THEN '처리중' WHEN '3' THEN '처리완료' "
                "ELSE '' END, iltable.ilcombo, iltable.ilsang, "_s
                    + extraSelect() + u", iltable.ilkey"_s + from
                    + u" ORDER BY iltable.ildate DESC, iltable.ilkey DESC"_s,
                w.values()};
    return out;
}

// The columns follow the select lists of buildScheduleSearch by position: 6 + 16 = 22 for members,
// 7 + 16 + 1 = 24 for the schedule.
QList<core::GridColumn> searchColumns(SearchView view, const std::array<QString, 16>& titles)
{
    const auto column = [](const QString& title, int width, int alignment) {
        core::GridColumn c;
        c.title = title;
        c.width = width;
        c.alignment = alignment;
        return c;
    };
    QList<core::GridColumn> c;
    if (view == SearchView::Members) {
        c = {column(u"고객명"_s, 1200, 1),  column(u"상호"_s, 1200, 1),    column(u"납부자번호"_s, 1000, 1),
             column(u"회원상태"_s, 900, 1), column(u"CMS상태"_s, 1200, 1), column(u"수금방식"_s, 1200, 1)};
    } else {
        c = {column(u"작업일시"_s, 2300, 4),   column(u"고객명"_s, 1200, 1), column(u"상호"_s, 1200, 1),
             column(u"납부자번호"_s, 1000, 1), column(u"상태"_s, 800, 1),    column(u"작업구분"_s, 2500, 1),
             column(u"상세내역"_s, 5200, 1)};
    }
    for (const QString& title : titles)
        c.append(column(title, 1200, 1));
    if (view == SearchView::Schedule) {
        // The width of 0 keeps the key out of sight while the row still carries it. The format
        // pads it to ten digits, so 42 reads "0000000042".
        core::GridColumn key = column(u"키"_s, 0, 1);
        key.format = [](const QVariant& v, const QList<QVariant>&) {
            return v.isNull() ? QString() : QString::number(v.toLongLong()).rightJustified(10, u'0');
        };
        c.append(key);
    }
    return c;
}

int memberColumn(SearchView view)
{
    return view == SearchView::Members ? 2 : 3;
}

int exportLastColumn(SearchView view, int columnCount)
{
    // With 24 schedule columns this gives 22, the last extra field, leaving out the key at 23;
    // with 22 member columns it gives 21.
    return view == SearchView::Schedule ? columnCount - 2 : columnCount - 1;
}

QStringList scheduleSearchFields(const std::array<QString, 16>& titles)
{
    QStringList l{u"고객명,상호"_s, u"납부자번호"_s, u"상세내역"_s};
    // The first four titles belong to the choice fields, which have filters of their own. Title 4,
    // for ext1, thus lands at list index 3, the index buildScheduleSearch maps to ext1.
    for (size_t i = 4; i < titles.size(); ++i)
        l.append(titles[i]);
    return l;
}

QStringList memberSearchFields(const std::array<QString, 16>& titles)
{
    QStringList l{u"고객명,상호"_s, u"납부자번호"_s};
    // With two fixed entries ahead, the title of ext1 lands at index 2, as the member branch of
    // buildScheduleSearch expects.
    for (size_t i = 4; i < titles.size(); ++i)
        l.append(titles[i]);
    return l;
}

std::pair<QDate, QDate> handedPeriod(bool dayUnits, const std::array<QDate, 4>& d)
{
    if (dayUnits)
        return {d[0], d[1]};
    // The last month is stretched to its final day: a date in February 2024 becomes 2024-02-29.
    return {d[2], QDate(d[3].year(), d[3].month(), d[3].daysInMonth())};
}

// Keeps the two filters from contradicting each other. The four cancellation codes move the member
// state to cancelled, and a code outside them moves a cancelled state back to normal. The
// superseded code changes nothing, a state of 3 survives the non-cancellation codes, and 0 stays 0
// because it excludes no member.
int coupledMemberState(int memberState, qlonglong cmsCode)
{
    constexpr int kNormal = 1;
    constexpr int kCancelled = 2;
    if (memberState == 0)
        return memberState;
    using namespace shared;
    const QString code = QString::number(cmsCode);
    if (QStringList{CmsStatus::ToCancel, CmsStatus::CancelRequested, CmsStatus::CancelDone, CmsStatus::CancelRefused}
            .contains(code))
        return kCancelled;
    if (code != CmsStatus::Superseded && memberState == kCancelled)
        return kNormal;
    return memberState;
}

} // namespace velto::worklog
