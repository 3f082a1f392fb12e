/*
 * Painting helpers for owner-drawn table cells, plus a narrow vertical header that marks the
 * current row. TGrids draws centred text or a numbered ball in a cell, uses CircleRect to place
 * the ball, and sets through SetUpOwnerDrawnGrid the 35-pixel geometry those drawings assume.
 * TRowIndicatorHeader replaces a grid's vertical header. Its Install connects the selection
 * model's current-row signal to a repaint, so that paintSection draws the arrow beside the new
 * row.
 */
#include "uGrids.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QTableView>

void TGrids::CenterText(QPainter& C, const QRect& R, const QString& S)
{
    C.drawText(R, Qt::AlignCenter | Qt::TextSingleLine, S);
}

QRect TGrids::CircleRect(const QRect& R)
{
    const int w = R.width();
    const int h = R.height();
    // The margin is 8 pixels in all; e.g. a 36 x 35 cell gives a ball 27 across at x offset (36 -
    // 27) / 2 = 4, with 5 pixels after it.
    const int diameter = std::min(w, h) - 8;
    return QRect(R.left() + (w - diameter) / 2, R.top() + (h - diameter) / 2, diameter, diameter);
}

void TGrids::DrawCircle(QPainter& C, const QRect& R, const QString& Number,
                        const QString& ColorName)
{
    const QRect circle = CircleRect(R);
    if (circle.width() <= 0)
        return; // a cell too small for a ball shows nothing
    // The kind is compared without regard to case, so "Extra" and "EXTRA" are also red.
    const QColor colour = ColorName.compare(QLatin1String("extra"), Qt::CaseInsensitive) == 0
                              ? QColor(255, 0, 0)
                              : QColor(0, 0, 0);
    C.setBrush(QColor(255, 255, 255));
    QPen pen = C.pen();
    pen.setColor(colour);
    C.setPen(pen);
    // Inside the circle's pixels, as an ellipse inscribed in a rectangle with exclusive edges.
    C.drawEllipse(QRectF(circle).adjusted(0.5, 0.5, -0.5, -0.5));

    QFont font = C.font();
    font.setBold(true);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    C.setFont(font);
    // Only the clip is undone by restore, so a number wider than the ball is cut at the ball's
    // square while pen, brush and font stay set.
    C.save();
    C.setClipRect(circle, Qt::IntersectClip);
    C.drawText(circle, Qt::AlignCenter | Qt::TextSingleLine, Number);
    C.restore();
}

void TGrids::DrawNumberCell(QPainter& C, const QRect& R, const QString& Text, const QString& Kind)
{
    // Kind decides the shape, so an empty Text with a Kind still draws an empty ball, and an empty
    // Text without a Kind draws nothing.
    if (!Kind.isEmpty())
        DrawCircle(C, R, Text, Kind);
    else if (!Text.isEmpty())
        CenterText(C, R, Text);
}

void TGrids::SetUpOwnerDrawnGrid(QTableView* AGrid)
{
    AGrid->verticalHeader()->hide();
    // Row height is set although the header is hidden, because the header's section sizes give the
    // grid its row heights; a minimum of 1 lets views make rows smaller than the style's minimum.
    AGrid->verticalHeader()->setDefaultSectionSize(35);
    AGrid->verticalHeader()->setMinimumSectionSize(1);
    AGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    AGrid->horizontalHeader()->setDefaultSectionSize(35);
    AGrid->horizontalHeader()->setMinimumSectionSize(1);
    AGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    AGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AGrid->setFrameShape(QFrame::NoFrame);
    AGrid->setWordWrap(false);
}

void TRowIndicatorHeader::Install(QTableView* AGrid)
{
    // The selection model is read after the header is replaced, and the signal goes to the
    // header's viewport, so the connection ends when that viewport is destroyed.
    AGrid->setVerticalHeader(new TRowIndicatorHeader(AGrid));
    QWidget* indicator = AGrid->verticalHeader()->viewport();
    QObject::connect(AGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, indicator,
                     [indicator] { indicator->update(); });
}

TRowIndicatorHeader::TRowIndicatorHeader(QTableView* AGrid) : QHeaderView(Qt::Vertical, AGrid)
{
    setSectionResizeMode(QHeaderView::Fixed);
    setSectionsClickable(false);
    setHighlightSections(false);
    setFixedWidth(12);
}

void TRowIndicatorHeader::paintSection(QPainter* APainter, const QRect& ARect,
                                       int ALogicalIndex) const
{
    QStyleOptionHeader section;
    initStyleOption(&section);
    section.rect = ARect;
    section.section = ALogicalIndex;
    style()->drawControl(QStyle::CE_HeaderSection, &section, APainter, this);
    const auto* grid = qobject_cast<const QAbstractItemView*>(parentWidget());
    // Every section gets its plain background first, and only the grid's current row also gets the
    // arrow.
    if (!grid || grid->currentIndex().row() != ALogicalIndex)
        return;
    QStyleOption arrow;
    arrow.initFrom(this);
    // A 2-pixel inset keeps the arrow inside the 12-pixel-wide header.
    arrow.rect = ARect.adjusted(2, 2, -2, -2);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowRight, &arrow, APainter, this);
}
