#include "platform/BiffFormulas.h"

#include "platform/SheetReader.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cstring>

using namespace Qt::StringLiterals;

namespace velto::platform {

namespace {

constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFreeSector = 0xFFFFFFFF;

uint16_t u16(const QByteArray& b, qsizetype at)
{
    if (at < 0 || at + 2 > b.size())
        return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t u32(const QByteArray& b, qsizetype at)
{
    if (at < 0 || at + 4 > b.size())
        return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16)
           | (static_cast<uint32_t>(p[3]) << 24);
}

// A compound file (the OLE2 container of a .xls) held in memory: just enough
// of it to take one stream out by name.
class CompoundFile final
{
public:
    explicit CompoundFile(QByteArray bytes) : m_bytes(std::move(bytes)) {}

    std::optional<QByteArray> stream(const QString& wanted)
    {
        static const char kSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
        if (m_bytes.size() < 512 || std::memcmp(m_bytes.constData(), kSignature, 8) != 0)
            return std::nullopt;
        const uint16_t shift = u16(m_bytes, 0x1E);
        const uint16_t miniShift = u16(m_bytes, 0x20);
        if (shift < 7 || shift > 16 || miniShift > shift)
            return std::nullopt;
        m_sectorSize = qsizetype(1) << shift;
        const qsizetype miniSize = qsizetype(1) << miniShift;
        if (!readFat())
            return std::nullopt;
        const std::optional<QByteArray> directory = chain(u32(m_bytes, 0x30), -1);
        if (!directory)
            return std::nullopt;
        const uint32_t cutoff = u32(m_bytes, 0x38);
        QByteArray rootStream;
        bool rootRead = false;
        for (qsizetype at = 0; at + 128 <= directory->size(); at += 128) {
            const uint16_t nameBytes = u16(*directory, at + 0x40);
            const int type = static_cast<unsigned char>(directory->at(at + 0x42));
            const uint32_t start = u32(*directory, at + 0x74);
            const uint32_t size = u32(*directory, at + 0x78);
            if (type == 5 && !rootRead) {
                const std::optional<QByteArray> root = chain(start, size);
                if (!root)
                    return std::nullopt;
                rootStream = *root;
                rootRead = true;
                continue;
            }
            if (type != 2 || nameBytes < 2 || nameBytes > 64)
                continue;
            const QString name =
                QString::fromUtf16(reinterpret_cast<const char16_t*>(directory->constData() + at), nameBytes / 2 - 1);
            if (name.compare(wanted, Qt::CaseInsensitive) != 0)
                continue;
            if (size >= cutoff)
                return chain(start, size);
            // A small stream lives in the root's mini stream, in mini sectors.
            const std::optional<QByteArray> miniFat = chain(u32(m_bytes, 0x3C), -1);
            if (!miniFat || !rootRead)
                return std::nullopt;
            QByteArray out;
            uint32_t sector = start;
            // A chain longer than the root stream has mini sectors loops.
            qsizetype guard = std::min(miniFat->size() / 4, rootStream.size() / miniSize) + 1;
            while (sector != kEndOfChain && out.size() < size) {
                // Counted in 64 bits: the free-sector mark 0xFFFFFFFF plus one
                // would wrap to 0 and pass as a sector inside the root stream.
                const qsizetype offset = qsizetype(sector) * miniSize;
                if (--guard < 0 || offset + miniSize > rootStream.size())
                    return std::nullopt;
                out.append(rootStream.constData() + offset, miniSize);
                sector = u32(*miniFat, sector * 4);
            }
            if (out.size() < size)
                return std::nullopt;
            out.truncate(size);
            return out;
        }
        return std::nullopt;
    }

private:
    const char* sectorAt(uint32_t sector) const
    {
        const qsizetype offset = (qsizetype(sector) + 1) * m_sectorSize;
        if (sector >= 0xFFFFFFFA || offset + m_sectorSize > m_bytes.size())
            return nullptr;
        return m_bytes.constData() + offset;
    }

    bool readFat()
    {
        QList<uint32_t> fatSectors;
        const uint32_t fatCount = u32(m_bytes, 0x2C);
        for (int i = 0; i < 109 && uint32_t(fatSectors.size()) < fatCount; ++i)
            fatSectors.append(u32(m_bytes, 0x4C + i * 4));
        uint32_t difat = u32(m_bytes, 0x44);
        qsizetype guard = m_bytes.size() / m_sectorSize + 1;
        const int perDifat = static_cast<int>(m_sectorSize / 4) - 1;
        while (uint32_t(fatSectors.size()) < fatCount && difat != kEndOfChain && difat != kFreeSector) {
            const char* s = sectorAt(difat);
            if (!s || --guard < 0)
                return false;
            const QByteArray block = QByteArray::fromRawData(s, m_sectorSize);
            for (int i = 0; i < perDifat && uint32_t(fatSectors.size()) < fatCount; ++i)
                fatSectors.append(u32(block, i * 4));
            difat = u32(block, perDifat * 4);
        }
        m_fat.reserve(fatSectors.size() * m_sectorSize);
        for (const uint32_t sector : std::as_const(fatSectors)) {
            const char* s = sectorAt(sector);
            if (!s)
                return false;
            m_fat.append(s, m_sectorSize);
        }
        return true;
    }

