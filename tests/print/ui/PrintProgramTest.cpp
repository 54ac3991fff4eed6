/*
 * Tests the print program from its arguments to the finished PDF or preview. Some tests start the
 * built program as a separate process and read its PDF back with pdftotext and pdfinfo; others
 * call runPrintProgram in the test process, where a recorder takes the messages and the exit code
 * is the return value. Both ways take a template argument and a hand-off file, named by --file or
 * found as prnlist.prn in the program's folder. The last test joins the steps, from writing the
 * hand-off file to the PDF made by a started command.
 */
#include "print/ui/PrintProgram.h"

#include "platform/Cp949.h"
#include "platform/InstallSettings.h"
#include "platform/OutsideProgram.h"
#include "support/Files.h"
#include "support/Find.h"
#include "support/MessageRecorder.h"
#include "support/TestEnvironment.h"
#include "print/HandOffFile.h"
#include "print/PrintCommand.h"
#include "print/ui/PagePainter.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;

namespace {

// The print program as built beside the main program.
QString printProgramFile()
{
    // The path is relative to the folder of the test binary, so it depends on the layout of the
    // build tree.
    return QCoreApplication::applicationDirPath() + u"/../src/app/veltocms-print"_s;
}

// The text of a PDF (all pages, or one), as a reader copies it out.
QString pdfText(const QString& pdf, int page = 0)
{
    // Pages count from 1, and 0 leaves out -f and -l so that the whole document is read. With page
    // 3 the arguments are -layout -f 3 -l 3, the PDF and "-", which sends the text to standard
    // output.
    QStringList args{u"-layout"_s};
    if (page > 0)
        args << u"-f"_s << QString::number(page) << u"-l"_s << QString::number(page);
    args << pdf << u"-"_s;
    QProcess p;
    p.start(u"pdftotext"_s, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        // The failure is recorded without ending the test; the empty text then also fails the
        // caller's search for its strings.
        ADD_FAILURE() << "pdftotext failed on " << pdf.toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPages(const QString& pdf)
{
    if (!QFile::exists(pdf)) {
        ADD_FAILURE() << "no PDF " << pdf.toStdString();
        return 0;
    }
    QProcess p;
    p.start(u"pdfinfo"_s, {pdf});
    p.waitForFinished(30000);
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
        // The first six characters are the label itself, so "Pages:   3" leaves "   3", trimmed
        // and read as 3.
        if (line.startsWith(u"Pages:"_s))
            return line.mid(6).trimmed().toInt();
    }
    // Zero stands for a count that could not be read, so callers expecting one or more pages fail
    // too.
    ADD_FAILURE() << "no page count in " << pdf.toStdString();
    return 0;
}

struct ProgramRun
{
    int exitCode = -1;
    QString errors;
};

// Runs the built program to its end and returns its exit code with what it wrote to standard
// error. The environment is a copy of the test's own with the offscreen platform set, so the
// program needs no display. It has to be set before start, as a running process does not take it
// up.
ProgramRun runProgram(const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    p.setProcessEnvironment(env);
    p.start(printProgramFile(), args);
    // A long report under the sanitizers on a busy two-core machine takes well
    // over a minute; the test run's own timeout still ends a hung program.
    if (!p.waitForFinished(240000)) {
        ADD_FAILURE() << "the print program did not end";
        p.kill();
        // Waits for the killed process to be gone before its exit code and output are read.
        p.waitForFinished();
    }
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

TEST(PrintProgramTest, EveryTemplatePrintsItsContentToPdf)
{
    struct Case
    {
        QString file;
        QString argument;
        QStringList texts; // company, title line, section headers and sample cells
    };
    const QString period = u"조회기간 : 2026-03-01 ∼ 2026-03-31 (지:본사 / 대:전체 / 담:전체)"_s;
    // The number in the argument picks the form, and the file supplies its content. Template 9
    // appears twice because it prints both a report and label sheets. The texts are searched as
    // plain substrings of the extracted text, so each has to stand unbroken on one line of it.
    const Case cases[] = {
        {u"template0.prn"_s,
         u"DORNSystem0"_s,
         {u"한빛상사"_s, period, u"합계"_s, u"EB22 파일처리 정보"_s, u"실입금액"_s, u"4,158,000"_s, u"EB220315"_s}},
        {u"template2.prn"_s,
         u"DORNSystem2"_s,
         {u"파일명 : EB220315 / 조회대상 : 전체"_s, u"파일처리 상세정보"_s, u"김영희"_s, u"잔액부족"_s,
          u"1,930,500"_s}},
        {u"template3.prn"_s,
         u"DORNSystem3"_s,
         {u"조회기간(월) : 2026-01 ∼ 2026-03"_s, u"매출/수금 정보"_s, u"대체수금액"_s, u"8,600,000"_s}},
        {u"template4.prn"_s, u"DORNSystem4"_s, {u"매출/수금 : 2026-03"_s, u"매출/수금 상세정보"_s, u"박철수"_s}},
        {u"template5.prn"_s, u"DORNSystem5"_s, {period, u"매출/수금 정보"_s, u"미수금"_s, u"10,000"_s}},
        {u"template6.prn"_s,
         u"DORNSystem6"_s,
         {u"한빛상사"_s, u"고객카드 [0000000001 / 홍길동]"_s, u"기본정보"_s, u"수금정보"_s, u"정수기 렌탈"_s,
          u"서울특별시 강남구 테헤란로 1"_s, u"국민은행"_s, u"A등급"_s}},
        {u"template6-empty.prn"_s, u"DORNSystem6"_s, {u"한빛상사"_s, u"고객카드"_s, u"납부자번호"_s, u"관리(F)"_s}},
        {u"template7.prn"_s,
         u"DORNSystem7"_s,
         {u"[0000000001 / 홍길동] 매출/수금 원장"_s, u"원장 내역"_s, u"할부납부금"_s, u"CMS 출금"_s, u"3.0"_s}},
        {u"template8.prn"_s,
         u"DORNSystem8"_s,
         {u"작업일지"_s, u"회원정보"_s, u"작업내역"_s, u"강남대리점"_s, u"설치기사 김기사"_s, u"필터 교체 25회차"_s}},
        {u"template9-report.prn"_s, u"DORNSystem9"_s, {u"지사요약정보"_s, u"정상출금"_s, u"1,950,000"_s}},
        {u"template9-labels.prn"_s, u"DORNSystem9"_s, {u"고객1"_s, u"서울특별시 강남구 테헤란로 5"_s, u"06235"_s}},
        {u"template10.prn"_s, u"DORNSystem10"_s, {u"카드이체 파일처리 정보"_s, u"취소성공금액"_s, u"CARD0310"_s}},
        {u"template11.prn"_s, u"DORNSystem11"_s, {u"취소불능금액"_s, u"이카드"_s, u"1,067,000"_s}},
    };
    const QString folder = test::tempFolder();
    for (const Case& c : cases) {
        const QString pdf = folder + u'/' + c.file + u".pdf"_s;
        // The PDF carries the name of its fixture, so each case writes a file of its own and
        // cannot pass on the PDF of an earlier one.
        const ProgramRun run =
            runProgram({c.argument, u"--file"_s, test::fixture(u"print/"_s + c.file), u"--pdf"_s, pdf});
        // Ends the whole test at the first failed run, as there would be no sound PDF to read; the
        // program's own error text goes into the report.
        ASSERT_EQ(run.exitCode, 0) << c.file.toStdString() << ": " << run.errors.toStdString();
        EXPECT_EQ(pdfPages(pdf), 1) << c.file.toStdString();
        const QString text = pdfText(pdf);
        for (const QString& t : c.texts)
            EXPECT_TRUE(text.contains(t)) << c.file.toStdString() << " lacks " << t.toStdString();
    }
}

// The report screens' files as the daily and per-customer reports write them.
TEST(PrintProgramTest, TheReportFilesPrintTheirCompanyAndSections)
{
    // These fixtures come from the reports folder and run through the same program as the print
    // fixtures. Only the texts are checked here, not the page count.
    const struct
    {
        QString file;
        QString argument;
        QStringList texts;
    } cases[] = {
        {u"daylist.prn"_s, u"DORNSystem3"_s, {u"벨토상사"_s, u"합계"_s, u"매출/수금 정보"_s, u"3,500"_s}},
        {u"daydetail.prn"_s, u"DORNSystem4"_s, {u"벨토상사"_s, u"합계"_s, u"매출/수금 상세정보"_s, u"홍길동"_s}},
        {u"customer.prn"_s, u"DORNSystem5"_s, {u"벨토상사"_s, u"합계"_s, u"매출/수금 정보"_s, u"2,468,000"_s}},
    };
    const QString folder = test::tempFolder();
    for (const auto& c : cases) {
        const QString pdf = folder + u'/' + c.file + u".pdf"_s;
        const ProgramRun run =
            runProgram({c.argument, u"--file"_s, test::fixture(u"reports/"_s + c.file), u"--pdf"_s, pdf});
        ASSERT_EQ(run.exitCode, 0) << c.file.toStdString() << ": " << run.errors.toStdString();
        const QString text = pdfText(pdf);
        for (const QString& t : c.texts)
            EXPECT_TRUE(text.contains(t)) << c.file.toStdString() << " lacks " << t.toStdString();
    }
}

TEST(PrintProgramTest, LongReportTakesSeveralPagesEachWithItsHeader)
{
    // The body is written in the hand-off format: [M] opens a section with its title, the next
    // line holds the column names, the rows follow with [S] after each cell, and --[NEXT]-- closes
    // the section.
    QStringList body{u"[M]합계"_s,    u"파일건수[S]청구금액[S]"_s, u"1[S]10,000[S]"_s,
                     u"--[NEXT]--"_s, u"[M]EB22 파일처리 정보"_s,  u"파일명[S]처리일자[S]청구금액[S]"_s};
    for (int i = 0; i < 10000; ++i)
        body.append(print::joinCells({u"EB22%1"_s.arg(i, 5, 10, QChar(u'0')), u"2026-03-05"_s, u"1,000"_s}));
    body.append(u"--[NEXT]--"_s);
    const QString folder = test::tempFolder();
    // The file is written as prnlist.prn into the folder, the name that is passed to --file below.
    ASSERT_TRUE(print::writeHandOff(folder, {u"한빛상사"_s, u"조회기간 : 2026-03-01 ∼ 2026-03-31"_s, body}).ok());

    const QString pdf = folder + u"/long.pdf"_s;
    const ProgramRun run = runProgram({u"DORNSystem0"_s, u"--file"_s, folder + u"/prnlist.prn"_s, u"--pdf"_s, pdf});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const int pages = pdfPages(pdf);
    ASSERT_GT(pages, 1);
    // Page 2 is the first continued page and the last one shows the end of the list; with two
    // pages in all, both are the same page.
    for (int p : {2, pages}) {
        const QString text = pdfText(pdf, p);
        EXPECT_TRUE(text.contains(u"한빛상사"_s)) << p;
        EXPECT_TRUE(text.contains(u"EB22 파일처리 정보 (계속)"_s)) << p;
        EXPECT_TRUE(text.contains(u"파일명"_s)) << p;
        EXPECT_TRUE(text.contains(QString::number(p) + u" / "_s + QString::number(pages))) << p;
    }
    // Finding the last row on the last page shows that the list was printed to its end.
    EXPECT_TRUE(pdfText(pdf, pages).contains(u"EB2209999"_s));
}

TEST(PrintProgramTest, ErrorsAreShownAndEndTheProgramWithAFailure)
{
    const QString folder = test::tempFolder();
    test::writeFile(folder + u"/bad.prn"_s, "Some other file\r\n");
    // A well-formed file with a company, an empty title and an empty body line. The cases that use
    // it can only fail for their arguments or for the PDF path.
    test::writeFile(folder + u"/card.prn"_s, "DORNSystem Print File\r\nX\r\n\r\n\r\n");
    // The same content with bare line feeds: the right words in the first line are not enough
    // without CR LF.
    test::writeFile(folder + u"/unix.prn"_s, "DORNSystem Print File\nX\n\n\n");
    struct Case
    {
        QStringList args;
        int exitCode;
        QString message;
    };
    // Exit code 1 stands for a file that cannot be read, accepted or written, and 2 for a command
    // line that is wrong: a missing template, an option without its value, or a template number
    // outside the known ones. Numbers 1 and 12 are refused although their file is good.
    const Case cases[] = {
        {{u"DORNSystem6"_s, u"--file"_s, folder + u"/none.prn"_s, u"--pdf"_s, folder + u"/x.pdf"_s},
         1,
         u"인쇄할 파일이 없습니다: "_s + folder + u"/none.prn"_s},
        {{u"DORNSystem6"_s, u"--file"_s, folder + u"/bad.prn"_s, u"--pdf"_s, folder + u"/x.pdf"_s},
         1,
         u"인쇄 파일의 첫 줄이 \"DORNSystem Print File\"이 아닙니다. 인쇄할 수 없습니다."_s},
        {{u"DORNSystem6"_s, u"--file"_s, folder + u"/unix.prn"_s, u"--pdf"_s, folder + u"/x.pdf"_s},
         1,
         u"인쇄 파일의 1번째 줄이 CR LF로 끝나지 않습니다. 인쇄할 수 없습니다."_s},
        {{u"DORNSystem1"_s, u"--file"_s, folder + u"/card.prn"_s, u"--pdf"_s, folder + u"/x.pdf"_s},
         2,
         u"인쇄 양식 번호가 올바르지 않습니다: DORNSystem1"_s},
        {{u"DORNSystem12"_s, u"--file"_s, folder + u"/card.prn"_s, u"--pdf"_s, folder + u"/x.pdf"_s},
         2,
         u"인쇄 양식 번호가 올바르지 않습니다: DORNSystem12"_s},
        {{u"--file"_s, folder + u"/card.prn"_s, u"--pdf"_s, folder + u"/x.pdf"_s},
         2,
         u"사용법: veltocms-print DORNSystem<번호> [--file 인쇄파일] [--pdf PDF파일]"_s},
        {{u"DORNSystem6"_s, u"--pdf"_s},
         2,
         u"사용법: veltocms-print DORNSystem<번호> [--file 인쇄파일] [--pdf PDF파일]"_s},
        {{u"DORNSystem6"_s, u"--file"_s, folder + u"/card.prn"_s, u"--pdf"_s, folder + u"/no/such/x.pdf"_s},
         1,
         u"PDF 파일을 만들 수 없습니다: "_s + folder + u"/no/such/x.pdf"_s},
    };
    for (const Case& c : cases) {
        test::MessageRecorder messages;
        EXPECT_EQ(print::runPrintProgram(c.args, folder, messages), c.exitCode) << c.args.join(u' ').toStdString();
        // This has to stop the test, because the lines below read entry 0, which does not exist
        // when nothing was reported.
        ASSERT_EQ(messages.entries().size(), 1) << c.args.join(u' ').toStdString();
        EXPECT_EQ(messages.entries()[0].title, u"확인"_s);
        EXPECT_EQ(messages.entries()[0].text, c.message);
        // A refused run must not leave a PDF behind, not even an empty one.
        EXPECT_FALSE(QFile::exists(folder + u"/x.pdf"_s));
    }
    // The program itself ends the same way.
    const ProgramRun run =
        runProgram({u"DORNSystem6"_s, u"--file"_s, folder + u"/bad.prn"_s, u"--pdf"_s, folder + u"/y.pdf"_s});
    EXPECT_EQ(run.exitCode, 1);
    // As a separate process the program has no recorder, so its message is looked for on standard
    // error.
    EXPECT_TRUE(run.errors.contains(u"DORNSystem Print File"_s)) << run.errors.toStdString();
}

TEST(PrintProgramTest, LinesLeftOutAreNamedAndTheRestPrints)
{
    const QString folder = test::tempFolder();
    test::writeFile(folder + u"/prnlist.prn"_s,
                    platform::Cp949::encode(u"DORNSystem Print File\r\n한빛상사\r\n제목\r\n[M]합계\r\n건수[S]\r\n"
                                            u"3[S]\r\n--[NEXT]--\r\n떠도는 줄[S]\r\n"_s));
    test::MessageRecorder messages;
    // Leaving out a line is reported but is no failure: the exit code stays 0 and the PDF is
    // written.
    const QString pdf = folder + u"/out.pdf"_s;
    // The file is found in the program's own folder when no --file is given.
    EXPECT_EQ(print::runPrintProgram({u"DORNSystem0"_s, u"--pdf"_s, pdf}, folder, messages), 0);
    EXPECT_EQ(messages.texts(), QStringList{u"인쇄 파일의 다음 줄은 양식에 맞지 않아 빼고 인쇄합니다: 8"_s});
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(u"건수"_s));
    EXPECT_FALSE(text.contains(u"떠도는 줄"_s));
}

TEST(PrintProgramTest, WithoutPdfTheProgramOpensThePrintPreview)
{
    const QString folder = test::tempFolder();
    // The copy takes the default name because the call below gives no --file.
    QFile::copy(test::fixture(u"print/template7.prn"_s), folder + u"/prnlist.prn"_s);
    test::MessageRecorder messages;
    int pages = 0;
    QString caption;
    QString docName;
    // The timer has to be set before runPrintProgram, which does not return while the preview is
    // open. It fires in the preview's event loop, reads what the test needs and closes the dialog,
    // which lets the call return. The captured variables are locals of this test and still exist
    // then.
    QTimer::singleShot(0, qApp, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // Other windows of the test application can be in the list too, so only a visible
            // preview dialog is taken.
            if (auto* preview = qobject_cast<QPrintPreviewDialog*>(w); preview && preview->isVisible()) {
                caption = preview->windowTitle();
                docName = preview->printer()->docName();
                // The count is read before reject, while the dialog and its preview widget are
                // still there.
                pages = test::find<QPrintPreviewWidget>(preview)->pageCount();
                preview->reject();
            }
        }
    });
    EXPECT_EQ(print::runPrintProgram({u"DORNSystem7"_s}, folder, messages), 0);
    // The window title keeps the slashes of the document title; only the document name below has
    // them replaced.
    EXPECT_EQ(caption, u"인쇄 미리보기 - [0000000001 / 홍길동] 매출/수금 원장"_s);
    EXPECT_EQ(pages, 1); // laid out by the program's own painting
    // "Save as PDF" offers the document name as the file name: no folder separators.
    EXPECT_EQ(docName, u"[0000000001 - 홍길동] 매출-수금 원장"_s);
    EXPECT_TRUE(messages.entries().isEmpty());
}

