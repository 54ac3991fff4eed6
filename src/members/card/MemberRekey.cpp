/*
 * Moves a member to a new number: the member row is copied into a new one, the old row is marked
 * as deleted and labelled with both numbers, and the dependent rows are pointed at the new number.
 * The plan says which columns get given values instead of copied ones and how the old row is
 * labelled. No transaction is opened here, so the caller must hold one and commit it only after a
 * result other than 0; otherwise a member could be left half moved. The history rows are written
 * through here as well, on the same terms.
 */
#include "members/card/MemberRekey.h"

#include "core/Clock.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "shared/MemberCodes.h"
#include "members/registration/RegistrationSave.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace velto::members {

namespace {

// The member columns a re-key carries over from the old row.
const QStringList& copiedColumns()
{
    // Names both the target columns and the selected ones. A column that is neither here nor in
    // the plan is left to the table's default in the new row.
    static const QStringList columns = memberDataColumns()
                                       + QStringList{u"cms_error"_s,
                                                     u"pay_nonpayment"_s,
                                                     u"total_prosspay"_s,
                                                     u"total_payment"_s,
                                                     u"userdate"_s,
                                                     u"cms_printkey"_s,
                                                     u"payday"_s,
                                                     u"inday"_s,
                                                     u"pay_monthdefault"_s,
                                                     u"pay_agreement"_s,
                                                     u"pay_prossagreement"_s,
                                                     u"settle_accounts"_s,
                                                     u"account_divide"_s,
                                                     u"p_tax"_s,
                                                     u"p_seday"_s,
                                                     u"virtual_bank"_s,
                                                     u"virtual_no"_s,
                                                     u"virtual_code"_s,
                                                     u"month_max"_s,
                                                     u"nownonpay"_s,
                                                     u"cash_receipt_info"_s};
    return columns;
}

// Counted in characters, as left() cuts, not in bytes.
constexpr int kNameWidth = 32;
constexpr int kCommentWidth = 255;

} // namespace

