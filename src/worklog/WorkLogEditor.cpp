/*
 * Reads and writes a member's work-log entries and extra fields in the client's database, for both
 * fronts of the editor. The constructor fixes the database name and the front's policy, and the
 * methods build their SQL from these two. Entries are plain single-statement writes, while the
 * extra fields are saved under a named lock and a transaction because they touch a shared title
 * row as well as the member's own. With no client database the readers return empty results and
 * the entry writers do nothing.
 */
#include "worklog/WorkLogEditor.h"

#include "core/Recordset.h"
#include "core/SessionState.h"

using namespace Qt::StringLiterals;

namespace velto::worklog {

namespace {

// The longest time saveExtraFields waits for the table's lock before it gives up with the busy
// message.
constexpr int kLockWaitSeconds = 10;

QString trimmedText(const core::Recordset& rs, int field)
{
    return rs.text(field).trimmed();
}

} // namespace

// The constructor calls this once and keeps the result, so a later change of the session's
// FastSearchUse does not reach an editor that already exists.
FrontPolicy frontPolicy(Front front, const core::SessionState& session)
{
    FrontPolicy p;
    if (front == Front::Card) {
        p.ownRowsOnly = session.FastSearchUse == u"Y"_s;
        p.wholeMonths = true;
        p.keyOrder = true;
    } else {
        p.orderKinds = true;
        p.endDayOffset = 1;
        p.askBeforeSave = true;
    }
    return p;
}

QString stateText(const QString& code)
{
    if (code == u"1"_s)
        return u"처리전"_s;
    if (code == u"2"_s)
        return u"처리중"_s;
    if (code == u"3"_s)
        return u"처리완료"_s;
    return {};
}

QString stateCode(const QString& text)
{
    // Searches through stateText rather than repeating the texts, so the two directions cannot
    // drift apart.
    for (const QString& code : {u"1"_s, u"2"_s, u"3"_s}) {
        if (stateText(code) == text)
            return code;
    }
    return {};
}

std::pair<QString, QString> listPeriod(const FrontPolicy& policy, const QDate& from, const QDate& to)
{
    if (policy.wholeMonths) {
        // Both ends are widened: 2024-02-10 to 2024-03-05 becomes 2024-02-01 to 2024-03-31.
        const QDate first(from.year(), from.month(), 1);
        const QDate last(to.year(), to.month(), to.daysInMonth());
        return {first.toString(u"yyyy-MM-dd"_s), last.toString(u"yyyy-MM-dd"_s)};
    }
    return {from.addDays(-1).toString(u"yyyy-MM-dd"_s), to.toString(u"yyyy-MM-dd"_s)};
}

QString entryDateText(const QDate& date, const QTime& time)
{
    return date.toString(u"yyyy-MM-dd"_s) + u' ' + time.toString(u"HH:mm"_s);
}

// The order is a contract: titles, member values and choice lists are matched to these columns by
// index, and the schedule search selects them in the same order. Positions 0 to 3 are the choice
// fields, 4 to 15 the text fields.
QStringList extraColumns()
{
    QStringList c;
    for (int k = 1; k <= 4; ++k)
        c.append(u"extcbo"_s + QString::number(k));
    for (int k = 1; k <= 12; ++k)
        c.append(u"ext"_s + QString::number(k));
    return c;
}

WorkLogEditor::WorkLogEditor(core::Database& db, Front front)
    : m_db(db), m_client(db.session().clientDatabase()), m_policy(frontPolicy(front, db.session()))
{
}

EditorLists WorkLogEditor::loadLists(const QString& member)
{
    EditorLists lists;
    if (m_client.isEmpty())
        return lists;
    const qlonglong owner = member.toLongLong();
    core::Recordset rs;
    {
        QString sql = u"SELECT ilcombo FROM "_s + m_client + u".iltable"_s;
        core::SqlValues values;
        // The restriction to the member's own rows applies to the kinds here and to the choice
        // lists below, but not to the titles, which are common to the client.
        if (m_policy.ownRowsOnly) {
            sql += u" WHERE illinkinx = ?"_s;
            values.append(owner);
        }
        sql += u" GROUP BY ilcombo"_s;
        if (m_policy.orderKinds)
            sql += u" ORDER BY ilcombo"_s;
        m_db.OpenRecordset(sql, values, rs);
        for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext())
            lists.kinds.append(rs.text(0));
    }
    const QStringList columns = extraColumns();
    // The row with extkey 1 holds the captions instead of a member's values. That is why the
    // choice lists below read only keys above 1; otherwise a caption would turn up as a choice. If
    // the row is missing, the titles stay empty.
    m_db.OpenRecordset(
        u"SELECT "_s + columns.join(u", "_s) + u" FROM "_s + m_client + u".iltable_ext WHERE extkey = 1"_s, {}, rs);
    if (!rs.EOF_()) {
        for (int i = 0; i < kExtraFields; ++i)
            lists.titles[static_cast<size_t>(i)] = rs.text(i);
    }
    // The first four names from extraColumns are extcbo1 to extcbo4, so k serves for both the
    // column and its list. Grouping yields each stored value once.
    for (int k = 0; k < kChoiceFields; ++k) {
        const QString column = columns[k];
        QString sql = u"SELECT "_s + column + u" FROM "_s + m_client + u".iltable_ext WHERE extkey > 1"_s;
        core::SqlValues values;
        if (m_policy.ownRowsOnly) {
            sql += u" AND extlinkinx = ?"_s;
            values.append(owner);
        }
        sql += u" GROUP BY "_s + column + u" ORDER BY "_s + column;
        m_db.OpenRecordset(sql, values, rs);
        for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext())
            lists.choices[static_cast<size_t>(k)].append(rs.text(0));
    }
    return lists;
}

