#pragma once
// What the first-frame programs share: the window's size, the time of their
// launch, and the first paint of a widget, at which they print the
// milliseconds since the launch ("first_frame_ms N") and end the process at
// once (nothing freed: the peak memory is the open's, not a tear-down's).
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace wfbench {

constexpr int kStudioWidth = 1600, kStudioHeight = 1000;

inline double RealtimeMs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The launch as the caller gave it (WF_LAUNCH_NS), else now.
inline double LaunchMs() {
    const char* given = std::getenv("WF_LAUNCH_NS");
    return given ? std::strtod(given, nullptr) / 1e6 : RealtimeMs();
}

class FirstPaint : public QObject {
public:
    FirstPaint(QWidget* widget, double launchedMs) : m_launched(launchedMs) {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::Paint) return false;
        // The paint itself is part of the frame.
        static_cast<QWidget*>(watched)->removeEventFilter(this);
        QCoreApplication::sendEvent(watched, e);
        std::printf("first_frame_ms %.1f\n", RealtimeMs() - m_launched);
        std::fflush(stdout);
        _exit(0);
    }

private:
    double m_launched;
};

}  // namespace wfbench
