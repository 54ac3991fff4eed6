/*
 * Fills the EB11 screen's two lists, the files waiting in the work folder and the dates already
 * applied, and turns one chosen entry into an Eb11View of caption, rows, counters and flags. For
 * files the order is loadPendingFiles, chkEB11Apply, then viewPendingFile, because the status set
 * in the second step decides the caption in the third. For dates, appliedYears, appliedDates and
 * viewAppliedDate start from the same FROM text of appliedSource and add conditions to it, while
 * viewReceiptDate has its own statement. The SQL uses positional "?" marks, so a piece of text and
 * its values must be appended in the same order.
 */
#include "kftcfiles/eb11/Eb11Lists.h"

#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/ByteString.h"
#include "shared/KftcFile.h"
#include "shared/LoginScope.h"
#include "shared/PayerNumbers.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace velto::kftcfiles {

namespace {

// The search condition on one source's columns, its values appended.
QString searchCondition(const Eb11Search& search, const core::SessionState& s, core::SqlValues& values)
{
    // Both arrays hold the same four meanings in the same order, the user number standing in the
    // first and the fourth place. The prefixes f and a are the table aliases that appliedSource
    // gives out.
    static const std::array<QString, 4> ownColumns{u"f.user_no"_s, u"f.account_no"_s, u"f.id_no"_s, u"f.user_no"_s};
    static const std::array<QString, 4> relayColumns{u"a.asc_user_no"_s, u"a.asc_pre_account_no"_s, u"a.asc_id_no"_s,
                                                     u"a.asc_user_no"_s};
    return shared::lineFindCondition(search, s.transfersThroughRelay() ? relayColumns : ownColumns, s, values);
}

// Adds two marks and two values, from before to, or nothing at all when no search is active.
// BETWEEN takes in both end days, and the dates compare correctly as text because they are year
// first: a search over March 2024 binds "20240301" and "20240331".
QString periodCondition(const Eb11Search& search, const QString& column, core::SqlValues& values)
{
    if (!search.active)
        return {};
    values.append(search.from.toString(u"yyyyMMdd"_s));
    values.append(search.to.toString(u"yyyyMMdd"_s));
    return u" AND "_s + column + u" BETWEEN ? AND ?"_s;
}

// FROM and the base condition of the applied rows of either road.
QString appliedSource(core::Database& db, core::SqlValues& values, QString& dateColumn,
                      Eb11Variant variant = Eb11Variant::Standard)
{
    // The text returned ends inside a WHERE on both roads, so callers can go on with " AND ..." at
    // once. The relay table is narrowed to the company by its index, which has to be the first
    // value; the client's own database needs no such term, hence "1 = 1". viewAppliedDate later
    // replaces parts of these two texts to insert a join, so their exact spelling, blanks
    // included, must change in both places together.
    const core::SessionState& s = db.session();
    if (variant == Eb11Variant::Standard && s.transfersThroughRelay()) {
        dateColumn = u"a.asc_reg_date"_s;
        values.append(s.CompanyIndex);
        return u" FROM ravo.acnt_status_check a WHERE a.asc_cominx = ?"_s;
    }
    dateColumn = u"f.reg_date"_s;
    return u" FROM "_s + s.clientDatabase() + u".file_ea11 f WHERE 1 = 1"_s;
}

// Runs the statement and collects field 0 of its rows in the order the database gives them. No
// rows give an empty list.
QStringList firstColumn(core::Database& db, const QString& sql, const core::SqlValues& values)
{
    core::Recordset rs;
    db.OpenRecordset(sql, values, rs);
    QStringList list;
    for (; !rs.EOF_(); rs.MoveNext())
        list.append(rs.text(0));
    return list;
}

// Turns the blanks of a bank code into zeros, so "004" followed by four blanks becomes "0040000",
// the seven-digit form the bank code tables use. The argument is a copy, so the caller's text
// stays as it was.
QString zeroedBank(QString code)
{
    return code.replace(u' ', u'0');
}

// Counts a line by its kind code. A line of another kind still gets its row on the screen but no
// counter, so the view's total() can be smaller than its number of rows.
void count(Eb11View& view, const QString& kind)
{
    if (kind == u"1")
        ++view.registrations;
    else if (kind == u"3")
        ++view.cancellations;
    else if (kind == u"7")
        ++view.arbitrary;
}

// Accepts exactly one digit from 0 to 4, so "3" gives 처리완료 while "5" or a blank gives an empty
// text. The length test is needed because toInt alone would also take "03" or " 3".
QString relayStatusText(const QString& status)
{
    static const char16_t* const texts[] = {u"처리전", u"처리중", u"처리대기중", u"처리완료", u"처리불가"};
    bool ok = false;
    const int n = status.toInt(&ok);
    return ok && status.size() == 1 && n >= 0 && n <= 4 ? QString::fromUtf16(texts[n]) : QString();
}

// The fields of the bank-receipt date's statement, in the order of its SELECT.
namespace ReceiptField {
// The receipt statement joins no member table and so has no holder name: Bank is field 2 here but
// field 3 in the two lists below. A column put into a SELECT must be put at the same place in its
// list, or later fields read their neighbour's text.
enum : int { Kind, Payer, Bank, Account, HolderId, Result, RequestDate, ProssStat };
} // namespace ReceiptField

// The fields of the relay road's applied lines, in the order of their SELECT.
namespace RelayField {
enum : int { Kind, Payer, Holder, Bank, Account, HolderId, Status, RequestDate };
} // namespace RelayField

// The fields of the applied lines of file_ea11, in the order of their SELECT.
namespace AppliedField {
enum : int { Kind, Payer, Holder, Bank, Account, HolderId, Result, RequestDate, Original, ProssStat };
} // namespace AppliedField

} // namespace

