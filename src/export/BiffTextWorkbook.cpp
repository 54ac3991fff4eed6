#include "export/BiffTextWorkbook.h"

#include <QHash>
#include <QIODevice>
#include <QSaveFile>

#include <algorithm>
#include <cstdint>
#include <optional>

using namespace Qt::StringLiterals;

namespace velto::exporting {

namespace {

constexpr int kMaxRows = 65536;
constexpr int kMaxCols = 256;
constexpr uint16_t kTextFormat = 49; // built-in "@"
constexpr uint16_t kTextXf = 16;     // 15 style XFs, the default cell XF, then ours
constexpr qsizetype kMaxRecordData = 8224;

// Little-endian appends.
void put8(QByteArray& b, uint8_t v)
{
    b.append(static_cast<char>(v));
}

void put16(QByteArray& b, uint16_t v)
{
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>(v >> 8));
}

void put32(QByteArray& b, uint32_t v)
{
    put16(b, static_cast<uint16_t>(v & 0xFFFF));
    put16(b, static_cast<uint16_t>(v >> 16));
}

void record(QByteArray& b, uint16_t type, const QByteArray& data)
{
    put16(b, type);
    put16(b, static_cast<uint16_t>(data.size()));
    b.append(data);
}

bool fitsLatin1(const QString& s)
{
    return std::all_of(s.cbegin(), s.cend(), [](QChar ch) { return ch.unicode() < 0x100; });
}

// The characters of a string in BIFF8 form: one byte each when every
// character fits, else UTF-16LE.
void putChars(QByteArray& b, const QString& s, qsizetype from, qsizetype count, bool wide)
{
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "UTF-16 units are copied as they lie in memory");
    if (wide) {
        b.append(reinterpret_cast<const char*>(s.utf16() + from), count * 2);
        return;
    }
    const qsizetype at = b.size();
    b.resize(at + count);
    char* out = b.data() + at;
    for (qsizetype i = 0; i < count; ++i)
        out[i] = static_cast<char>(s.at(from + i).unicode());
}

// A short string (8-bit length) as a FONT or BOUNDSHEET record carries it.
void putShortString(QByteArray& b, const QString& s)
{
    const bool wide = !fitsLatin1(s);
    put8(b, static_cast<uint8_t>(s.size()));
    put8(b, wide ? 1 : 0);
    putChars(b, s, 0, s.size(), wide);
}

QByteArray bof(uint16_t kind)
{
    QByteArray d;
    put16(d, 0x0600);
    put16(d, kind);
    put16(d, 0x0DBB);
    put16(d, 0x07CC);
    put32(d, 0);
    put32(d, 0x06);
    return d;
}

QByteArray font()
{
    QByteArray d;
    put16(d, 200); // 10 point
    put16(d, 0);
    put16(d, 0x7FFF);
    put16(d, 400);
    put16(d, 0);
    put8(d, 0);
    put8(d, 0);
    put8(d, 0);
    put8(d, 0);
    putShortString(d, u"Arial"_s);
    return d;
}

QByteArray xf(uint16_t format, bool style)
{
    QByteArray d;
    put16(d, 0);                                 // font
    put16(d, format);                            // number format
    put16(d, style ? 0xFFF5 : 0x0001);           // locked; a style XF has no parent
    put16(d, 0x0020);                            // bottom aligned
    put16(d, style || format == 0 ? 0 : 0x0400); // a cell XF says its number format is its own
    put16(d, 0);
    put16(d, 0);
    put32(d, 0);
    put16(d, 0x20C0);
    return d;
}

// The shared string table with its CONTINUE records: a string that does not
// fit the rest of a record goes on in the next one, which starts with the
// string's character-size flag again.
class StringTable
{
public:
    explicit StringTable(qsizetype expected) { m_strings.reserve(expected); }

    // Every text is an entry of its own: the table need not share equal
    // texts, and hashing each cell would cost more than the bytes saved.
    uint32_t index(const QString& s)
    {
        m_strings.append(s);
        return static_cast<uint32_t>(m_strings.size() - 1);
    }

