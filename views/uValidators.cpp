#include "uValidators.h"

#include "uMessages.h"
#include "uNumberUtils.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>

bool TValidators::IsWholeNumber(QStringView AText)
{
    return TNumberUtils::IsWholeNumber(AText);
}

bool TValidators::ValidateEdit(QWidget* AControl)
{
    for (QObject* child : AControl->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget)
            continue;
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            if (!IsWholeNumber(edit->text())) {
                TMessages::Show(AControl->window(), QStringLiteral("Values are not valid!"));
                edit->setFocus();
                return false;
            }
            continue;
        }
        // A date or spin box keeps a line edit of its own inside: that is no number box.
        if (qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QComboBox*>(widget))
            continue;
        if (!ValidateEdit(widget))
            return false;
    }
    return true;
}