// The print dialog offers the document name as the PDF's file name: a "/" or
// "\\" of the title or company name would make it a path.
TEST(PrintProgramTest, TheDocumentNameHasNoFolderSeparators)
{
    struct Case
    {
        QString title;
        QString company;
        QString docName;
    };
    // Each slash and backslash becomes a hyphen, while dots and colons stay: "../../etc/passwd"
    // gives "..-..-etc-passwd". Outer spaces are cut, and a title that is empty or only spaces
    // gives way to the company name, treated the same way.
    const Case cases[] = {
        {u"매출/수금 원장"_s, u"한빛상사"_s, u"매출-수금 원장"_s},
        {u"C:\\보고서\\월간"_s, u"한빛상사"_s, u"C:-보고서-월간"_s},
        {u"../../etc/passwd"_s, QString(), u"..-..-etc-passwd"_s},
        {QString(), u"한빛/상사\\본점"_s, u"한빛-상사-본점"_s},
        {u"  "_s, u" 한빛상사 "_s, u"한빛상사"_s},
        {u" 월간 보고서 "_s, u"한빛상사"_s, u"월간 보고서"_s},
    };
    for (const Case& c : cases) {
        print::PrintDocument document;
        document.title = c.title;
        document.company = c.company;
        QPrinter printer;
        // Only the name set on the printer is checked; nothing is painted or printed.
        print::preparePrinter(printer, document);
        EXPECT_EQ(printer.docName(), c.docName) << c.title.toStdString();
    }
}

