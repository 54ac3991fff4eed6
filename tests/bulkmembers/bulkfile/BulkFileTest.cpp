/*
 * Writes small bulk files to a temporary folder, reads them into a staging table with ReadBulkFile
 * and applies them with ApplyBulkFile, against a client database made for the test. The fixture's
 * state carries the staging id, the error and record counts and the run key from the reading to
 * the apply, so a read has to come first and a new read replaces that state. Server scripts are
 * mostly played by a lambda that returns a chosen answer; one test calls local HTTP peers. The
 * number walks put a shared list of number texts through one field at a time, and accept a value
 * stored as it reads or a finding that names its field.
 */
#include "core/Database.h"
#include "core/Recordset.h"
#include "shared/FormHelpers.h"
#include "shared/ServerScript.h"
#include "shared/WorkTables.h"
#include "support/NumberValues.h"
#include "support/Peers.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"
#include "bulkmembers/bulkfile/BulkFileApply.h"
#include "bulkmembers/bulkfile/BulkFileReading.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::bulkmembers;
using Status = BulkReading::Status;

namespace {

// A registration record of 42 fields (no optional blocks): a monthly CMS member.
QStringList registration(const QString& ext)
{
    // Field 0 stays empty and has no grid column; the external key is field 1 and comes back in
    // grid column 0. Tests overwrite single fields by position, so neither the order nor the count
    // may change. Optional blocks are appended at the end by the test that switches them on.
    return {u""_s,
            ext,
            u"0"_s,
            u"0"_s,
            u"담당"_s,
            u"1"_s,
            u"1"_s,
            u"004"_s,
            u"1234567"_s,
            u"홍길동"_s,
            u"8001011"_s,
            u"2024-11"_s,
            u"5"_s,
            u"25"_s,
            u"회비"_s,
            u""_s,
            u"1"_s,
            u"10000"_s,
            u"0"_s,
            u"0"_s,
            u"0"_s,
            u"상사"_s,
            u"대표"_s,
            u"1234567890"_s,
            u"8001011234567"_s,
            u""_s,
            u""_s,
            u"홍길동"_s,
            u""_s,
            u"주소"_s,
            u""_s,
            u""_s,
            u""_s,
            u"01011112222"_s,
            u""_s,
            u""_s,
            u""_s,
            u""_s,
            u""_s,
            u""_s,
            u""_s,
            u""_s};
}

class BulkFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t.connected());
        // The client database is created anew for the test, so member numbers and counts start
        // from an empty member table.
        clientDb = u"kelt_"_s + t.createClientDatabase();
        // Under these settings a record has exactly 42 fields. Transfer mode 2 and virtual
        // accounts ask for two more fields each and cash receipts for one more, so a test that
        // changes a setting must also change its records.
        t.session.TransferMode = u"1"_s;
        t.session.CompanyName = u"벨토시험"_s;
        t.session.CashReceiptUse = u"0"_s;
        t.session.VirtualAccountUse = false;
    }
    void TearDown() override
    {
        // Staging tables live in the shared dornsystem schema and would outlast the test. An empty
        // id means that no table was made. Several tests drop the table themselves and leave the
        // id in place, so this may be a second drop of the same name.
        if (!state.stagingId.isEmpty() && t.connected())
            shared::DropWorkTable(t.db, state.stagingId);
    }

    QString file(const QString& header, const QList<QStringList>& records, const QStringList& extra = {},
                 int announced = -1)
    {
        // The lines go out as header, recCount, extra lines such as expKey, then the records. A
        // negative count stands for the true number of records; two records with announced 3 write
        // recCount=3, which is how a test makes a file that promises more than it holds.
        QStringList lines{header, u"recCount="_s + QString::number(announced < 0 ? records.size() : announced)};
        lines += extra;
        for (const QStringList& r : records)
            lines.append(r.join(u"[S]"_s));
        // The counter gives the files of one test names of their own: f1.vlx, f2.vlx and so on.
        const QString path = QDir(test::tempFolder()).filePath(u"f%1.vlx"_s.arg(++m_files));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        // The file is closed and its buffer written when f goes out of scope, so the content is on
        // disk by the time the caller uses the path.
        f.write(encodeVlxLines(lines));
        return path;
    }

    // The default answer is a completed call with status 200 and no text, which the staging check
    // takes as success.
    BulkReading read(const QString& path, shared::ServerAnswer answer = {true, 200, {}, {}})
    {
        // The fresh state forgets the previous staging id. TearDown can therefore drop just the
        // table of the last reading; an earlier one is left to the caller or to the apply.
        state = BulkFileState{};
        state.path = path;
        urls.clear();
        progressTexts.clear();
        return ReadBulkFile(
            t.db, BulkFileSession::of(t.session), state, false, u"http://peer"_s,
            [&](const QString& url) {
                urls.append(url);
                return answer;
            },
            [&](qint64, qint64, const QString& text) {
                // Calls without a text are left out, so the tests can compare the list directly
                // with the texts a user would see.
                if (!text.isEmpty())
                    progressTexts.append(text);
            });
    }

    void seedMember(qint64 inx, const QString& ext, const QString& remove = u"1"_s, int branch = 0,
                    const QString& saleKind = u"1"_s)
    {
        // The member starts with values that an apply can visibly change: an agreement of 600 with
        // 100 processed, an old company name and an old phone number. The tests use "1" in remove
        // for a normal member, "3" for one on hold and "4" for a deleted one.
        t.db.ExecuteSql(u"INSERT INTO "_s + clientDb
                            + u".member_user (member_inx, ext_key, username, `remove`, branch_inx, account_divide, "
                              u"pay_agreement, pay_prossagreement, tel, client_company) "
                              u"VALUES (?, ?, '기존', ?, ?, ?, 600, 100, '02-111', '옛상사')"_s,
                        {inx, ext, remove, branch, saleKind});
        // The item is seeded too, because the customer information reading records the current
        // item name and its apply rewrites the item.
        t.db.ExecuteSql(
            u"INSERT INTO "_s + clientDb
                + u".user_item (ui_perinx, ui_name, ui_cnt, ui_pay, ui_payment) VALUES (?, '옛품목', 1, 5000, 5000)"_s,
            {inx});
    }

    QString value(const QString& sql, const core::SqlValues& values = {})
    {
        return t.db.QueryValue(sql, values).toString();
    }

    test::TestDatabase t;
    QString clientDb;
    BulkFileState state;
    QStringList urls;
    QStringList progressTexts;
    int m_files = 0;
};

} // namespace

TEST_F(BulkFileTest, RegistrationIsCheckedAndStagedABatchAStatement)
{
    constexpr int kBatch = kRegistrationBatch;
    // Two full batches and a short third one of 5 records, so the staging of an incomplete last
    // batch is covered as well.
    constexpr int kRecords = 2 * kBatch + 5;
    // An existing member with number 700, so that the numbers of the new ones can be seen to go on
    // from there.
    seedMember(700, u"OLD"_s);
    QList<QStringList> records;
    for (int i = 1; i <= kRecords; ++i)
        records.append(registration(u"E%1"_s.arg(i)));
    // The indexes count from 0, so this is record E2. Records E2, E3 and E5 are meant to get
    // findings; E4 and E6 are unusual but valid.
    records[1][RegBank] = u"6"_s;       // a bank merged into another
    records[2][RegSaleKind] = u"3"_s;   // an instalment without its total
    records[2][RegStartMonth] = u" "_s; // and without a first month
    records[3][RegStartMonth] = u"2024/3/15"_s;
    records[4][RegUserName] = QString(33, u'가'); // past its column
    records[5][RegQuantity] = u"2"_s;
    records[5][RegUnitPrice] = u"15000"_s;
    const BulkReading reading = read(file(vlxHeader(VlxKind::Registration), records));
    ASSERT_EQ(reading.status, Status::Loaded) << reading.message.toStdString();
    // The highest member number already in use; the first record gets 701, and the check script is
    // sent 700 as maxcount.
    EXPECT_EQ(state.baseMemberNumber, 700);
    const QString progress = u"(%1 / %2 건 진행)"_s;
    // One text is shown per staged batch, and its number is one less than the records staged so
    // far. The last one reads kRecords - 1, although the whole file is staged.
    EXPECT_EQ(progressTexts.mid(0, 3),
              (QStringList{progress.arg(kBatch - 1).arg(kRecords), progress.arg(2 * kBatch - 1).arg(kRecords),
                           progress.arg(kRecords - 1).arg(kRecords)}));
    ASSERT_EQ(reading.grid.rows.size(), kRecords);
    // Records are counted, not findings: E3 has two findings and counts once.
    EXPECT_EQ(state.errorCount, 3);
    const int check = reading.grid.checkColumn;
    const auto row = [&](int i) { return reading.grid.rows.at(i); };
    // The last cell of a registration row is the member number set aside for it, 700 + 1 for the
    // first record.
    EXPECT_EQ(row(0).last().toLongLong(), 701);
    EXPECT_EQ(row(1).at(check), u"은행코드오류 이용가능대표은행(코드) : 국민(004),"_s);
    // A bank code of one digit is filled up to three digits and followed by four zeros: "6"
    // becomes "0060000". The finding keeps the row from being registered under the merged bank.
    EXPECT_EQ(row(1).at(6), u"0060000"_s);
    EXPECT_EQ(row(2).at(check), u"할부총액/기간 오류,매출개시월오류,"_s);
    // The first month is brought to year and month with two digits, and the day is dropped:
    // "2024/3/15" becomes "2024-03".
    EXPECT_EQ(row(3).at(10), u"2024-03"_s);
    EXPECT_EQ(row(4).at(check), u"고객명 길이초과,"_s);
    // The scheduled amount is worked out from the record: 2 times 15000 gives 30000.
    EXPECT_EQ(row(5).at(kRegistrationGridAmountColumn), u"30000"_s);
    EXPECT_EQ(row(0).at(check), u""_s);
    // The staging check: keys in order, the bank list only for a CMS file.
    ASSERT_EQ(urls.size(), 1);
    EXPECT_TRUE(urls[0].startsWith(u"http://peer/dornkelt/cs_load/updatevlx1_upg.php?dboldid="_s + state.stagingId
                                   + u"&maxcount=700&sqla="_s));
    const QStringList keys{u"&sqlb="_s, u"&sqlc="_s, u"&sqld="_s, u"&sqle="_s, u"&sqlf="_s};
    qsizetype at = 0;
    for (const QString& k : keys) {
        // The search starts where the previous key was found, so the parameters must come in this
        // order. A missing one gives -1 and fails the comparison.
        const qsizetype next = urls[0].indexOf(k, at);
        EXPECT_GT(next, at) << k.toStdString();
        at = next;
    }
}

