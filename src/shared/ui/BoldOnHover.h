#pragma once

#include <QObject>

class QWidget;

namespace velto::shared {

// The search buttons' caption turns bold while the pointer is over them.
class BoldOnHover final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BoldOnHover)

public:
    // Watches button; owned by it.
    static void install(QWidget* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit BoldOnHover(QObject* parent) : QObject(parent) {}
};

} // namespace velto::shared
