// SPDX-License-Identifier: GPL-3.0-or-later
// The project file type as a desktop sees it: the shared MIME definition that
// the package installs, compiled into a private MIME database, knows a project
// file by its name and, renamed, by its first line.
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "Refusals.h"
#include "TestSupport.h"

using namespace qvetest;

class TestMimeType : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void knowsProjectFiles_data();
    void knowsProjectFiles();

  private:
    QTemporaryDir home_;
};

void TestMimeType::initTestCase() {
    QVERIFY(home_.isValid());
    const QString packages = home_.filePath(QStringLiteral("mime/packages"));
    QVERIFY(QDir().mkpath(packages));
    QVERIFY(QFile::copy(QStringLiteral(QVE_APP_SOURCE "/qve-mime.xml"),
                        packages + QStringLiteral("/qve.xml")));
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (tool.isEmpty()) {
        QSKIP("update-mime-database (shared-mime-info) is not installed");
    }
    QProcess update;
    update.start(tool, {home_.filePath(QStringLiteral("mime"))});
    QVERIFY(update.waitForFinished(60000));
    QCOMPARE(update.exitCode(), 0);
    QVERIFY(QFile::exists(home_.filePath(QStringLiteral("mime/mime.cache"))));
    // The user's own data folder comes first; the system's types stay known.
    qputenv("XDG_DATA_HOME", home_.path().toLocal8Bit());
}

void TestMimeType::knowsProjectFiles_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    const QString project = QStringLiteral("application/x-qve-project");
    QTest::newRow("by name") << Bytes(Fixture("example.qve")) << "car.qve" << project;
    QTest::newRow("by name, whatever it holds")
        << Bytes(Fixture("example.txt")) << "odd.qve" << project;
    QTest::newRow("renamed, by its first line")
        << Bytes(Fixture("example.qve")) << "car.backup" << project;
    QTest::newRow("renamed, no extension") << Bytes(Fixture("new_editor.qve")) << "car" << project;
    QTest::newRow("model text") << Bytes(Fixture("example.txt")) << "car.txt"
                                << "text/plain";
    // Only the version line the editor writes is known; a hand-written 0.150,
    // which the editor reads, is not.
    QTest::newRow("another version, renamed") << qvetest::DamagedExample(1, " .16 ") << "old.backup"
                                              << "text/plain";
    QTest::newRow("hand-written version, renamed") << Bytes(Fixture("accepted.qve")) << "car.backup"
                                                   << "text/plain";
}

void TestMimeType::knowsProjectFiles() {
    QFETCH(QByteArray, content);
    QFETCH(QString, name);
    QFETCH(QString, type);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(name);
    QVERIFY(!content.isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
    file.close();
    QCOMPARE(QMimeDatabase().mimeTypeForFile(path).name(), type);
}

QTEST_MAIN(TestMimeType)
#include "test_mimetype.moc"