// Giro lookup numbers are digit strings of any length up to their column:
// never read through floating point, which refused 16 digits from 9 and took
// "1.5".
TEST_F(BulkFileTest, RegistrationGiroNumbersAreDigitStrings)
{
    // The first value has 20 digits and doesn't fit a signed 64-bit integer, yet it passes, since
    // it is judged as text. Blanks around the digits are accepted, while a point, an exponent and
    // full-width digits are not.
    const QList<std::pair<QString, QString>> cases = {
        {u"12345678901234567890"_s, u""_s}, {u"9000000000000000"_s, u""_s},     {u" 0012 "_s, u""_s},
        {u"1.5"_s, u"OCR지로 번호오류,"_s}, {u"1e5"_s, u"OCR지로 번호오류,"_s}, {u"１２３"_s, u"OCR지로 번호오류,"_s},
    };
    QList<QStringList> records;
    for (qsizetype i = 0; i < cases.size(); ++i) {
        QStringList r = registration(u"G%1"_s.arg(i));
        // With settle code 3 the account name field carries the giro number; under the record's
        // own code it would be read as a name.
        r[RegSettle] = u"3"_s;
        r[RegAccountName] = cases.at(i).first;
        records.append(r);
    }
    const BulkReading reading = read(file(vlxHeader(VlxKind::Registration), records));
    ASSERT_EQ(reading.status, Status::Loaded) << reading.message.toStdString();
    ASSERT_EQ(reading.grid.rows.size(), cases.size());
    for (qsizetype i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases.at(i).first.toStdString());
        // Comparing the whole finding also shows that the changed record drew no second one.
        EXPECT_EQ(reading.grid.rows.at(i).at(reading.grid.checkColumn), cases.at(i).second);
    }
}

// The number walk through the figures and identifiers of a registration
// record: each value is registered as the whole number or the digit string it
// reads as (an empty figure as 0, as the file's defaults say), or its record
// has a finding naming the field; never a 0 in place of a figure, never a
// number changed on the way, never a program end.
TEST_F(BulkFileTest, RegistrationNumberWalk)
{
    // Must come before the next line: the cash receipt block is there when the session's switches
    // say so, and its position is worked out from them. It also makes a record 43 fields long.
    t.session.CashReceiptUse = u"1"_s;
    const int cash = registrationCashReceiptField(BulkFileSession::of(t.session).switches);
    using Stored = std::optional<QString>; // nothing: the value must be refused
    // A figure: a whole number, blanks around and thousands separators taken.
    const auto number = [](const QString& text) -> Stored {
        // Separators go first, then the blanks: " 10,000 " becomes "10000" and an empty or blank
        // text "0". A point, a letter or a value beyond 64 bits fails the conversion and means
        // that the field must be refused.
        const QString plain = QString(text).remove(u',').trimmed();
        if (plain.isEmpty())
            return u"0"_s;
        bool ok = false;
        const qlonglong n = plain.toLongLong(&ok);
        return ok ? Stored(QString::number(n)) : std::nullopt;
    };
    // An account or holder number: cleaned as the number boxes are, then digits.
    const auto digits = [](const QString& text) -> Stored {
        // "80-01.01" becomes "800101". A text that is empty after the cleaning counts as a valid
        // empty number; a letter or a full-width digit left over means a refusal.
        QString cleaned = text;
        for (const QChar c : {u'.', u',', u'-', u'/'})
            cleaned.remove(c);
        cleaned = cleaned.trimmed();
        return cleaned.isEmpty() || shared::IsDigits(cleaned) ? Stored(cleaned) : std::nullopt;
    };
    // A resident, business or phone number: as typed, digits and "-".
    const auto hyphened = [](const QString& text) -> Stored {
        // The hyphens are removed for the test and kept in the result, so "02-123-4567" is
        // expected back unchanged. Blanks aren't trimmed, and " 12 " is refused.
        return text.isEmpty() || shared::IsDigits(QString(text).remove(u'-')) ? Stored(text) : std::nullopt;
    };
    // One line of the walk: which field gets the values, where the registered result is read back,
    // and which words may appear when a value is refused.
    struct Field
    {
        int field;
        QStringList named; // the words a finding of the field holds
        QString column;
        std::function<Stored(const QString&)> stored; // what the member holds of a value without a finding
    };
    // Quantity and unit price may also be refused under the scheduled amount's name, because their
    // product can be out of range while each one fits. The cash receipt entry expects its text
    // back unchanged; the digit check further down narrows that.
    const QList<Field> fields = {
        {RegQuantity, {u"수량"_s, u"매출예정액"_s}, u"ui_cnt"_s, number},
        {RegUnitPrice, {u"단가"_s, u"매출예정액"_s}, u"ui_pay"_s, number},
        {RegAgreement, {u"할부총액/기간"_s}, u"pay_agreement"_s, number},
        {RegUnpaid, {u"미납액"_s}, u"pay_nonpayment"_s, number},
        {RegAccountNo, {u"계좌번호"_s}, u"account_no"_s, digits},
        {RegAccountJumin, {u"예금주번호"_s}, u"account_jumin"_s, digits},
        {RegBusinessNumber, {u"사업자번호"_s}, u"company_number"_s, hyphened},
        {RegResidentNumber, {u"주민/법인번호"_s}, u"jumin"_s, hyphened},
        {RegPhone, {u"전화"_s}, u"tel"_s, hyphened},
        {RegMobile, {u"휴대폰"_s}, u"private_tel"_s, hyphened},
        {cash, {u"현금영수증발행정보"_s}, u"cash_receipt_info"_s, [](const QString& text) { return Stored(text); }},
    };
    const QList<test::NumberValue> values = test::numberValues();
    int registered = 0;
    int refused = 0;
    for (const Field& f : fields) {
        QList<QStringList> records;
        for (qsizetype i = 0; i < values.size(); ++i) {
            // The index of the value is part of the external key, as in "W8-3", so a grid row can
            // be traced back to the value it came from. The extra field fills the cash receipt
            // block.
            QStringList r = registration(u"W%1-%2"_s.arg(f.field).arg(i)) << u"01012345678"_s;
            r[f.field] = values.at(i).text;
            records.append(r);
        }
        BulkReading reading = read(file(vlxHeader(VlxKind::Registration), records));
        ASSERT_EQ(reading.status, Status::Loaded) << reading.message.toStdString();
        // The first reading sorts the values. Those without a finding are then put in a second
        // file, so that it reads with no errors and its apply registers every record.
        QList<QStringList> clean;
        QList<qsizetype> cleanValues;
        for (const QStringList& row : std::as_const(reading.grid.rows)) {
            // The part after the hyphen is the index of the value: "W8-3" gives 3.
            const qsizetype i = row.at(0).section(u'-', 1).toLongLong();
            SCOPED_TRACE(std::to_string(f.field) + " " + values.at(i).name);
            const QString& finding = row.at(reading.grid.checkColumn);
            if (finding.isEmpty()) {
                // A text that the expected rule turns down must not get this far without a
                // finding.
                EXPECT_TRUE(f.stored(values.at(i).text).has_value()) << "registered without a finding";
                clean.append(records.at(i));
                cleanValues.append(i);
                continue;
            }
            ++refused;
            // One of the listed words is enough, because the same bad value can be reported for
            // the field or for the amount worked out from it.
            EXPECT_TRUE(std::any_of(f.named.begin(), f.named.end(), [&](const QString& word) {
                return finding.contains(word);
            })) << finding.toStdString();
        }
        // The second reading starts with a new state and would lose the id of this table.
        shared::DropWorkTable(t.db, state.stagingId);
        if (clean.isEmpty())
            continue;
        reading = read(file(vlxHeader(VlxKind::Registration), clean));
        ASSERT_EQ(reading.status, Status::Loaded) << reading.message.toStdString();
        ASSERT_EQ(state.errorCount, 0);
        // The web address and the fetch function are left empty: a registration is applied in the
        // database and calls no script here.
        const BulkApply apply = ApplyBulkFile(t.db, BulkFileSession::of(t.session), state, reading.grid.rows, {}, {});
        ASSERT_EQ(apply.result, BulkApply::Result::Applied) << apply.message.toStdString();
        for (qsizetype k = 0; k < clean.size(); ++k) {
            const test::NumberValue& v = values.at(cleanValues.at(k));
            SCOPED_TRACE(std::to_string(f.field) + " " + v.name);
            ++registered;
            // The left join lets one query serve both kinds of column: ui_cnt and ui_pay come from
            // the item, the others from the member, who is returned even if no item exists.
            const QString stored =
                value(u"SELECT "_s + f.column + u" FROM "_s + clientDb + u".member_user m LEFT JOIN "_s + clientDb
                          + u".user_item i ON i.ui_perinx = m.member_inx WHERE m.ext_key = ?"_s,
                      {clean.at(k).at(RegExtKey)});
            // A value that should have been refused is compared as "(refused)", so it shows up as
            // a readable mismatch and not as an access to an empty optional.
            EXPECT_EQ(stored.toStdString(), f.stored(v.text).value_or(u"(refused)"_s).toStdString());
            // An identifier is a digit string, and one typed as digits is stored as typed.
            if (f.column == u"account_no"_s || f.column == u"account_jumin"_s || f.column == u"cash_receipt_info"_s) {
                EXPECT_TRUE(stored.isEmpty() || shared::IsDigits(stored)) << stored.toStdString();
                // Trimming aside, digits must come back one by one: a number type on the way would
                // drop leading zeros or round a long number, and this comparison would catch it.
                if (shared::IsDigits(v.text.trimmed())) {
                    EXPECT_EQ(stored.toStdString(), v.text.trimmed().toStdString());
                }
            }
        }
    }
    // The two counts are printed for the reader and not checked.
    std::fprintf(stderr, "registration number walk: %d registered, %d refused\n", registered, refused);
}