    // The bytes of a chain of sectors; size -1 reads the whole chain.
    std::optional<QByteArray> chain(uint32_t start, qint64 size) const
    {
        QByteArray out;
        // A stream is never longer than the file: its size as written may be.
        if (size > 0)
            out.reserve(std::min<qint64>(size, m_bytes.size()));
        uint32_t sector = start;
        // A chain longer than the file has sectors loops: the FAT may list a
        // sector many times over and so have far more entries than that.
        qsizetype guard = std::min(m_fat.size() / 4, m_bytes.size() / m_sectorSize) + 1;
        while (sector != kEndOfChain && sector != kFreeSector && (size < 0 || out.size() < size)) {
            const char* s = sectorAt(sector);
            if (!s || --guard < 0)
                return std::nullopt;
            out.append(s, m_sectorSize);
            sector = u32(m_fat, qsizetype(sector) * 4);
        }
        if (size >= 0) {
            if (out.size() < size)
                return std::nullopt;
            out.truncate(size);
        }
        return out;
    }

    QByteArray m_bytes;
    QByteArray m_fat;
    qsizetype m_sectorSize = 512;
};

// One BIFF record of the workbook stream.
struct Record
{
    uint16_t id = 0;
    qsizetype data = 0; // offset of its data
    uint16_t size = 0;
};

class RecordWalk final
{
public:
    RecordWalk(const QByteArray& stream, qsizetype at) : m_s(&stream), m_at(at) {}
    bool next(Record& r)
    {
        if (m_at + 4 > m_s->size())
            return false;
        // A record cut off by the stream's end is none: r is left as it was,
        // as callers look at the last record read after a false.
        const uint16_t size = u16(*m_s, m_at + 2);
        if (m_at + 4 + size > m_s->size())
            return false;
        r.id = u16(*m_s, m_at);
        r.size = size;
        r.data = m_at + 4;
        m_at = r.data + r.size;
        return true;
    }
    qsizetype position() const { return m_at; }

private:
    const QByteArray* m_s;
    qsizetype m_at;
};

// Characters of a BIFF8 string: 8-bit (compressed) or UTF-16.
QString biffChars(const QByteArray& s, qsizetype at, qsizetype count, bool wide, qsizetype end)
{
    if (wide) {
        count = std::min(count, (end - at) / 2);
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(s.constData() + at), count);
    }
    count = std::min(count, end - at);
    return QString::fromLatin1(s.constData() + at, count);
}

// The STRING record of a formula's text result, with its CONTINUE records.
QString stringResult(const QByteArray& s, RecordWalk& walk, const Record& string)
{
    const qsizetype end = string.data + string.size;
    const qsizetype count = u16(s, string.data);
    bool wide = (static_cast<unsigned char>(s.at(string.data + 2)) & 1) != 0;
    QString text = biffChars(s, string.data + 3, count, wide, end);
    Record more;
    RecordWalk peek = walk;
    while (text.size() < count && peek.next(more) && more.id == 0x003C && more.size > 0) {
        wide = (static_cast<unsigned char>(s.at(more.data)) & 1) != 0;
        text += biffChars(s, more.data + 1, count - text.size(), wide, more.data + more.size);
        walk = peek;
    }
    return text;
}

} // namespace

std::optional<QHash<uint64_t, QString>> readFormulaResults(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    CompoundFile container(file.readAll());
    const std::optional<QByteArray> book = container.stream(u"Workbook"_s);
    if (!book)
        return std::nullopt;
    const QByteArray& s = *book;

    // Globals: the sheet's BOUNDSHEET record gives where its records start.
    RecordWalk globals(s, 0);
    Record r;
    qsizetype sheetAt = -1;
    while (sheetAt < 0 && globals.next(r) && r.id != 0x000A) {
        if (r.id == 0x002F) // FILEPASS: the rest is obfuscated
            return std::nullopt;
        if (r.id != 0x0085 || r.size < 8)
            continue;
        const qsizetype count = static_cast<unsigned char>(s.at(r.data + 6));
        const bool wide = (static_cast<unsigned char>(s.at(r.data + 7)) & 1) != 0;
        const QString name = biffChars(s, r.data + 8, count, wide, r.data + r.size);
        if (name.compare(u"sheet1"_s, Qt::CaseInsensitive) == 0)
            sheetAt = u32(s, r.data);
    }
    if (sheetAt < 0 || sheetAt >= s.size())
        return std::nullopt;

    QHash<uint64_t, QString> results;
    RecordWalk sheet(s, sheetAt);
    if (!sheet.next(r) || r.id != 0x0809) // the sheet's BOF
        return std::nullopt;
    while (sheet.next(r) && r.id != 0x000A) {
        if (r.id != 0x0006 || r.size < 14)
            continue;
        const uint64_t key = formulaKey(u16(s, r.data), u16(s, r.data + 2));
        const qsizetype result = r.data + 6;
        if (u16(s, result + 6) != 0xFFFF) {
            double value = 0;
            std::memcpy(&value, s.constData() + result, sizeof value);
            results.insert(key, sheetNumberText(value));
            continue;
        }
        switch (static_cast<unsigned char>(s.at(result))) {
        case 0: { // a text, in the STRING record after it (shared-formula records may stand between)
            QString text;
            RecordWalk look = sheet;
            Record next;
            while (look.next(next) && (next.id == 0x04BC || next.id == 0x0221 || next.id == 0x0036)) {
            }
            if (next.id == 0x0207 && next.size >= 3) {
                text = stringResult(s, look, next);
                sheet = look;
            }
            results.insert(key, text);
            break;
        }
        case 1:
            results.insert(key, s.at(result + 2) ? u"1"_s : u"0"_s);
            break;
        default: // an error, or an empty text
            results.insert(key, QString());
            break;
        }
    }
    return results;
}

} // namespace velto::platform
