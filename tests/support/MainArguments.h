#pragma once

namespace velto::test {

// The test program's own argument memory, as its main received it (after
// GoogleTest took its flags): for tests of what a program does to its arguments.
void rememberMainArguments(int argc, char** argv);
int mainArgumentCount();
char** mainArguments();

} // namespace velto::test
