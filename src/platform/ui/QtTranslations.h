#pragma once

namespace velto::platform {

// Loads Qt's own Korean texts (the buttons and captions of its dialogs, such
// as the file dialogs' "저장"/"취소") into the running application. Answers
// false when the translation files are not installed; the program then goes
// on with Qt's English texts.
bool installQtTranslations();

} // namespace velto::platform
