// SPDX-License-Identifier: GPL-3.0-or-later
// Where the main window's frame goes on the screen's free area.
#include "ui/windowplacement.h"

#include <QTest>

#include <optional>

using namespace veltrano;

class TestWindowPlacement : public QObject
{
    Q_OBJECT
private slots:
    void frameCorner_data();
    void frameCorner();
};

void TestWindowPlacement::frameCorner_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<std::optional<QRect>>("stored");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("corner");
    // A panel of 30 pixels at the top: the free area starts below it.
    const QRect available(0, 30, 1280, 994);
    QTest::newRow("first start: in the middle")
        << QSize(640, 480) << std::optional<QRect>() << available << QPoint(320, 287);
    QTest::newRow("stored place on the screen: kept")
        << QSize(640, 480) << std::optional<QRect>(QRect(100, 200, 640, 450)) << available
        << QPoint(100, 200);
    QTest::newRow("hanging over the right and bottom edges: brought in")
        << QSize(640, 480) << std::optional<QRect>(QRect(1000, 900, 640, 450)) << available
        << QPoint(640, 544);
    QTest::newRow("above the panel and off the left: brought in")
        << QSize(640, 480) << std::optional<QRect>(QRect(-300, 0, 640, 450)) << available
        << QPoint(0, 30);
    // Larger than the free area: its title bar and left edge stay on it.
    QTest::newRow("larger than the screen")
        << QSize(1400, 1100) << std::optional<QRect>(QRect(50, 60, 1400, 1070)) << available
        << QPoint(0, 30);
    QTest::newRow("larger than the screen, first start")
        << QSize(1400, 1100) << std::optional<QRect>() << available << QPoint(0, 30);
    QTest::newRow("a second screen to the right")
        << QSize(640, 480) << std::optional<QRect>(QRect(2500, 100, 640, 450))
        << QRect(1280, 0, 1920, 1080) << QPoint(2500, 100);
}

void TestWindowPlacement::frameCorner()
{
    QFETCH(QSize, frame);
    QFETCH(std::optional<QRect>, stored);
    QFETCH(QRect, available);
    QTEST(windowplacement::frameCorner(frame, stored, available), "corner");
}

QTEST_GUILESS_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
