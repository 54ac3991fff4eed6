/*
 * Turns a print document into pages by running the same layout twice, once without a sink to learn
 * the page count and once to deliver the pages. Labels are placed straight onto the sheet's grid,
 * while reports, cards and work logs share one PageComposer that carries the position from block
 * to block. The builders ask for room before a block and open a new page when there is none.
 * Column widths come from estimated text widths scaled to the line, and the choice between upright
 * and turned paper rests on the same estimates.
 */
#include "print/PageLayout.h"

#include "print/PageComposer.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace velto::print {

namespace {

// A point is 1/72 inch and an inch 25.4 mm, so one point is about 0.353 mm.
constexpr double kPointMm = 25.4 / 72.0;

// Report tables: one line per row, so that a page holds a fixed number of rows.
constexpr double kTableFont = 8;
// On an upright page with a title line, a section title and a header row, 234.8 mm remain, which
// hold 45 rows.
constexpr double kRowHeight = 5.2;
constexpr double kCellPad = 1.2;
constexpr double kMinColumn = 9;
constexpr double kSectionTitleHeight = 7;
constexpr double kSectionGap = 4;

// The widest row counts, without its empty cells at the end: {"a", "", "b", ""} gives 3. The
// answer is at least 1, even for a section without rows.
int columnCount(const Section& section)
{
    qsizetype n = 1;
    for (const QStringList& row : section.rows) {
        qsizetype used = row.size();
        while (used > 0 && row.at(used - 1).isEmpty())
            --used;
        n = std::max(n, used);
    }
    return static_cast<int>(n);
}

QList<double> naturalWidths(const Section& section)
{
    QList<double> widths(columnCount(section), kMinColumn);
    for (qsizetype r = 0; r < section.rows.size(); ++r) {
        const QStringList& row = section.rows.at(r);
        // Row 0 is the header, which is drawn bold and so gets 0.8 mm more. Three Hangul syllables
        // at 8 points take 8.47 mm, with padding 10.87 mm, and as a header 11.67 mm.
        for (qsizetype c = 0; c < row.size() && c < widths.size(); ++c)
            widths[c] = std::max(widths[c], textWidth(row.at(c), kTableFont) + 2 * kCellPad + (r == 0 ? 0.8 : 0));
    }
    return widths;
}

double sum(const QList<double>& values)
{
    double s = 0;
    for (double v : values)
        s += v;
    return s;
}

// Widths stretched or squeezed to fill the line.
QList<double> fitWidths(QList<double> widths, double available)
{
    const double total = sum(widths);
    // An empty list sums to 0 and would otherwise divide by zero below.
    if (total <= 0)
        return widths;
    for (double& w : widths)
        w *= available / total;
    return widths;
}

void reportPages(const PrintDocument& doc, PageComposer& pc)
{
    // Opened before the loop, so a report without sections still has its first page.
    pc.newPage();
    for (const Section& section : doc.sections) {
        if (section.rows.isEmpty() && section.title.isEmpty())
            continue;
        const QList<double> widths = fitWidths(naturalWidths(section), pc.contentWidth());
        // value(0) gives an empty list for a section that has a title but no rows.
        const QStringList header = section.rows.value(0);
        const auto heading = [&](bool continued) {
            pc.sectionTitle(continued ? section.title + u" (계속)"_s : section.title, kSectionTitleHeight);
            if (!section.rows.isEmpty())
                pc.tableRow(header, widths, kRowHeight, kTableFont, true);
        };
        // Asks for the title, the header and one data row together, 17.4 mm, so that a heading
        // doesn't stand alone at the foot of a page.
        if (!pc.fits(kSectionTitleHeight + 2 * kRowHeight))
            pc.newPage();
        heading(false);
        // Row 0 was drawn by heading(), so the data start at 1.
        for (qsizetype r = 1; r < section.rows.size(); ++r) {
            if (!pc.fits(kRowHeight)) {
                pc.newPage();
                heading(true);
            }
            pc.tableRow(section.rows.at(r), widths, kRowHeight, kTableFont, false);
        }
        // The gap may push the cursor past the bottom; the next section's fits() then fails and
        // opens a page.
        pc.skip(kSectionGap);
    }
}

// A captioned value of a form; a wide one takes the whole line.
struct FormField
{
    QString caption;
    QString value;
    bool wide = false;
};

constexpr double kFormRow = 6.2;
constexpr double kFormFont = 9;

// Draws a titled group, two narrow fields to a line and a wide one on its own. Narrow A and B,
// wide C and narrow D give the lines A B, C and D. The title is not repeated when the group runs
// onto another page.
void formPages(PageComposer& pc, const QString& groupTitle, const QList<FormField>& fields)
{
    if (!pc.fits(kSectionTitleHeight + kFormRow))
        pc.newPage();
    pc.sectionTitle(groupTitle, kSectionTitleHeight);
    QList<FormField> pending;
    const auto flush = [&] {
        if (pending.isEmpty())
            return;
        if (!pc.fits(kFormRow))
            pc.newPage();
        QList<std::pair<QString, QString>> pairs;
        for (const FormField& f : pending)
            pairs.append({f.caption, f.value});
        // The list holds either one wide field or up to two narrow ones, so the first decides for
        // the line. A single narrow field keeps half the width.
        pc.formRow(pairs, kFormRow, kFormFont, pending.first().wide ? 1 : 2);
        pending.clear();
    };
    for (const FormField& f : fields) {
        if (f.wide) {
            // The waiting narrow field goes out first; this keeps the order and keeps a wide field
            // from sharing a line.
            flush();
            pending.append(f);
            flush();
        } else {
            pending.append(f);
            if (pending.size() == 2)
                flush();
        }
    }
    flush();
    pc.skip(kSectionGap);
}

QString cardValue(const PrintDocument& doc, int number)
{
    // Card fields are numbered from 1 and the list from 0. value() gives an empty string past the
    // end, so a short card prints blank fields.
    return doc.card.value(number - 1);
}

QString clientCaption(const QString& given, int index)
{
    // A blank caption is replaced by a lettered one: index 0 gives "관리(A)", index 5 "관리(F)".
    if (!given.trimmed().isEmpty())
        return given;
    return u"관리("_s + QChar(u'A' + index) + u')';
}

void cardPages(const PrintDocument& doc, PageComposer& pc)
{
    // Set before newPage(), which draws the heading and chooses the form layout by it.
    pc.setHeading(doc.title.isEmpty() ? u"고객카드"_s : doc.title);
    pc.newPage();
    const auto f = [&doc](const QString& caption, int number, bool wide = false) {
        return FormField{caption, cardValue(doc, number), wide};
    };
    formPages(pc, u"기본정보"_s,
              {f(u"납부자번호"_s, 47), f(u"외부참조키"_s, 48), f(u"고객명"_s, 1), f(u"상호"_s, 60), f(u"대표자"_s, 61),
               f(u"사업자번호"_s, 62), f(u"업태"_s, 63), f(u"종목"_s, 64), f(u"주민/법인번호"_s, 65),
               f(u"전화번호"_s, 2), f(u"팩스"_s, 3), f(u"휴대폰"_s, 4), f(u"이메일"_s, 5, true),
               f(u"우편번호"_s, 66, true), f(u"주소"_s, 67, true), f(u"상세주소"_s, 68, true)});

    // Room for the title, the header and four rows, 38 mm, is secured at once, so the loop below
    // needs no check of its own.
    if (!pc.fits(kSectionTitleHeight + 5 * kFormRow))
        pc.newPage();
    pc.sectionTitle(u"품목"_s, kSectionTitleHeight);
    // The five widths add up to 158; stretched to 186 mm, the first grows from 50 to about 58.9.
    const QList<double> itemWidths = fitWidths({50, 35, 25, 18, 30}, pc.contentWidth());
    pc.tableRow({u"품목명"_s, u"규격"_s, u"단가"_s, u"수량"_s, u"금액"_s}, itemWidths, kFormRow, kFormFont, true);
    for (int slot = 0; slot < 4; ++slot) {
        QStringList row;
        // Each slot takes five numbers in a row: slot 0 has 7 to 11, slot 3 has 22 to 26, and the
        // next group starts at 27.
        for (int v = 0; v < 5; ++v)
            row.append(cardValue(doc, 7 + slot * 5 + v));
        pc.tableRow(row, itemWidths, kFormRow, kFormFont, false);
    }
    pc.skip(kSectionGap);

    formPages(pc, u"수금정보"_s,
              {f(u"수금방식"_s, 27),   f(u"회원상태"_s, 28), f(u"CMS상태"_s, 29),       f(u"은행/통신사"_s, 30),
               f(u"계좌번호"_s, 31),   f(u"예정금액"_s, 32), f(u"예금주명"_s, 33),      f(u"예금주번호"_s, 34),
               f(u"출금시작월"_s, 35), f(u"출금일"_s, 36),   f(u"영수구분"_s, 37),      f(u"미수금"_s, 38),
               f(u"매출일"_s, 39),     f(u"매출구분"_s, 40), f(u"할부총액/개월"_s, 41), f(u"통장표기"_s, 42),
               f(u"할부수금액"_s, 43), f(u"할부잔액"_s, 44), f(u"등록일"_s, 45, true),  f(u"CMS오류"_s, 46, true)});

    QList<FormField> client{f(u"지사"_s, 50), f(u"대리점"_s, 51), f(u"담당자"_s, 52)};
    // Captions are fields 69 to 74 and their values 53 to 58, paired by i.
    for (int i = 0; i < 6; ++i)
        client.append(FormField{clientCaption(cardValue(doc, 69 + i), i), cardValue(doc, 53 + i)});
    client.append(f(u"메모"_s, 59, true));
    formPages(pc, u"관리정보"_s, client);
}

void workLogPages(const PrintDocument& doc, PageComposer& pc)
{
    pc.setHeading(u"작업일지"_s);
    pc.newPage();
    const auto m = [&doc](const QString& caption, int number, bool wide = false) {
        return FormField{caption, doc.member.value(number - 1), wide};
    };
    QList<FormField> member{m(u"고객명"_s, 1),   m(u"상호"_s, 6),    m(u"납부자번호"_s, 7), m(u"외부참조키"_s, 8),
                            m(u"전화번호"_s, 2), m(u"팩스"_s, 3),    m(u"휴대폰"_s, 4),     m(u"이메일"_s, 5),
                            m(u"지사"_s, 10),    m(u"대리점"_s, 11), m(u"담당자"_s, 12)};
    // Here 12 + i is an index from 0, so the first of these values is member number 13 in the
    // counting that m() uses.
    for (int i = 0; i < kWorkLogCaptions; ++i)
        member.append(FormField{clientCaption(doc.clientCaptions.value(i), i), doc.member.value(12 + i)});
    member.append(m(u"메모"_s, 19, true));
    formPages(pc, u"회원정보"_s, member);

    QList<FormField> extra;
    for (int i = 0; i < kWorkLogExtraTitles; ++i) {
        const QString title = doc.extraTitles.value(i);
        const QString value = doc.member.value(19 + i);
        // A pair is left out when both its title and its value are blank. A value without a title
        // is named by its place, so the second stays "추가항목 2" even if the first was dropped.
        if (title.trimmed().isEmpty() && value.trimmed().isEmpty())
            continue;
        extra.append(FormField{title.trimmed().isEmpty() ? u"추가항목 "_s + QString::number(i + 1) : title, value});
    }
    if (!extra.isEmpty())
        formPages(pc, u"추가정보"_s, extra);

    // The captions go in as row 0, so naturalWidths() measures them as a header along with the
    // entries.
    Section entries{u"작업내역"_s, {{u"작업일시"_s, u"상태"_s, u"작업구분"_s, u"상세내역"_s, u"키"_s}}};
    for (qsizetype i = 0; i < doc.workLogEntries.size() && i < kWorkLogEntriesPrinted; ++i)
        entries.rows.append(doc.workLogEntries.at(i));
    QList<double> widths = naturalWidths(entries);
    // An entry with more than five cells would bring more columns; cut to five, the list matches
    // the captions and the indexes below.
    widths.resize(5, kMinColumn);
    // The detail takes what the other columns leave.
    const double others = widths[0] + widths[1] + widths[2] + widths[4];
    // If the others take 100 of 186 mm, the detail gets 86. If they leave less than 9 mm, it keeps
    // 9 and fitWidths() squeezes the whole line.
    widths[3] = std::max(pc.contentWidth() - others, kMinColumn);
    widths = fitWidths(widths, pc.contentWidth());
    if (!pc.fits(kSectionTitleHeight + 2 * kRowHeight))
        pc.newPage();
    pc.sectionTitle(entries.title, kSectionTitleHeight);
    for (qsizetype r = 0; r < entries.rows.size(); ++r) {
        // The check before the title secured room for row 0, so this branch runs for data rows and
        // doesn't draw the header twice.
        if (!pc.fits(kRowHeight)) {
            pc.newPage();
            pc.tableRow(entries.rows.first(), widths, kRowHeight, kTableFont, true);
        }
        pc.tableRow(entries.rows.at(r), widths, kRowHeight, kTableFont, r == 0);
    }
}

void labelPages(const PrintDocument& doc, PageSink* sink, int pageCount)
{
    const LabelSheet& s = doc.sheet;
    const int perPage = s.columns * s.rows;
    // Five lines share the label's height less 2 mm, up to 4.6 mm each: a label 20 mm high gives
    // 3.6 mm.
    const double lineHeight = std::min(4.6, (s.labelHeight - 2) / 5.0);
    // The font takes four fifths of the line: 3.6 mm gives about 8.2 points, while 4.6 mm would
    // give 10.4 and is held at 10.
    const double pointSize = std::clamp(lineHeight / kPointMm * 0.8, 5.0, 10.0);
    for (int p = 0; p < pageCount; ++p) {
        Page page;
        page.number = p + 1;
        page.count = pageCount;
        // i runs over the whole document: with 12 labels to a sheet, the second page takes 12 to
        // 23.
        for (int i = p * perPage; i < (p + 1) * perPage && i < doc.labels.size(); ++i) {
            const QRectF box = labelRect(s, i - p * perPage);
            const QStringList& texts = doc.labels.at(i);
            for (qsizetype t = 0; t < texts.size() && t < 5; ++t) {
                // An empty text leaves its line blank; the lines below keep their places because
                // the offset comes from t.
                if (texts.at(t).isEmpty())
                    continue;
                page.texts.append({QRectF(box.left() + 3, box.top() + 1 + t * lineHeight, box.width() - 6, lineHeight),
                                   texts.at(t), Align::Left, pointSize, t == 1});
            }
        }
        if (sink)
            sink->addPage(page);
    }
}

int runLayout(const PrintDocument& doc, PageSink* sink, int pageCount)
{
    if (doc.form == TemplateForm::Labels) {
        const int perPage = doc.sheet.columns * doc.sheet.rows;
        // Rounds up: 25 labels at 12 to a page give 3 pages. No labels give one blank page.
        const int pages = std::max(1, static_cast<int>((doc.labels.size() + perPage - 1) / perPage));
        labelPages(doc, sink, pages);
        return pages;
    }
    // Each pass gets its own composer, so page numbers start afresh.
    PageComposer pc(doc, paperFor(doc), sink, pageCount);
    switch (doc.form) {
    case TemplateForm::Card:
        cardPages(doc, pc);
        break;
    case TemplateForm::WorkLog:
        workLogPages(doc, pc);
        break;
    default:
        reportPages(doc, pc);
        break;
    }
    return pc.finish();
}

} // namespace

