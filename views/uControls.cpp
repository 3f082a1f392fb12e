/*
 * Collects the text of every QLineEdit under a widget into one comma-joined string, searching
 * depth-first in child order. Other widgets with children are searched recursively, but spin boxes
 * and combo boxes are skipped even though they contain line edits of their own.
 */
#include "uControls.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>

QString TControls::GetEditValues(QWidget* AContainer)
{
    QString result;
    for (QObject* child : AContainer->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget)
            continue;
        QString part;
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            part = edit->text();
        else if (!widget->children().isEmpty() && !qobject_cast<QAbstractSpinBox*>(widget) &&
                 !qobject_cast<QComboBox*>(widget))
            part = GetEditValues(widget);
        else
            continue;
        if (!result.isEmpty())
            result += QLatin1Char(',');
        result += part;
    }
    return result;
}
