// Writing a large check-box list as an HTML-table workbook, against the least
// any writer of the same bytes must do: one iconv pass over the whole output
// text and one write of the result. The list writer converts and writes row by
// row (one write per row) so that the progress window can follow; it should
// stay within three times that floor.

#include "platform/Cp949.h"
#include "export/HtmlTableXls.h"
#include "export/ListExport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <iconv.h>

#include <chrono>
#include <vector>

using namespace Qt::StringLiterals;
using namespace velto::exporting;

namespace {

constexpr int Rows = 20000;
constexpr int Cols = 15;

// Fifteen columns: names and addresses in Hangul, account-like texts, amounts and dates.
const ListTable& sampleList()
{
    static const ListTable table = [] {
        ListTable t;
        const QString names[] = {u"홍길동"_s, u"김철수"_s, u"주식회사 한국상사"_s, u"이영희"_s, u"박 민"_s};
        for (int c = 0; c < Cols; ++c) {
            t.headings.append(u"항목"_s + QString::number(c));
            t.alignments.append(c % 5 == 3 ? 2 : c % 5 == 0 ? 1 : 0);
        }
        t.cells.reserve(Rows);
        for (int r = 0; r < Rows; ++r) {
            QStringList line;
            for (int c = 0; c < Cols; ++c) {
                switch (c % 5) {
                case 0:
                    line.append(QString::number(r + 1));
                    break;
                case 1:
                    line.append(names[(r + c) % 5]);
                    break;
                case 2:
                    line.append(u"서울시 강남구 테헤란로 "_s + QString::number(r % 500) + u"길"_s);
                    break;
                case 3:
                    line.append(QString::number((r * 1000 + c * 37) % 9000000));
                    break;
                default:
                    line.append(u"'2026-03-"_s + QString::number(10 + r % 20));
                    break;
                }
            }
            t.cells.append(line);
            t.ticked.append(r % 3 == 0);
        }
        return t;
    }();
    return table;
}

const QList<int>& allColumns()
{
    static const QList<int> columns = [] {
        QList<int> c;
        for (int i = 0; i < Cols; ++i)
            c.append(i);
        return c;
    }();
    return columns;
}

QString outputPath()
{
    return QDir::temp().filePath(u"velto_list_export_bench.xls"_s);
}

// A file that counts the writes reaching it.
class CountingFile final : public QFile
{
public:
    using QFile::QFile;
    qint64 writes = 0;

protected:
    qint64 writeData(const char* data, qint64 len) override
    {
        ++writes;
        return QFile::writeData(data, len);
    }
};

// The output text of the list writer, as UTF-16.
const QString& outputText()
{
    static const QString text = [] {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        HtmlTableXls::writeList(buffer, sampleList(), allColumns(), u"목록"_s);
        return velto::platform::Cp949::decode(buffer.data());
    }();
    return text;
}

double writeListOnce(qint64* writes)
{
    const auto start = std::chrono::steady_clock::now();
    CountingFile file(outputPath());
    file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
    const std::optional<int> kept = HtmlTableXls::writeList(file, sampleList(), allColumns(), u"목록"_s);
    benchmark::DoNotOptimize(kept);
    file.close();
    if (writes)
        *writes = file.writes;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One iconv pass over the whole output text and one write of its bytes.
double floorOnce(iconv_t cd, std::vector<char>& out)
{
    const QString& text = outputText();
    const auto start = std::chrono::steady_clock::now();
    char* in = reinterpret_cast<char*>(const_cast<QChar*>(text.constData()));
    size_t inLeft = static_cast<size_t>(text.size()) * 2;
    char* dst = out.data();
    size_t outLeft = out.size();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    iconv(cd, &in, &inLeft, &dst, &outLeft);
    QFile file(outputPath());
    file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
    file.write(out.data(), static_cast<qint64>(out.size() - outLeft));
    file.close();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

static void ListExportWrite(benchmark::State& state)
{
    qint64 writes = 0;
    for (auto _ : state) {
        const double seconds = writeListOnce(&writes);
        state.SetIterationTime(seconds);
    }
    state.counters["writes_per_row"] = static_cast<double>(writes - 2) / Rows;
}
BENCHMARK(ListExportWrite)->UseManualTime()->Unit(benchmark::kMillisecond);

static void ListExportFloor(benchmark::State& state)
{
    const iconv_t cd = iconv_open("CP949", "UTF-16LE");
    std::vector<char> out(static_cast<std::size_t>(outputText().size()) * 2 + 16);
    for (auto _ : state)
        state.SetIterationTime(floorOnce(cd, out));
    iconv_close(cd);
}
BENCHMARK(ListExportFloor)->UseManualTime()->Unit(benchmark::kMillisecond);

// Both in turn, in the same run: the ratio the target is stated in.
static void ListExportRatio(benchmark::State& state)
{
    const iconv_t cd = iconv_open("CP949", "UTF-16LE");
    std::vector<char> out(static_cast<std::size_t>(outputText().size()) * 2 + 16);
    double list = 0;
    double floor = 0;
    for (auto _ : state) {
        const double f = floorOnce(cd, out);
        const double l = writeListOnce(nullptr);
        floor += f;
        list += l;
        state.SetIterationTime(f + l);
    }
    iconv_close(cd);
    state.counters["ratio"] = floor > 0 ? list / floor : 0;
    QFile::remove(outputPath());
}
BENCHMARK(ListExportRatio)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
