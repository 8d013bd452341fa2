#pragma once

#include <QtGlobal>

// Time-outs of the code under test, for tests that hold a reply back: a reply that must come in time has
// all of `seconds()` to arrive, which a loaded machine (several builds at once) still meets, and one the
// loopback server holds and never releases (LoopbackHttpServer::Reply::held) never does. (`kNeverMsec`, a
// delay past every time-out, is the older way to say the same.) PELTRA_TEST_TIME_SCALE stretches them on a
// slower machine still.
namespace TestTimeOuts {

inline constexpr int kNeverMsec = 10 * 60 * 1000;

inline double seconds()
{
    bool ok = false;
    const double scale = qEnvironmentVariable("PELTRA_TEST_TIME_SCALE").toDouble(&ok);
    return 3.0 * (ok && scale > 0 ? scale : 1.0);
}

}  // namespace TestTimeOuts
