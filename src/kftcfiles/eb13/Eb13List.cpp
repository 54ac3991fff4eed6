/*
 * Builds the EB13 file list and the figures above it. ListEb13Files looks into the result folder,
 * asks filesOfFind which files hold matching lines, counts waiting members and unreceived files,
 * then reads ea13 and turns each record into a grid row through fileStateOf and statusText. At the
 * end, rows whose result file waits in the folder get another state text. SQL text and bound
 * values grow side by side, so a helper that adds a question mark also appends its value, and the
 * calls must follow the order of the marks in the statement.
 */
#include "kftcfiles/eb13/Eb13List.h"

#include "core/AppContext.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/FileOps.h"
#include "shared/KftcFile.h"
#include "shared/MemberCodes.h"
#include "kftcfiles/ResultRun.h"
#include "kftcfiles/eb13/Eb14Apply.h"
#include "kftcfiles/eb13/TransferStatusCodes.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace velto::kftcfiles {

namespace {

namespace CmsStatus = shared::CmsStatus;
namespace MemberState = shared::MemberState;
using shared::sqlCode;
using shared::sqlCodes;

// The relay road's usable authentication methods: a mobile number, a fax, a
// written agreement or none needed; an empty method counts for every member
// unless account-holder phones are in use, when only cancellations go without.
QString relayAuthenticationCondition(const core::SessionState& s)
{
    // IFNULL lets a NULL method count as empty; a plain comparison with '' would be unknown for
    // NULL and drop the member.
    const QString empty =
        s.AccountPhoneUse
            ? QString(u"(IFNULL(certificate_kind, '') = '' AND `remove` = "_s + sqlCode(MemberState::Cancelled) + u')')
            : u"IFNULL(certificate_kind, '') = ''"_s;
    // The outer brackets hold the alternatives together. AND binds tighter than OR, so without
    // them the later alternatives would bypass the conditions this text is appended to.
    return u" AND ((certificate_kind = '1' AND LEFT(certificate_number, 3) IN "
           u"('010', '011', '016', '017', '018', '019') AND CHAR_LENGTH(certificate_number) IN (10, 11))"
           u" OR certificate_kind IN ('2', '3', '4') OR "_s
           + empty + u')';
}

} // namespace

QString eb13FindCondition(const Eb13Find& find, const core::SessionState& session, const QString& prefix,
                          core::SqlValues& values)
{
    // The prefix stands before each column name, so the same condition works on a bare table or
    // behind an alias. The find's values go to the end of values, so the condition must follow the
    // marks already bound.
    return shared::lineFindCondition(
        find, {prefix + u"user_no"_s, prefix + u"account_no"_s, prefix + u"id_no"_s, prefix + u"user_no"_s}, session,
        values);
}

std::optional<QStringList> filesOfFind(core::Database& db, const QString& kind, const Eb13Period& period,
                                       const shared::LineFind& find)
{
    // No value means that no find is set and the list stays whole, while an empty list means that
    // the find matched nothing. Callers have to keep the two apart.
    if (!find.active || find.text.isEmpty())
        return std::nullopt;
    const QString clientDb = db.session().clientDatabase();
    // The two dates are bound before the condition adds its values, as their marks come first.
    // reg_date is yymmdd text, which sorts by date within a century.
    core::SqlValues values{period.from.toString(u"yyMMdd"_s), period.to.toString(u"yyMMdd"_s)};
    const QString condition = eb13FindCondition(find, db.session(), QString(), values);
    core::Recordset rs;
    // The table name takes the kind's digits: "EB13" without its first two characters gives
    // file_ea13. DISTINCT brings a date once however many of its lines match.
    db.OpenRecordset(u"SELECT DISTINCT reg_date FROM "_s + clientDb + u".file_ea"_s + kind.mid(2)
                         + u" WHERE reg_date BETWEEN ? AND ?"_s + condition,
                     values, rs);
    QStringList names;
    for (; !rs.EOF_(); rs.MoveNext())
        names.append(kind + rs.text(0));
    // Each name is the kind and the line's date, such as EB13240315, the form ea13 keeps in
    // filename.
    return names;
}