QString WorkLogEditor::memberLine(const QString& member)
{
    const QString caption = u"◆ 고객명"_s;
    if (m_client.isEmpty())
        return caption;
    core::Recordset rs;
    m_db.OpenRecordset(u"SELECT username, member_inx, ext_key FROM "_s + m_client
                           + u".member_user WHERE member_inx = ?"_s,
                       {member.toLongLong()}, rs);
    if (rs.EOF_())
        return caption;
    return caption + u" : "_s + rs.text(0) + u", 납부자번호 : "_s
           + QString::number(rs.number(1)).rightJustified(10, u'0') + u" ("_s + rs.text(2) + u")"_s;
}

// The state and kind filters apply in both list modes, but the detail mode replaces the period. A
// blank detail text then adds no condition, so entries of any date are listed.
QList<EntryRow> WorkLogEditor::listEntries(const QString& member, const ListFilter& filter)
{
    QList<EntryRow> rows;
    if (m_client.isEmpty())
        return rows;
    QString sql =
        u"SELECT ildate, ilstat, ilcombo, ilsang, ilkey FROM "_s + m_client + u".iltable WHERE illinkinx = ?"_s;
    core::SqlValues values{member.toLongLong()};
    if (filter.state >= 1 && filter.state <= 3) {
        sql += u" AND ilstat = ?"_s;
        values.append(QString::number(filter.state));
    }
    if (!filter.kind.isEmpty()) {
        sql += u" AND ilcombo = ?"_s;
        values.append(filter.kind);
    }
    if (filter.byDetail) {
        const QString text = filter.detail.trimmed();
        if (!text.isEmpty()) {
            sql += u" AND ilsang LIKE ?"_s;
            values.append(QString(u"%"_s + text + u"%"_s));
        }
    } else {
        const auto [first, last] = listPeriod(m_policy, filter.from, filter.to);
        // Only the day part is compared, so an entry at any time on the last day is still
        // included.
        sql += u" AND LEFT(ildate, 10) BETWEEN ? AND ?"_s;
        values.append(first);
        values.append(last);
    }
    // Entry dates go down to the minute only, so ties are possible; the key settles them where the
    // policy asks for it.
    sql += m_policy.keyOrder ? u" ORDER BY ildate DESC, ilkey DESC"_s : u" ORDER BY ildate DESC"_s;
    core::Recordset rs;
    rs.ClientSide = true;
    m_db.OpenRecordset(sql, values, rs);
    rows.reserve(rs.RecordCount());
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
        // The order matches EntryRow. The state code becomes its display text, so stateCode is
        // needed to get it back. The padded key can be handed to updateEntry or deleteEntry as it
        // is, since "0000000042" converts to 42.
        rows.append({trimmedText(rs, 0), stateText(trimmedText(rs, 1)), trimmedText(rs, 2), trimmedText(rs, 3),
                     QString::number(rs.number(4)).rightJustified(10, u'0')});
    }
    return rows;
}

std::optional<ExtraValues> WorkLogEditor::extraRow(const QString& member)
{
    if (m_client.isEmpty())
        return std::nullopt;
    core::Recordset rs;
    // Takes the row with the lowest key, the same choice saveExtraFields makes, so the row shown
    // is the row a save updates.
    m_db.OpenRecordset(u"SELECT "_s + extraColumns().join(u", "_s) + u" FROM "_s + m_client
                           + u".iltable_ext WHERE extlinkinx = ? ORDER BY extkey LIMIT 1"_s,
                       {member.toLongLong()}, rs);
    if (rs.EOF_())
        return std::nullopt;
    ExtraValues v;
    for (int i = 0; i < kExtraFields; ++i)
        v[static_cast<size_t>(i)] = rs.text(i);
    return v;
}

