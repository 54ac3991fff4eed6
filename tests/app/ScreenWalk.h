#pragma once

#include "shared/ServerScript.h"

#include <QString>
#include <QStringList>

class QAbstractButton;

namespace velto::test {

class TestContext;
class TestDatabase;

// What the walks over every screen share: the demo client they sign in to,
// where their saves go, and how they find and press a screen's work buttons.

// The demo head office as client n with login `login` (loadDemoCompany), with
// the session values a started program holds and the server's and the PC's
// clock at 2026-12-17 09:00.
void prepareDemoWalk(TestDatabase& t, const QString& n, const QString& login);
// The central rows of that client, removed again; the server clock restored.
void removeDemoWalk(TestDatabase& t, const QString& n);

// Save dialogs answer a file in folder, numbered by saveCount; open dialogs
// are cancelled; folder pickers answer folder.
void saveDialogsInto(TestContext& t, const QString& folder, int& saveCount);

// The sign-in's public address, without asking the operator's server.
shared::ServerAnswer noPublicAddress(const QString& url);

// Captions of the buttons that do a screen's work (조회, 저장, 엑셀 ...), and moreWords.
bool isWorkCaption(const QString& caption, const QStringList& moreWords = {});

// Presses a button; the program's end is left to the context's clean-up to record.
void pressButton(QAbstractButton* button);

} // namespace velto::test