double textWidth(QStringView text, double pointSize)
{
    // Adds up ems by UTF-16 unit. "AB12" comes to 2 × 0.68 + 2 × 0.56 = 2.48 ems, about 7 mm at 8
    // points.
    double ems = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            ems += (c.isUpper() || c == u'@' || c == u'%' || c == u'W' || c == u'M') ? 0.68 : 0.56;
        else if (u >= 0x2000 && u < 0x2100)
            ems += 0.6;
        else
            ems += 1.0;
    }
    return ems * pointSize * kPointMm;
}

bool isNumberCell(QStringView text)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool digit = false;
    // Leading zeros make a key (payer number, postcode), not an amount.
    if (t.size() > 1 && t.at(0) == u'0' && t.at(1).isDigit())
        return false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // isDigit() also accepts digits of other scripts; the bound keeps to ASCII. A sign counts
        // at the first place only, so "-5" is a number and "1-5" is not.
        if (c.isDigit() && c.unicode() < 0x80)
            digit = true;
        else if (!(c == u',' || c == u'.' || (i == 0 && (c == u'-' || c == u'+'))))
            return false;
    }
    // Signs and separators alone, such as "-" or ",", are no number.
    return digit;
}

PaperSize paperFor(const PrintDocument& document)
{
    if (document.form == TemplateForm::Labels)
        return {document.sheet.pageWidth, document.sheet.pageHeight};
    if (document.form == TemplateForm::Report) {
        // 210 less both margins leaves 186 mm. A single section wider than that turns the paper
        // for the whole document.
        const double upright = PaperSize{}.width - 2 * PageComposer::kMargin;
        for (const Section& s : document.sections) {
            if (sum(naturalWidths(s)) > upright)
                return {297, 210};
        }
    }
    return {};
}