core::Result<void> WorkLogEditor::checkKind(const QString& kind)
{
    if (kind.trimmed().isEmpty())
        return core::Failure{QString::fromUtf16(kKindMissing)};
    return {};
}

// The kind is cut to the 128 characters its column takes, but the detail goes in uncut. The checks
// are not repeated here, so the caller has to run them first.
void WorkLogEditor::insertEntry(const QString& member, const EntryInput& e)
{
    if (m_client.isEmpty() || member.isEmpty())
        return;
    m_db.ExecuteSql(u"INSERT INTO "_s + m_client
                        + u".iltable (ildate, ilstat, ilcombo, ilsang, illinkinx) VALUES (?, ?, ?, ?, ?)"_s,
                    {entryDateText(e.date, e.time), e.state, e.kind.left(kKindLength), e.detail, member.toLongLong()});
}

void WorkLogEditor::updateEntry(const QString& key, const EntryInput& e)
{
    if (m_client.isEmpty() || key.isEmpty())
        return;
    // The member number is not among the columns set, so an edited entry stays with its member.
    m_db.ExecuteSql(u"UPDATE "_s + m_client
                        + u".iltable SET ildate = ?, ilstat = ?, ilcombo = ?, ilsang = ? WHERE ilkey = ?"_s,
                    {entryDateText(e.date, e.time), e.state, e.kind.left(kKindLength), e.detail, key.toLongLong()});
}

void WorkLogEditor::deleteEntry(const QString& key)
{
    if (m_client.isEmpty() || key.isEmpty())
        return;
    m_db.ExecuteSql(u"DELETE FROM "_s + m_client + u".iltable WHERE ilkey = ?"_s, {key.toLongLong()});
}

// Fails when there is no client database or the lock is not obtained in time. An empty member
// counts as success, yet nothing is written, not even the titles.
core::Result<void> WorkLogEditor::saveExtraFields(const QString& member,
                                                  const std::array<QString, kExtraFields>& titles,
                                                  const ExtraValues& values)
{
    const core::Result<QString> client = m_db.session().requireClientDatabase();
    if (!client.ok())
        return core::Failure{client.error()};
    if (member.isEmpty())
        return {};
    const QStringList columns = extraColumns();
    // Taken before the transaction and released after it, because locals are destroyed in reverse
    // order. Another save thus cannot look for the member's row between this one's lookup and its
    // commit, which could lead to a second row.
    const core::NamedLock lock(m_db, core::NamedLock::forTable(m_db.session().ClientNumber, u"iltable_ext"_s),
                               kLockWaitSeconds);
    if (!lock.acquired())
        return core::Failure{lock.refusal(QString::fromUtf16(kExtraBusy))};
    // Joins the title update and the member's row, so that both are committed together.
    core::Transaction tx(m_db);
    QStringList sets;
    core::SqlValues titleValues;
    // The list of assignments is built once and used for the title row and the member's row alike;
    // the values of both must therefore follow the order of the columns.
    for (int i = 0; i < kExtraFields; ++i) {
        sets.append(columns[i] + u" = ?"_s);
        titleValues.append(titles[static_cast<size_t>(i)].left(kExtraLength));
    }
    m_db.ExecuteSql(u"UPDATE "_s + m_client + u".iltable_ext SET "_s + sets.join(u", "_s) + u" WHERE extkey = 1"_s,
                    titleValues);
    core::SqlValues fieldValues;
    for (const QString& v : values)
        fieldValues.append(v.left(kExtraLength));
    const qlonglong owner = member.toLongLong();
    // The lookup has to happen under the lock, since its answer decides between insert and update.
    const QVariant row = m_db.QueryValue(
        u"SELECT extkey FROM "_s + m_client + u".iltable_ext WHERE extlinkinx = ? ORDER BY extkey LIMIT 1"_s, {owner});
    if (row.isNull()) {
        // The member number becomes the 17th value, matching extlinkinx at the end of the column
        // list and the kExtraFields + 1 placeholders.
        fieldValues.append(owner);
        m_db.ExecuteSql(u"INSERT INTO "_s + m_client + u".iltable_ext ("_s + columns.join(u", "_s)
                            + u", extlinkinx) VALUES ("_s + QStringList(kExtraFields + 1, u"?"_s).join(u", "_s)
                            + u")"_s,
                        fieldValues);
    } else {
        // The key goes behind the sixteen field values because its placeholder, in the WHERE
        // clause, comes last.
        fieldValues.append(row.toLongLong());
        m_db.ExecuteSql(u"UPDATE "_s + m_client + u".iltable_ext SET "_s + sets.join(u", "_s) + u" WHERE extkey = ?"_s,
                        fieldValues);
    }
    tx.commit();
    return {};
}

} // namespace velto::worklog