// A printing screen writes the hand-off file and starts the configured print
// command with the template; the print program reads the file in its own
// folder. Here the command is a stand-in that hands the program --pdf.
TEST(PrintProgramTest, EmptyCardFromAScreenPrintsOnePage)
{
    const QString folder = test::tempFolder();
    // The program is copied beside the hand-off file because it looks for prnlist.prn in its own
    // folder, and the script finds it there through its own path.
    ASSERT_TRUE(QFile::copy(printProgramFile(), folder + u"/veltocms-print"_s));
    const QString script = folder + u"/print-to-pdf.sh"_s;
    // The PDF takes its name only when whole, so that the test never reads half of it.
    test::writeFile(script,
                    "#!/bin/sh\nd=$(dirname \"$0\")\n"
                    "\"$d/veltocms-print\" \"$1\" --pdf \"$d/card.part\" && mv \"$d/card.part\" \"$d/card.pdf\"\n");
    // The script is started as a command, so it needs the owner's execute permission in addition
    // to those it was created with.
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);

    platform::InstallSettings install;
    install.printCommand = script;
    platform::OutsideProgram programs;
    // Template 6 is handed over with a company, no title and a single empty body line, which is
    // the card without a customer.
    ASSERT_TRUE(print::handOffToPrint(programs, install, folder, 6, {u"한빛상사"_s, {}, {u""_s}}).ok());
    // The exact bytes count: the signature, the company in CP949, then the empty title and the
    // empty body line, each ended by CR LF.
    EXPECT_EQ(test::readFile(folder + u"/prnlist.prn"_s),
              "DORNSystem Print File\r\n" + platform::Cp949::encode(u"한빛상사"_s) + "\r\n\r\n\r\n");

    const QString pdf = folder + u"/card.pdf"_s;
    // The script runs on its own after the hand-off, so the test polls for the PDF every 100 ms
    // for up to a minute. qWait keeps events running meanwhile. If the time runs out, pdfPages
    // reports the missing file.
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired() && !QFile::exists(pdf))
        QTest::qWait(100);
    ASSERT_EQ(pdfPages(pdf), 1);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(u"고객카드"_s));
    EXPECT_TRUE(text.contains(u"한빛상사"_s));
}

} // namespace
