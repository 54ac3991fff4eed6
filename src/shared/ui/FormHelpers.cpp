#include "shared/ui/FormHelpers.h"

#include "platform/FileDialog.h"
#include "platform/Paths.h"
#include "platform/ui/UiYield.h"
#include "core/AppContext.h"
#include "shared/ByteString.h"
#include "shared/FormHelpers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWindow>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace velto::shared {

namespace {

void pressKey(int key)
{
    QWidget* target = QApplication::focusWidget();
    if (target) {
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
    }
    platform::UiYield yield({});
    yield();
}

} // namespace

void NudgeCaret()
{
    // Synthetic keys bypass the input method, so a half-composed Hangul
    // syllable is committed first; the key presses then run as the screens expect.
    if (QInputMethod* im = QGuiApplication::inputMethod())
        im->commit();
    pressKey(Qt::Key_Right);
    pressKey(Qt::Key_Left);
}

QString BrowseFolderInto(core::AppContext& context, QLineEdit* folderBox)
{
    const QString start =
        folderPickerStart(folderBox ? folderBox->text() : QString(), platform::dataRoot(context.install()));
    platform::FileDialogRequest request;
    request.folder = start;
    request.title = u"대상 폴더를 선택 하십시오."_s;
    const QString chosen = context.fileDialogs().chooseFolder(request);
    if (!chosen.isEmpty() && folderBox) {
        // As the system gives a folder: no trailing separator except for the root.
        folderBox->setText(QDir::cleanPath(chosen));
    }
    return start;
}

void FitDropDownToValues(QComboBox* combo)
{
    constexpr int kLimit = 300;
    int width = combo->width() - 1;
    for (int i = 1; i < combo->count(); ++i)
        width = std::max(width, static_cast<int>(ByteLength(combo->itemText(i)) * 8 - 10));
    combo->view()->setMinimumWidth(std::min(width, kLimit));
}

} // namespace velto::shared