namespace {

// The fields of the EB13 list's statement, in the order of its SELECT.
namespace Eb13Field {
// These are positions in the SELECT of ListEb13Files. The last two belong to the columns
// relayStateColumns appends, so a field added to the statement's own part goes before them here
// too.
enum : int {
    FileName,
    Created,
    Deleted,
    Total,
    CreatedOk,
    DeletedOk,
    Failed,
    ProssStat,
    SendStat,
    MadeAt,
    RelayStat,
    RelayDate,
};
} // namespace Eb13Field

} // namespace

QString fileNameIn(const QStringList& names, core::SqlValues& values)
{
    // names must not be empty, because IN () is not valid in MySQL; ListEb13Files leaves out its
    // query in that case. Two names give "IN (?, ?)", and the statement must call its file table
    // e.
    QStringList markers;
    for (const QString& name : names) {
        markers.append(u"?"_s);
        values.append(name);
    }
    return u" AND e.filename IN ("_s + markers.join(u", "_s) + u')';
}

TransferStatusCodes::FileState fileStateOf(const core::Recordset& rs, const core::SessionState& s,
                                           const FileStateFields& fields)
{
    TransferStatusCodes::FileState state;
    state.transferMode = s.TransferMode;
    // The file name is read from position 0, so a statement that uses this has to select it first;
    // the other positions come from fields.
    state.fileName = rs.text(0);
    state.prossStat = rs.text(fields.prossStat);
    state.sendStat = static_cast<int>(rs.number(fields.sendStat));
    // NULL means that there is no relay row, or that the KFTC road is in use. relayStat then keeps
    // its initial value, so the absence is not mistaken for a state 0.
    if (!rs.isNull(fields.relayStat))
        state.relayStat = static_cast<int>(rs.number(fields.relayStat));
    state.recvdate = rs.text(fields.relayDate);
    return state;
}

QString relayStateColumns(const core::SessionState& s, core::SqlValues& values)
{
    // Two NULL columns keep the field positions the same on both roads.
    if (!s.transfersThroughRelay())
        return u", NULL, NULL"_s;
    // The relay's file name lacks the first two characters, so EB13240315 is looked up as
    // 13240315. The highest inx wins when a file was run more than once. The closing bracket
    // belongs to the subquery opened below.
    const QString relayRow = u" FROM ravo.filerun r WHERE r.filename = SUBSTRING(e.filename, 3) AND r.id = ? "
                             u"ORDER BY r.inx DESC LIMIT 1)"_s;
    // The organisation code is bound twice because relayRow is used in two subqueries, each with
    // its own mark.
    values << s.OrgCode << s.OrgCode;
    return u", (SELECT r.stat"_s + relayRow + u", (SELECT r.recvdate"_s + relayRow;
}

core::Result<QStringList> checkEb14Folder(core::Database& db, const shared::YieldTurn& yield)
{
    return checkResultFolder(db, kEb14Results, yield);
}