// Archives first and lists last, so that a file finished in an earlier run does not show up as
// pending. A tidy or archive step that fails ends the load with its error and no list; files moved
// before that point are not moved back.
core::Result<QList<PendingFile>> loadPendingFiles(core::Database& db, const shared::YieldTurn& yield,
                                                  Eb11Variant variant)
{
    const bool receipt = variant == Eb11Variant::BankReceipt;
    const platform::MessageBox messages = db.context().messages();
    const QString eb11 = shared::KftcWorkFolder(db.context(), u"EB11"_s);
    const QString eb12 = shared::KftcWorkFolder(db.context(), u"EB12"_s);
    // mkpath also creates missing parent folders and accepts a folder that already exists, so a
    // first run on a new machine finds both folders.
    QDir().mkpath(eb11);
    QDir().mkpath(eb12);

    const core::Result<QStringList> answers = shared::tidyWorkFolder(db, u"EB12"_s, true);
    if (!answers)
        return core::Failure{answers.error()};
    for (const QString& name : *answers) {
        // A file whose key cannot be read is passed over and stays in its folder. Only a failed
        // archive step stops the load.
        const core::Result<QString> key = shared::workFileKey(messages, QDir(eb12).filePath(name));
        if (key) {
            if (const core::Result<void> moved = shared::ArchiveEb12File(db, *key, yield); !moved)
                return core::Failure{moved.error()};
        }
    }
    // The last argument differs by screen: the bank-receipt screen has empty files put aside here,
    // while the standard screen keeps them, which is why the loop below has to test the size.
    const core::Result<QStringList> requests = shared::tidyWorkFolder(db, u"EB11"_s, receipt);
    if (!requests)
        return core::Failure{requests.error()};
    for (const QString& name : *requests) {
        const QString path = QDir(eb11).filePath(name);
        if (QFileInfo(path).size() == 0)
            continue; // an empty file stays listed until a run archives it
        const core::Result<QString> key = shared::workFileKey(messages, path);
        if (key) {
            if (const core::Result<void> moved = shared::ArchiveEb11File(db, *key, yield); !moved)
                return core::Failure{moved.error()};
        }
    }

    QList<PendingFile> files;
    // The folder is read again because the loop above may have archived some of the names in the
    // first list.
    const core::Result<QStringList> left = shared::tidyWorkFolder(db, u"EB11"_s, false);
    if (!left)
        return core::Failure{left.error()};
    for (const QString& name : *left) {
        const QString path = QDir(eb11).filePath(name);
        // The name gives only month and day, so the year comes from the date inside the file:
        // EB110315 with a date starting "2024" is listed as "2024-03-15". An empty file, or one
        // whose date cannot be read, gets "-03-15".
        QString year;
        if (QFileInfo(path).size() > 0)
            year = shared::KftcFileDate(messages, path).valueOr(QString()).left(4);
        // The last field is the status, left empty here for chkEB11Apply to fill.
        files.append({name, year + u'-' + name.mid(4, 2) + u'-' + name.mid(6, 2), QString()});
    }
    return files;
}