    void write(QByteArray& out) const
    {
        QByteArray data;
        put32(data, static_cast<uint32_t>(m_strings.size()));
        put32(data, static_cast<uint32_t>(m_strings.size()));
        uint16_t type = 0x00FC;
        const auto flush = [&] {
            record(out, type, data);
            data.clear();
            type = 0x003C;
        };
        for (const QString& s : m_strings) {
            const bool wide = !fitsLatin1(s);
            const qsizetype charSize = wide ? 2 : 1;
            // The length and flags never stand apart from the first character.
            if (kMaxRecordData - data.size() < 3 + (s.isEmpty() ? 0 : charSize))
                flush();
            put16(data, static_cast<uint16_t>(s.size()));
            put8(data, wide ? 1 : 0);
            qsizetype done = 0;
            while (done < s.size()) {
                const qsizetype room = (kMaxRecordData - data.size()) / charSize;
                if (room == 0) {
                    flush();
                    put8(data, wide ? 1 : 0);
                    continue;
                }
                const qsizetype n = std::min(room, s.size() - done);
                putChars(data, s, done, n, wide);
                done += n;
            }
        }
        flush();
    }

private:
    QStringList m_strings;
};

// The workbook stream: globals (with the string table) and then the sheet.
// The stream comes in pieces, written one after the other, so that the cells
// are never copied into one buffer with the globals.
std::optional<QList<QByteArray>> workbookStream(const TextSheet& sheet, const std::function<void(int)>& progress)
{
    const qsizetype rowCount = sheet.rows.size();
    qsizetype colCount = 0;
    for (const QStringList& row : sheet.rows)
        colCount = std::max(colCount, row.size());
    if (sheet.firstRow < 0 || sheet.firstCol < 0 || sheet.firstRow + rowCount > kMaxRows
        || sheet.firstCol + colCount > kMaxCols)
        return std::nullopt;

    qsizetype cellCount = 0;
    for (const QStringList& row : sheet.rows)
        cellCount += row.size();
    StringTable strings(cellCount);
    QByteArray cells;
    cells.reserve(cellCount * 14);
    for (qsizetype r = 0; r < rowCount; ++r) {
        const QStringList& row = sheet.rows.at(r);
        for (qsizetype c = 0; c < row.size(); ++c) {
            // An empty text makes the cell empty, as typing nothing in it
            // does; it keeps its text format.
            const QString& text = row.at(c);
            const uint16_t rw = static_cast<uint16_t>(sheet.firstRow + r);
            const uint16_t col = static_cast<uint16_t>(sheet.firstCol + c);
            const uint32_t sst = text.isEmpty() ? 0 : strings.index(text);
            // BLANK or LABELSST, laid out at once: the cells are most of the file.
            const unsigned char record[14] = {
                static_cast<unsigned char>(text.isEmpty() ? 0x01 : 0xFD),
                static_cast<unsigned char>(text.isEmpty() ? 0x02 : 0x00),
                static_cast<unsigned char>(text.isEmpty() ? 6 : 10),
                0,
                static_cast<unsigned char>(rw & 0xFF),
                static_cast<unsigned char>(rw >> 8),
                static_cast<unsigned char>(col & 0xFF),
                static_cast<unsigned char>(col >> 8),
                static_cast<unsigned char>(kTextXf & 0xFF),
                static_cast<unsigned char>(kTextXf >> 8),
                static_cast<unsigned char>(sst & 0xFF),
                static_cast<unsigned char>((sst >> 8) & 0xFF),
                static_cast<unsigned char>((sst >> 16) & 0xFF),
                static_cast<unsigned char>(sst >> 24),
            };
            cells.append(reinterpret_cast<const char*>(record), text.isEmpty() ? 10 : 14);
        }
        if (progress)
            progress(static_cast<int>(r));
    }

    QByteArray globals;
    record(globals, 0x0809, bof(0x0005));
    {
        QByteArray d;
        put16(d, 1200); // UTF-16
        record(globals, 0x0042, d);
    }
    {
        QByteArray d;
        for (const uint16_t v : {0, 0, 0x3A5C, 0x23BE, 0x38, 0, 0, 1, 0x258})
            put16(d, v);
        record(globals, 0x003D, d); // WINDOW1
    }
    for (int i = 0; i < 4; ++i)
        record(globals, 0x0031, font());
    for (int i = 0; i < 15; ++i)
        record(globals, 0x00E0, xf(0, true));
    record(globals, 0x00E0, xf(0, false));
    record(globals, 0x00E0, xf(kTextFormat, false));
    {
        QByteArray d;
        put16(d, 0x8000); // built-in style "Normal" on XF 0
        put8(d, 0);
        put8(d, 0xFF);
        record(globals, 0x0293, d);
    }
    const qsizetype boundSheetAt = globals.size() + 4;
    {
        QByteArray d;
        put32(d, 0); // the sheet's offset, set below
        put8(d, 0);
        put8(d, 0);
        putShortString(d, u"Sheet1"_s);
        record(globals, 0x0085, d);
    }
    strings.write(globals);
    record(globals, 0x000A, {});

    const auto sheetAt = static_cast<uint32_t>(globals.size());
    for (int i = 0; i < 4; ++i)
        globals[boundSheetAt + i] = static_cast<char>((sheetAt >> (8 * i)) & 0xFF);

    QByteArray out;
    record(out, 0x0809, bof(0x0010));
    {
        QByteArray d;
        put32(d, rowCount ? static_cast<uint32_t>(sheet.firstRow) : 0);
        put32(d, rowCount ? static_cast<uint32_t>(sheet.firstRow + rowCount) : 0);
        put16(d, colCount ? static_cast<uint16_t>(sheet.firstCol) : 0);
        put16(d, colCount ? static_cast<uint16_t>(sheet.firstCol + colCount) : 0);
        put16(d, 0);
        record(out, 0x0200, d); // DIMENSIONS
    }
    {
        QByteArray d; // every column of the sheet takes the text format
        put16(d, 0);
        put16(d, kMaxCols - 1);
        put16(d, 2340);
        put16(d, kTextXf);
        put16(d, 0);
        put16(d, 0);
        record(out, 0x007D, d); // COLINFO
    }
    {
        QByteArray d;
        put16(d, 0x06B6);
        put16(d, 0);
        put16(d, 0);
        put32(d, 0x40);
        put16(d, 0);
        put16(d, 0);
        put32(d, 0);
        record(out, 0x023E, d); // WINDOW2
    }
    QByteArray end;
    record(end, 0x000A, {});
    return QList<QByteArray>{globals, out, cells, end};
}

