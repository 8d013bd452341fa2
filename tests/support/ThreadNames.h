#pragma once

#include <QByteArray>

// How many threads of this process the system knows by `name` now (the name a thread is started with, as
// `ps -T` and /proc show it).
int threadsNamed(const QByteArray& name);
