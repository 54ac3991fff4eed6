/*
 * Reports a control that find() could not locate, then stops the test by exception, or the whole
 * program when an event loop is running on this thread.
 */
#include "support/Find.h"

#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace velto::test {

void failMissingControl(const QObject* parent, const QString& name, const char* type)
{
    std::string where = "a null parent";
    if (parent)
        where = parent->objectName().isEmpty() ? parent->metaObject()->className() : parent->objectName().toStdString();
    const std::string what = "no " + std::string(type) + " \"" + name.toStdString() + "\" in " + where;
    ADD_FAILURE() << what;
    if (QThread::currentThread()->loopLevel() > 0) {
        std::printf("The test program ends here: the control is missing inside a dialog's event loop.\n");
        // _Exit() does not promise to flush stdio buffers, so without these calls the failure
        // report could be lost.
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
    throw MissingControl(what);
}

} // namespace velto::test