qint64 awaitingMembers(core::Database& db)
{
    const core::SessionState& s = db.session();
    const QString clientDb = s.clientDatabase();
    if (clientDb.isEmpty())
        return 0;
    QString sql = u"SELECT COUNT(*) FROM "_s + clientDb + u".member_user WHERE settle_accounts = '1'"_s;
    // With agreement files in use, a New member counts only with agreement status 2 or 3; members
    // in other states are not held back by this.
    if (s.AgreementFilesEnabled)
        sql += u" AND (cms_status <> "_s + sqlCode(CmsStatus::New) + u" OR cms_agree_status IN ('2', '3'))"_s;
    // Deleted members whose registration still stands at KFTC; the relay keeps only the superseded rows.
    const QString retired = s.transfersThroughRelay()
                                ? QString(u"cms_status = "_s + sqlCode(CmsStatus::Superseded))
                                : QString(u"cms_status IN ("_s
                                          + sqlCodes({CmsStatus::Registered, CmsStatus::Withdrawn,
                                                      CmsStatus::WithdrawalFailed, CmsStatus::Superseded})
                                          + u')');
    // Two groups are joined: normal or cancelled members in state New or ToCancel, and deleted
    // members in one of the retired states. The brackets around both make the relay condition
    // appended below apply to each group.
    sql += u" AND ((cms_status IN ("_s + sqlCodes({CmsStatus::New, CmsStatus::ToCancel}) + u") AND `remove` IN ("_s
           + sqlCodes({MemberState::Normal, MemberState::Cancelled}) + u")) OR (`remove` = "_s
           + sqlCode(MemberState::Deleted) + u" AND "_s + retired + u"))"_s;
    if (s.transfersThroughRelay())
        sql += relayAuthenticationCondition(s);
    return db.QueryValue(sql).toLongLong();
}

QList<core::GridColumn> listColumns(std::span<const ListColumnSpec> specs)
{
    QList<core::GridColumn> columns;
    for (const ListColumnSpec& s : specs)
        columns.append({QString::fromUtf16(s.title), s.width, s.alignment, -1, {}});
    return columns;
}

QList<core::GridColumn> eb13FileColumns()
{
    // The last column has width 0 and carries the raw pross_stat, which markWaitingEb14 reads back
    // from the row.
    static constexpr ListColumnSpec specs[] = {
        {u"파일명", 1400, 4},       {u"신규건수", 1200, 7},     {u"해지건수", 1200, 7}, {u"전체건수", 1200, 7},
        {u"신규성공건수", 1200, 7}, {u"해지성공건수", 1200, 7}, {u"실패건수", 1200, 7}, {u"처리상태", 1500, 1},
        {u"생성일자", 1800, 4},     {u"pross_stat", 0, 1},
    };
    // This catches a missing or extra column but not a changed order; the specs must also stand in
    // the order of Eb13Column.
    static_assert(std::size(specs) == Eb13Column::Count);
    return listColumns(specs);
}

QString waitingHeading(qint64 waiting, qint64 unreceived)
{
    return u"미처리: "_s + QString::number(waiting) + u"건 / 미수신: "_s + QString::number(unreceived) + u"건"_s;
}

QString rowCountText(qsizetype rows)
{
    return QString::number(rows) + u" 건 "_s;
}

QString Eb13List::heading() const
{
    return waitingHeading(waiting(), unreceived);
}

QString Eb13List::countText() const
{
    return rowCountText(rows.size());
}

void markWaitingResults(QList<QStringList>& rows, const QStringList& waitingFiles, int stateColumn, int prossColumn)
{
    for (QStringList& row : rows) {
        // The first applied row ends the walk, so the rows must come with the applied files last;
        // the statement in ListEb13Files sorts by pross_stat first.
        if (row.value(prossColumn) == TransferStatusCodes::Applied)
            break;
        for (const QString& file : waitingFiles) {
            // Names are matched by their last four characters, the month and day: a waiting
            // EB140315 meets EB13240315 through 0315 and its state becomes "EB14 처리전". If several
            // waiting files match, the last one stays.
            if (!row.value(0).isEmpty() && row.value(0).right(4) == file.right(4))
                row[stateColumn] = file.left(4) + u" 처리전"_s;
        }
    }
}

void markWaitingEb14(QList<QStringList>& rows, const QStringList& waitingFiles)
{
    markWaitingResults(rows, waitingFiles, Eb13Column::State, Eb13Column::ProssStat);
}