QRectF labelRect(const LabelSheet& sheet, int position)
{
    const int perPage = std::max(1, sheet.columns * sheet.rows);
    // With 3 columns and 8 rows, position 31 is place 7 on its sheet: column 1, row 2. The lower
    // bounds of 1 keep a sheet with no columns or rows from dividing by zero.
    const int onPage = position % perPage;
    const int column = onPage % std::max(1, sheet.columns);
    const int row = onPage / std::max(1, sheet.columns);
    // Sheets give the distance between labels either as the gap or as the
    // step from one label's edge to the next; a step is never below the label.
    const double across =
        sheet.horizontalPitch >= sheet.labelWidth ? sheet.horizontalPitch : sheet.labelWidth + sheet.horizontalPitch;
    // For a label 30 mm high, a pitch of 2 and a pitch of 32 both give a step of 32.
    const double down =
        sheet.verticalPitch >= sheet.labelHeight ? sheet.verticalPitch : sheet.labelHeight + sheet.verticalPitch;
    return {sheet.leftMargin + column * across, sheet.topMargin + row * down, sheet.labelWidth, sheet.labelHeight};
}

int layOut(const PrintDocument& document, PageSink& sink)
{
    // A first pass counts the pages, so that every page can say "n / total".
    const int pages = runLayout(document, nullptr, 0);
    // The total changes nothing but the page numbering, so this pass makes as many pages as the
    // first counted.
    return runLayout(document, &sink, pages);
}

} // namespace velto::print