// Writes each status into the list it was given. It has to run before viewPendingFile, which
// treats a status it does not know, an empty one included, as a file that can be processed.
void chkEB11Apply(core::Database& db, QList<PendingFile>& files, Eb11Variant variant)
{
    const QString folder = shared::KftcWorkFolder(db.context(), u"EB11"_s);
    for (PendingFile& file : files)
        file.status = checkEb11File(db, shared::findEntry(folder, file.name), file, variant);
}

// Without a client database there is no table name to build the statement from, so the list is
// empty and no query runs.
QStringList appliedYears(core::Database& db, const Eb11Search& search, Eb11Variant variant)
{
    if (db.session().clientDatabase().isEmpty())
        return {};
    // The pieces are joined in the order source, period, search, and each appends its own values
    // as it goes. Moving one call would bind values to the wrong marks without changing the SQL's
    // validity.
    core::SqlValues values;
    QString dateColumn;
    QString sql = appliedSource(db, values, dateColumn, variant);
    sql += periodCondition(search, dateColumn, values);
    sql += searchCondition(search, db.session(), values);
    // The year is the first four characters of the date, "20240315" giving "2024". The SELECT is
    // put in front last, but holds no mark of its own and so leaves the order of the values
    // intact.
    return firstColumn(db, u"SELECT DISTINCT LEFT("_s + dateColumn + u", 4) AS y"_s + sql + u" ORDER BY y DESC"_s,
                       values);
}

QStringList appliedDates(core::Database& db, const QString& year, const Eb11Search& search, Eb11Variant variant)
{
    if (db.session().clientDatabase().isEmpty())
        return {};
    core::SqlValues values;
    QString dateColumn;
    QString sql = appliedSource(db, values, dateColumn, variant);
    // The one-screen view runs over several years at once, so there the year passed in is ignored
    // and only the period and the search narrow the dates.
    if (!search.oneScreenView()) {
        sql += u" AND LEFT("_s + dateColumn + u", 4) = ?"_s;
        values.append(year);
    }
    sql += periodCondition(search, dateColumn, values);
    sql += searchCondition(search, db.session(), values);
    return firstColumn(db, u"SELECT DISTINCT "_s + dateColumn + u" AS d"_s + sql + u" ORDER BY d DESC"_s, values);
}

// Shown under the counts when a view's note flag is set. The words in quotes are those of
// waitingMark() and should follow it if that changes.
QString eb11WaitingNote()
{
    return u"※ 처리결과가 '(처리대기중)'인 고객은 신규, 출금파일 결과적용시 자동처리됨"_s;
}

