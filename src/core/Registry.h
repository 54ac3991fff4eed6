#pragma once

#include <QString>
#include <QVariant>

namespace velto::core {

class AppContext;
struct SessionState;

// The registry as this program uses it, kept in the per-user settings store
// (platform::UserSettings): the per-user area of the program, the keys written
// for outside programs, and a stand-in for the machine key that tells the
// installed browser's version. Machine keys live in the same store below
// "HKEY_LOCAL_MACHINE\"; user keys keep their own path.

enum class RegRoot { CurrentUser, LocalMachine };

// Value types, numbered as the registry numbers them.
enum class RegType : int { None = 0, Sz = 1, Binary = 3, Dword = 4 };

// Result codes, as the registry answers them.
inline constexpr long kRegSuccess = 0;
inline constexpr long kRegFileNotFound = 2;
inline constexpr long kRegInvalidHandle = 6;
inline constexpr long kRegWriteFault = 29;

// An open key. A default-constructed key is closed.
struct RegKey
{
    QString path; // key path in the store
    bool open = false;
};

// Opens a key that exists; kRegFileNotFound when it does not.
long RegOpenExistingKey(RegRoot root, const QString& subkey, RegKey& key);
// Opens a key, creating it (and the keys above it) when missing.
long RegCreateKey(RegRoot root, const QString& subkey, RegKey& key);
void RegCloseKey(RegKey& key);

// Writes a REG_SZ text (stored with its terminating NUL, as the registry keeps
// it) or a REG_DWORD number into an open key; any other type writes nothing and answers 0.
long SetRegValue(const RegKey& key, const QString& name, RegType type, const QVariant& value);
// Reads a REG_SZ (as stored, terminating NUL included) or a REG_DWORD (as
// decimal text) value of an open key: 0 on success, kRegFileNotFound when the
// value cannot be read, -1 for any other value type; on failure value is empty.
long QueryRegValue(const RegKey& key, const QString& name, QString& value);

// Writes into an existing key only; a missing key gets nothing and nothing is reported.
void WriteRegistryValue(RegRoot root, const QString& subkey, const QString& name, const QVariant& value,
                        RegType type);
// The cleaned value, or empty text when the key or the value is missing.
QString ReadRegistryValue(RegRoot root, const QString& subkey, const QString& name);

// The embedded browser's emulation level for "dornsystem.exe", written once per
// user. When the installed version cannot be read, nothing is written and start-up goes on.
void SetBrowserEmulation(AppContext& context);
// The keys KFTC's client program reads: its work folder and the institution
// code of the signed-in head office. Branch and agency logins leave them as they were.
void WriteCmsProRegistry(const core::SessionState& session);

// The per-user settings area: text by application, section and key.
QString GetUserSetting(const QString& app, const QString& section, const QString& key, const QString& def = {});
bool SaveUserSetting(const QString& app, const QString& section, const QString& key, const QString& value);

// The login id of the last successful sign-in, in a file readable only by the
// user. A value that cannot be read (the file unreadable or not the user's own) counts as none.
bool SaveRememberedLoginId(const QString& loginId);
QString RememberedLoginId();

} // namespace velto::core
