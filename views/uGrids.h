#pragma once

#include <QHeaderView>
#include <QRect>
#include <QString>

class QPainter;
class QTableView;

// Painting of the owner-drawn grid cells: centred text, and numbers as balls.
class TGrids
{
public:
    // Writes S on one line in the middle of R, with the painter's font and pen as they are.
    static void CenterText(QPainter& C, const QRect& R, const QString& S);

    // Draws Number as a ball: a white disc with an outline and the number in bold, red for the
    // kind "extra" (in any letter case) and black for any other. The painter keeps the white
    // brush, the pen colour and the bold font afterwards.
    static void DrawCircle(QPainter& C, const QRect& R, const QString& Number,
                           const QString& ColorName);

    // A number cell: the ball of Text when Kind ("main" or "extra") is given, else Text centred.
    static void DrawNumberCell(QPainter& C, const QRect& R, const QString& Text,
                               const QString& Kind);

    // Sets up a grid whose cells the views paint: 35 x 35 cells, no row header, whole rows
    // selected, nothing editable, no frame.
    static void SetUpOwnerDrawnGrid(QTableView* AGrid);

    // The square the ball of a cell R stands in: min(width, height) - 8 across, centred, an odd
    // remainder going after the ball.
    static QRect CircleRect(const QRect& R);
};

// The row indicator column of a data-bound grid: narrow, without row numbers, with an arrow at
// the current row.
class TRowIndicatorHeader : public QHeaderView
{
    Q_OBJECT
public:
    // Puts the indicator on AGrid, whose model must be set already.
    static void Install(QTableView* AGrid);

    explicit TRowIndicatorHeader(QTableView* AGrid);

protected:
    void paintSection(QPainter* APainter, const QRect& ARect, int ALogicalIndex) const override;
};