// The findings of identifiers and figures that are not what their fields
// take, each naming its field as the file's other number findings do; what
// the card takes is staged as the card stores it.
TEST_F(BulkFileTest, RegistrationIdentifiersAndFiguresAsTheCardTakesThem)
{
    struct Case
    {
        int field;
        QString text;
        QString finding;
        QString staged; // the grid's cell of the field
    };
    // A refused identifier stays in the grid as typed, so the user can see what is wrong, while a
    // refused figure shows as "0" beside its finding. Accepted holder numbers and figures appear
    // cleaned, " 10,000 " as "10000"; accepted business, resident and phone numbers keep their
    // hyphens.
    const Case cases[] = {
        {RegAccountJumin, u"80-01.01"_s, u""_s, u"800101"_s},
        {RegAccountJumin, u" 12 "_s, u""_s, u"12"_s},
        {RegAccountJumin, u"１２３"_s, u"예금주번호 숫자오류,"_s, u"１２３"_s},
        {RegAccountJumin, u"8001O1"_s, u"예금주번호 숫자오류,"_s, u"8001O1"_s},
        {RegBusinessNumber, u"123-45-67890"_s, u""_s, u"123-45-67890"_s},
        {RegBusinessNumber, u"10,000"_s, u"사업자번호 숫자오류,"_s, u"10,000"_s},
        {RegResidentNumber, u"800101-1234567"_s, u""_s, u"800101-1234567"_s},
        {RegResidentNumber, u"1.5"_s, u"주민/법인번호 숫자오류,"_s, u"1.5"_s},
        {RegPhone, u"02-123-4567"_s, u""_s, u"02-123-4567"_s},
        {RegPhone, u" 12 "_s, u"전화 숫자오류,"_s, u" 12 "_s},
        {RegMobile, u"010-1234-5678"_s, u""_s, u"010-1234-5678"_s},
        {RegMobile, u"０１０１２３４５６７８"_s, u"휴대폰 숫자오류,"_s, u"０１０１２３４５６７８"_s},
        {RegQuantity, u""_s, u""_s, u"0"_s},
        {RegQuantity, u"１２３"_s, u"수량 숫자오류,"_s, u"0"_s},
        {RegUnitPrice, u" 10,000 "_s, u""_s, u"10000"_s},
        {RegUnitPrice, u"1.5"_s, u"단가 숫자오류,"_s, u"0"_s},
        {RegAgreement, u"１２３"_s, u"할부총액/기간 숫자오류,"_s, u"0"_s},
        {RegUnpaid, u"1.5"_s, u"미납액 숫자오류,"_s, u"0"_s},
        {RegUnpaid, u" "_s, u""_s, u"0"_s},
    };
    QList<QStringList> records;
    for (qsizetype i = 0; i < std::ssize(cases); ++i) {
        QStringList r = registration(u"I%1"_s.arg(i));
        r[cases[i].field] = cases[i].text;
        records.append(r);
    }
    const BulkReading reading = read(file(vlxHeader(VlxKind::Registration), records));
    ASSERT_EQ(reading.status, Status::Loaded) << reading.message.toStdString();
    ASSERT_EQ(reading.grid.rows.size(), std::ssize(cases));
    for (const QStringList& row : reading.grid.rows) {
        // The key holds the position of the case: "I7" without its first letter gives 7.
        const Case& c = cases[row.at(0).mid(1).toInt()];
        SCOPED_TRACE(std::to_string(c.field) + " '" + c.text.toStdString() + "'");
        EXPECT_EQ(row.at(reading.grid.checkColumn), c.finding);
        // The grid's columns are the fields', with 매출예정액 after 단가.
        const int column = c.field - 1 + (c.field > RegUnitPrice ? 1 : 0);
        // Up to the unit price a field f sits in column f - 1. The inserted amount column moves
        // the later ones right by one, so they sit in column f.
        EXPECT_EQ(row.at(column), c.staged);
    }
}

// What the customer card refuses of a member's figures, a registration record
// is refused with a finding naming the field: an instalment whose receivable
// with its total leaves pay_agreement (the apply would end the program), a
// negative quantity that makes a negative scheduled amount.
TEST_F(BulkFileTest, RegistrationRefusesTheFiguresTheCardRefuses)
{
    // The limit is 2147483647, the largest 32-bit integer. A total of 600000 with a receivable of
    // 2146883647 gives exactly that and passes; the three larger receivables go over it. The
    // quantity of -1 at the record's unit price of 10000 gives a negative amount of -10000.
    const struct
    {
        QString saleKind, total, receivable, quantity, finding;
    } cases[] = {
        {u"3"_s, u"600000"_s, u"2147483647"_s, u"1"_s, u"할부총액/기간 오류,"_s},
        {u"3"_s, u"600000"_s, u"2147483648"_s, u"1"_s, u"할부총액/기간 오류,"_s},
        {u"3"_s, u"600000"_s, u"3000000000"_s, u"1"_s, u"할부총액/기간 오류,"_s},
        {u"1"_s, u"0"_s, u"0"_s, u"-1"_s, u"매출예정액 숫자오류,"_s},
        {u"3"_s, u"600000"_s, u"2146883647"_s, u"1"_s, u""_s},
    };
    QList<QStringList> records;
    for (qsizetype i = 0; i < std::ssize(cases); ++i) {
        QStringList r = registration(u"R%1"_s.arg(i));
        r[RegSaleKind] = cases[i].saleKind, r[RegAgreement] = cases[i].total, r[RegUnpaid] = cases[i].receivable;
        r[RegQuantity] = cases[i].quantity;
        records.append(r);
    }
    const BulkReading reading = read(file(vlxHeader(VlxKind::Registration), records));
    ASSERT_EQ(reading.status, Status::Loaded) << reading.message.toStdString();
    ASSERT_EQ(reading.grid.rows.size(), std::ssize(cases));
    for (const QStringList& row : reading.grid.rows) {
        const auto& c = cases[row.at(0).mid(1).toInt()];
        SCOPED_TRACE(c.receivable.toStdString() + " " + c.quantity.toStdString());
        EXPECT_EQ(row.at(reading.grid.checkColumn), c.finding);
    }
    // Dropped before the next reading replaces the id in state.
    shared::DropWorkTable(t.db, state.stagingId);

    // The largest receivable that fits with its total is registered as its instalment total.
    const BulkReading fits = read(file(vlxHeader(VlxKind::Registration), {records.last()}));
    ASSERT_EQ(state.errorCount, 0);
    const BulkApply apply = ApplyBulkFile(t.db, BulkFileSession::of(t.session), state, fits.grid.rows, {}, {});
    EXPECT_EQ(apply.result, BulkApply::Result::Applied);
    // The receivable is folded into the instalment total, 600000 + 2146883647 = 2147483647, so the
    // outstanding column is left at 0.
    EXPECT_EQ(value(u"SELECT CONCAT_WS('/', pay_agreement, pay_nonpayment) FROM "_s + clientDb
                    + u".member_user WHERE ext_key = 'R4'"_s),
              u"2147483647/0"_s);
}

