/*
 * Checks an EB11 file and writes it as an HTML table in a single pass over its records. The header
 * record must match the file name and organisation and yields the heading row, each data record
 * yields one row, and the trailer ends the pass. The first mismatch sets failure, which stops the
 * loop; callers must look at failure before using the text.
 */
#include "transfer/Eb11Workbook.h"

#include "shared/KftcFile.h"
#include "shared/PayerNumbers.h"
#include "export/HtmlTableXls.h"

#include <array>

using namespace Qt::StringLiterals;

namespace velto::transfer {

namespace {

// A cell of the workbook: a leading apostrophe dropped, line breaks dropped
// from a left cell, markup characters escaped, an empty text as one blank.
QString cell(QString text, bool left)
{
    if (left) {
        text.remove(u'\r');
        text.remove(u'\n');
    }
    if (text.startsWith(u'\''))
        text.remove(0, 1);
    // Tested after the removals, so a text of only an apostrophe also becomes a blank.
    if (text.isEmpty())
        text = u" "_s;
    return (left ? u"<TD class=xl24 >"_s : u"<TD class=xl25 >"_s) + exporting::HtmlTableXls::listHeading(text)
           + u"</TD>"_s;
}

// Which columns are left-aligned: 계좌번호, 예금주번호, 처리결과.
constexpr std::array<bool, 8> kLeft{false, false, false, true, true, true, false, false};

// Values and kLeft share the index, so a column moved in one must move in the other; the heading
// row takes the same alignments.
QString row(const std::array<QString, 8>& values)
{
    QString out = u"<TR>"_s;
    for (std::size_t i = 0; i < values.size(); ++i)
        out += cell(values[i], kLeft[i]);
    return out + u"</TR>\r\n"_s;
}

} // namespace

Eb11Workbook makeEb11Workbook(core::Database& db, const QByteArray& bytes, const QString& fileName,
                              const QString& orgCode, const std::function<void(int, int)>& progress)
{
    Eb11Workbook book;
    const QList<QByteArray> records = shared::eb11RecordsOf(bytes);
    const int count = static_cast<int>(bytes.size() / shared::kEb11RecordLength);
    // Header and trailer are not counted: 600 bytes are 5 records, total 3. It is set before the
    // length check, so it means something only when failure is empty.
    book.total = count - 2;
    const QString damaged = u"잘못된 승인의뢰(EB11)파일 입니다.(처리불가능)"_s;
    const QString otherOrg = u"이용기관코드가 다른파일입니다.(처리불가능)"_s;
    // Only whole records: then every record is 120 bytes and they are count.
    if (bytes.size() % shared::kEb11RecordLength != 0 || count == 0) {
        book.failure = damaged;
        return book;
    }
    book.text = exporting::HtmlTableXls::head();
    book.text += exporting::HtmlTableXls::tableOpen() + u"\r\n"_s;
    const QString org = orgCode.trimmed();
    for (int i = 0; i < count && book.failure.isEmpty(); ++i) {
        const shared::Eb11Record record(records.at(i));
        const char type = record.type();
        if (type == 'T')
            break;
        if (type == 'H') {
            if (record.fileName().trimmed() != fileName.trimmed())
                book.failure = u"파일명과 파일일자가 맞지 않습니다.(처리불가능)"_s;
            else if (record.org().trimmed() != org)
                book.failure = otherOrg;
            else
                book.text += row({u"신청구분"_s, u"납부자번호"_s, u"은행코드"_s, u"계좌번호"_s, u"예금주번호"_s,
                                  u"처리결과"_s, u"신청일자"_s, u"번호"_s});
        } else if (type == 'R') {
            // The organisation is checked again on every data record, so a foreign one further
            // down still fails the file.
            if (record.org().trimmed() != org) {
                book.failure = otherOrg;
            } else {
                const QString payer = record.payer().trimmed();
                // A payer number that cannot be converted is written as it stands in the file
                // instead of failing the workbook. Blanks in the bank code become zeros, and the
                // result column holds the same fixed text in each row.
                book.text += row({shared::eb11KindText(record.kind()),
                                  shared::ConvertPayerNumber(db, payer, u"apply"_s).valueOr(payer),
                                  record.bank().replace(u' ', u'0'), record.account(), record.holder(),
                                  u"기관만료내역-파일 미적용"_s, record.requestDate(), record.seq()});
                ++book.written;
            }
        } else {
            book.failure = damaged;
        }
        // The record number includes the header: after the third data record of a file that starts
        // with its header, progress gets 4 and 3.
        if (book.failure.isEmpty() && progress)
            progress(i + 1, book.written);
    }
    // The closing tags are added after a failed record too, so a complete-looking text does not
    // prove a good file.
    book.text += u"</TABLE>\r\n</BODY>\r\n</HTML>\r\n"_s;
    return book;
}

QString eb11WorkbookDoneQuestion(int total, int written)
{
    return u"총 "_s + QString::number(total) + u"건 중 "_s + QString::number(written)
           + u"건의 엑셀파일 생성을 완료했습니다.\r\n엑셀파일을 열어보시겠습니까?\r\n"_s;
}

} // namespace velto::transfer
