#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

namespace velto::test {

platform::Answer MessageRecorder::show(const QString& title, const QString& text, platform::Buttons buttons,
                                       platform::Icon icon)
{
    m_entries.append({title, text, buttons, icon});
    if (buttons == platform::Buttons::Ok)
        return platform::Answer::Ok;
    if (m_script.isEmpty()) {
        ADD_FAILURE() << "unscripted prompt: " << text.toStdString();
        return platform::Answer::No;
    }
    return m_script.takeFirst();
}

QStringList MessageRecorder::texts() const
{
    QStringList out;
    for (const Entry& e : m_entries)
        out.append(e.text);
    return out;
}

void MessageRecorder::clear()
{
    m_entries.clear();
    m_script.clear();
}

} // namespace velto::test
