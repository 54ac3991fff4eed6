#pragma once

#include "core/ScreenCatalogue.h"
#include "shared/ui/FileScreenParts.h"

#include <QString>

#include <functional>
#include <span>

class QWidget;

namespace velto::core {
class AppContext;
class ScreenOpener;
} // namespace velto::core

namespace velto::channels {
struct Listing;
} // namespace velto::channels

namespace velto::card {

// What the two card file screens, the member (registration) files and the
// withdrawal files, do alike. Without the card merchant id none
// of the exports runs.

// The file screen's controls, the detail with its one export button.
shared::FileScreenControls buildCardFileScreen(QWidget* screen, const shared::FileScreenTexts& texts);

// The files of the period (files of them in all) on the list, its first row
// current; with none, the detail emptied. False when there is no file.
bool showCardFiles(const shared::FileScreenControls& ui, const channels::Listing& list, qint64 files);

// The lines of a file on the detail under its heading.
void showCardDetail(const shared::FileScreenControls& ui, const QString& heading, const channels::Listing& lines);

// The export buttons: the file list's exported columns as listName, the
// detail under the name of the file in the list's row (column fileNameColumn).
void connectCardExports(core::AppContext& context, QWidget* screen, const shared::FileScreenControls& ui,
                        const QString& listName, std::span<const int> exported, int fileNameColumn);

// The support-mode rollback: the button opens the rollback screen, Ctrl+F10
// the same after the rollback password; the file list reloads after.
void connectCardRollback(core::AppContext& context, QWidget* screen, const shared::FileScreenControls& ui,
                         const std::function<core::ScreenOpener*()>& opener, core::ScreenId rollback,
                         const std::function<void()>& reload);

} // namespace velto::card
