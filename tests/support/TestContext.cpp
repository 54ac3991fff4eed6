#include "support/TestContext.h"

#include <gtest/gtest.h>

namespace velto::test {

QString ScriptedFileDialog::saveFile(const platform::FileDialogRequest& request)
{
    requests.append(request);
    return answer;
}

QString ScriptedFileDialog::openFile(const platform::FileDialogRequest& request)
{
    requests.append(request);
    return answer;
}

QString ScriptedFileDialog::chooseFolder(const platform::FileDialogRequest& request)
{
    requests.append(request);
    return answer;
}

TestContext::TestContext() : ctx({messages, fileDialogs, starts, programEnd}), session(ctx.session()), db(ctx.db()) {}

TestContext::~TestContext()
{
    EXPECT_EQ(messages.unansweredScript(), 0) << "scripted answers left unused";
}

} // namespace velto::test
