#include "uValidators.h"

#include "uMessages.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>

bool TValidators::IsWholeNumber(QStringView AText)
{
    qsizetype i = 0;
    const qsizetype n = AText.size();
    while (i < n && AText.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (AText.at(i) == QLatin1Char('+') || AText.at(i) == QLatin1Char('-'))) {
        negative = AText.at(i) == QLatin1Char('-');
        ++i;
    }
    if (i == n)
        return false;
    qint64 value = 0;
    for (; i < n; ++i) {
        const char16_t c = AText.at(i).unicode();
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c - u'0');
        if (value > (qint64(1) << 31))
            return false;
    }
    return negative || value <= std::numeric_limits<int>::max();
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