TEST_F(BulkFileTest, NamedFailuresEndTheReading)
{
    // A giro record with a valid number, so that the file below can fail because of the mix and
    // not because of this record.
    QStringList settle3 = registration(u"B"_s);
    settle3[RegSettle] = u"3"_s;
    settle3[RegAccountName] = u"123"_s;
    QStringList settle2 = registration(u"C"_s), settle10 = registration(u"D"_s);
    // Codes 2 and 10 may share a file with the plain record, as the loaded case shows. A giro
    // record beside a plain one ends the reading instead.
    settle2[RegSettle] = u"2"_s;
    settle10[RegSettle] = u"10"_s;
    const struct
    {
        QString transferMode;
        bool phone;
        QList<QStringList> records;
        int announced;
        Status status;
        QString message;
    } cases[] = {
        {u"1"_s, false, {registration(u"A"_s) << u"x"_s}, -1, Status::Failed, fieldCountMessage()},
        // TransferMode 2 without the phone: the count is checked too (block A is there)
        {u"2"_s, false, {registration(u"A"_s)}, -1, Status::Failed, fieldCountMessage()},
        {u"2"_s, false, {registration(u"A"_s) << u"1"_s << u""_s}, -1, Status::Loaded, {}},
        {u"1"_s,
         false,
         {registration(u"A"_s), settle3},
         -1,
         Status::Failed,
         u"VLX파일이 조작되었거나 잘못되었습니다."_s},
        {u"1"_s, false, {settle2, settle10, registration(u"A"_s)}, -1, Status::Loaded, {}},
        {u"1"_s, false, {registration(u"A"_s), registration(u"B"_s)}, 3, Status::Failed, recordCountMessage()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // Set before the reading, because the switches are taken from the session at that moment.
        t.session.TransferMode = c.transferMode;
        t.session.AccountPhoneUse = c.phone;
        const BulkReading reading = read(file(vlxHeader(VlxKind::Registration), c.records, {}, c.announced));
        EXPECT_EQ(reading.status, c.status);
        // The inner reason is wrapped by readingFailure for the user; a successful reading has an
        // empty message.
        EXPECT_EQ(reading.message, c.message.isEmpty() ? QString() : readingFailure(c.message));
        if (c.status != Status::Loaded) {
            // After a failure no record count is left in state, even if batches had already been
            // staged.
            EXPECT_EQ(state.recordCount, 0);
        }
        // Done for failed cases as well: a reading that fails may already have made its table.
        shared::DropWorkTable(t.db, state.stagingId);
    }
    // Headers decide before anything is staged.
    EXPECT_EQ(read(file(u"[VeltoCMS 일괄등록 화일]"_s, {registration(u"A"_s)})).message, oldVersionMessage());
    EXPECT_EQ(read(file(vlxHeader(VlxKind::VirtualAccount), {{u"x"_s}})).message, virtualAccountRefusal());
    // The empty id shows that the refusal came before a staging table was made.
    EXPECT_EQ(state.stagingId, QString());
}

// Records are read a batch ahead of the staging: a record that ends the
// reading leaves the batches before it staged, in order, and nothing of its own batch.
TEST_F(BulkFileTest, AFailureInALaterBatchLeavesTheBatchesBeforeItStaged)
{
    constexpr int kBatch = kRegistrationBatch;
    // The broken record gets one extra field, which is a wrong field count under the fixture's
    // settings. Records are numbered from 1, so broken = 0 spoils none of them.
    const auto records = [](int count, int broken) {
        QList<QStringList> out;
        for (int i = 1; i <= count; ++i)
            out.append(registration(u"F%1"_s.arg(i)) << (i == broken ? QStringList{u"x"_s} : QStringList{}));
        return out;
    };
    // The staged count is the number of records in the full batches before the failure. A bad
    // record at 2 * kBatch + 1 or at 2 * kBatch + 20 leaves 2 * kBatch in both cases. A file that
    // ends at kBatch + 10 with kBatch + 20 announced leaves kBatch, because the shortage comes to
    // light in the second batch.
    const struct
    {
        const char* name;
        QList<QStringList> records;
        int announced;
        QString message;
        qsizetype staged;
    } cases[] = {
        {"field count in the third batch", records(2 * kBatch + 30, 2 * kBatch + 20), -1, fieldCountMessage(),
         2 * kBatch},
        {"field count in the first record of a batch", records(2 * kBatch + 30, 2 * kBatch + 1), -1,
         fieldCountMessage(), 2 * kBatch},
        {"fewer records than announced", records(kBatch + 10, 0), kBatch + 20, recordCountMessage(), kBatch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BulkReading reading = read(file(vlxHeader(VlxKind::Registration), c.records, {}, c.announced));
        EXPECT_EQ(reading.status, Status::Failed);
        EXPECT_EQ(reading.message, readingFailure(c.message));
        // The progress texts show the announced count when the file gives a different one, not the
        // number of records really in it.
        const qint64 total = c.announced < 0 ? c.records.size() : c.announced;
        QStringList shown;
        // One text per batch that was staged, with done - 1 as its number. The batch that failed
        // must not have shown one.
        for (qsizetype done = kBatch; done <= c.staged; done += kBatch)
            shown << u"(%1 / %2 건 진행)"_s.arg(done - 1).arg(total);
        EXPECT_EQ(progressTexts, shown);
        const QString back = shared::workTableName(state.stagingId);
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM "_s + back).toLongLong(), c.staged);
        // The client has no members, so record i gets number i, and the remainder test picks the
        // last row of each batch. Finding F<kBatch> there, and F<2 * kBatch> after two batches,
        // proves that the rows were staged in file order.
        EXPECT_EQ(value(u"SELECT GROUP_CONCAT(ext_key ORDER BY member_inx) FROM "_s + back + u" WHERE member_inx % "_s
                        + QString::number(kBatch) + u" = 0"_s),
                  c.staged == 2 * kBatch ? u"F%1,F%2"_s.arg(kBatch).arg(2 * kBatch) : u"F%1"_s.arg(kBatch));
        shared::DropWorkTable(t.db, state.stagingId);
    }
}

TEST_F(BulkFileTest, StagingCheckAnswers)
{
    // An empty text and "확인" let the reading go on. Another text fails it even with status 200,
    // and so does a call that didn't succeed, whatever its text.
    const struct
    {
        shared::ServerAnswer answer;
        Status status;
    } cases[] = {
        {{true, 200, u""_s, {}}, Status::Loaded},
        {{true, 200, u"확인"_s, {}}, Status::Loaded},
        {{true, 200, u"실패"_s, {}}, Status::Failed},
        {{false, 0, u""_s, u"연결 실패"_s}, Status::Failed},
        {{false, 500, u"error"_s, u"HTTP 500"_s}, Status::Failed},
    };
    for (const auto& c : cases) {
        const BulkReading reading = read(file(vlxHeader(VlxKind::Registration), {registration(u"A"_s)}), c.answer);
        EXPECT_EQ(reading.status, c.status) << c.answer.text.toStdString();
        if (c.status == Status::Failed) {
            // Whatever went wrong with the check, the user gets one fixed message. Neither the
            // server's text nor the transport error is part of it.
            EXPECT_EQ(reading.message, readFailedMessage());
            // The record was staged before the check ran, yet the grid comes back empty, so
            // nothing can be applied from it.
            EXPECT_TRUE(reading.grid.rows.isEmpty());
        }
        shared::DropWorkTable(t.db, state.stagingId);
    }
}

TEST_F(BulkFileTest, ChangeFilesFindTheirMembersWithinTheLoginsScope)
{
    seedMember(11, u"K1"_s);
    // Two members with one external key, for the head-office part below.
    seedMember(12, u"TWICE"_s);
    seedMember(13, u"TWICE"_s);
    seedMember(14, u"OTHER"_s, u"1"_s, 7); // another branch's member
    seedMember(15, u"GONE"_s, u"4"_s);
    // From here the login belongs to branch 3, where just member 16 is found. K1 and TWICE were
    // seeded in branch 0 and OTHER in branch 7.
    t.session.BranchIndex = 3;
    seedMember(16, u"MINE"_s, u"1"_s, 3);
    const QString header = vlxHeader(VlxKind::Change);
    // A change record holds the key, the item name, another text, the unit price, the quantity and
    // the scheduled amount. The first record gives an amount alone, the second lacks its key, and
    // the fourth names a deleted member and lacks its amount.
    const QList<QStringList> records{
        {u"MINE"_s, u"품목"_s, u""_s, u""_s, u""_s, u"25000"_s},
        {u""_s, u""_s, u""_s, u"1"_s, u"1"_s, u"1000"_s},
        {u"OTHER"_s, u""_s, u""_s, u"1"_s, u"1"_s, u"1000"_s},
        {u"GONE"_s, u""_s, u""_s, u"1"_s, u"1"_s, u""_s},
    };
    // expKey=0 makes the first field an external key; expKey=1, used further down, makes it a
    // payer number.
    BulkReading reading = read(file(header, records, {u"expKey=0"_s}));
    ASSERT_EQ(reading.status, Status::Loaded);
    // Looked up by key, so the checks don't depend on the order in which the rows come back.
    QHash<QString, QStringList> byKey;
    for (const QStringList& r : reading.grid.rows)
        byKey.insert(r.at(1), r);
    // An amount without quantity and price is taken as one unit at that price, so 25000 turns into
    // price 25000, quantity 1, amount 25000.
    EXPECT_EQ(byKey[u"MINE"_s].mid(0, 8),
              (QStringList{u"16"_s, u"MINE"_s, u"품목"_s, u""_s, u"25000"_s, u"1"_s, u"25000"_s, u""_s}));
    // An empty key gets both findings: it is no valid key, and no member was found for it.
    EXPECT_EQ(byKey[u""_s].at(7), u"외부참조키 오류,미등록된 외부참조키"_s);
    // For a branch login a member of another branch looks the same as a key that doesn't exist.
    EXPECT_EQ(byKey[u"OTHER"_s].at(7), u"미등록된 외부참조키"_s);
    EXPECT_EQ(byKey[u"GONE"_s].at(7), u"매출예정액오류,미등록된 외부참조키"_s);
    // Three rows have findings; GONE has two and counts once.
    EXPECT_EQ(state.errorCount, 3);

    // A head-office login: a key on two members is one row, and one line written back.
    t.session.BranchIndex = 0;
    reading = read(file(vlxHeader(VlxKind::ChangeShort),
                        {{u"TWICE"_s, u"3000"_s}, {u"K1"_s, u"abc"_s}, {u"NONE"_s, u"1"_s}}, {u"expKey=0"_s}));
    ASSERT_EQ(reading.status, Status::Loaded);
    ASSERT_EQ(reading.grid.rows.size(), 3);
    // Members 12 and 13 share the key, and the one row shows 13. The short record has no item
    // name, so the company name stands in for it.
    EXPECT_EQ(reading.grid.rows[0].mid(0, 3), (QStringList{u"13"_s, u"TWICE"_s, u"벨토시험"_s}));
    // The first row is passed in twice, four rows in all, and three records must come out: a key
    // is written back once, in the order of its first appearance.
    const QList<QStringList> written = writeBackRecords(state, reading.grid.rows.mid(0, 1) + reading.grid.rows);
    QStringList writtenKeys;
    for (const QStringList& r : written)
        writtenKeys.append(r.at(0));
    EXPECT_EQ(writtenKeys, (QStringList{u"TWICE"_s, u"K1"_s, u"NONE"_s}));

    // By payer number: a deleted member is not found.
    reading =
        read(file(vlxHeader(VlxKind::ChangeShort), {{u"15"_s, u"3000"_s}, {u"11"_s, u"3000"_s}}, {u"expKey=1"_s}));
    ASSERT_EQ(reading.status, Status::Loaded);
    // Member 15 exists with remove "4". Looking it up by number doesn't bring it back either.
    EXPECT_EQ(reading.grid.rows[0].at(7), u"미등록된 납부자번호"_s);
    EXPECT_EQ(reading.grid.rows[1].mid(0, 2), (QStringList{u"11"_s, u"K1"_s}));

    // A member on hold is found as a normal one is.
    seedMember(17, u"HELD"_s, u"3"_s);
    reading = read(file(vlxHeader(VlxKind::ChangeShort), {{u"17"_s, u"3000"_s}}, {u"expKey=1"_s}));
    ASSERT_EQ(reading.status, Status::Loaded);
    ASSERT_EQ(reading.grid.rows.size(), 1);
    EXPECT_EQ(reading.grid.rows[0].mid(0, 2), (QStringList{u"17"_s, u"HELD"_s}));
    EXPECT_EQ(reading.grid.rows[0].at(7), u""_s);
}

TEST_F(BulkFileTest, CustomerInformationRowsWithTheirCurrentValues)
{
    // An instalment member, so that a change to monthly payment can be staged against earlier
    // instalment values.
    seedMember(21, u"A21"_s, u"1"_s, 0, u"3"_s);
    seedMember(22, u"DUP"_s);
    // An older edit_meminfo without the two instalment columns gains them.
    EnsureEditMemInfoTable(t.db, BulkFileSession::of(t.session));
    t.db.ExecuteSql(u"ALTER TABLE "_s + clientDb
                    + u".edit_meminfo DROP COLUMN em_pre_pay_agreement, DROP COLUMN em_pre_pay_prossagreement"_s);
    const QString table = clientDb + u".edit_meminfo"_s;
    // A customer information record has 28 fields. Field 1 is the payer number, field 2 the
    // external key and field 3 says which of them finds the member: "1" the number, "2" the key,
    // "3" both. Fields left empty ask for no change.
    const auto info = [](const QString& payer, const QString& ext, const QString& kind) {
        QStringList f(28);
        f[1] = payer, f[2] = ext, f[3] = kind;
        return f;
    };
    QStringList toMonthly = info(u"21"_s, u""_s, u"1"_s);
    toMonthly[InfoSaleKind] = u"1"_s;
    toMonthly[InfoAmount] = u"10000"_s;
    toMonthly[InfoDay] = u"15"_s;
    QStringList badDay = info(u"21"_s, u""_s, u"1"_s);
    badDay[InfoDay] = u"32"_s;
    QStringList badAmount = info(u"21"_s, u""_s, u"1"_s);
    badAmount[InfoQuantity] = u"x"_s;
    badAmount[InfoAmount] = u"5"_s;
    // In order: a valid change, a record without its number, one key used twice in the file, an
    // unknown kind 9, day 32 and the quantity "x". The list of findings below follows the same
    // order.
    const QList<QStringList> records{toMonthly,
                                     info(u""_s, u""_s, u"1"_s),
                                     info(u""_s, u"DUP"_s, u"2"_s),
                                     info(u""_s, u"DUP"_s, u"2"_s),
                                     info(u"22"_s, u""_s, u"9"_s),
                                     badDay,
                                     badAmount};
    // Another PC's pending run stays through this one's purge.
    t.db.ExecuteSql(u"INSERT INTO "_s + table + u" (em_meminx, em_runkey, em_status) VALUES (22, 5, '0')"_s);
    const BulkReading reading = read(file(vlxHeader(VlxKind::CustomerInfo), records));
    ASSERT_EQ(reading.status, Status::Loaded) << reading.message.toStdString();
    // The other run holds key 5, so this one gets the next, 6.
    EXPECT_EQ(state.runKey, 6);
    QStringList checks;
    for (const QStringList& r : reading.grid.rows)
        checks.append(r.last());
    // With a repeated key both records get the finding, not just the second, since neither can be
    // preferred.
    EXPECT_EQ(checks,
              (QStringList{u""_s, u"납부자번호 오류,변경대상 조회불가,"_s, u"외부참조키중복,"_s, u"외부참조키중복,"_s,
                           u"기준코드 오류,변경대상 조회불가,"_s, u"이체예정일 오류,"_s, u"매출예정액오류,"_s}));
    EXPECT_EQ(reading.grid.rows[0].at(8), u"1"_s); // an amount without a quantity is one unit
    // The staged row keeps the values from before the change beside the new ones: sale kind 3,
    // agreement 600 and the seeded item name. The first row of the run belongs to the valid
    // record.
    EXPECT_EQ(value(u"SELECT CONCAT(em_pre_account_divide, '/', em_pre_pay_agreement, '/', em_pre_ui_name) FROM "_s
                    + table + u" WHERE em_runkey = 6 ORDER BY em_inx LIMIT 1"_s),
              u"3/600/옛품목"_s);
    EXPECT_EQ(state.errorCount, 6);

    // The purge goes by run key, so run 6 disappears and the other run's row stays.
    PurgePendingEdits(t.db, BulkFileSession::of(t.session), state);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM "_s + table + u" WHERE em_runkey = 6"_s), u"0"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM "_s + table + u" WHERE em_runkey = 5"_s), u"1"_s);
}

