// Whether a window shows every caption whole, measured with the widgets' own fonts and style.
#pragma once

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

// The captions inside AWidget that are cut, each as "name: text"; empty when every label,
// button and column title shows its whole text.
inline QStringList CutCaptions(const QWidget* AWidget)
{
    QStringList cut;
    for (const QLabel* label : AWidget->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(AWidget) || label->text().isEmpty())
            continue;
        const bool whole = label->wordWrap()
                               ? label->heightForWidth(label->width()) <= label->height()
                               : label->fontMetrics().horizontalAdvance(label->text()) <=
                                     label->contentsRect().width() - 2 * label->margin();
        if (!whole)
            cut << label->objectName() + QStringLiteral(": ") + label->text();
    }
    for (const QPushButton* button : AWidget->findChildren<QPushButton*>())
        if (button->isVisibleTo(AWidget) && button->sizeHint().width() > button->width())
            cut << button->objectName() + QStringLiteral(": ") + button->text();
    for (const QHeaderView* titles : AWidget->findChildren<QHeaderView*>()) {
        if (titles->orientation() != Qt::Horizontal || !titles->isVisibleTo(AWidget) ||
            !titles->model())
            continue;
        for (int i = 0; i < titles->count(); ++i)
            if (titles->sectionSizeHint(i) > titles->sectionSize(i))
                cut << titles->parentWidget()->objectName() + QStringLiteral(": ") +
                           titles->model()->headerData(i, Qt::Horizontal).toString();
    }
    return cut;
}