// Reads the records up to the trailer or the first refusal, and only then looks at the status.
// Until that point a caption that is not empty means the file is refused.
Eb11View viewPendingFile(core::Database& db, const QString& path, const PendingFile& file, Eb11Variant variant)
{
    const bool receipt = variant == Eb11Variant::BankReceipt;
    Eb11View view;
    const QString org = db.session().OrgCode.trimmed();
    // A file that cannot be read counts as one without records: the view has no rows, and its
    // caption comes from the status alone.
    const QList<QByteArray> records = readEb11Records(path).valueOr({});
    for (const QByteArray& bytes : records) {
        const Eb11Record record(bytes);
        const char type = record.type();
        if (type == 'H') {
            if (record.fileName().trimmed().compare(file.name, Qt::CaseInsensitive) != 0)
                view.caption = u"파일명과 파일일자가 맞지 않습니다.(처리불가능)"_s;
            else if (record.org().trimmed() != org)
                view.caption = u"이용기관코드가 다른파일입니다.(처리불가능)"_s;
        } else if (type == 'R') {
            // The institution code is compared on each request line as well as in the header, so
            // one foreign line refuses the whole file.
            if (record.org().trimmed() != org) {
                view.caption = u"이용기관코드가 다른파일입니다.(처리불가능)"_s;
            } else {
                const QString kind = record.kind();
                count(view, kind);
                const QString payer = record.payer().trimmed();
                if (receipt) {
                    // This screen shows the payer number without leading zeros, "0000012345" as
                    // "12345". A field that is no number is shown as it stands in the file.
                    const ReceiptPayer number = receiptPayer(payer);
                    QStringList row(Eb11ReceiptColumn::Count);
                    row[Eb11ReceiptColumn::Kind] = eb11KindText(kind);
                    row[Eb11ReceiptColumn::Payer] = number.number.isEmpty() ? payer : number.number;
                    row[Eb11ReceiptColumn::Bank] = zeroedBank(record.bank());
                    row[Eb11ReceiptColumn::Account] = record.account();
                    row[Eb11ReceiptColumn::HolderId] = record.holder();
                    row[Eb11ReceiptColumn::Result] = u"파일 미적용"_s;
                    row[Eb11ReceiptColumn::RequestDate] = record.requestDate();
                    row[Eb11ReceiptColumn::Number] = record.seq();
                    view.rows.append(row);
                    continue;
                }
                // A payer number that cannot be converted is shown unconverted rather than
                // dropping the line.
                QString member = shared::ConvertPayerNumber(db, payer, u"apply"_s).valueOr(payer);
                // Brings the number to ten characters: "12345" becomes "0000012345", and of
                // "001234567890" the last ten remain, "1234567890".
                member = member.size() > 10 ? member.right(10) : member.rightJustified(10, u'0');
                // Eb11Column::FileName is 11, so the row gets the eleven cells from Kind to
                // Channel and no file name cell.
                QStringList row(Eb11Column::FileName);
                row[Eb11Column::Kind] = eb11KindText(kind);
                row[Eb11Column::Payer] = member;
                row[Eb11Column::Holder] = u"적용전 확인불가"_s;
                row[Eb11Column::Bank] = zeroedBank(record.bank());
                row[Eb11Column::Account] = record.account();
                row[Eb11Column::HolderId] = record.holder();
                row[Eb11Column::Result] = u"파일 미적용"_s;
                row[Eb11Column::RequestDate] = record.requestDate();
                row[Eb11Column::Number] = record.seq();
                row[Eb11Column::Branch] = record.marker();
                // Uses the Kind cell as part of the text, so that cell must be filled first.
                row[Eb11Column::Channel] = eb11ChannelText(record.channel(), record.marker(), row[Eb11Column::Kind]);
                view.rows.append(row);
            }
        } else if (type == 'T') {
            // The trailer ends the reading; records after it are neither shown nor checked.
            break;
        } else {
            view.caption = u"잘못된 승인의뢰(EB11)파일 입니다.(처리불가능)"_s;
        }
        // Stops at the first refusal, so a later line cannot replace its reason.
        if (!view.caption.isEmpty())
            break;
    }
    // Lines before the faulty one may already have been added and counted. They are dropped, so a
    // refused file shows its reason and no partial detail.
    if (!view.caption.isEmpty()) {
        view.refused = true;
        view.rows.clear();
        view.registrations = view.cancellations = view.arbitrary = 0;
        return view;
    }
    // On the bank-receipt screen one member in progress, status "2", blocks the whole file. On the
    // standard screen below, the same status means that part of the file can be processed.
    if (receipt) {
        if (file.status == u"2")
            view.caption = u"신규신청, 해지신청, 출금신청중인 회원이 있습니다. (처리불가능)"_s;
        else if (file.status == u"1")
            view.caption = u"이미 적용된 파일입니다.(처리불가능)"_s;
        else
            view.caption = u"파일 상세정보  (처리가능)"_s;
        return view;
    }
    if (file.status == u"2") {
        // Status "2" also turns on the waiting note, since lines of members in progress are left
        // for later.
        view.caption = u"파일 상세정보 (부분처리가능)"_s;
        view.note = true;
    } else if (file.status == u"1") {
        view.caption = u"이미 적용된 파일입니다.(처리불가능)"_s;
    } else if (file.status == u"3") {
        view.caption = u"처리할 신청내역이 없는 파일입니다.(처리불가능)"_s;
    } else {
        view.caption = u"파일 상세정보 (처리가능)"_s;
    }
    return view;
}