// Each record's current values are those of the first row a lookup of its
// member alone gives: the lowest member of a key (letter case aside, a
// removed one never), the member's first item, both number and key for kind
// 3; records past one chunk keep the file's order.
TEST_F(BulkFileTest, CustomerInformationTakesTheFirstRowOfEachLookup)
{
    seedMember(41, u"K"_s, u"4"_s); // removed: never found
    seedMember(42, u"k"_s);
    seedMember(43, u"K"_s, u"1"_s, 0, u"3"_s);
    // A second item for member 42. The lookup must still return the item that was seeded first.
    t.db.ExecuteSql(u"INSERT INTO "_s + clientDb + u".user_item (ui_perinx, ui_name) VALUES (42, '둘째품목')"_s);
    // Gives each member a name that tells which one was found. Adding 0 turns member_inx into a
    // plain number, so member 42 is named 회원42 without leading zeros.
    t.db.ExecuteSql(u"UPDATE "_s + clientDb + u".member_user SET username = CONCAT('회원', member_inx + 0)"_s);
    const auto info = [](const QString& payer, const QString& ext, const QString& kind) {
        QStringList f(28);
        f[1] = payer, f[2] = ext, f[3] = kind;
        return f;
    };
    QList<QStringList> records;
    // Fifty equal records come first, so the four special ones land at rows 50 to 53, where a
    // mistake in joining the chunks would show.
    for (int i = 0; i < 50; ++i)
        records.append(info(u"42"_s, u""_s, u"1"_s));
    // Key K finds 42: 41 is removed, and "k" matches "K" and has a lower number than 43. Number 43
    // with key "k" agrees on both. Number 43 with key "X" contradicts itself and finds nobody, and
    // neither does the removed 41.
    records << info(u""_s, u"K"_s, u"2"_s) << info(u"43"_s, u"k"_s, u"3"_s) << info(u"43"_s, u"X"_s, u"3"_s)
            << info(u"41"_s, u""_s, u"1"_s);
    const BulkReading reading = read(file(vlxHeader(VlxKind::CustomerInfo), records));
    ASSERT_EQ(reading.status, Status::Loaded) << reading.message.toStdString();
    core::Recordset rs;
    // IFNULL matters because CONCAT gives NULL as soon as one part is NULL, which would hide the
    // values of a record without a finding. Sorting by em_inx gives the order in which the rows
    // were written.
    t.db.OpenRecordset(u"SELECT CONCAT(em_pre_username, '/', em_pre_ui_name, '/', em_pre_account_divide, '/', "_s
                       u"IFNULL(em_errmsg, '')) FROM "_s
                           + clientDb + u".edit_meminfo WHERE em_runkey = ? ORDER BY em_inx"_s,
                       {state.runKey}, rs);
    QStringList rows;
    for (; !rs.EOF_(); rs.MoveNext())
        rows.append(rs.text(0));
    ASSERT_EQ(rows.size(), 54);
    EXPECT_EQ(rows.at(0), u"회원42/옛품목/1/"_s);
    EXPECT_EQ(rows.mid(50), (QStringList{u"회원42/옛품목/1/"_s, u"회원43/옛품목/3/"_s, u"///변경대상 조회불가,"_s,
                                         u"///변경대상 조회불가,"_s}));
}

TEST_F(BulkFileTest, RegistrationApplyMapsCodesAndPostsReceivables)
{
    const int idx = t.session.CompanyIndex;
    // The codes are built from the company's own index, so they don't clash with those of another
    // client in the shared table: index 3 gives 35 and 37.
    const int code5 = idx * 10 + 5, code7 = idx * 10 + 7;
    t.db.ExecuteSql(u"INSERT INTO dornsystem.company_branch (tbinx, brinx, perinx) VALUES (?, 12, ?), (?, 15, ?)"_s,
                    {code5, idx, code7, idx});
    QStringList a = registration(u"A"_s), b = registration(u"B"_s), c = registration(u"C"_s), d = registration(u"D"_s),
                e = registration(u"E"_s);
    // The file names a branch by its outside code. code7 is mapped to branch 15, while the 9 in
    // the next record is no code of this company and ends as 0.
    a[RegBranch] = QString::number(code7);
    b[RegBranch] = u"9"_s;
    // An instalment with an opening receivable: 600 + 50 becomes the total of 650, and the
    // outstanding amount goes to 0.
    c[RegSaleKind] = u"3"_s, c[RegAgreement] = u"600"_s, c[RegUnpaid] = u"50"_s;
    // A monthly member's receivable of 300 is posted as an entry instead. The missing item name is
    // replaced by the company name, in the posting as well as in the item.
    d[RegUnpaid] = u"300"_s, d[RegItemName] = u""_s;
    // Sale kind 4 with 3 in the agreement field runs for three months from 2024-11: November,
    // December and January, hence the end "25-01".
    e[RegSaleKind] = u"4"_s, e[RegAgreement] = u"3"_s;
    QStringList phone = registration(u"P"_s);
    // Settle code 4 is registered before its approval, which the memo of its posting shows with
    // "[승인전]".
    phone[RegSettle] = u"4"_s, phone[RegUnpaid] = u"100"_s;
    // A monthly giro member keeps its opening receivable (no fold into an instalment total).
    QStringList giro = registration(u"G"_s);
    giro[RegSettle] = u"3"_s, giro[RegAccountName] = u" 12345 "_s, giro[RegUnpaid] = u"300"_s;
    // Three files, since the giro record can't share one with the others and the phone record is
    // read on its own. The members of the three pile up in the same client database and are
    // checked together after the loop.
    for (const QList<QStringList>& records :
         {QList<QStringList>{a, b, c, d, e}, QList<QStringList>{phone}, QList<QStringList>{giro}}) {
        const BulkReading reading = read(file(vlxHeader(VlxKind::Registration), records));
        ASSERT_EQ(reading.status, Status::Loaded);
        ASSERT_EQ(state.errorCount, 0);
        // Copied before the apply, so the check for the dropped table doesn't depend on what the
        // apply leaves in state.
        const QString staging = state.stagingId;
        const BulkApply apply = ApplyBulkFile(t.db, BulkFileSession::of(t.session), state, reading.grid.rows, {}, {});
        EXPECT_EQ(apply.result, BulkApply::Result::Applied);
        EXPECT_EQ(apply.message, QString::number(records.size()) + u" 명 일괄 등록을 완료 하였습니다. "_s);
        // The apply drops its staging table itself when it succeeds.
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'dornsystem' "
                        u"AND TABLE_NAME = ?"_s,
                        {QString(u"back_"_s + staging)}),
                  u"0"_s);
    }
    const auto member = [&](const QString& ext, const QString& columns) {
        return value(u"SELECT CONCAT_WS('/', "_s + columns + u") FROM "_s + clientDb
                         + u".member_user WHERE ext_key = ?"_s,
                     {ext});
    };
    EXPECT_EQ(member(u"A"_s, u"branch_inx, agency_inx, jumin, company_number"_s), u"15/0/8001011234567/1234567890"_s);
    EXPECT_EQ(member(u"B"_s, u"branch_inx"_s), u"0"_s);
    EXPECT_EQ(member(u"C"_s, u"pay_agreement, pay_nonpayment"_s), u"650/0"_s);
    EXPECT_EQ(member(u"E"_s, u"p_seday"_s), u"25-01"_s);
    // Joined to the member so that a posting can be named by its external key. A, B and E had no
    // receivable and C's went into its total, so D, G and P are the ones expected.
    const QString postings =
        clientDb + u".pay_pross p JOIN "_s + clientDb + u".member_user m ON m.member_inx = p.userlink_inx"_s;
    // Each opening receivable is a sale (paystat 0).
    EXPECT_EQ(
        value(u"SELECT GROUP_CONCAT(CONCAT_WS('/', m.ext_key, p.paystat, p.input_pay, p.settle_title, p.signdate, "
              u"p.memo, p.item_name) ORDER BY m.ext_key SEPARATOR '|') FROM "_s
              + postings),
        u"D/0/300/초기미수/01-01-01/회원신규등록 초기미수금/벨토시험|"
        u"G/0/300/초기미수/01-01-01/회원신규등록 초기미수금/회비|"
        u"P/0/100/초기미수/01-01-01/회원신규등록 초기미수금[승인전]/회비"_s);
    // The giro number is stored without the blanks around it, and the receivable stays outstanding
    // with the agreement at 0.
    EXPECT_EQ(member(u"G"_s, u"account_name, pay_agreement, pay_nonpayment"_s), u"12345/0/300"_s);
    EXPECT_EQ(value(u"SELECT ui_name FROM "_s + clientDb + u".user_item i JOIN "_s + clientDb
                    + u".member_user m ON m.member_inx = i.ui_perinx WHERE m.ext_key = 'D'"_s),
              u"벨토시험"_s);
    // company_branch belongs to the shared schema and not to the test's client database, so its
    // rows are taken out by hand.
    t.db.ExecuteSql(u"DELETE FROM dornsystem.company_branch WHERE perinx = ?"_s, {idx});
}

