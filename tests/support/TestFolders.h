#pragma once

#include <QString>

#include <functional>

// Every test runs on folders of its own, made before it starts and removed once it has ended: the
// application's roots (Library, Documents, Config) and the XDG folders, all inside one temporary folder per
// test. So a test finds no file an earlier test of the process left, in whatever order or how often the
// tests run (--gtest_repeat, --gtest_shuffle). The test main installs this for every suite; a test needs to
// do nothing for it.
namespace TestFolders {

// The running test's own folder, which holds its roots; empty outside a test.
QString root();

// Work a suite's code may still have under way when a test ends (jobs on a queue that lives as long as the
// process) writes into that test's folders: `settle` waits for it, after each test and before its folders
// go. It may also put process-wide state back as a new start finds it. Steps run in the order added.
void addSettleStep(std::function<void()> settle);

// For the test main: makes each test's folders and removes them after the test.
void install();

}  // namespace TestFolders
