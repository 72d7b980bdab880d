#pragma once

#include <QApplication>

#include <exception>
#include <functional>

namespace platform::ui {

// The program's application object: one place that sees every event before its receiver (the key filter)
// and the last guard against an exception escaping an event handler.
class Application : public QApplication {
public:
    // True swallows the event.
    using EventFilter = std::function<bool(QObject* receiver, QEvent* event)>;
    using FatalHandler = std::function<void(std::exception_ptr error)>;

    // Lays the program out at 96 logical dpi whatever the screen; call before constructing.
    static void prepareEnvironment();

    Application(int& argc, char** argv);

    void setEventFilter(EventFilter filter) { m_filter = std::move(filter); }
    void setFatalHandler(FatalHandler handler) { m_fatal = std::move(handler); }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    EventFilter m_filter;
    FatalHandler m_fatal;
    bool m_failed = false;
};

}  // namespace platform::ui
