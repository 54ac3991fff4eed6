#pragma once

#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWebEngineView;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::donations {

// The legal-basis panel of the donation receipt screen: the catalogue of legal
// bases, the client's choice, its store and the help page. Hidden when made;
// the screen places it over itself and raises it.
class LegalBasisPanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LegalBasisPanel)

public:
    explicit LegalBasisPanel(core::AppContext& context, QWidget* parent);

    // Refills the panel from the catalogue and the client's stored choice,
    // then opens it when hidden and closes it when shown.
    void toggle();

    // btn_ordinance_setting: stores the choice.
    void saveLegalBasis();

    // The help page's browser; made on the first toggle (none before).
    QWebEngineView* helpView() const { return m_help; }

Q_SIGNALS:
    // After a successful store of the chosen legal basis.
    void stored(const QString& code, const QString& text);

private:
    void pickLegalBasis(int index);

    core::AppContext& m_context;
    QComboBox* m_catalogue = nullptr;
    QLabel* m_code = nullptr;
    QLineEdit* m_text = nullptr;
    QPushButton* m_store = nullptr;
    QVBoxLayout* m_helpArea = nullptr;
    QWebEngineView* m_help = nullptr;
};

} // namespace velto::donations