TEST_F(BulkFileTest, VirtualAccountsAndAFailedStepLeaveNothingHalfDone)
{
    // Adds two fields to a registration record, the bank and the account number, which the records
    // below append.
    t.session.VirtualAccountUse = true;
    const QString client = t.session.ClientNumber;
    // A user_key of 0 marks a free account; the second one is already bound to member 55.
    t.db.ExecuteSql(u"INSERT INTO virk.virinfo (vir_bank, vir_account, user_dbname, user_key, start_date) VALUES "
                    u"('농협', ?, ?, 0, '2024-01-01'), ('농협', ?, ?, 55, '2024-01-01')"_s,
                    {QString(client + u"01"_s), client, QString(client + u"02"_s), client});
    QStringList free = registration(u"V1"_s) << u"농협"_s << client + u"01"_s;
    QStringList taken = registration(u"V2"_s) << u"농협"_s << client + u"02"_s;
    BulkReading reading = read(file(vlxHeader(VlxKind::Registration), {free, taken}));
    ASSERT_EQ(reading.status, Status::Loaded);
    // The account exists and belongs to this client, but it is taken, so the record is refused.
    EXPECT_EQ(reading.grid.rows[1].at(reading.grid.checkColumn), u"가상계좌번호오류,"_s);
    // The staged row has picked up the start date of the account it is to be bound to.
    EXPECT_EQ(
        value(u"SELECT virtual_code FROM "_s + shared::workTableName(state.stagingId) + u" WHERE ext_key = 'V1'"_s),
        u"2024-01-01"_s);
    // This file has an error. It is dropped, and the valid record is read again by itself for the
    // registration.
    shared::DropWorkTable(t.db, state.stagingId);

    reading = read(file(vlxHeader(VlxKind::Registration), {free}));
    ASSERT_EQ(state.errorCount, 0);
    // A failure of the receivable step leaves no member, no item and no bound account.
    t.db.ExecuteSql(u"RENAME TABLE "_s + clientDb + u".pay_pross TO "_s + clientDb + u".pay_pross_away"_s);
    // The failing call works on a copy, so state still describes the staged file for the second
    // attempt.
    BulkFileState kept = state;
    EXPECT_PROGRAM_ENDS(RegisterStagedMembers(t.db, BulkFileSession::of(t.session), kept, 1));
    // The name is put back before the checks and the second attempt, which needs the table.
    t.db.ExecuteSql(u"RENAME TABLE "_s + clientDb + u".pay_pross_away TO "_s + clientDb + u".pay_pross"_s);
    // The three counts show that the earlier steps were undone together with the failed one.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM "_s + clientDb + u".member_user"_s), u"0"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM "_s + clientDb + u".user_item"_s), u"0"_s);
    EXPECT_EQ(value(u"SELECT user_key FROM virk.virinfo WHERE vir_account = ?"_s, {QString(client + u"01"_s)}), u"0"_s);

    // The same staged file is registered again, which proves that the failure left its staging
    // table usable.
    RegisterStagedMembers(t.db, BulkFileSession::of(t.session), state, 1);
    // The comparison inside CONCAT_WS gives 1 when the account is bound to the number of the new
    // member.
    EXPECT_EQ(value(u"SELECT CONCAT_WS('/', v.user_key = m.member_inx, v.user_name) FROM virk.virinfo v JOIN "_s
                        + clientDb + u".member_user m ON m.ext_key = 'V1' WHERE v.vir_account = ?"_s,
                    {QString(client + u"01"_s)}),
              u"1/홍길동"_s);
    EXPECT_EQ(value(u"SELECT user_key FROM virk.virinfo WHERE vir_account = ?"_s, {QString(client + u"02"_s)}),
              u"55"_s);
    // The account table is shared between clients, so the rows of this one are removed by hand.
    t.db.ExecuteSql(u"DELETE FROM virk.virinfo WHERE user_dbname = ?"_s, {client});
}

TEST_F(BulkFileTest, ChangeScriptAnswers)
{
    seedMember(11, u"K1"_s);
    // The answer has to be exactly "업데이트 완료". A missing blank or an added count makes it a
    // failure, and so does a call that didn't get through.
    const struct
    {
        shared::ServerAnswer answer;
        BulkApply::Result result;
    } cases[] = {
        {{true, 200, u"업데이트 완료"_s, {}}, BulkApply::Result::Applied},
        {{true, 200, u"업데이트완료"_s, {}}, BulkApply::Result::ChangeFailed},
        {{true, 200, u"업데이트 완료 3건"_s, {}}, BulkApply::Result::ChangeFailed},
        {{false, 0, u""_s, u"연결 실패"_s}, BulkApply::Result::ChangeFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.text.toStdString());
        const BulkReading reading =
            read(file(vlxHeader(VlxKind::Change), {{u"11"_s, u""_s, u""_s, u"1"_s, u"1"_s, u"9"_s}}, {u"expKey=1"_s}));
        ASSERT_EQ(reading.status, Status::Loaded);
        const QString staging = state.stagingId;
        // Filled by the fetch function, so the address can be checked after the apply has
        // returned.
        QString sent;
        const BulkApply apply = ApplyBulkFile(t.db, BulkFileSession::of(t.session), state, reading.grid.rows,
                                              u"http://peer"_s, [&](const QString& url) {
                                                  sent = url;
                                                  return c.answer;
                                              });
        EXPECT_EQ(apply.result, c.result);
        // The underscore of the client database name goes out encoded as %5F, and the staging id
        // tells the script which table to work on.
        EXPECT_EQ(sent, QString(u"http://peer/dornkelt/cs_load/updatevlx2.php?loginuserid=kelt%5F"_s
                                + t.session.ClientNumber + u"&dbsw=1&dboldid="_s + staging));
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'dornsystem' "
                        u"AND TABLE_NAME = ?"_s,
                        {QString(u"back_"_s + staging)}),
                  u"0"_s);
        // Success or failure, the file is no longer held in state, so a further apply needs a new
        // reading.
        EXPECT_EQ(state.recordCount, 0);
        if (c.result == BulkApply::Result::ChangeFailed) {
            // The log keeps the server's text if the call went through and the transport error if
            // not. The three failing cases have different texts, so each must be found exactly
            // once.
            EXPECT_EQ(value(u"SELECT COUNT(*) FROM "_s + clientDb + u".pross_log WHERE prosnum = 10 AND prostxt = ?"_s,
                            {c.answer.ok ? c.answer.text : c.answer.error}),
                      u"1"_s);
        }
    }
}

// Every outcome of the change script's call, then the user's second press
// (the file opened again and applied) against a script that works. A call
// that reached nothing fails as ever, and the second press changes the member
// once. A call whose answer broke after the request went out, or came empty
// (the script always writes one), is held: the box says its outcome is not
// known, and the same file is never sent again; another file goes on. A
// complete failure answer is judged as ever, and the file may be sent again.
TEST_F(BulkFileTest, EachOutcomeOfTheChangeCallIsJudgedOrHeld)
{
    using R = BulkApply::Result;
    // Used as the name of the script whose answer a peer should alter, and as the filter that
    // counts its requests.
    const QString script = u"updatevlx2.php"_s;
    const QString heldText = u"서버의 응답이 없어 일괄 변경 작업의 결과를 확인할 수 없습니다.\r\n\r\n"
                             u"이중 처리를 막기 위해 이 파일은 다시 적용하지 않습니다.\r\n"
                             u"도른Kelt 고객센터(1600-0000)으로 연락 바랍니다."_s;
    const QString failedText = u"일괄 변경 실패 하였습니다.\r\n\r\n이 오류가 반복적으로 뜨는 경우\r\n"
                               u"도른Kelt 고객센터(1600-0000)으로 연락 바랍니다."_s;
    const QString heldLog = u"1 건 일괄 변경 확인 필요 : 서버 처리 결과 미확인"_s;
    // One way the first call can end, and what both presses must come to. changedFirst says
    // whether the change had reached the member although the answer was lost.
    struct Case
    {
        const char* what;
        QStringList peer; // the first press's script; none: nothing listens
        R first;
        QString firstLog; // the answer's line (kind 10); empty: the transport's error
        bool changedFirst;
        R second;
    };
    // In the two "work done" cases the member is already changed, and in the silent and empty ones
    // it isn't. The program can't see the difference, so all four are held. Just the refused
    // connection and the complete failure text let the second press go through.
    const QList<Case> cases = {
        {"nothing reached", {}, R::ChangeFailed, {}, false, R::Applied},
        {"reset before the first byte", {u"--answer"_s, script + u"=silent"_s}, R::Held, heldLog, false, R::Held},
        {"work done, answer cut short", {u"--drop-after"_s, u"3"_s}, R::Held, heldLog, true, R::Held},
        {"work done, error status", {u"--after-work"_s, script + u"=status500"_s}, R::Held, heldLog, true, R::Held},
        {"an empty answer", {u"--answer"_s, script + u"="_s}, R::Held, heldLog, false, R::Held},
        {"a complete failure answer",
         {u"--answer"_s, script + u"=실패"_s},
         R::ChangeFailed,
         u"실패"_s,
         false,
         R::Applied},
    };
    // Unlike the other tests this one makes real HTTP calls, since broken connections are what it
    // is about.
    const auto apply = [&](const BulkReading& reading, const QString& webBase) {
        return ApplyBulkFile(t.db, BulkFileSession::of(t.session), state, reading.grid.rows, webBase,
                             [&](const QString& url) { return shared::HttpGetText(t.ctx.clock(), url); });
    };
    const auto amount = [&](qint64 member) {
        return value(u"SELECT pay_monthdefault FROM "_s + clientDb + u".member_user WHERE member_inx = ?"_s, {member});
    };
    // Raised before each use, so the cases work on members 31, 32 and so on.
    qint64 member = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A member of its own, so that each case's file is another file.
        ++member;
        seedMember(member, u"K"_s + QString::number(member));
        const QString path = file(vlxHeader(VlxKind::Change),
                                  {{QString::number(member), u""_s, u""_s, u"1"_s, u"1"_s, u"9"_s}}, {u"expKey=1"_s});
        std::unique_ptr<test::Peer> peer;
        // The default is a port where nothing listens, so a case without a peer has its connection
        // refused before a request goes out.
        QString webBase = u"http://127.0.0.1:"_s + QString::number(test::unusedPort());
        if (!c.peer.isEmpty()) {
            peer = test::Peer::startHttp(c.peer);
            ASSERT_TRUE(peer);
            webBase = peer->baseUrl();
        }
        const QString answers = u"SELECT COUNT(*) FROM "_s + clientDb + u".pross_log WHERE prosnum = 10"_s;
        // The log is shared by the cases, so the test compares the count before and after the
        // first press.
        const QString before = value(answers);

        BulkReading reading = read(path);
        ASSERT_EQ(reading.status, Status::Loaded) << reading.message.toStdString();
        const BulkApply first = apply(reading, webBase);
        EXPECT_EQ(first.result, c.first);
        EXPECT_EQ(first.message, c.first == R::Held ? heldText : failedText);
        EXPECT_EQ(value(answers).toInt(), before.toInt() + 1);
        const QString line =
            value(u"SELECT prostxt FROM "_s + clientDb + u".pross_log WHERE prosnum = 10 ORDER BY inx DESC LIMIT 1"_s);
        if (c.firstLog.isEmpty()) {
            // The wording of a transport error isn't fixed here; it is enough that something was
            // logged.
            EXPECT_FALSE(line.isEmpty());
        } else {
            EXPECT_EQ(line, c.firstLog);
        }
        // The file asks for an amount of 9, so a 9 in the member shows that the script's work was
        // done.
        EXPECT_EQ(amount(member) == u"9", c.changedFirst);
        EXPECT_EQ(state.recordCount, 0) << "the screen forgets the file";
        if (peer) {
            // Exactly one request: a broken call isn't repeated by itself.
            EXPECT_EQ(peer->requests().filter(script).size(), 1);
        }

        // The second press, against a script that works.
        const std::unique_ptr<test::Peer> working = test::Peer::startHttp();
        ASSERT_TRUE(working);
        // A held file can be opened and read as before; the refusal comes with the apply.
        reading = read(path);
        ASSERT_EQ(reading.status, Status::Loaded) << reading.message.toStdString();
        const QString staging = state.stagingId;
        const BulkApply second = apply(reading, working->baseUrl());
        EXPECT_EQ(second.result, c.second);
        // For a held file the working server must not see the change script called at all.
        EXPECT_EQ(working->requests().filter(script).size(), c.second == R::Held ? 0 : 1);
        if (c.second == R::Held) {
            EXPECT_EQ(second.message, heldText);
        }
        // The amount is 9 if either press made the change. For a held file it stays as the first
        // press left it.
        EXPECT_EQ(amount(member) == u"9", c.changedFirst || c.second == R::Applied);
        // The member still has its one seeded item, so the change wasn't carried out as an
        // addition.
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM "_s + clientDb + u".user_item WHERE ui_perinx = ?"_s, {member}), u"1"_s);
        // A file that is held back has its staging table dropped as well.
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'dornsystem' "
                        u"AND TABLE_NAME = ?"_s,
                        {QString(u"back_"_s + staging)}),
                  u"0"_s);
        EXPECT_EQ(state.recordCount, 0);
    }
}

