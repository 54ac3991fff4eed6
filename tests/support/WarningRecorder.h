#pragma once

#include <QStringList>

namespace velto::test {

// Keeps the warnings logged while it lives, for a test that checks what a
// handler logged when it passed over a failure. One at a time.
class WarningRecorder final
{
public:
    WarningRecorder();
    ~WarningRecorder();
    WarningRecorder(const WarningRecorder&) = delete;
    WarningRecorder& operator=(const WarningRecorder&) = delete;

    // The texts of the warnings of one logging category, oldest first.
    QStringList of(const char* category) const;

private:
    struct Entry
    {
        QString category;
        QString text;
    };
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text);

    QList<Entry> m_entries;
    QtMessageHandler m_previous = nullptr;
};

} // namespace velto::test