Eb11View viewReceiptDate(core::Database& db, const QString& date)
{
    Eb11View view;
    view.caption = u"파일 상세정보"_s;
    const QString client = db.session().clientDatabase();
    if (client.isEmpty())
        return view;
    // A branch or agency login sees its own members' lines only.
    const shared::ScopeTerms own = shared::loginMemberLines(db.session(), u"user_no"_s);
    core::Recordset rs;
    // The date's mark stands before the terms of the login's scope, so its value comes first in
    // the list too.
    db.OpenRecordset(u"SELECT reg_kind, user_no, bank_code, account_no, id_no, result, reg_date, pross_stat FROM "_s
                         + client + u".file_ea11 WHERE reg_date = ?"_s + own.sql + u" ORDER BY ea11_inx"_s,
                     core::SqlValues{date} + own.values, rs);
    // The buttons start switched on, and a single line with pross_stat "1" switches them off for
    // the whole date. A date without lines leaves them on.
    view.answerButtons = true;
    for (; !rs.EOF_(); rs.MoveNext()) {
        // Kind "7" is counted with the cancellations here, unlike in count(), so arbitrary stays 0
        // in this view.
        const QString kind = rs.text(ReceiptField::Kind);
        if (kind == u"1")
            ++view.registrations;
        else if (kind == u"3" || kind == u"7")
            ++view.cancellations;
        // The row starts with empty cells, and Number is left empty because this statement reads
        // no line number.
        QStringList row(Eb11ReceiptColumn::Count);
        row[Eb11ReceiptColumn::Kind] = eb11KindText(kind);
        // Pads to ten digits but does not cut: "12345" becomes "0000012345", and a longer number
        // stays whole.
        row[Eb11ReceiptColumn::Payer] = rs.text(ReceiptField::Payer).rightJustified(10, u'0');
        row[Eb11ReceiptColumn::Bank] = zeroedBank(rs.text(ReceiptField::Bank));
        row[Eb11ReceiptColumn::Account] = rs.text(ReceiptField::Account);
        row[Eb11ReceiptColumn::HolderId] = rs.text(ReceiptField::HolderId);
        row[Eb11ReceiptColumn::Result] = rs.text(ReceiptField::Result);
        row[Eb11ReceiptColumn::RequestDate] = rs.text(ReceiptField::RequestDate);
        view.rows.append(row);
        if (rs.text(ReceiptField::ProssStat) == u"1")
            view.answerButtons = false;
    }
    return view;
}

