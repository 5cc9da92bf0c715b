// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers of every test that reads or writes files: fixtures, file bytes, a
// folder's entries, and a way to make folder permissions bite when the suite
// runs as root.
#include "Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>

namespace qvetest {

// A file name held as either string type: the product's file functions take
// std::string, Qt's take QString.
struct FileName {
    QString name;
    FileName(const QString& n) : name(n) {}
    FileName(const std::string& n) : name(QString::fromStdString(n)) {}
    FileName(const char* n) : name(QString::fromUtf8(n)) {}
};

// The fixture of that name in tests/data.
inline QString Fixture(const QString& name) {
    return QStringLiteral(QVE_TEST_DATA "/") + name;
}

// The file's bytes; empty when it cannot be read.
inline QByteArray Bytes(const FileName& path) {
    QFile f(path.name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the file hold exactly bytes, failing the test when it cannot.
inline void Write(const FileName& path, const QByteArray& bytes) {
    QFile f(path.name);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path.name));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Entries of a folder, hidden ones included: a write, refused, failed or done,
// leaves no temporary file behind.
inline QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Root ignores folder permissions. While one of these lives, the process drops
// the capabilities that let it, so a read-only folder refuses writes as it does
// for an ordinary user.
class ObeyPermissions {
  public:
    ObeyPermissions() {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (syscall(SYS_capget, &header_, saved_) != 0) {
            return;
        }
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &=
            ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        active_ = syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~ObeyPermissions() {
        if (active_) {
            syscall(SYS_capset, &header_, saved_);
        }
    }
    ObeyPermissions(const ObeyPermissions&) = delete;
    ObeyPermissions& operator=(const ObeyPermissions&) = delete;

  private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool active_ = false;
};

} // namespace qvetest
