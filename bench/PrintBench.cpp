// A template-0 report of 10,000 list rows, from the hand-off file's bytes to a
// finished PDF. The layout hands the painter one page at a time, so memory
// stays at one page whatever the length of the list.

#include "print/HandOffFile.h"
#include "print/ui/PagePainter.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace velto;

namespace {

QByteArray reportFile(int rows)
{
    QStringList body{
        u"[M]합계"_s,
        print::joinCells({u"파일건수"_s, u"청구건수"_s, u"청구금액"_s, u"출금건수"_s, u"출금액"_s, u"불능건수"_s,
                          u"불능금액"_s, u"출금수수료"_s, u"불능수수료"_s, u"수수료합계"_s, u"실입금액"_s}),
        print::joinCells({u"1"_s, u"10,000"_s, u"300,000,000"_s, u"9,500"_s, u"285,000,000"_s, u"500"_s,
                          u"15,000,000"_s, u"2,850,000"_s, u"0"_s, u"2,850,000"_s, u"282,150,000"_s}),
        u"--[NEXT]--"_s,
        u"[M]EB22 파일처리 정보"_s,
        print::joinCells({u"납부자번호"_s, u"고객명"_s, u"처리일자"_s, u"청구금액"_s, u"출금액"_s, u"결과"_s})};
    for (int i = 0; i < rows; ++i)
        body.append(print::joinCells({u"%1"_s.arg(i + 1, 10, 10, QChar(u'0')), u"홍길동%1"_s.arg(i), u"2026-03-05"_s,
                                      u"30,000"_s, i % 20 ? u"30,000"_s : u"0"_s, i % 20 ? u"정상"_s : u"잔액부족"_s}));
    body.append(u"--[NEXT]--"_s);
    return print::encodeHandOff({u"한빛상사"_s, u"조회기간 : 2026-03-01 ∼ 2026-03-31"_s, body});
}

void BM_Template0ReportToPdf(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const QByteArray bytes = reportFile(rows);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"report.pdf"_s);
    int pages = 0;
    for (auto _ : state) {
        const core::Result<print::PrintDocument> doc = print::readHandOff(bytes, 0);
        const core::Result<int> written = print::writePdf(*doc, pdf);
        if (!written) {
            state.SkipWithError("the PDF could not be written");
            return;
        }
        pages = *written;
    }
    state.counters["pages"] = pages;
    state.counters["rows"] = rows;
}
// 10,000 rows is the measure; 40,000 shows that memory does not grow with the list.
BENCHMARK(BM_Template0ReportToPdf)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Painting text needs the fonts of a GUI application, not a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
