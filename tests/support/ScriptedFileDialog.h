#pragma once

#include "platform/FileDialog.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace velto::test {

// Answers file dialogs from a queue of scripted answers, in order, and keeps
// every request. A dialog nobody scripted fails the test and is cancelled;
// answers left unused fail the test when the dialog goes.
class ScriptedFileDialog final : public platform::FileDialogSink
{
public:
    enum class Kind { Save, Open, Folder };
    struct Request : platform::FileDialogRequest
    {
        Kind kind = Kind::Save;
    };

    ScriptedFileDialog() = default;
    ~ScriptedFileDialog() override;
    ScriptedFileDialog(const ScriptedFileDialog&) = delete;
    ScriptedFileDialog& operator=(const ScriptedFileDialog&) = delete;

    // The answer of the next dialog: the chosen path or folder.
    void answer(const QString& path) { m_script.append(path); }
    // The next dialog is cancelled.
    void cancel() { m_script.append(QString()); }
    // Answers every dialog the script leaves unanswered instead of failing
    // the test (a walk over screens that cannot know their dialogs).
    void answerEveryOther(std::function<QString(const Request&)> answer) { m_standing = std::move(answer); }
    int unanswered() const { return static_cast<int>(m_script.size()); }

    QString saveFile(const platform::FileDialogRequest& request) override;
    QString openFile(const platform::FileDialogRequest& request) override;
    QString chooseFolder(const platform::FileDialogRequest& request) override;

    QList<Request> requests;

private:
    QString next(Kind kind, const platform::FileDialogRequest& request);

    QStringList m_script;
    std::function<QString(const Request&)> m_standing;
};

} // namespace velto::test
