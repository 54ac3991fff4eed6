// The e-tax upload workbook: 10,000 upload rows of 59 text cells written by
// our BIFF8 writer, against the least any writer of the same texts must do:
// the cells' UTF-16LE text written to a file in one pass. The writer should
// stay within three times that floor.

#include "export/BiffTextWorkbook.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace Qt::StringLiterals;
using namespace velto::exporting;

namespace {

constexpr int Rows = 10000;
constexpr int Cols = 59;

// Upload rows as the Hometax layout fills them: supplier texts repeated,
// buyer numbers, names and amounts different on every row, empty item lines.
const TextSheet& sampleSheet()
{
    static const TextSheet sheet = [] {
        TextSheet s{{}, 5, 0};
        QStringList titles;
        for (int c = 0; c < Cols; ++c)
            titles.append(u"제목"_s + QString::number(c + 1));
        s.rows.append(titles);
        for (int r = 0; r < Rows; ++r) {
            QStringList row(Cols);
            row[0] = u"01"_s;
            row[1] = u"20261220"_s;
            row[2] = u"1234567890"_s;
            row[4] = u"벨토데모"_s;
            row[6] = u"서울특별시 중구 세종대로 110 벨토빌딩 5층"_s;
            row[10] = QString::number(1000000000LL + r * 7);
            row[12] = u"회원상사 "_s + QString::number(r);
            row[14] = u"경기도 성남시 분당구 판교로 "_s + QString::number(r % 300);
            row[17] = u"member"_s + QString::number(r) + u"@example.kr"_s;
            row[19] = row[27] = QString::number(10000 + r);
            row[20] = row[28] = QString::number(1000 + r % 100);
            row[22] = u"20"_s;
            row[23] = u"12월 관리비"_s;
            row[25] = u"1"_s;
            for (int c = 54; c < 58; ++c)
                row[c] = u"0"_s;
            row[58] = u"02"_s;
            s.rows.append(row);
        }
        return s;
    }();
    return sheet;
}

QString outputPath()
{
    return QDir::temp().filePath(u"velto_etax_bench.xls"_s);
}

double writerOnce()
{
    const auto start = std::chrono::steady_clock::now();
    const bool ok = saveTextWorkbook(outputPath(), sampleSheet());
    benchmark::DoNotOptimize(ok);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Every cell's text as UTF-16LE, gathered and written in one pass.
double floorOnce()
{
    const auto start = std::chrono::steady_clock::now();
    QString all;
    for (const QStringList& row : sampleSheet().rows) {
        for (const QString& cell : row)
            all += cell;
    }
    QFile file(outputPath());
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(reinterpret_cast<const char*>(all.utf16()), all.size() * 2);
    file.close();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

static void EtaxWorkbookRatio(benchmark::State& state)
{
    sampleSheet();
    double writer = 0;
    double floor = 0;
    for (auto _ : state) {
        const double f = floorOnce();
        const double w = writerOnce();
        floor += f;
        writer += w;
        state.SetIterationTime(f + w);
    }
    state.counters["ratio"] = floor > 0 ? writer / floor : 0;
    QFile::remove(outputPath());
}
BENCHMARK(EtaxWorkbookRatio)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
