// The updater as the program meets it, for the tests. Exactly five parameters (title, version-file address,
// program file, event name, process id), or the three of a recovery ("--recover", title, program file, after
// which it only records and ends), else it ends with 2. What it does comes from FAKE_UPDATER_MODE:
//   set (default)  sets the event, as after a check that found nothing newer;
//   close          sets the event, then asks the program to close, as when the user accepted an update;
//   quit           ends without a word, as a crashed updater.
// With FAKE_UPDATER_RECORD it first writes its working folder and parameters there, one a line.
#include "platform/ipc/CloseChannel.h"
#include "platform/ipc/NamedEvent.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

void record(const QStringList& args) {
    if (const QString record = qEnvironmentVariable("FAKE_UPDATER_RECORD"); !record.isEmpty()) {
        QFile file(record);
        if (file.open(QIODevice::WriteOnly)) {
            file.write((QStringList{QDir::currentPath()} + args).join(u'\n').toUtf8());
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == u"--recover") {
        record(args);
        return 0;
    }
    if (args.size() != 5) {
        return 2;
    }
    record(args);
    const QString mode = qEnvironmentVariable("FAKE_UPDATER_MODE", QStringLiteral("set"));
    if (mode == u"quit") {
        return 0;
    }
    if (!platform::ipc::NamedEvent::set(args[3])) {
        return 3;
    }
    if (mode == u"close" &&
        !platform::ipc::CloseChannel::requestClose(platform::ipc::closeChannelName(args[0], args[4].toLongLong()))) {
        return 4;
    }
    return 0;
}
