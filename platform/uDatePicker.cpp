#include "uDatePicker.h"

#include "uDrawCheck.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>

TDatePicker::TDatePicker(QWidget* AParent) : QDateEdit(AParent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    setDateRange(TDrawCheck::FirstDate(), TDrawCheck::LastDate()); // every day a draw can have
    // The calendar is made when it is first opened, not here: it is the costliest part of the
    // field and most fields of a start are never opened.
}

void TDatePicker::WatchCalendar()
{
    if (FPopup)
        return;
    // The calendar sits in a popup window of its own; its hiding is the close-up.
    FPopup = calendarWidget()->window();
    FPopup->installEventFilter(this);
}

void TDatePicker::mousePressEvent(QMouseEvent* AEvent)
{
    QDateEdit::mousePressEvent(AEvent);
    WatchCalendar();
}

void TDatePicker::ShowCalendar()
{
    if (isReadOnly() || (FPopup && FPopup->isVisible()))
        return;
    // QDateEdit opens its calendar only from a press on its arrow and offers no call for it;
    // the same press keeps its own placing of the popup and its syncing of the calendar.
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QRect arrow =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
    const QPointF at = arrow.center();
    QMouseEvent press(QEvent::MouseButtonPress, at, mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QDateEdit::mousePressEvent(&press);
    WatchCalendar();
}

bool TDatePicker::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == FPopup && AEvent->type() == QEvent::Hide)
        emit CloseUp();
    return QDateEdit::eventFilter(AWatched, AEvent);
}

void TDatePicker::keyPressEvent(QKeyEvent* AEvent)
{
    const bool alt = AEvent->modifiers() & Qt::AltModifier;
    if ((AEvent->key() == Qt::Key_F4 && AEvent->modifiers() == Qt::NoModifier) ||
        (AEvent->key() == Qt::Key_Down && alt)) {
        AEvent->accept();
        ShowCalendar();
        return;
    }
    QDateEdit::keyPressEvent(AEvent);
    // The base class has taken the typed text into the date by now.
    if (AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter)
        emit DateEntered();
}

void TDatePicker::focusOutEvent(QFocusEvent* AEvent)
{
    QDateEdit::focusOutEvent(AEvent);
    // The own calendar, a context menu or another window taking the focus is no leaving: the
    // user comes back to the field.
    if (AEvent->reason() != Qt::PopupFocusReason && AEvent->reason() != Qt::ActiveWindowFocusReason)
        emit Left();
}