TEST_F(BulkFileTest, CustomerInformationApplyAndRefusal)
{
    seedMember(21, u"A21"_s, u"1"_s, 0, u"3"_s);
    QStringList row(28);
    // The instalment member is turned into a monthly one with 3 units at 10000. The marker
    // "{내용비움}" in field 18 asks for the phone number to be emptied, as an empty field would mean
    // no change.
    row[1] = u"21"_s, row[3] = u"1"_s, row[InfoSaleKind] = u"1"_s, row[InfoAmount] = u"10000"_s;
    row[InfoQuantity] = u"3"_s, row[InfoCompany] = u"새상사"_s, row[18] = u"{내용비움}"_s;
    BulkReading reading = read(file(vlxHeader(VlxKind::CustomerInfo), {row}));
    ASSERT_EQ(state.errorCount, 0);
    BulkApply apply = ApplyBulkFile(t.db, BulkFileSession::of(t.session), state, reading.grid.rows, {}, {});
    EXPECT_EQ(apply.result, BulkApply::Result::Applied);
    // Going over to monthly payment clears both instalment amounts, and 3 times 10000 gives the
    // monthly 30000. The phone is empty because of the marker.
    EXPECT_EQ(value(u"SELECT CONCAT_WS('/', account_divide, pay_agreement, pay_prossagreement, pay_monthdefault, "
                    u"client_company, tel) FROM "_s
                    + clientDb + u".member_user WHERE member_inx = 21"_s),
              u"1/0/0/30000/새상사/"_s);
    // The seeded item is rewritten, not joined by a second one. The record names no item, so the
    // company name is used.
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT_WS('/', ui_name, ui_cnt, ui_pay, ui_payment)) FROM "_s + clientDb
                    + u".user_item WHERE ui_perinx = 21"_s),
              u"벨토시험/3/10000/30000"_s);

    // A file with a finding is written back and its run purged.
    row[InfoSaleKind] = u""_s;
    QStringList bad = row;
    bad[1] = u""_s;
    // One valid record and one without its payer number: a single finding is enough to refuse the
    // whole file.
    const QString path = file(vlxHeader(VlxKind::CustomerInfo), {row, bad});
    reading = read(path);
    ASSERT_EQ(state.errorCount, 1);
    // Read before the apply, so the rows of this run can be looked for afterwards.
    const qint64 run = state.runKey;
    apply = ApplyBulkFile(t.db, BulkFileSession::of(t.session), state, reading.grid.rows, {}, {});
    EXPECT_EQ(apply.result, BulkApply::Result::Refused);
    EXPECT_EQ(
        apply.message,
        path
            + u"에 오류정보를 저장 하였습니다.\r\n\r\n엑셀 고객정보 일괄변경은 오류가 있을경우 처리 하지 않습니다. "_s);
    const auto lines = readVlxLines(path);
    ASSERT_TRUE(lines.ok());
    // The header, the record count and the two records.
    ASSERT_EQ(lines->size(), 4);
    // The finding is written into field 0. It stays empty for the valid record, so that line
    // begins with the separator; the other line begins with its findings and has 0 for the missing
    // payer number.
    EXPECT_TRUE(lines->at(2).startsWith(u"[S]21[S]"_s));
    EXPECT_TRUE(lines->at(3).startsWith(u"납부자번호 오류,변경대상 조회불가,[S]0[S][S]1[S]"_s));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM "_s + clientDb + u".edit_meminfo WHERE em_runkey = ?"_s, {run}), u"0"_s);
    // The refused file has been let go, so a second press finds nothing to apply.
    EXPECT_EQ(ApplyBulkFile(t.db, BulkFileSession::of(t.session), state, reading.grid.rows, {}, {}).result,
              BulkApply::Result::Nothing);
}

// The apply reads the quantity, amount and day by the reader's own rule: what
// the reader takes is written exactly; what the columns cannot hold is a
// finding naming the field on the record's line, never a 0 and never a failed
// statement.
TEST_F(BulkFileTest, CustomerInformationNumbersAtTheirLimits)
{
    seedMember(21, u"A21"_s);
    const auto info = [](const QString& quantity, const QString& amount) {
        QStringList f(28);
        f[1] = u"21"_s, f[3] = u"1"_s, f[InfoQuantity] = quantity, f[InfoAmount] = amount;
        return f;
    };
    // "10,000" and the day "7.0" are both taken and written as whole numbers, 10000 and 7. The
    // payer number is stricter: "21.0" is refused further down.
    QStringList good = info(u"3"_s, u"10,000"_s);
    good[InfoDay] = u"7.0"_s;
    BulkReading reading = read(file(vlxHeader(VlxKind::CustomerInfo), {good}));
    ASSERT_EQ(state.errorCount, 0) << reading.grid.rows.value(0).join(u"|"_s).toStdString();
    BulkApply apply = ApplyBulkFile(t.db, BulkFileSession::of(t.session), state, reading.grid.rows, {}, {});
    EXPECT_EQ(apply.result, BulkApply::Result::Applied);
    // 3 times 10000 gives 30000, and the day goes into both day columns.
    EXPECT_EQ(value(u"SELECT CONCAT_WS('/', pay_monthdefault, payday, inday) FROM "_s + clientDb
                    + u".member_user WHERE member_inx = 21"_s),
              u"30000/7/7"_s);
    EXPECT_EQ(value(u"SELECT GROUP_CONCAT(CONCAT_WS('/', ui_cnt, ui_pay, ui_payment)) FROM "_s + clientDb
                    + u".user_item WHERE ui_perinx = 21"_s),
              u"3/10000/30000"_s);

    QStringList payer = info(u""_s, u"1000"_s);
    payer[1] = u"21.0"_s;
    // An amount must fit 32 bits, alone and multiplied: 1 times 2147483647 passes, 2 times the
    // same doesn't. 2000000000 times 9000000000 is 18 followed by 18 zeros, which is beyond even a
    // signed 64-bit product. The 40 digits get two findings, one for the number and one for the
    // length.
    const QList<std::pair<QStringList, QString>> cases = {
        {info(u"1"_s, u"2147483647"_s), u""_s},
        {info(u"1.5"_s, u"1000"_s), u"수량 숫자오류,"_s},
        {info(u"3000000000"_s, u"1"_s), u"수량 숫자오류,"_s},
        {info(QString(40, u'9'), u"1"_s), u"수량 숫자오류,수량 길이초과,"_s},
        {info(u"1"_s, u"1.5"_s), u"매출예정액 숫자오류,"_s},
        {info(u"1"_s, u"3000000000"_s), u"매출예정액 숫자오류,"_s},
        {info(u"2"_s, u"2147483647"_s), u"매출예정액 숫자오류,"_s},
        {info(u"2000000000"_s, u"9000000000"_s), u"매출예정액 숫자오류,"_s},
        {info(u"1"_s, u"abc"_s), u"매출예정액오류,"_s},
        {payer, u"납부자번호 오류,변경대상 조회불가,"_s},
    };
    QList<QStringList> records;
    for (const auto& c : cases)
        records.append(c.first);
    reading = read(file(vlxHeader(VlxKind::CustomerInfo), records));
    ASSERT_EQ(reading.status, Status::Loaded) << reading.message.toStdString();
    ASSERT_EQ(reading.grid.rows.size(), cases.size());
    for (qsizetype i = 0; i < cases.size(); ++i) {
        // Quantity and amount are neighbouring fields, so two fields from InfoQuantity on name the
        // case.
        SCOPED_TRACE(records.at(i).mid(InfoQuantity, 2).join(u" x "_s).toStdString());
        EXPECT_EQ(reading.grid.rows.at(i).last(), cases.at(i).second);
    }
    // The grid leaves out field 0, so field f is found in column f - 1.
    EXPECT_EQ(reading.grid.rows.at(0).at(InfoAmount - 1), u"2147483647"_s);
    // A file with findings writes nothing.
    apply = ApplyBulkFile(t.db, BulkFileSession::of(t.session), state, reading.grid.rows, {}, {});
    EXPECT_EQ(apply.result, BulkApply::Result::Refused);
    // The first record of the refused file was valid on its own, yet the member still has the
    // 30000 of the earlier apply.
    EXPECT_EQ(value(u"SELECT pay_monthdefault FROM "_s + clientDb + u".member_user WHERE member_inx = 21"_s),
              u"30000"_s);
}