Eb13List ListEb13Files(core::Database& db, const Eb13Period& period, const Eb13Find& find,
                       const shared::YieldTurn& yield)
{
    Eb13List list;
    const core::SessionState& s = db.session();
    const QString clientDb = s.clientDatabase();
    // The folder is checked ahead of the client database, so waiting files or the folder's error
    // reach the screen even when there is no database to list from.
    const auto folder = checkEb14Folder(db, yield);
    if (folder)
        list.waitingFiles = *folder;
    else
        list.folderError = folder.error();
    if (clientDb.isEmpty())
        return list;

    const std::optional<QStringList> found = filesOfFind(db, u"EB13"_s, period, find);
    // dates is empty both without a find and when the find matched nothing, so this flag keeps the
    // difference.
    const bool filtered = found.has_value();
    const QStringList dates = found.value_or(QStringList());

    // Both counts cover the whole client, whatever period or find is set, and are filled even when
    // no row is listed.
    list.awaiting = awaitingMembers(db);
    list.unreceived =
        db.QueryValue(u"SELECT COUNT(*) FROM "_s + clientDb + u".ea13 WHERE pross_stat = ?"_s, {u"0"_s}).toLongLong();

    if (!filtered || !dates.isEmpty()) {
        core::SqlValues values;
        // The relay marks stand in the SELECT list, ahead of the period's marks, so their values
        // have to be appended first.
        const QString relayColumns = relayStateColumns(s, values);
        QString sql = u"SELECT e.filename, e.create_cnt, e.delete_cnt, e.total_cnt, e.createok_cnt, e.deleteok_cnt, "
                      u"e.false_cnt, e.pross_stat, e.send_stat, FROM_UNIXTIME(e.makedate, '%Y-%m-%d %H:%i:%s')"_s
                      + relayColumns + u" FROM "_s + clientDb
                      + u".ea13 e WHERE FROM_UNIXTIME(e.makedate, '%y-%m-%d') BETWEEN ? AND ?"_s;
        // The period applies here to the day the file was made, while filesOfFind applies it to
        // the lines' reg_date, so a found file must meet both. The bound text has the same
        // yy-MM-dd form as the formatted column.
        values << period.from.toString(u"yy-MM-dd"_s) << period.to.toString(u"yy-MM-dd"_s);
        if (filtered)
            sql += fileNameIn(dates, values);
        sql += u" ORDER BY e.pross_stat, e.makedate DESC"_s;
        core::Recordset rs;
        db.OpenRecordset(sql, values, rs);
        for (; !rs.EOF_(); rs.MoveNext()) {
            const TransferStatusCodes::FileState state = fileStateOf(
                rs, s, {Eb13Field::ProssStat, Eb13Field::SendStat, Eb13Field::RelayStat, Eb13Field::RelayDate});
            const bool applied = state.prossStat == TransferStatusCodes::Applied;
            QStringList row(Eb13Column::Count);
            row[Eb13Column::FileName] = rs.text(Eb13Field::FileName);
            row[Eb13Column::Created] = rs.text(Eb13Field::Created);
            row[Eb13Column::Deleted] = rs.text(Eb13Field::Deleted);
            row[Eb13Column::Total] = rs.text(Eb13Field::Total);
            // Success and failure counts stay blank until the result is applied, so a file still
            // waiting does not show figures as if it had been processed.
            if (applied) {
                row[Eb13Column::CreatedOk] = rs.text(Eb13Field::CreatedOk);
                row[Eb13Column::DeletedOk] = rs.text(Eb13Field::DeletedOk);
                row[Eb13Column::Failed] = rs.text(Eb13Field::Failed);
            }
            row[Eb13Column::State] = TransferStatusCodes::statusText(TransferStatusCodes::StatusList::Eb13, state);
            row[Eb13Column::MadeAt] = rs.text(Eb13Field::MadeAt);
            row[Eb13Column::ProssStat] = state.prossStat;
            list.rows.append(row);
        }
    }
    list.listed = list.rows.size();
    // This runs after the rows are complete because it replaces the state text they were just
    // given.
    markWaitingEb14(list.rows, list.waitingFiles);
    return list;
}

} // namespace velto::kftcfiles
