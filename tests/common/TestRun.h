#pragma once
// What every test binary runs its tests with: a headless application object,
// a private folder for the user's config and data, the scripted message
// presenter and the in-memory secret store, each emptied before every test.
#include <QApplication>

#include <functional>
#include <memory>

namespace testsupport {

// Makes the binary's application object (a QApplication, or a subclass the
// binary tests) from main's arguments, with what the program's application
// object puts in place at its start (the command gate): a plain
// QApplication's maker installs it, the program's object does so itself.
using MakeApplication = std::function<std::unique_ptr<QApplication>(int& argc, char** argv)>;

// Runs the binary's tests in the application object makeApp makes; main's
// answer. argc lives as long as the application object. The input method is
// the tests' stand-in of a desktop's (InputMethodStandIn.h), unless the
// binary runs the program with the input method the platform gives it.
int RunTests(int& argc, char** argv, const MakeApplication& makeApp, bool inputMethodStandIn = true);

} // namespace testsupport
