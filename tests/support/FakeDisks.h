#pragma once

#include "tests/support/TempFolder.h"

#include <QStringList>

namespace tests {

// A sysfs tree with an internal disk "sda" (partitions sda1 and sda2) and a USB stick "sdb" (partition sdb1),
// whose "removable" flags tell them apart, as the drive kind reads them.
class FakeDisks {
public:
    FakeDisks() {
        QDir(path()).mkpath(u"class/block"_qs);
        addDisk(u"devices/pci/sda"_qs, false, {u"sda1"_qs, u"sda2"_qs});
        addDisk(u"devices/usb/sdb"_qs, true, {u"sdb1"_qs});
    }
    QString path() const { return m_root.path(); }

private:
    void addDisk(const QString& folder, bool removable, const QStringList& partitions) {
        m_root.write(folder + u"/removable"_qs, removable ? "1\n" : "0\n");
        for (const QString& partition : partitions) {
            QDir(path()).mkpath(folder + u'/' + partition);
            QFile::link(m_root.file(folder + u'/' + partition), m_root.file(u"class/block/"_qs + partition));
        }
    }

    TempFolder m_root;
};

}  // namespace tests
