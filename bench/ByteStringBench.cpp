// Cutting every field of a large result file, against one plain iconv pass over
// the same bytes. A reader of a 10,000-record EB22 file cuts some 150,000
// fields; the cut should cost no more than a few times the conversion itself.

#include "platform/Cp949.h"
#include "shared/ByteString.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <iconv.h>

#include <array>
#include <vector>

using namespace Qt::StringLiterals;
using namespace velto::shared;

namespace {

constexpr int Records = 10000;
constexpr int RecordLength = 150;

struct Field
{
    int start;
    int length;
};

// Fifteen fields filling a 150-byte data record, the name field holding Hangul.
constexpr std::array<Field, 15> Fields{{{1, 1},
                                        {2, 8},
                                        {10, 10},
                                        {20, 6},
                                        {26, 20},
                                        {46, 7},
                                        {53, 16},
                                        {69, 13},
                                        {82, 13},
                                        {95, 1},
                                        {96, 4},
                                        {100, 20},
                                        {120, 12},
                                        {132, 10},
                                        {142, 9}}};

const QByteArray& resultFile()
{
    static const QByteArray file = [] {
        const QString names[] = {u"홍길동"_s, u"김철수"_s, u"주식회사한국상사"_s, u"이영희"_s, u"박 민"_s};
        QByteArray bytes;
        bytes.reserve(Records * RecordLength);
        for (int i = 0; i < Records; ++i) {
            QByteArray r = "R" + ZeroPad(i + 1, 8).value() + "1234567890" + "250315"
                           + ByteLeft(QString::number(100000 + i), 20) + "0040001" + ByteLeft(u"110123456789"_s, 16)
                           + ZeroPad(10000 + i, 13).value() + ZeroPad(i % 7 == 0 ? 0 : 10000 + i, 13).value()
                           + (i % 7 == 0 ? "N" : "Y") + "0000" + ByteLeft(names[i % 5], 20)
                           + ByteLeft(u"01012345678"_s, 12) + ByteLeft(QString(), 10) + ByteLeft(QString(), 9);
            Q_ASSERT(r.size() == RecordLength);
            bytes += r;
        }
        return bytes;
    }();
    return file;
}

// The baseline: the whole file through iconv in one call, into a buffer made once.
void RawIconvPass(benchmark::State& state)
{
    const QByteArray& file = resultFile();
    const iconv_t cd = iconv_open("UTF-16LE", "CP949");
    std::vector<char16_t> out(static_cast<std::size_t>(file.size()) + 16);
    for (auto _ : state) {
        char* in = const_cast<char*>(file.constData());
        size_t inLeft = static_cast<size_t>(file.size());
        char* dst = reinterpret_cast<char*>(out.data());
        size_t outLeft = out.size() * 2;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        iconv(cd, &in, &inLeft, &dst, &outLeft);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    iconv_close(cd);
    state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(RawIconvPass)->Unit(benchmark::kMillisecond);

// What a reader does: every field of every record cut as its own text.
void FieldOfEveryField(benchmark::State& state)
{
    const QByteArray& file = resultFile();
    for (auto _ : state) {
        qsizetype characters = 0;
        for (qsizetype offset = 0; offset < file.size(); offset += RecordLength) {
            const QByteArrayView record(file.constData() + offset, RecordLength);
            for (const Field& f : Fields) {
                const QString field = FieldOf(record, f.start, f.length);
                characters += field.size();
            }
        }
        benchmark::DoNotOptimize(characters);
    }
    state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(FieldOfEveryField)->Unit(benchmark::kMillisecond);

// For comparison: the whole file decoded at once through the code-page tables.
void Cp949DecodeWhole(benchmark::State& state)
{
    const QByteArray& file = resultFile();
    for (auto _ : state) {
        const QString text = velto::platform::Cp949::decode(file);
        benchmark::DoNotOptimize(text.constData());
    }
    state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(Cp949DecodeWhole)->Unit(benchmark::kMillisecond);

// The text form: records already decoded, each field cut with ByteMid, which
// encodes its text again for every cut. The way for short texts, not files.
void ByteMidOnDecodedRecords(benchmark::State& state)
{
    const QByteArray& file = resultFile();
    QStringList records;
    for (qsizetype offset = 0; offset < file.size(); offset += RecordLength)
        records.append(velto::platform::Cp949::decode(file.constData() + offset, RecordLength));
    for (auto _ : state) {
        qsizetype characters = 0;
        for (const QString& record : records) {
            for (const Field& f : Fields)
                characters += ByteMid(record, f.start, f.length).value().size();
        }
        benchmark::DoNotOptimize(characters);
    }
    state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(ByteMidOnDecodedRecords)->Unit(benchmark::kMillisecond);

} // namespace
