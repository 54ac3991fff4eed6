#pragma once

#include <QString>
#include <QStringList>

namespace velto::platform {

// The installation's settings and secrets: server addresses, the database
// login, FTP logins, the support access code, the rollback password and the
// support-board site. Kept in one file readable only by its owner, outside
// Login.ini; never logged and never shown.
struct InstallSettings
{
    // Central database
    QString dbServer = QStringLiteral("127.0.0.1");
    int dbPort = 0; // 0: the driver's default port
    QString dbUser = QStringLiteral("velto");
    QString dbPassword;

    // Update server (FTP)
    QString updateHost = QStringLiteral("127.0.0.1");
    int updatePort = 21;
    QString updateUser;
    QString updatePassword;
    QString updateFolder = QStringLiteral("/html/upgrade/");

    // Agreement-evidence store (FTP)
    QString evidenceHost = QStringLiteral("127.0.0.1");
    int evidencePort = 21;
    QString evidenceUser;
    QString evidencePassword;

    // Operator's web servers: scheme and host, no trailing slash
    QString webBase = QStringLiteral("https://127.0.0.1");
    QString mailBase = QStringLiteral("http://127.0.0.1");
    QString supportBoardSite = QStringLiteral("https://127.0.0.1");
    QString makerSiteUrl = QStringLiteral("https://127.0.0.1");
    QString publicIpUrl;

    // Outside sites the menus lead to: scheme and host, no trailing slash
    QString productSite = QStringLiteral("https://127.0.0.1");
    QString webEditionSite = QStringLiteral("https://127.0.0.1");
    QString taxServiceSite = QStringLiteral("https://www.hometax.go.kr");
    QString kftcCmsSite = QStringLiteral("https://www.kftc.or.kr");
    QString hyosungEdiSite = QStringLiteral("https://www.hyosungcms.co.kr");
    QString remoteVendorSite = QStringLiteral("https://127.0.0.1");
    // The card gateway, whose card-information page shows one approval
    QString cardGatewaySite = QStringLiteral("https://127.0.0.1");

    // The client databases of the operator's own customer register, where a
    // head office's change of CMS manager is recorded: names separated by ",",
    // each "kelt_" and digits (any other is left out).
    QString operatorRegisterDatabases = QStringLiteral("kelt_10001,kelt_11247");

    // Support start and rollbacks
    QString supportAccessCode;
    QString rollbackPassword;

    // The relay partner pair: two 10-character fields that name the operator
    // to the relay service in the records that carry them
    QString relayPartnerFirst;
    QString relayPartnerSecond;

    // KFTC's communication module: the address of the link that stands in for
    // it (scheme, host and port, no trailing slash; empty: no module on this
    // PC) and the partner identifier the module session opens with (four
    // capitals and six digits).
    QString kftcLinkUrl;
    QString kftcPartnerId;

    // Customer centre, shown in the splash window
    QString centrePhone = QStringLiteral("1600-0000");
    QString centreFax;

    // The operator's own client record, which support staff send guidance
    // messages in the name of: its client number (the gateway bills it, its
    // company row is admin_company's), its customer register (the client
    // database in which the client companies are members), the sender, and
    // the tail of every message id.
    QString operatorClient = QStringLiteral("11247");
    QString operatorRegister = QStringLiteral("kelt_11247");
    QString operatorSenderNumber = QStringLiteral("16000000");
    QString operatorSenderName = QStringLiteral("(주)도른켈트");
    QString operatorCmidSuffix = QStringLiteral("1124700001");

    // The data root standing in for the system drive root; empty: a folder in the user's home
    QString dataRoot;
    // FTP of the update and evidence servers: "required" refuses a server
    // without TLS; anything else tries TLS and goes on without it.
    QString ftpTls;
    // The print program that lays out the print hand-off file; empty: veltocms-print in the program folder.
    QString printCommand;
    // Logins whose registration sheet may terminate members (its "신청구분" column
    // is honoured); written comma-separated, empty by default.
    QStringList applicationKindLogins;
    // The logins that see the per-file report's bulk change button (VLX); empty: nobody.
    QStringList bulkChangeExportLogins;
    // Client numbers (CompanyIndex) whose bulk-file screen shows the
    // customer-information workbook button outside support mode; written
    // comma-separated, empty by default.
    QStringList customerInfoChangeClients;

    bool ftpTlsRequired() const;

    static QString defaultPath();
    // Reads the file; missing keys keep their defaults. A missing file gives all defaults.
    // Lines are "[section]" and "key=value"; a value is taken literally (";", ",", "\" and
    // "#" are part of it), less one pair of enclosing double quotes.
    static InstallSettings load(const QString& path = defaultPath());
    // Writes the file readable only by its owner, keeping lines it does not own.
    // Answers false for a value with a line break.
    bool save(const QString& path) const;
};

} // namespace velto::platform
