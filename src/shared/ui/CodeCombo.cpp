#include "shared/ui/CodeCombo.h"

#include "shared/CodeLists.h"

#include <QComboBox>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;

namespace velto::shared {

namespace {

constexpr const char* kTag = "Tag";

void fill(QComboBox* combo, const QString& firstItem, const QList<CodeEntry>& entries)
{
    {
        // Clearing and adding entries selects nothing for the user: Qt would
        // select the first entry added (and run the screen's handler for it,
        // even when a lone entry is then left unselected), so the entries go
        // in quietly and only the final choice below is announced.
        const QSignalBlocker quiet(combo);
        combo->clear();
        if (!firstItem.isEmpty())
            combo->addItem(firstItem, 0);
        for (const CodeEntry& e : entries)
            combo->addItem(e.text, e.code);
        combo->setCurrentIndex(-1);
    }
    // A lone entry is not chosen for the user.
    if (combo->count() > 1)
        combo->setCurrentIndex(0);
}

} // namespace

core::Result<void> FillClientCodeCombo(core::Database& db, QComboBox* combo, const QString& combodivide, bool withAll)
{
    const core::Result<QList<CodeEntry>> entries = ReadClientCodeList(db, combodivide);
    if (!entries)
        return core::Failure{entries.error()};
    fill(combo, withAll ? u"전체"_s : QString(), *entries);
    return {};
}

void FillCentralCodeCombo(core::Database& db, QComboBox* combo, const QString& combodivide, const QString& firstItem)
{
    fill(combo, firstItem, ReadCentralCodeList(db, combodivide));
}

void SelectComboByData(QComboBox* combo, const QString& code)
{
    if (combo->count() == 0)
        return;
    if (code.isEmpty()) {
        combo->setCurrentIndex(0);
        return;
    }
    combo->setProperty(kTag, code);
    const auto number = codeNumber(code);
    if (!number)
        return;
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemData(i).toLongLong() == *number)
            combo->setCurrentIndex(i);
    }
}

void SelectComboByText(QComboBox* combo, const QString& text)
{
    if (combo->count() == 0)
        return;
    if (text.isEmpty()) {
        combo->setCurrentIndex(0);
        return;
    }
    combo->setProperty(kTag, text);
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i) == text)
            combo->setCurrentIndex(i);
    }
}

} // namespace velto::shared
