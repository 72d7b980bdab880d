// The program as the updater meets it, for the tests: it lies in the installation as "talliard". Every start
// appends "started <working folder>" to the file FAKE_PROGRAM_RECORD names. Started with "--wait", it then
// does what the program does while its version dialog hands over to the updater: it creates the hand-over event
// "Orvane" and listens for close requests as "Talliard2019"; it records "event" each time the event is set and
// "closed" when asked to close, and then ends. Started otherwise (as the updater starts it again) it ends at once.
#include "platform/ipc/CloseChannel.h"
#include "platform/ipc/NamedEvent.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

namespace {

constexpr std::chrono::seconds kEventBeforeClose{5};

void record(const QByteArray& line) {
    QFile file(qEnvironmentVariable("FAKE_PROGRAM_RECORD"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        file.write(line + '\n');
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    record("started " + QDir::currentPath().toUtf8());
    if (!app.arguments().contains(u"--wait"_qs)) {
        return 0;
    }
    platform::ipc::NamedEvent event;
    bool noted = false;
    const auto noteEvent = [&event, &noted] {
        if (event.isSet()) {
            record("event");
            noted = true;
            event.wait(std::chrono::milliseconds(0));
        }
    };
    // Listening before the event exists: whoever waits for the event may ask the program to close at once. The
    // updater sets the event right before it asks; the event's message may still be on its way.
    platform::ipc::CloseChannel channel;
    channel.listen(
        platform::ipc::closeChannelName(u"Talliard2019"_qs, QCoreApplication::applicationPid()), [&event, &noted] {
            if (!noted && event.wait(kEventBeforeClose) == platform::ipc::NamedEvent::WaitResult::Signalled) {
                record("event");
            }
            record("closed");
            QCoreApplication::quit();
        });
    if (!event.create(u"Orvane"_qs)) {
        return 3;
    }
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, noteEvent);
    poll.start(20);
    return app.exec();
}
