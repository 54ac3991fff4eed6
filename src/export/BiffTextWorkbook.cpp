#include "export/BiffTextWorkbook.h"

#include <QIODevice>
#include <QSaveFile>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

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

// True when every character fits one byte (BIFF8's compressed form): the
// characters' bits gathered four at a time, without a test per character.
bool fitsLatin1(QStringView s)
{
    const char16_t* p = s.utf16();
    const qsizetype n = s.size();
    uint64_t bits = 0;
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        uint64_t four = 0;
        std::memcpy(&four, p + i, sizeof four);
        bits |= four;
    }
    for (; i < n; ++i)
        bits |= p[i];
    return (bits & 0xFF00FF00FF00FF00ULL) == 0;
}

// n characters in BIFF8 form at out: UTF-16LE when wide, else one byte each.
void copyChars(char* out, const QChar* s, qsizetype n, bool wide)
{
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "UTF-16 units are copied as they lie in memory");
    if (wide) {
        std::memcpy(out, s, static_cast<size_t>(n) * 2);
        return;
    }
    for (qsizetype i = 0; i < n; ++i)
        out[i] = static_cast<char>(s[i].unicode());
}

// A short string (8-bit length) as a FONT or BOUNDSHEET record carries it.
void putShortString(QByteArray& b, const QString& s)
{
    const bool wide = !fitsLatin1(s);
    put8(b, static_cast<uint8_t>(s.size()));
    put8(b, wide ? 1 : 0);
    const qsizetype at = b.size();
    b.resize(at + s.size() * (wide ? 2 : 1));
    copyChars(b.data() + at, s.constData(), s.size(), wide);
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

// Everything the file holds goes out through one buffer of a fixed size, in
// the order it stands in the file: the workbook is never held whole in
// memory. After a refused write the rest is dropped and finish() says so.
class Output
{
public:
    explicit Output(QIODevice& device)
        : m_device(device), m_buffer(std::make_unique_for_overwrite<char[]>(kBufferBytes))
    {
    }

    bool ok() const { return m_ok; }

    // n bytes (at most a record's) of the buffer, for the caller to fill at once.
    char* room(qsizetype n)
    {
        if (m_used + n > kBufferBytes)
            flush();
        char* at = m_buffer.get() + m_used;
        m_used += n;
        return at;
    }

    void put8(uint8_t v) { *room(1) = static_cast<char>(v); }

    void put16(uint16_t v)
    {
        char* p = room(2);
        p[0] = static_cast<char>(v & 0xFF);
        p[1] = static_cast<char>(v >> 8);
    }

    void put32(uint32_t v)
    {
        put16(static_cast<uint16_t>(v & 0xFFFF));
        put16(static_cast<uint16_t>(v >> 16));
    }

    void bytes(const char* data, qsizetype n)
    {
        while (n > 0) {
            const qsizetype take = std::min(n, free());
            std::memcpy(m_buffer.get() + m_used, data, static_cast<size_t>(take));
            m_used += take;
            data += take;
            n -= take;
        }
    }

    void bytes(const QByteArray& b) { bytes(b.constData(), b.size()); }

    void zeros(qsizetype n)
    {
        while (n > 0) {
            const qsizetype take = std::min(n, free());
            std::memset(m_buffer.get() + m_used, 0, static_cast<size_t>(take));
            m_used += take;
            n -= take;
        }
    }

    // n characters of a string in BIFF8 form, split where the buffer is full.
    void chars(const QChar* s, qsizetype n, bool wide)
    {
        const qsizetype size = wide ? 2 : 1;
        while (n > 0) {
            if (free() < size)
                flush(); // room for one whole character at least
            const qsizetype take = std::min(n, free() / size);
            copyChars(m_buffer.get() + m_used, s, take, wide);
            m_used += take * size;
            s += take;
            n -= take;
        }
    }

    bool finish()
    {
        flush();
        return m_ok;
    }

private:
    static constexpr qsizetype kBufferBytes = qsizetype{256} << 10;

    // Room left in the buffer, flushing it first when it is full.
    qsizetype free()
    {
        if (m_used == kBufferBytes)
            flush();
        return kBufferBytes - m_used;
    }

    void flush()
    {
        if (m_ok && m_used > 0)
            m_ok = m_device.write(m_buffer.get(), m_used) == m_used;
        m_used = 0;
    }

    QIODevice& m_device;
    std::unique_ptr<char[]> m_buffer;
    qsizetype m_used = 0;
    bool m_ok = true;
};

// Every non-empty text of the sheet in cell order. Each is an entry of the
// shared string table of its own: the table need not share equal texts, and
// hashing each cell would cost more than the bytes saved.
template<typename Each>
void forEachText(const TextSheet& sheet, Each each)
{
    for (const QStringList& row : sheet.rows) {
        for (const QString& text : row) {
            if (!text.isEmpty())
                each(text);
        }
    }
}

// The shared string table with its CONTINUE records: a string that does not
// fit the rest of a record goes on in the next one, which starts with the
// string's character-size flag again. A record's header (its size) comes
// before its data, so the table is laid out twice: measured first, which
// keeps each record's size and each string's character size, then written.
class StringTable
{
public:
    StringTable(const TextSheet& sheet, uint32_t count) : m_sheet(sheet), m_count(count)
    {
        m_wide.reserve(count);
        layout<false>(nullptr);
    }

    // The records with their headers.
    qsizetype bytes() const
    {
        qsizetype total = 0;
        for (const qsizetype data : m_records)
            total += 4 + data;
        return total;
    }

    void write(Output& out) { layout<true>(&out); }

private:
    template<bool Write>
    void layout(Output* out)
    {
        qsizetype used = 0;
        qsizetype record = 0;
        size_t string = 0;
        const auto begin = [&](uint16_t type) {
            if constexpr (Write) {
                out->put16(type);
                out->put16(static_cast<uint16_t>(m_records[record]));
            }
            used = 0;
        };
        const auto next = [&] {
            if constexpr (!Write)
                m_records.append(used);
            ++record;
            begin(0x003C);
        };
        begin(0x00FC);
        if constexpr (Write) {
            out->put32(m_count);
            out->put32(m_count);
        }
        used = 8;
        forEachText(m_sheet, [&](const QString& s) {
            bool wide = false;
            if constexpr (Write) {
                wide = m_wide[string++];
            } else {
                wide = !fitsLatin1(s);
                m_wide.push_back(wide);
            }
            const qsizetype charSize = wide ? 2 : 1;
            // The length and flags never stand apart from the first character.
            if (kMaxRecordData - used < 3 + charSize)
                next();
            const qsizetype n = s.size();
            if (used + 3 + n * charSize <= kMaxRecordData) {
                // The whole string in this record: the common case, laid out at once.
                if constexpr (Write) {
                    char* p = out->room(3 + n * charSize);
                    p[0] = static_cast<char>(n & 0xFF);
                    p[1] = static_cast<char>((n >> 8) & 0xFF);
                    p[2] = wide ? 1 : 0;
                    copyChars(p + 3, s.constData(), n, wide);
                }
                used += 3 + n * charSize;
                return;
            }
            if constexpr (Write) {
                out->put16(static_cast<uint16_t>(n));
                out->put8(wide ? 1 : 0);
            }
            used += 3;
            qsizetype done = 0;
            while (done < n) {
                const qsizetype room = (kMaxRecordData - used) / charSize;
                if (room == 0) {
                    next();
                    if constexpr (Write)
                        out->put8(wide ? 1 : 0);
                    used = 1;
                    continue;
                }
                const qsizetype part = std::min(room, n - done);
                if constexpr (Write)
                    out->chars(s.constData() + done, part, wide);
                used += part * charSize;
                done += part;
            }
        });
        if constexpr (!Write)
            m_records.append(used);
    }

    const TextSheet& m_sheet;
    const uint32_t m_count;
    std::vector<bool> m_wide; // per string, in table order
    QList<qsizetype> m_records;
};

constexpr qsizetype kBlankBytes = 10; // BLANK: header, row, column, XF
constexpr qsizetype kLabelBytes = 14; // LABELSST: the same and the string's index

// The cells: BLANK for an empty text (as typing nothing in the cell leaves
// it; it keeps its text format), else LABELSST of the next shared string.
void writeCells(Output& out, const TextSheet& sheet, const std::function<void(int)>& progress)
{
    uint32_t sst = 0;
    for (qsizetype r = 0; r < sheet.rows.size() && out.ok(); ++r) {
        const QStringList& row = sheet.rows.at(r);
        const uint16_t rw = static_cast<uint16_t>(sheet.firstRow + r);
        for (qsizetype c = 0; c < row.size(); ++c) {
            const bool empty = row.at(c).isEmpty();
            const uint16_t col = static_cast<uint16_t>(sheet.firstCol + c);
            auto* p = reinterpret_cast<unsigned char*>(out.room(empty ? kBlankBytes : kLabelBytes));
            p[0] = empty ? 0x01 : 0xFD;
            p[1] = empty ? 0x02 : 0x00;
            p[2] = empty ? 6 : 10;
            p[3] = 0;
            p[4] = static_cast<unsigned char>(rw & 0xFF);
            p[5] = static_cast<unsigned char>(rw >> 8);
            p[6] = static_cast<unsigned char>(col & 0xFF);
            p[7] = static_cast<unsigned char>(col >> 8);
            p[8] = static_cast<unsigned char>(kTextXf & 0xFF);
            p[9] = static_cast<unsigned char>(kTextXf >> 8);
            if (!empty) {
                p[10] = static_cast<unsigned char>(sst & 0xFF);
                p[11] = static_cast<unsigned char>((sst >> 8) & 0xFF);
                p[12] = static_cast<unsigned char>((sst >> 16) & 0xFF);
                p[13] = static_cast<unsigned char>(sst >> 24);
                ++sst;
            }
        }
        if (progress)
            progress(static_cast<int>(r));
    }
}

// The workbook stream measured before a byte of it is written: the small
// records laid out, the string table measured, the cells counted.
struct StreamParts
{
    QByteArray globals; // up to the sheet's BOUNDSHEET, its offset set
    uint32_t strings = 0;
    std::optional<StringTable> table;
    QByteArray sheetHead; // the sheet's BOF to WINDOW2
    qsizetype cellBytes = 0;
    qsizetype size = 0; // the whole stream: globals, strings, EOF, sheet, cells, EOF
};

constexpr qsizetype kEofBytes = 4;

// The stream: globals (with the string table) and then the sheet; nullopt
// when the rows do not fit one sheet.
std::optional<StreamParts> streamParts(const TextSheet& sheet)
{
    const qsizetype rowCount = sheet.rows.size();
    qsizetype colCount = 0;
    StreamParts parts;
    for (const QStringList& row : sheet.rows) {
        colCount = std::max(colCount, row.size());
        for (const QString& text : row) {
            if (text.isEmpty()) {
                parts.cellBytes += kBlankBytes;
            } else {
                parts.cellBytes += kLabelBytes;
                ++parts.strings;
            }
        }
    }
    if (sheet.firstRow < 0 || sheet.firstCol < 0 || sheet.firstRow + rowCount > kMaxRows
        || sheet.firstCol + colCount > kMaxCols)
        return std::nullopt;

    QByteArray& globals = parts.globals;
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
    parts.table.emplace(sheet, parts.strings);
    const qsizetype sheetAt = globals.size() + parts.table->bytes() + kEofBytes;
    for (int i = 0; i < 4; ++i)
        globals[boundSheetAt + i] = static_cast<char>((static_cast<uint32_t>(sheetAt) >> (8 * i)) & 0xFF);

    QByteArray& out = parts.sheetHead;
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
    parts.size = sheetAt + out.size() + parts.cellBytes + kEofBytes;
    return parts;
}

// The workbook stream itself, in file order.
void writeStream(Output& out, const TextSheet& sheet, StreamParts& parts, const std::function<void(int)>& progress)
{
    out.bytes(parts.globals);
    parts.table->write(out);
    out.put16(0x000A); // EOF
    out.put16(0);
    out.bytes(parts.sheetHead);
    writeCells(out, sheet, progress);
    out.put16(0x000A);
    out.put16(0);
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

// The compound file around the stream: the stream's sectors first, then the
// FAT, its DIFAT sectors when the FAT outgrows the header, and the directory.
bool writeCompoundFile(Output& out, const TextSheet& sheet, StreamParts& parts,
                       const std::function<void(int)>& progress)
{
    // A smaller stream would have to live in the mini stream; the padding
    // after the workbook's last EOF record is not read.
    const qsizetype padding = std::max<qsizetype>(0, kMiniCutoff - parts.size);
    const qsizetype size = parts.size + padding;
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
    out.bytes(header);

    writeStream(out, sheet, parts, progress);
    out.zeros(padding + dataSectors * kSector - size);

    for (qsizetype i = 0; i < dataSectors; ++i)
        out.put32(i + 1 < dataSectors ? static_cast<uint32_t>(i + 1) : kEndOfChain);
    for (qsizetype i = 0; i < fatSectors; ++i)
        out.put32(kFatSector);
    for (qsizetype i = 0; i < difatSectors; ++i)
        out.put32(kDifatSector);
    out.put32(kEndOfChain);
    for (qsizetype i = dataSectors + fatSectors + difatSectors + 1; i < fatSectors * perSector; ++i)
        out.put32(kFreeSector);

    for (qsizetype d = 0; d < difatSectors; ++d) {
        for (qsizetype i = 0; i < perSector - 1; ++i) {
            const qsizetype fatNumber = 109 + d * (perSector - 1) + i;
            out.put32(fatNumber < fatSectors ? firstFat + static_cast<uint32_t>(fatNumber) : kFreeSector);
        }
        out.put32(d + 1 < difatSectors ? firstDifat + static_cast<uint32_t>(d + 1) : kEndOfChain);
    }

    QByteArray directory;
    directoryEntry(directory, u"Root Entry"_s, 5, 1, kEndOfChain, 0);
    directoryEntry(directory, u"Workbook"_s, 2, kFreeSector, 0, streamSize);
    directoryEntry(directory, {}, 0, kFreeSector, 0, 0);
    directoryEntry(directory, {}, 0, kFreeSector, 0, 0);
    out.bytes(directory);
    return out.finish();
}

} // namespace

bool writeTextWorkbook(QIODevice& out, const TextSheet& sheet, const std::function<void(int)>& progress)
{
    std::optional<StreamParts> parts = streamParts(sheet);
    if (!parts)
        return false;
    Output output(out);
    return writeCompoundFile(output, sheet, *parts, progress);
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
