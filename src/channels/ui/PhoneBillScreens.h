#pragma once

#include "channels/ui/FileScreenFrame.h"

namespace velto::channels {

// The phone-bill screens share the file-screen frame and differ only in their
// list, detail and exports; each is small, so they stand together here.

// The phone-bill members: the PHN13 registration files with their results and
// lines. It makes the phone-bill tables when it opens.
class PhoneMemberScreen final : public FileScreenFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PhoneMemberScreen)

public:
    explicit PhoneMemberScreen(core::AppContext& context, QWidget* parent = nullptr);
    ~PhoneMemberScreen() override;

protected:
    void loadList(const QDate& from, const QDate& to) override;
    void loadDetail(int row) override;
    void exportList() override;
    void exportDetail() override;
};

// The phone-bill approvals: the PHN21 approval files with their amounts, fees
// and results.
class PhoneApprovalScreen final : public FileScreenFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PhoneApprovalScreen)

public:
    explicit PhoneApprovalScreen(core::AppContext& context, QWidget* parent = nullptr);
    ~PhoneApprovalScreen() override;

protected:
    void loadList(const QDate& from, const QDate& to) override;
    void loadDetail(int row) override;
    void exportList() override;
    void exportDetail() override;
};

// The phone-bill collections: the collections per day with fee and net
// amount, and one day's collections member by member.
class PhoneCollectionScreen final : public FileScreenFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PhoneCollectionScreen)

public:
    explicit PhoneCollectionScreen(core::AppContext& context, QWidget* parent = nullptr);
    ~PhoneCollectionScreen() override;

protected:
    void loadList(const QDate& from, const QDate& to) override;
    void loadDetail(int row) override;
    void exportList() override;
    void exportDetail() override;
};

} // namespace velto::channels
