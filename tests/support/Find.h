#pragma once

#include <QObject>
#include <QString>

#include <stdexcept>

namespace velto::test {

// Thrown by find() after it has failed the test.
class MissingControl final : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Fails the test naming the control, its type and where it was looked for,
// and never returns; see find().
[[noreturn]] void failMissingControl(const QObject* parent, const QString& name, const char* type);

// The child of `parent` (at any depth) of type T with this object name; an
// empty name takes the first child of type T.
//
// A missing control fails the test and stops it there, rather than letting it
// run on into a null pointer: find() throws MissingControl, which GoogleTest
// reports before it goes on with the next test. Inside a dialog's own event
// loop (a callback that drives a modal dialog) an exception must not pass
// through Qt, and the dialog would wait forever for a click that cannot come:
// there the test program ends at once with a failing status, after the report.
template<typename T>
T* find(const QObject* parent, const QString& name = {})
{
    T* child = parent ? parent->findChild<T*>(name) : nullptr;
    if (!child)
        failMissingControl(parent, name, T::staticMetaObject.className());
    return child;
}

template<typename T>
T* find(const QObject& parent, const QString& name = {})
{
    return find<T>(&parent, name);
}

} // namespace velto::test
