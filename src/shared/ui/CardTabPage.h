#pragma once

#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace velto::shared {

// A tab page of the customer card, as the card asks it when it comes back to
// the front after another screen. The card reads its member again only when
// no page holds a change of the user's, and then the page in view reads its
// data again without losing what the user chose.
class CardTabPage
{
public:
    virtual ~CardTabPage() = default;
    // A box, list choice, option, tick or grid cell of the page holds
    // something the user changed since the page last read its data.
    virtual bool holdsUserChanges() const = 0;
    // The page's data read again for the return to the front: the row and the
    // item the user chose stay chosen, and no box is shown.
    virtual void readAgainQuietly() = 0;
};

// What the input controls under page show: the texts of its boxes, the choice
// of each list, its date and time boxes, options and check boxes, the ticks of
// its check lists and the cells of its grids, hidden ones too. Only compared:
// two calls differ when a control shows something else. The inner parts of a
// control and windows opened from the page are not read.
QStringList shownInputs(const QWidget* page);

// What a page showed when it last read its data, to tell the user's changes from it.
class ReadInputs
{
public:
    explicit ReadInputs(std::function<QStringList()> shown) : m_shown(std::move(shown)) {}

    // After a read: what the page shows now is its data, not a change.
    void take() { m_read = m_shown(); }
    // The page shows something else than at the last take; never before the first.
    bool changed() const { return m_read && *m_read != m_shown(); }

private:
    std::function<QStringList()> m_shown;
    std::optional<QStringList> m_read;
};

} // namespace velto::shared
