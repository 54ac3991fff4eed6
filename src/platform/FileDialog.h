#pragma once

#include <QString>

namespace velto::platform {

// What a file dialog is asked: the folder it opens in, its title, the filter
// in the "description|pattern|description|pattern" form the screens write,
// and the proposed file name.
struct FileDialogRequest
{
    QString folder;
    QString title;
    QString filter;
    QString fileName;
};

// Where file dialogs go. The program hands its context a Qt implementation;
// tests hand theirs one that answers from a script.
class FileDialogSink
{
public:
    virtual ~FileDialogSink() = default;
    // The chosen full path, or empty text when the user cancelled.
    virtual QString saveFile(const FileDialogRequest& request) = 0;
    virtual QString openFile(const FileDialogRequest& request) = 0;
    // The chosen folder (folder: where it opens), or empty text when the user
    // cancelled. A sink that offers no folders answers as cancelled.
    virtual QString chooseFolder(const FileDialogRequest& request)
    {
        Q_UNUSED(request);
        return {};
    }
};

// For a program without windows: every dialog answers as cancelled.
class NoFileDialogs final : public FileDialogSink
{
public:
    QString saveFile(const FileDialogRequest& request) override
    {
        Q_UNUSED(request);
        return {};
    }
    QString openFile(const FileDialogRequest& request) override
    {
        Q_UNUSED(request);
        return {};
    }
};

} // namespace velto::platform