// Answers 0 when the old row is missing, the copy did not insert exactly one row, or no usable new
// number came back.
qint64 rekeyMember(core::Database& db, qint64 oldInx, const RekeyPlan& plan)
{
    const core::SessionState& s = db.session();
    const QString table = s.clientDatabase() + u".member_user"_s;

    core::Recordset old;
    db.OpenRecordset(u"SELECT client_company, account_name, comment, cms_status FROM "_s + table
                         + u" WHERE member_inx = ? FOR UPDATE"_s,
                     {oldInx}, old);
    if (old.EOF_())
        return 0;
    const QString oldCompany = old.text(0);
    const QString oldHolder = old.text(1);
    const QString oldComment = old.text(2);
    const QString oldStatus = old.text(3);

    // The copy: one INSERT ... SELECT of the old row with the given values bound in.
    QStringList columns;
    // Grows in step with columns, while values gets an entry only where a "?" was picked.
    QStringList picks;
    core::SqlValues values;
    // A null pointer means the plan does not name the column. A column given an empty value still
    // counts as given and is not copied.
    const auto givenValue = [&](const QString& column) -> const QVariant* {
        for (const auto& [name, value] : plan.given) {
            if (name == column)
                return &value;
        }
        return nullptr;
    };
    // A given value wins over the old row: with `remove` in the plan its place holds "?", while
    // payday selects itself.
    for (const QString& column : copiedColumns()) {
        columns.append(column);
        if (const QVariant* value = givenValue(column)) {
            picks.append(u"?"_s);
            values.append(*value);
        } else {
            picks.append(column);
        }
    }
    // Adds the given columns that are not copied ones. Those already handled are skipped, because
    // an INSERT may not name a column twice.
    for (const auto& [name, value] : plan.given) {
        if (copiedColumns().contains(name))
            continue;
        columns.append(name);
        picks.append(u"?"_s);
        values.append(value);
    }
    // Bound last, since the WHERE follows the placeholders of the select list.
    values.append(oldInx);
    const int64_t copied = db.ExecuteSql(u"INSERT INTO "_s + table + u" ("_s + columns.join(u", "_s) + u") SELECT "_s
                                             + picks.join(u", "_s) + u" FROM "_s + table + u" WHERE member_inx = ?"_s,
                                         values);
    // Without a copy LAST_INSERT_ID() still names an earlier insert.
    if (copied != 1)
        return 0;
    const qint64 newInx = db.QueryValue(u"SELECT LAST_INSERT_ID()"_s).toLongLong();
    // A last check before the old row is retired: going on with the same number would mark the
    // member itself as deleted.
    if (newInx <= 0 || newInx == oldInx)
        return 0;

    // The retired row names both numbers within the column's 32 characters.
    const QString suffix = u"("_s + QString::number(oldInx) + u"->"_s + QString::number(newInx) + u" 변경)"_s;
    // For 123 and 456 the suffix "(123->456 변경)" is 13 characters but 17 bytes in UTF-8, so the
    // company name keeps 19 characters or, counted in bytes, 15.
    const qsizetype used = plan.suffixInBytes ? suffix.toUtf8().size() : suffix.size();
    const qsizetype room = std::max<qsizetype>(0, kNameWidth - used);
    // The company name is shortened first so that both numbers stay readable. The outer cut
    // matters only if the suffix alone is wider than the column.
    const QString company = QString(oldCompany.left(room) + suffix).left(kNameWidth);
    const QString holder = QString(plan.holderPrefix + oldHolder).left(kNameWidth);
    QStringList sets{u"`remove` = "_s + shared::sqlCode(shared::MemberState::Deleted)};
    core::SqlValues retire;
    // Without a retired status the old row keeps its comment and cms_status.
    if (plan.retiredStatus) {
        sets.append(u"comment = ?"_s);
        // The old status goes in front, so the cut at 255 takes from the end of the comment.
        retire.append(QString(oldStatus + plan.commentMark + oldComment).left(kCommentWidth));
        sets.append(u"cms_status = ?"_s);
        retire.append(*plan.retiredStatus);
    }
    sets.append(u"account_name = ?"_s);
    retire.append(holder);
    sets.append(u"client_company = ?"_s);
    retire.append(company);
    retire.append(oldInx);
    db.ExecuteSql(u"UPDATE "_s + table + u" SET "_s + sets.join(u", "_s) + u" WHERE member_inx = ?"_s, retire);

    // The member's rows follow the new number, in this order.
    const QString client = s.clientDatabase();
    // Each table has its own name for the member column. A new table that refers to members by
    // number belongs here, or its rows stay with the retired number.
    const struct
    {
        const char16_t* table;
        const char16_t* key;
    } children[] = {{u"iltable", u"illinkinx"}, {u"iltable_ext", u"extlinkinx"}, {u"pay_pross", u"userlink_inx"},
                    {u"payadd", u"add_usrnum"}, {u"paymus", u"add_usrnum"},      {u"user_item", u"ui_perinx"}};
    for (const auto& child : children) {
        const QString key = QString::fromUtf16(child.key);
        db.ExecuteSql(u"UPDATE "_s + client + u'.' + QString::fromUtf16(child.table) + u" SET "_s + key
                          + u" = ? WHERE "_s + key + u" = ?"_s,
                      {newInx, oldInx});
    }
    // Rows here are also told apart by client, so the number alone could match another client's
    // member; user_dbname keeps the update to this one.
    db.ExecuteSql(u"UPDATE virk.virinfo SET user_key = ? WHERE user_key = ? AND user_dbname = ?"_s,
                  {newInx, oldInx, s.ClientNumber});
    return newInx;
}

// The time is kept to the minute, so rows written within the same minute share one ildate.
void writeHistoryRow(core::Database& db, const core::Clock& clock, qint64 member, const QString& combo,
                     const QString& text)
{
    db.ExecuteSql(u"INSERT INTO "_s + db.session().clientDatabase()
                      + u".iltable (ildate, ilstat, ilcombo, ilsang, illinkinx) VALUES (?, '3', ?, ?, ?)"_s,
                  {clock.pcNow().toString(u"yyyy-MM-dd HH:mm"_s), combo, text, member});
}

} // namespace velto::members
