#pragma once

#include <QString>
#include <QWidget>

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::donations {

// The legal-basis panel (Pic_ordinancepopup) of the donation receipt screen:
// the catalogue of legal bases, the chosen one, its store and the help page.
// Hidden when made; the screen places it over itself and raises it.
class LegalBasisPanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LegalBasisPanel)

public:
    explicit LegalBasisPanel(core::AppContext& context, QWidget* parent);

    // Opens the panel when hidden, closes it when shown.
    void toggle();

Q_SIGNALS:
    // After a successful store of the chosen legal basis.
    void stored(const QString& code, const QString& text);

private:
    core::AppContext& context_;
};

} // namespace velto::donations
