// SPDX-License-Identifier: GPL-3.0-or-later
// The style the editor starts with: the window painted with it comes out
// exactly as with the desktop's own style, and building and painting the
// window reads no picture through an image-format plugin.
#include "ui/Form1.h"
#include "ui/StartUp.h"

#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace qve;

namespace {

// Whether an image-format plugin is mapped into this process.
bool ImagePluginLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) {
        return false;
    }
    return maps.readAll().contains("/imageformats/");
}

// The name of the desktop's style, which the start's style paints with.
QString DesktopStyleName() {
    const auto* start = qobject_cast<QProxyStyle*>(QApplication::style());
    return start ? start->baseStyle()->name() : QApplication::style()->name();
}

QImage PaintedWindow() {
    Form1 form;
    form.show();
    QApplication::processEvents();
    return form.grab().toImage();
}

} // namespace

class TestWindowStyle : public QObject {
    Q_OBJECT
  private slots:
    // Runs first, while nothing else of the process has read a picture file.
    void startReadsNoPictureThroughAPlugin();
    void paintsTheWindowAsTheDesktopStyle();
    void overflowIconIsTheDesktopStyles_data();
    void overflowIconIsTheDesktopStyles();
};

void TestWindowStyle::startReadsNoPictureThroughAPlugin() {
    QVERIFY(!ImagePluginLoaded());
    PrepareApplication(*qApp);
    const QImage shot = PaintedWindow();
    QVERIFY(!shot.isNull());
    QVERIFY2(!ImagePluginLoaded(), "the start loaded an image-format plugin");
}

void TestWindowStyle::paintsTheWindowAsTheDesktopStyle() {
    // The start's style is in place (the test before installed it).
    QVERIFY(qobject_cast<QProxyStyle*>(QApplication::style()));
    const QString desktop = DesktopStyleName();
    const QImage withStart = PaintedWindow();
    QApplication::setStyle(QStyleFactory::create(desktop));
    const QImage withDesktop = PaintedWindow();
    QCOMPARE(withStart.size(), withDesktop.size());
    QCOMPARE(withStart, withDesktop);
    PrepareApplication(*qApp);
}

void TestWindowStyle::overflowIconIsTheDesktopStyles_data() {
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("direction");
    QTest::newRow("horizontal") << int(QStyle::SP_ToolBarHorizontalExtensionButton)
                                << int(Qt::LeftToRight);
    QTest::newRow("horizontal, right to left")
        << int(QStyle::SP_ToolBarHorizontalExtensionButton) << int(Qt::RightToLeft);
    QTest::newRow("vertical") << int(QStyle::SP_ToolBarVerticalExtensionButton)
                              << int(Qt::LeftToRight);
}

void TestWindowStyle::overflowIconIsTheDesktopStyles() {
    QFETCH(int, icon);
    QFETCH(int, direction);
    const auto pixmap = static_cast<QStyle::StandardPixmap>(icon);
    QStyleOption option;
    option.direction = static_cast<Qt::LayoutDirection>(direction);
    const QIcon got = QApplication::style()->standardIcon(pixmap, &option);
    const std::unique_ptr<QStyle> desktop(QStyleFactory::create(DesktopStyleName()));
    QVERIFY(desktop);
    const QIcon want = desktop->standardIcon(pixmap, &option);
    QVERIFY(!got.isNull());
    QCOMPARE(got.availableSizes(), want.availableSizes());
    for (const QSize& size : {QSize(16, 16), QSize(12, 12), QSize(32, 32)}) {
        QCOMPARE(got.pixmap(size).toImage(), want.pixmap(size).toImage());
    }
    // The menu bar's own overflow button shows the same picture.
    Form1 form;
    const auto* button = form.menuBar()->findChild<QToolButton*>();
    QVERIFY(button);
    QCOMPARE(button->icon().pixmap(16, 16).toImage(),
             desktop->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton)
                 .pixmap(16, 16)
                 .toImage());
}

QTEST_MAIN(TestWindowStyle)
#include "test_window_style.moc"