// The number walk through the numeric fields of a customer-information
// record: each value is staged and the apply writes exactly what the grid
// shows, or the record's line has a finding naming the field; the program
// never ends.
TEST_F(BulkFileTest, CustomerInformationNumberWalk)
{
    seedMember(21, u"A21"_s);
    const QString members = clientDb + u".member_user"_s;
    const QString items = clientDb + u".user_item"_s;
    // One field of the walk. The column is filled in for identifiers, whose stored text is
    // compared directly; the other fields are checked through the amounts and the day.
    struct Field
    {
        int field;
        QStringList named; // the words a finding of the field holds
        QString column;    // an identifier's: the member holds it as typed, digits and "-"
    };
    // A payer number can be well formed and still belong to nobody, so the words for a member not
    // found are accepted for it too.
    const Field fields[] = {
        {InfoPayerNumber, {u"납부자번호"_s, u"조회불가"_s}, {}}, {InfoDay, {u"이체예정일"_s}, {}},
        {InfoQuantity, {u"수량"_s, u"매출예정액"_s}, {}},        {InfoAmount, {u"매출예정액"_s}, {}},
        {InfoResidentNumber, {u"주민/법인번호"_s}, u"jumin"_s},  {InfoPhone, {u"전화"_s}, u"tel"_s},
        {InfoMobile, {u"휴대폰"_s}, u"private_tel"_s},
    };
    int applied = 0;
    int refused = 0;
    for (const Field& f : fields) {
        // One file for each value, because a single finding refuses a whole customer information
        // file and would keep the other values from being applied.
        for (const test::NumberValue& v : test::numberValues()) {
            SCOPED_TRACE(std::to_string(f.field) + " " + v.name);
            QStringList record(28);
            // A record that is valid by itself, 2 units at 1000 for member 21. The tested value
            // then replaces one of its fields, which may be one of these four.
            record[InfoPayerNumber] = u"21"_s, record[InfoKeyKind] = u"1"_s;
            record[InfoQuantity] = u"2"_s, record[InfoAmount] = u"1000"_s;
            record[f.field] = v.text;
            const BulkReading reading = read(file(vlxHeader(VlxKind::CustomerInfo), {record}));
            ASSERT_EQ(reading.status, Status::Loaded) << reading.message.toStdString();
            ASSERT_EQ(reading.grid.rows.size(), 1);
            const QStringList& row = reading.grid.rows.first();
            if (qEnvironmentVariableIsSet("VELTO_WALK_DESCRIBE"))
                std::fprintf(stderr, "field %d %s: %s\n", f.field, v.name, qPrintable(row.last()));
            if (!row.last().isEmpty()) {
                ++refused;
                EXPECT_TRUE(std::any_of(f.named.begin(), f.named.end(), [&](const QString& word) {
                    return row.last().contains(word);
                })) << row.last().toStdString();
                // A refused value ends here. Its run isn't applied, and the member keeps what
                // earlier values left.
                continue;
            }
            ++applied;
            const BulkApply apply =
                ApplyBulkFile(t.db, BulkFileSession::of(t.session), state, reading.grid.rows, {}, {});
            ASSERT_EQ(apply.result, BulkApply::Result::Applied) << apply.message.toStdString();
            // An empty field asks for no change, so the column still holds the text of an earlier
            // round and can't be compared.
            if (!f.column.isEmpty() && !v.text.isEmpty()) {
                EXPECT_TRUE(shared::IsDigits(QString(v.text).remove(u'-'))) << "staged without a finding";
                EXPECT_EQ(value(u"SELECT "_s + f.column + u" FROM "_s + members + u" WHERE member_inx = 21"_s), v.text);
            }
            // The expected amounts are taken from the grid and not from the value's text, so this
            // checks that the apply writes what the user was shown.
            const QString count = row.at(InfoQuantity - 1);
            const QString amount = row.at(InfoAmount - 1);
            // An empty amount changes neither the amount nor the items.
            if (amount.isEmpty())
                continue;
            // For the untouched base record this is 2/1000/2000, the last figure being the
            // product. The same product must be the member's monthly amount.
            EXPECT_EQ(value(u"SELECT CONCAT_WS('/', ui_cnt, ui_pay, ui_payment) FROM "_s + items
                            + u" WHERE ui_perinx = 21"_s),
                      count + u'/' + amount + u'/' + QString::number(count.toLongLong() * amount.toLongLong()));
            EXPECT_EQ(value(u"SELECT pay_monthdefault FROM "_s + members + u" WHERE member_inx = 21"_s),
                      QString::number(count.toLongLong() * amount.toLongLong()));
            // An empty day leaves the payday as it was.
            if (!row.at(InfoDay - 1).isEmpty()) {
                EXPECT_EQ(value(u"SELECT payday FROM "_s + members + u" WHERE member_inx = 21"_s), row.at(InfoDay - 1));
            }
        }
    }
    // Printed for the reader; the checks above don't depend on the two counts.
    std::fprintf(stderr, "customer information number walk: %d applied, %d refused\n", applied, refused);
}

// The number walk through the numeric fields of the change files: the payer
// number, and the unit price, quantity and scheduled amount of kinds 3 and 4.
// Each value is staged as the number it reads as (what the change script
// applies) or its row has a finding naming the field; a payer number finds
// the member of exactly its digits or none. Never a program end, never a 0 in
// place of a value.
TEST_F(BulkFileTest, ChangeFileNumberWalk)
{
    // Members numbered as some of the values read, and as what they would read as through a number type.
    for (const qint64 inx :
         {qint64(21), qint64(1), qint64(12), qint64(123), qint64(10000), qint64(2147483647), qint64(2147483648),
          qint64(9007199254740992), qint64(9007199254740993), qint64(9000000000000000), qint64(12345678901234567)})
        seedMember(inx, u"K"_s + QString::number(inx));
    // A number as the file means it: blanks around and separators taken.
    const auto plain = [](const QString& text) { return QString(text).remove(u',').trimmed(); };
    // The kind of file belongs to the field, because the same position means different things:
    // field 1 is the amount in a short record and the item name in a full one.
    struct Field
    {
        VlxKind kind;
        int field;
        QStringList named; // the words a finding of the field holds
    };
    // A quantity may be refused under the amount's name, as the amount has to agree with quantity
    // and price.
    const Field fields[] = {
        {VlxKind::ChangeShort, 0, {u"납부자번호"_s}},
        {VlxKind::ChangeShort, 1, {u"매출예정액"_s}},
        {VlxKind::Change, 0, {u"납부자번호"_s}},
        {VlxKind::Change, 3, {u"단가"_s}},
        {VlxKind::Change, 4, {u"수량"_s, u"매출예정액"_s}},
        {VlxKind::Change, 5, {u"매출예정액"_s}},
    };
    int staged = 0;
    int refused = 0;
    for (const Field& f : fields) {
        QList<QStringList> records;
        for (const test::NumberValue& v : test::numberValues()) {
            // Both base records are valid for member 21, the full one with 2 times 1000 = 2000, so
            // a finding can be put down to the one field replaced below.
            QStringList record = f.kind == VlxKind::ChangeShort
                                     ? QStringList{u"21"_s, u"3000"_s}
                                     : QStringList{u"21"_s, u"품목"_s, u""_s, u"1000"_s, u"2"_s, u"2000"_s};
            record[f.field] = v.text;
            records.append(record);
        }
        const BulkReading reading = read(file(vlxHeader(f.kind), records, {u"expKey=1"_s}));
        ASSERT_EQ(reading.status, Status::Loaded) << reading.message.toStdString();
        ASSERT_EQ(reading.grid.rows.size(), records.size());
        for (const QStringList& row : reading.grid.rows) {
            // Cell 8 holds the record's place in the file, counted from 1, so row and value are
            // matched by it and not by the order of the rows.
            const qsizetype i = row.at(8).toLongLong() - 1;
            ASSERT_TRUE(i >= 0 && i < records.size());
            const test::NumberValue v = test::numberValues().at(i);
            SCOPED_TRACE(std::string(f.kind == VlxKind::ChangeShort ? "kind 3 field " : "kind 4 field ")
                         + std::to_string(f.field) + " " + v.name);
            // Cell 7 holds the finding in both kinds of change file.
            const QString& finding = row.at(7);
            if (qEnvironmentVariableIsSet("VELTO_WALK_DESCRIBE"))
                std::fprintf(stderr, "kind %d field %d %s: %s\n", int(f.kind), f.field, v.name, qPrintable(finding));
            if (!finding.isEmpty()) {
                ++refused;
                EXPECT_TRUE(std::any_of(f.named.begin(), f.named.end(), [&](const QString& word) {
                    return finding.contains(word);
                })) << finding.toStdString();
                continue;
            }
            ++staged;
            // Builds the record the file stands for. A short one with amount 3000 is one unit at
            // 3000. A full one without a quantity but with an amount also counts as one unit, and
            // its price becomes the amount, as with the 25000 in the scope test.
            QStringList record = records.at(i);
            if (f.kind == VlxKind::ChangeShort)
                record = QStringList{record.at(0), QString(), QString(), record.at(1), u"1"_s, record.at(1)};
            else if (record.at(4).isEmpty() && !record.at(5).isEmpty())
                record[4] = u"1"_s, record[3] = record.at(5);
            // The member of exactly the file's digits, and the whole numbers the file means.
            EXPECT_TRUE(shared::IsDigits(record.at(0).trimmed())) << "payer number " << row.at(0).toStdString();
            // Cells 4 to 6 are price, quantity and amount. The minus sign is set aside for the
            // check, so a negative whole number passes, while a point or an exponent left in the
            // cell fails.
            for (const QString& number : row.mid(4, 3))
                EXPECT_TRUE(shared::IsDigits(QString(number).remove(u'-'))) << number.toStdString();
            EXPECT_EQ(row.at(0), plain(record.at(0)));
            // The key names the member that was really found. 9007199254740992 and
            // 9007199254740993 are both seeded, and a double can't hold the second, so a lookup
            // through floating point would find the wrong one of the two.
            EXPECT_EQ(row.at(1), u"K"_s + plain(record.at(0)));
            // Blanks and separators aside, the digits must be those of the file, so a value
            // replaced by 0 would fail here.
            EXPECT_EQ(row.mid(4, 3), (QStringList{plain(record.at(3)), plain(record.at(4)), plain(record.at(5))}));
        }
        shared::DropWorkTable(t.db, state.stagingId);
        // Cleared because the table is gone, so TearDown doesn't drop it again after the last
        // field.
        state.stagingId.clear();
    }
    std::fprintf(stderr, "change file number walk: %d staged, %d refused\n", staged, refused);
}