constexpr qsizetype kSector = 512;
constexpr uint32_t kFreeSector = 0xFFFFFFFF;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFatSector = 0xFFFFFFFD;
constexpr uint32_t kDifatSector = 0xFFFFFFFC;
constexpr qsizetype kMiniCutoff = 4096;

void directoryEntry(QByteArray& b, const QString& name, uint8_t type, uint32_t child, uint32_t start, uint32_t size)
{
    QByteArray e(128, '\0');
    for (qsizetype i = 0; i < name.size(); ++i) {
        e[i * 2] = static_cast<char>(name.at(i).unicode() & 0xFF);
        e[i * 2 + 1] = static_cast<char>(name.at(i).unicode() >> 8);
    }
    QByteArray tail;
    put16(tail, static_cast<uint16_t>(name.isEmpty() ? 0 : (name.size() + 1) * 2));
    put8(tail, type);
    put8(tail, 1); // black
    put32(tail, kFreeSector);
    put32(tail, kFreeSector);
    put32(tail, child);
    e.replace(0x40, tail.size(), tail);
    QByteArray where;
    put32(where, start);
    put32(where, size);
    put32(where, 0);
    e.replace(0x74, where.size(), where);
    b.append(e);
}

bool writeAll(QIODevice& out, const QByteArray& bytes)
{
    return out.write(bytes) == bytes.size();
}

