/*
 * Checks how print documents are placed on pages, without a printer or a PDF. Documents are built
 * in memory or read from hand-off fixtures and given to layOut, which passes its finished pages to
 * a recorder and returns their number. The tests then look up the recorded texts, with their
 * rectangles and alignment, by page. Paper choice, number detection and label rectangles are also
 * called directly, so that a wrong page can be told from a wrong measure.
 */
#include "print/PageLayout.h"

#include "support/TestEnvironment.h"
#include "print/HandOffFile.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using print::Page;
using print::PrintDocument;

namespace {

// Keeps the texts of every page.
class PageRecorder final : public print::PageSink
{
public:
    void addPage(const Page& page) override { pages.append(page); }

    QStringList texts(int page) const
    {
        QStringList out;
        for (const print::TextItem& t : pages.at(page).texts)
            out.append(t.text);
        return out;
    }
    // Gives the first item whose whole text matches, or null. The pointer leads into the
    // recorder's own pages, so it must not be used after another page is added or the recorder is
    // gone.
    const print::TextItem* find(int page, const QString& text) const
    {
        for (const print::TextItem& t : pages.at(page).texts) {
            if (t.text == text)
                return &t;
        }
        return nullptr;
    }

    QList<Page> pages;
};

PrintDocument bigReport(int rows)
{
    PrintDocument doc;
    doc.templateNumber = 0;
    doc.company = u"한빛상사"_s;
    doc.title = u"조회기간 : 2026-03-01 ∼ 2026-03-31"_s;
    doc.sections.append({u"합계"_s, {{u"파일건수"_s, u"청구금액"_s}, {u"1"_s, u"1,000"_s}}});
    print::Section list{u"EB22 파일처리 정보"_s, {{u"파일명"_s, u"처리일자"_s, u"청구금액"_s}}};
    // Four padded digits make each file name eight characters long up to 10,000 rows, from
    // EB220000 to EB229999. Amounts are written without commas, so row 1's "1000" stays distinct
    // from the total "1,000".
    for (int i = 0; i < rows; ++i)
        list.rows.append({u"EB22%1"_s.arg(i, 4, 10, QChar(u'0')), u"2026-03-05"_s, QString::number(i * 1000)});
    doc.sections.append(list);
    return doc;
}

TEST(PageLayoutTest, LongReportRepeatsItsHeaderOnEveryPage)
{
    const PrintDocument doc = bigReport(10000);
    PageRecorder rec;
    const int pages = print::layOut(doc, rec);
    ASSERT_GT(pages, 1);
    ASSERT_EQ(rec.pages.size(), pages);
    int rows = 0;
    for (int p = 0; p < pages; ++p) {
        const QStringList texts = rec.texts(p);
        EXPECT_TRUE(texts.contains(u"한빛상사"_s)) << p;
        EXPECT_TRUE(texts.contains(u"조회기간 : 2026-03-01 ∼ 2026-03-31"_s)) << p;
        EXPECT_TRUE(texts.contains(u"파일명"_s)) << p;
        // The total stands on the first page too, so the number of pages has to be known before
        // that page is handed over.
        EXPECT_TRUE(texts.contains(QString::number(p + 1) + u" / "_s + QString::number(pages))) << p;
        if (p > 0) {
            EXPECT_TRUE(texts.contains(u"EB22 파일처리 정보 (계속)"_s)) << p;
        }
        // The length test keeps out the section heading, which also begins with EB22 but is longer
        // than eight characters.
        for (const QString& t : texts)
            rows += t.startsWith(u"EB22"_s) && t.size() == 8;
        // Nothing runs into the footer or off the paper.
        for (const print::TextItem& t : rec.pages.at(p).texts)
            EXPECT_LE(t.rect.bottom(), 297 - 12 + 0.01) << p;
    }
    EXPECT_EQ(rows, 10000); // every row once, none lost at a page break
}

TEST(PageLayoutTest, AmountsStandRightAndTextLeft)
{
    PageRecorder rec;
    print::layOut(bigReport(3), rec);
    EXPECT_EQ(rec.find(0, u"2000"_s)->align, print::Align::Right);
    EXPECT_EQ(rec.find(0, u"1,000"_s)->align, print::Align::Right);
    EXPECT_EQ(rec.find(0, u"EB220001"_s)->align, print::Align::Left);
    // A column heading is centred even where the amounts below it stand right.
    EXPECT_EQ(rec.find(0, u"청구금액"_s)->align, print::Align::Center);

    struct Case
    {
        QString text;
        bool number;
    };
    // A leading zero marks a code and not an amount, so "06236" stays left while "0" alone is a
    // number. Dates and empty cells are no numbers either.
    const Case cases[] = {{u"1,234,567"_s, true},   {u"0"_s, true},           {u"-5,000"_s, true},
                          {u"3.0"_s, true},         {u"0000000001"_s, false}, {u"06236"_s, false},
                          {u"2026-03-05"_s, false}, {u""_s, false},           {u"CMS"_s, false}};
    for (const Case& c : cases)
        EXPECT_EQ(print::isNumberCell(c.text), c.number) << c.text.toStdString();
}

TEST(PageLayoutTest, WideTablesTurnThePaper)
{
    PrintDocument doc = bigReport(1);
    EXPECT_FALSE(print::paperFor(doc).landscape());
    QStringList wide;
    for (int i = 0; i < 12; ++i)
        wide.append(u"취소불능금액"_s);
    // Only a header row of twelve columns is added, which is enough to turn the paper for the
    // whole document.
    doc.sections.append({u"넓은 표"_s, {wide}});
    EXPECT_TRUE(print::paperFor(doc).landscape());
}

TEST(PageLayoutTest, LabelsStandOnTheSheetFromTheStartPosition)
{
    const core::Result<PrintDocument> doc = print::readHandOffFile(test::fixture(u"print/template9-labels.prn"_s), 9);
    ASSERT_TRUE(doc.ok());
    EXPECT_EQ(print::paperFor(*doc).width, 210);

    // Sheet: 2 across, 7 down, left 5, top 12, label 99 × 38, no gap down, 3 across.
    struct Case
    {
        int position;
        QRectF rect;
    };
    // Positions count from 0, across and then down. Position 3 is column 1 of row 1: 5 + 99 + 3 =
    // 107 and 12 + 38 = 50. Position 13 is in row 6, at 12 + 6 × 38 = 240, and 14 is back at the
    // first place, on the next sheet.
    const Case cases[] = {{0, {5, 12, 99, 38}},
                          {1, {107, 12, 99, 38}},
                          {3, {107, 50, 99, 38}},
                          {13, {107, 240, 99, 38}},
                          {14, {5, 12, 99, 38}}};
    for (const Case& c : cases)
        EXPECT_EQ(print::labelRect(doc->sheet, c.position), c.rect) << c.position;

    // A step given as the pitch itself (not the gap) is taken as it stands.
    print::LabelSheet pitch = doc->sheet;
    pitch.horizontalPitch = 102;
    pitch.verticalPitch = 40;
    // The pitches count from label edge to label edge: 5 + 102 = 107 and 12 + 40 = 52. Read as
    // gaps they would give 206 and 90.
    EXPECT_EQ(print::labelRect(pitch, 3), QRectF(107, 52, 99, 38));

    PageRecorder rec;
    ASSERT_EQ(print::layOut(*doc, rec), 1);
    // Three blank positions first: the first label is the fourth position.
    const print::TextItem* first = rec.find(0, u"0000000001"_s);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(print::labelRect(doc->sheet, 3).contains(first->rect));
    EXPECT_FALSE(print::labelRect(doc->sheet, 2).intersects(first->rect));
    // The fifth label lands on position 7, as the three blanks take 0 to 2.
    EXPECT_TRUE(print::labelRect(doc->sheet, 7).contains(rec.find(0, u"06235"_s)->rect));
    // Five labels of five texts each: blank positions add no text items.
    EXPECT_EQ(rec.pages[0].texts.size(), 5 * 5);

    // Twenty labels on a sheet of fourteen take two pages.
    PrintDocument many = *doc;
    // Replacing the list also removes the blank entries at its start, so the labels fill positions
    // 0 to 13 and six are left for the second page.
    many.labels = QList<QStringList>(20, {u"a"_s, u"b"_s});
    PageRecorder two;
    EXPECT_EQ(print::layOut(many, two), 2);
    EXPECT_EQ(two.pages[1].texts.size(), 6 * 2);
}

TEST(PageLayoutTest, CardAndWorkLogAreOnePageForms)
{
    struct Case
    {
        QString file;
        int templateNumber;
        QStringList texts;
    };
    // The card without data must still show its field names, so the form does not depend on the
    // file having content.
    const Case cases[] = {
        {u"template6.prn"_s,
         6,
         {u"고객카드 [0000000001 / 홍길동]"_s, u"납부자번호"_s, u"0000000001"_s, u"정수기 렌탈"_s, u"등급"_s,
          u"A등급"_s}},
        {u"template6-empty.prn"_s, 6, {u"고객카드"_s, u"납부자번호"_s, u"품목명"_s, u"관리(A)"_s, u"메모"_s}},
        {u"template8.prn"_s,
         8,
         {u"작업일지"_s, u"등급"_s, u"방문구분"_s, u"담당기사"_s, u"필터 교체 25회차"_s, u"필터 교체 6회차"_s}},
    };
    for (const Case& c : cases) {
        const core::Result<PrintDocument> doc =
            print::readHandOffFile(test::fixture(u"print/"_s + c.file), c.templateNumber);
        ASSERT_TRUE(doc.ok());
        PageRecorder rec;
        EXPECT_EQ(print::layOut(*doc, rec), 1) << c.file.toStdString();
        const QStringList texts = rec.texts(0);
        for (const QString& t : c.texts)
            EXPECT_TRUE(texts.contains(t)) << c.file.toStdString() << ": " << t.toStdString();
    }

    // The work log prints its first 20 entries, however many the file holds.
    core::Result<PrintDocument> log = print::readHandOffFile(test::fixture(u"print/template8.prn"_s), 8);
    ASSERT_TRUE(log.ok());
    PrintDocument longer = *log;
    // The entries go after those of the file, so "추가 21" stays off the page only if the file
    // already fills all 20 places.
    for (int i = 21; i <= 25; ++i)
        longer.workLogEntries.append({u"2026-04-01"_s, u"완료"_s, u"방문"_s, u"추가 %1"_s.arg(i), QString::number(i)});
    PageRecorder rec;
    print::layOut(longer, rec);
    const QStringList texts = rec.texts(0);
    EXPECT_TRUE(texts.contains(u"필터 교체 6회차"_s));
    EXPECT_FALSE(texts.contains(u"추가 21"_s));
}

} // namespace
