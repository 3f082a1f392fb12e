#include "uDatePicker.h"

#include "uDrawCheck.h"

#include <QCalendarWidget>
#include <QEvent>

TDatePicker::TDatePicker(QWidget* AParent) : QDateEdit(AParent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    setDateRange(TDrawCheck::FirstDate(), TDrawCheck::LastDate()); // every day a draw can have
    // The calendar sits in a popup window of its own; its hiding is the close-up.
    FPopup = calendarWidget()->window();
    FPopup->installEventFilter(this);
}

bool TDatePicker::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == FPopup && AEvent->type() == QEvent::Hide)
        emit CloseUp();
    return QDateEdit::eventFilter(AWatched, AEvent);
}
