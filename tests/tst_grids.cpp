// Painting numbers as balls and centred text.
#include "uGrids.h"

#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

QImage Paint(const QRect& ACell, const QString& ANumber, const QString& AColorName)
{
    // The image is 10 pixels larger than the cell's inclusive right and bottom edges: a 35 x 35
    // cell gives 44 x 44, so anything painted past the cell still lands on the image.
    QImage image(ACell.right() + 10, ACell.bottom() + 10, QImage::Format_RGB32);
    // A grey that differs from the white disc and from the black and red inks, so untouched pixels
    // can be told apart.
    image.fill(QColor(200, 200, 200));
    QPainter painter(&image);
    QFont font;
    font.setPixelSize(12);
    painter.setFont(font);
    TGrids::DrawCircle(painter, ACell, ANumber, AColorName);
    return image;
}

bool HasColour(const QImage& AImage, const QRect& AArea, QColor AColour)
{
    for (int y = AArea.top(); y <= AArea.bottom(); ++y)
        for (int x = AArea.left(); x <= AArea.right(); ++x) {
            const QColor c = AImage.pixelColor(x, y);
            // Each channel within 40 of the wanted colour counts as a match, which allows for
            // antialiased edges; one matching pixel in the inclusive area is enough.
            if (std::abs(c.red() - AColour.red()) < 40 &&
                std::abs(c.green() - AColour.green()) < 40 &&
                std::abs(c.blue() - AColour.blue()) < 40)
                return true;
        }
    return false;
}

} // namespace

class TestGrids : public QObject
{
    Q_OBJECT

private slots:
    void circleRect_data();
    void circleRect();
    void colours_data();
    void colours();
    void ballStaysInsideItsSquare();
    void wideNumberIsClippedNotShrunk();
    void fontStaysBoldAfterwards();
};

void TestGrids::circleRect_data()
{
    QTest::addColumn<QRect>("cell");
    QTest::addColumn<QRect>("circle");
    // Rectangles with exclusive right and bottom edges, as (left, top)-(right, bottom).
    QTest::newRow("35 x 35") << QRect(0, 0, 35, 35) << QRect(QPoint(4, 4), QPoint(31 - 1, 31 - 1));
    QTest::newRow("85 x 35") << QRect(0, 0, 85, 35) << QRect(QPoint(29, 4), QPoint(56 - 1, 31 - 1));
    // 40 - 27 = 13 spare pixels split as 6 before and 7 after, so the odd pixel goes to the right;
    // for 35 x 40 it goes to the bottom.
    QTest::newRow("40 x 35: the odd pixel after")
        << QRect(0, 0, 40, 35) << QRect(QPoint(6, 4), QPoint(33 - 1, 31 - 1));
    // Only the offset changes: 100 + 4 and 70 + 4, ending at 130 and 100 inclusive.
    QTest::newRow("a cell away from the origin")
        << QRect(100, 70, 35, 35) << QRect(QPoint(104, 74), QPoint(130, 100));
    QTest::newRow("35 x 40: the odd pixel below")
        << QRect(0, 0, 35, 40) << QRect(QPoint(4, 6), QPoint(30, 32));
}

void TestGrids::circleRect()
{
    QFETCH(QRect, cell);
    QFETCH(QRect, circle);
    QCOMPARE(TGrids::CircleRect(cell), circle);
}

void TestGrids::colours_data()
{
    QTest::addColumn<QString>("colorName");
    QTest::addColumn<bool>("red");
    // Only the name extra, in any letter case, gives red ink. Every other name, the empty one
    // included, gives black.
    QTest::newRow("extra") << "extra" << true;
    QTest::newRow("Extra") << "Extra" << true;
    QTest::newRow("EXTRA") << "EXTRA" << true;
    QTest::newRow("main") << "main" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("bonus") << "bonus" << false;
}

void TestGrids::colours()
{
    QFETCH(QString, colorName);
    QFETCH(bool, red);
    const QImage image = Paint(QRect(0, 0, 35, 35), "8", colorName);
    const QColor ink = red ? QColor(255, 0, 0) : QColor(0, 0, 0);
    const QColor other = red ? QColor(0, 0, 0) : QColor(255, 0, 0);
    // The outline: the leftmost column of the circle around its middle.
    QVERIFY(HasColour(image, QRect(4, 14, 2, 7), ink));
    // The other ink must be absent, so a ball drawn partly in both colours fails.
    QVERIFY(!HasColour(image, QRect(4, 14, 2, 7), other));
    // The number in the middle of the disc, and the disc itself white.
    QVERIFY(HasColour(image, QRect(12, 10, 11, 15), ink));
    QVERIFY(!HasColour(image, QRect(12, 10, 11, 15), other));
    // This pixel lies inside the disc but left of the digit, so it must be pure white.
    QCOMPARE(image.pixelColor(9, 17), QColor(255, 255, 255));
}

void TestGrids::ballStaysInsideItsSquare()
{
    const QImage image = Paint(QRect(0, 0, 35, 35), "8", "main");
    const QColor background(200, 200, 200);
    for (int i = 0; i < 35; ++i) {
        // Nothing is drawn in the 4-pixel border around the ball.
        for (int border = 0; border < 4; ++border) {
            QCOMPARE(image.pixelColor(border, i), background);
            QCOMPARE(image.pixelColor(i, border), background);
            // 34 - border counts inward from the last column and the last row of the 35-pixel
            // cell.
            QCOMPARE(image.pixelColor(34 - border, i), background);
            QCOMPARE(image.pixelColor(i, 34 - border), background);
        }
    }
}

void TestGrids::wideNumberIsClippedNotShrunk()
{
    const QImage image = Paint(QRect(0, 0, 35, 35), "888888", "main");
    const QColor background(200, 200, 200);
    // Six digits are far wider than the disc. Only the four columns on each side are checked, so
    // this shows that no ink falls outside the ball; it does not measure the text size.
    for (int y = 0; y < 35; ++y)
        for (int x : {0, 1, 2, 3, 31, 32, 33, 34})
            QCOMPARE(image.pixelColor(x, y), background);
}

void TestGrids::fontStaysBoldAfterwards()
{
    // The image is not filled, because only the painter's state after the call is checked.
    QImage image(40, 40, QImage::Format_RGB32);
    QPainter painter(&image);
    TGrids::DrawCircle(painter, QRect(0, 0, 35, 35), "5", "extra");
    // DrawCircle leaves a bold font, the red pen of an extra number and a white brush on the
    // painter, so a caller that draws more with it inherits them.
    QVERIFY(painter.font().bold());
    QCOMPARE(painter.pen().color(), QColor(255, 0, 0));
    QCOMPARE(painter.brush().color(), QColor(255, 255, 255));
}

QTEST_MAIN(TestGrids)
#include "tst_grids.moc"
