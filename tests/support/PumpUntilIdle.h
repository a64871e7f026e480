#pragma once
// Lets a test see the state its events lead to: runs Qt's posted events and
// timers that are due, and the window layer's posted messages, until a
// round finds nothing waiting in either.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include "platform/CWnd.h"

namespace wftest {

inline void PumpUntilIdle() {
    // A handler that posts again on every round (a zero timer that restarts
    // itself) would keep the queues busy for ever; the test then goes on
    // after this many rounds instead of hanging.
    constexpr int kMaxRounds = 100;
    for (int round = 0; round < kMaxRounds; ++round) {
        QAbstractEventDispatcher* dispatcher = QCoreApplication::instance()
                                                   ? QAbstractEventDispatcher::instance()
                                                   : nullptr;
        QCoreApplication::sendPostedEvents();
        const bool qtWorked = dispatcher && dispatcher->processEvents(QEventLoop::AllEvents);
        const int layerMessages = CWnd::PumpWaitingMessages();
        if (!qtWorked && layerMessages == 0) return;
    }
}

}  // namespace wftest
