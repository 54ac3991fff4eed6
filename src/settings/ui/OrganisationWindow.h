#pragma once

#include <QWidget>

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::platform {
class FlexGrid;
} // namespace velto::platform

namespace velto::settings {

// The organisation "조직 정보 (지사/대리점)": the client's branches above and the
// agencies of the clicked branch below, read-only, as far as the login may see.
class OrganisationWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrganisationWindow)

public:
    explicit OrganisationWindow(core::AppContext& context, QWidget* parent = nullptr);

    // The agencies of the branch in grid row row (nothing for a row below 1).
    void LoadAgencies(int row);

private:
    core::AppContext& m_context;
    platform::FlexGrid* m_branches = nullptr;
    platform::FlexGrid* m_agencies = nullptr;
};

} // namespace velto::settings