// The compound file around the stream: the stream's sectors first, then the
// FAT, its DIFAT sectors when the FAT outgrows the header, and the directory.
bool writeCompoundFile(QIODevice& out, QList<QByteArray> stream)
{
    // A smaller stream would have to live in the mini stream; the padding
    // after the workbook's last EOF record is not read.
    qsizetype size = 0;
    for (const QByteArray& piece : std::as_const(stream))
        size += piece.size();
    if (size < kMiniCutoff) {
        stream.append(QByteArray(kMiniCutoff - size, '\0'));
        size = kMiniCutoff;
    }
    const auto streamSize = static_cast<uint32_t>(size);
    const qsizetype perSector = kSector / 4;
    const qsizetype dataSectors = (size + kSector - 1) / kSector;
    qsizetype fatSectors = 1;
    qsizetype difatSectors = 0;
    for (;;) {
        const qsizetype total = dataSectors + fatSectors + difatSectors + 1;
        const qsizetype needFat = (total + perSector - 1) / perSector;
        const qsizetype needDifat = needFat > 109 ? (needFat - 109 + perSector - 2) / (perSector - 1) : 0;
        if (needFat == fatSectors && needDifat == difatSectors)
            break;
        fatSectors = needFat;
        difatSectors = needDifat;
    }
    const auto firstFat = static_cast<uint32_t>(dataSectors);
    const auto firstDifat = static_cast<uint32_t>(dataSectors + fatSectors);
    const auto directorySector = static_cast<uint32_t>(dataSectors + fatSectors + difatSectors);

    QByteArray header;
    header.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header.append(QByteArray(16, '\0'));
    put16(header, 0x003E);
    put16(header, 0x0003);
    put16(header, 0xFFFE);
    put16(header, 9);
    put16(header, 6);
    header.append(QByteArray(6, '\0'));
    put32(header, 0);
    put32(header, static_cast<uint32_t>(fatSectors));
    put32(header, directorySector);
    put32(header, 0);
    put32(header, static_cast<uint32_t>(kMiniCutoff));
    put32(header, kEndOfChain);
    put32(header, 0);
    put32(header, difatSectors ? firstDifat : kEndOfChain);
    put32(header, static_cast<uint32_t>(difatSectors));
    for (qsizetype i = 0; i < 109; ++i)
        put32(header, i < fatSectors ? firstFat + static_cast<uint32_t>(i) : kFreeSector);
    if (!writeAll(out, header))
        return false;

    for (QByteArray& piece : stream) {
        if (!writeAll(out, piece))
            return false;
        piece.clear();
    }
    if (!writeAll(out, QByteArray(dataSectors * kSector - size, '\0')))
        return false;

    QByteArray fat;
    fat.reserve(fatSectors * kSector);
    for (qsizetype i = 0; i < dataSectors; ++i)
        put32(fat, i + 1 < dataSectors ? static_cast<uint32_t>(i + 1) : kEndOfChain);
    for (qsizetype i = 0; i < fatSectors; ++i)
        put32(fat, kFatSector);
    for (qsizetype i = 0; i < difatSectors; ++i)
        put32(fat, kDifatSector);
    put32(fat, kEndOfChain);
    while (fat.size() < fatSectors * kSector)
        put32(fat, kFreeSector);
    if (!writeAll(out, fat))
        return false;

    QByteArray difat;
    for (qsizetype d = 0; d < difatSectors; ++d) {
        for (qsizetype i = 0; i < perSector - 1; ++i) {
            const qsizetype fatNumber = 109 + d * (perSector - 1) + i;
            put32(difat, fatNumber < fatSectors ? firstFat + static_cast<uint32_t>(fatNumber) : kFreeSector);
        }
        put32(difat, d + 1 < difatSectors ? firstDifat + static_cast<uint32_t>(d + 1) : kEndOfChain);
    }
    if (!difat.isEmpty() && !writeAll(out, difat))
        return false;

    QByteArray directory;
    directoryEntry(directory, u"Root Entry"_s, 5, 1, kEndOfChain, 0);
    directoryEntry(directory, u"Workbook"_s, 2, kFreeSector, 0, streamSize);
    directoryEntry(directory, {}, 0, kFreeSector, 0, 0);
    directoryEntry(directory, {}, 0, kFreeSector, 0, 0);
    return writeAll(out, directory);
}

} // namespace

bool writeTextWorkbook(QIODevice& out, const TextSheet& sheet, const std::function<void(int)>& progress)
{
    std::optional<QList<QByteArray>> stream = workbookStream(sheet, progress);
    if (!stream)
        return false;
    return writeCompoundFile(out, std::move(*stream));
}

bool saveTextWorkbook(const QString& path, const TextSheet& sheet, const std::function<void(int)>& progress,
                      const WorkbookWriteThrough& through)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    bool written = false;
    if (through) {
        const std::unique_ptr<QIODevice> device = through(file);
        written = device && writeTextWorkbook(*device, sheet, progress);
    } else {
        written = writeTextWorkbook(file, sheet, progress);
    }
    if (!written) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace velto::exporting
