/*
 * Seeds one client with a head office, a branch and an agency, plus a second client whose rows
 * clash with them, and deletes these company rows again on destruction. The constructor creates
 * the client database and leaves the session signed in as the head office. Tests then add members
 * and their postings to the client's own tables and switch logins, which changes session fields
 * but writes nothing to the database.
 */
#include "EtaxSeed.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace velto::test {

EtaxSeed::EtaxSeed(TestDatabase& db) : t(db)
{
    EXPECT_TRUE(t.connected());
    client = u"kelt_"_s + t.createClientDatabase();
    other = TestDatabase::uniqueClientNumber() + 500000;
    const QString n = t.session.ClientNumber;
    hqId = u"etaxhq"_s + n;
    branchId = u"etaxbr"_s + n;
    agencyId = u"etaxag"_s + n;
    const qlonglong me = t.session.CompanyIndex;
    // The three companies differ in their mail addresses: the head office has an admin_email but
    // an empty master_email, the branch has both, and the agency has neither.
    t.db.ExecuteSql(u"INSERT INTO dornsystem.admin_company (inx, id, company, company_number, master_name, address, "
                    u"addressdetail, business_condition, industry, master_email, admin_email) VALUES "
                    u"(?, ?, '벨토상사', '214-86-00001', '김대표', '서울 중구', '1층', '서비스', '소프트웨어', '', "
                    u"'admin@velto.kr')"_s,
                    {me, hqId});
    t.db.ExecuteSql(u"INSERT INTO dornsystem.company_branch (brinx, perinx, id, company, company_number, master_name, "
                    u"address, addressdetail, business_condition, industry, master_email, admin_email) VALUES "
                    u"(1, ?, ?, '부산지사', '605-81-00002', '박지사', '부산 중구', '2층', '도매', '잡화', "
                    u"'busan@velto.kr', 'x@velto.kr')"_s,
                    {me, branchId});
    t.db.ExecuteSql(u"INSERT INTO dornsystem.company_agency (aginx, rootinx, rootbrinx, id, company, company_number, "
                    u"master_name, address, addressdetail, business_condition, industry, master_email, admin_email) "
                    u"VALUES (1, ?, 1, ?, '해운대점', '617-01-00003', '최점장', '부산 해운대', '', '소매', '식품', "
                    u"'', '')"_s,
                    {me, agencyId});
    // Another client: the same branch number, and rows under our login ids.
    t.db.ExecuteSql(u"INSERT INTO dornsystem.admin_company (inx, id, company, company_number) VALUES "
                    u"(?, ?, '남의회사', '999-99-99999')"_s,
                    {other, branchId});
    // The ids are crossed: the other client's branch carries our head office's id, and its head
    // office our branch's id. A lookup by id alone, or by brinx 1 without perinx, could therefore
    // return 남의지사.
    t.db.ExecuteSql(u"INSERT INTO dornsystem.company_branch (brinx, perinx, id, company, company_number) VALUES "
                    u"(1, ?, ?, '남의지사', '888-88-88888')"_s,
                    {other, hqId});
    t.db.ExecuteSql(u"INSERT INTO dornsystem.company_agency (aginx, rootinx, rootbrinx, id, company) VALUES "
                    u"(1, ?, 1, ?, '남의대리점')"_s,
                    {other, hqId});
    t.runScript(u"INSERT INTO "_s + client
                + u".comboload (combodivide, combodata, combotext) VALUES ('tallysheet', '6', '영수증'), "
                  u"('tallysheet', '7', '세금계산서'), ('settleacnt', '1', 'CMS'), ('settleacnt', '3', '카드')"_s);
    loginHeadOffice();
}

EtaxSeed::~EtaxSeed()
{
    // The dornsystem tables hold rows of several clients, so the deletes go by client key and
    // cover both clients seeded here. CompanyIndex has to be what it was in the constructor, or
    // this client's rows stay behind, and the TestDatabase must still be alive.
    for (const qlonglong inx : {qlonglong(t.session.CompanyIndex), qlonglong(other)}) {
        t.db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {inx});
        t.db.ExecuteSql(u"DELETE FROM dornsystem.company_branch WHERE perinx = ?"_s, {inx});
        t.db.ExecuteSql(u"DELETE FROM dornsystem.company_agency WHERE rootinx = ?"_s, {inx});
    }
}

void EtaxSeed::member(const Member& m)
{
    t.db.ExecuteSql(u"INSERT INTO "_s + client
                        + u".member_user (member_inx, username, p_tax, branch_inx, agency_inx, client_manager, "
                          u"`remove`, company_number, jumin, client_company, president, address, addressDetail, "
                          u"business_condition, industry, user_email, tel, private_tel, settle_accounts, "
                          u"pay_monthdefault, cms_printkey) VALUES (?, '회원', ?, ?, ?, ?, ?, ?, ?, ?, ?, '서울', "
                          u"'101호', '제조', '부품', ?, '02-111-2222', '010-1111-2222', ?, ?, '0')"_s,
                    {m.inx, m.pTax, m.branch, m.agency, m.manager, m.remove, m.companyNumber, m.jumin, m.company,
                     m.president, m.email, m.settle, m.monthDefault});
}

void EtaxSeed::posting(qlonglong member, const QString& paystat, qlonglong amount, const QString& day,
                       const QString& settleCode, const QString& settleTitle)
{
    // The row is tied to its member by userlink_inx; nothing here checks that member() was called
    // for that number first.
    t.db.ExecuteSql(u"INSERT INTO "_s + client
                        + u".pay_pross (userlink_inx, paystat, input_pay, signdate, item_name, item_stan, item_cnt, "
                          u"settle_code, settle_title) VALUES (?, ?, ?, ?, '관리비', '월', 1, ?, ?)"_s,
                    {member, paystat, amount, day, settleCode, settleTitle});
}

void EtaxSeed::loginHeadOffice()
{
    t.session.LoginId = hqId;
    t.session.BranchIndex = 0;
    t.session.AgencyIndex = 0;
}

void EtaxSeed::loginBranch()
{
    t.session.LoginId = branchId;
    t.session.BranchIndex = 1;
    t.session.AgencyIndex = 0;
}

void EtaxSeed::loginAgency()
{
    t.session.LoginId = agencyId;
    // Stays 1 because the seeded agency belongs to branch 1 through rootbrinx. With 0 the session
    // would describe an agency directly under the head office, which is not the row inserted
    // above.
    t.session.BranchIndex = 1;
    t.session.AgencyIndex = 1;
}

} // namespace velto::test
