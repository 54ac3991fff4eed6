#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace velto::core {

// A static, read-only snapshot of a query's result: the row count is known
// and the cursor moves both ways. Values come back as QVariant: NULL as a null
// QVariant, integers as qlonglong (an unsigned BIGINT past its range as
// qulonglong), DECIMAL without places as qlonglong when it fits and as its text
// otherwise, DECIMAL with places as its text ("12.50"), floating point as
// double, text as QString, dates and times as the server's text
// ("2024-02-29", "2024-02-29 13:05:00"), binary as QByteArray.
class Recordset final
{
public:
    // Asked for before OpenRecordset by screens that sort the rows themselves.
    bool ClientSide = false;

    bool isOpen() const { return m_open; }
    void close();

    int RecordCount() const { return static_cast<int>(m_rows.size()); }
    int fieldCount() const { return static_cast<int>(m_fields.size()); }
    QString fieldName(int i) const { return m_fields.value(i); }
    int fieldIndex(const QString& name) const; // -1 when there is no such field (case-insensitive)

    bool EOF_() const { return m_pos >= RecordCount(); }
    bool BOF() const { return m_pos < 0 || RecordCount() == 0; }
    int AbsolutePosition() const { return m_pos; }
    void MoveFirst() { m_pos = 0; }
    void MoveLast() { m_pos = RecordCount() - 1; }
    void MoveNext()
    {
        if (m_pos < RecordCount())
            ++m_pos;
    }
    void MovePrevious()
    {
        if (m_pos >= 0)
            --m_pos;
    }
    void Move(int row) { m_pos = row; }

    // The current row's values; a field that does not exist or a cursor off
    // the rows gives a null QVariant.
    QVariant value(int field) const;
    QVariant value(const QString& field) const;
    bool isNull(int field) const { return value(field).isNull(); }
    bool isNull(const QString& field) const { return value(field).isNull(); }
    // Text of a value with NULL as empty text.
    QString text(int field) const { return value(field).toString(); }
    QString text(const QString& field) const { return value(field).toString(); }
    qlonglong number(int field) const { return value(field).toLongLong(); }
    qlonglong number(const QString& field) const { return value(field).toLongLong(); }

    // Client-side sort of the rows by one field; numbers sort as numbers.
    void sort(int field, bool ascending = true);

    const QList<QVariant>& row(int i) const { return m_rows[i]; }

    // Filled by the query core.
    void reset(QStringList fields, QList<QList<QVariant>> rows);

private:
    QStringList m_fields;
    QList<QList<QVariant>> m_rows;
    int m_pos = 0;
    bool m_open = false;
};

} // namespace velto::core