Eb11View viewAppliedDate(core::Database& db, const QString& date, const Eb11Search& search)
{
    Eb11View view;
    view.caption = u"파일 상세정보"_s;
    const core::SessionState& s = db.session();
    const QString client = s.clientDatabase();
    if (client.isEmpty())
        return view;
    const bool relay = s.transfersThroughRelay();
    view.twelfthColumn = search.oneScreenView();
    core::SqlValues values;
    QString dateColumn;
    // Without a variant the standard one applies, so this may be either road. The relay flag above
    // must agree with that choice, because it picks the field list and the aliases used below.
    QString sql = appliedSource(db, values, dateColumn);
    // Shows either exactly one date or, in the one-screen view, the whole period of the search;
    // the date passed in is then not used.
    if (!view.twelfthColumn) {
        sql += u" AND "_s + dateColumn + u" = ?"_s;
        values.append(date);
    } else {
        sql += periodCondition(search, dateColumn, values);
    }
    sql += searchCondition(search, s, values);
    // A branch or agency login sees its own members' lines only.
    const shared::ScopeTerms own = shared::loginMemberLines(s, relay ? u"a.asc_user_no"_s : u"f.user_no"_s);
    sql += own.sql;
    values += own.values;
    core::Recordset rs;
    if (relay) {
        // The join is set into the finished text by replacing the FROM part from appliedSource. It
        // adds no mark, so the values still fit. As a LEFT JOIN it keeps lines whose member no
        // longer exists; their name comes back empty and is shown as 예금주명 미등록.
        db.OpenRecordset(u"SELECT a.asc_reg_kind, a.asc_user_no, m.account_name, a.asc_new_bankcode, "
                         u"a.asc_new_account_no, a.asc_id_no, a.asc_pross_status, a.asc_reg_date"_s
                             + sql.replace(u" FROM ravo.acnt_status_check a"_s,
                                           u" FROM ravo.acnt_status_check a LEFT JOIN "_s + client
                                               + u".member_user m ON a.asc_user_no = m.member_inx"_s)
                             + u" ORDER BY a.asc_inx"_s,
                         values, rs);
        for (; !rs.EOF_(); rs.MoveNext()) {
            const QString kind = rs.text(RelayField::Kind);
            const bool cancel = kind == u"D";
            // The relay's kinds: an account change counts as a registration, "D" as a cancellation.
            if (kind == u"C")
                ++view.registrations;
            else if (cancel)
                ++view.cancellations;
            const QString name = rs.text(RelayField::Holder);
            QStringList row(view.twelfthColumn ? Eb11Column::Count : Eb11Column::FileName);
            row[Eb11Column::Kind] = kind == u"C" ? u"계좌변경"_s : cancel ? u"해지"_s : QString();
            row[Eb11Column::Payer] = rs.text(RelayField::Payer);
            row[Eb11Column::Holder] = name.isEmpty() ? u"예금주명 미등록"_s : name;
            // A cancellation leaves bank and account blank. For an account change "0000" is added
            // to the relay's bank code, "004" becoming "0040000" like the codes of the other road.
            if (!cancel) {
                row[Eb11Column::Bank] = rs.text(RelayField::Bank) + u"0000"_s;
                row[Eb11Column::Account] = rs.text(RelayField::Account);
            }
            row[Eb11Column::HolderId] = rs.text(RelayField::HolderId);
            row[Eb11Column::Result] = relayStatusText(rs.text(RelayField::Status));
            row[Eb11Column::RequestDate] = rs.text(RelayField::RequestDate);
            row[Eb11Column::Number] = kind;
            row[Eb11Column::Channel] = u"접수채널 정보없음"_s;
            // The file name is put together from the date, "20240315" giving "EB1120240315", with
            // the year that a work file's name lacks.
            if (view.twelfthColumn)
                row[Eb11Column::FileName] = u"EB11"_s + rs.text(RelayField::RequestDate);
            view.rows.append(row);
        }
        // The relay road returns with answerButtons and note still false, so neither the buttons
        // nor the waiting note appear.
        return view;
    }
    // The same insertion as on the relay road. Here the replaced text reaches to WHERE, so the
    // join lands between the table and its conditions.
    db.OpenRecordset(
        u"SELECT f.reg_kind, f.user_no, m.account_name, f.bank_code, f.account_no, f.id_no, f.result, "
        u"f.reg_date, f.file_orig_msg, f.pross_stat"_s
            + sql.replace(u".file_ea11 f WHERE"_s,
                          u".file_ea11 f LEFT JOIN "_s + client + u".member_user m ON f.user_no = m.member_inx WHERE"_s)
            + u" ORDER BY f.ea11_inx"_s,
        values, rs);
    view.answerButtons = true;
    for (; !rs.EOF_(); rs.MoveNext()) {
        const QString kind = rs.text(AppliedField::Kind);
        count(view, kind);
        const QString orig = rs.text(AppliedField::Original);
        const QString name = rs.text(AppliedField::Holder);
        QStringList row(view.twelfthColumn ? Eb11Column::Count : Eb11Column::FileName);
        row[Eb11Column::Kind] = eb11KindText(kind);
        row[Eb11Column::Payer] = rs.text(AppliedField::Payer);
        row[Eb11Column::Holder] = name.isEmpty() ? u"예금주명 미등록"_s : name;
        row[Eb11Column::Bank] = zeroedBank(rs.text(AppliedField::Bank));
        row[Eb11Column::Account] = rs.text(AppliedField::Account);
        row[Eb11Column::HolderId] = rs.text(AppliedField::HolderId);
        row[Eb11Column::Result] = rs.text(AppliedField::Result);
        row[Eb11Column::RequestDate] = rs.text(AppliedField::RequestDate);
        row[Eb11Column::Number] = kind;
        // Branch and channel are cut from the stored original line, counting from 0: four
        // characters at 85 and one at 109. A line too short gives empty texts, and the channel
        // then reads 접수채널 정보없음.
        row[Eb11Column::Branch] = orig.mid(85, 4);
        row[Eb11Column::Channel] = eb11ChannelText(orig.mid(109, 1), orig.mid(85, 4), row[Eb11Column::Kind]);
        if (view.twelfthColumn)
            row[Eb11Column::FileName] = u"EB11"_s + rs.text(AppliedField::RequestDate);
        view.rows.append(row);
        if (rs.text(AppliedField::ProssStat) == u"1")
            view.answerButtons = false;
        // One waiting line is enough for the note. It is recognised by the mark inside the stored
        // result text, not by a status field.
        if (rs.text(AppliedField::Result).trimmed().contains(waitingMark()))
            view.note = true;
    }
    return view;
}

} // namespace velto::kftcfiles
