#pragma once

#include <QDateEdit>

// A date field with a drop-down calendar that reports when its calendar closes, whether or not
// a date was picked, and when a typed date is meant to count: Enter, or focus moving elsewhere.
// F4 and Alt+Down open the calendar, as they open the list of a combo box.
class TDatePicker : public QDateEdit
{
    Q_OBJECT
public:
    explicit TDatePicker(QWidget* AParent = nullptr);

    // Opens the drop-down calendar below the field, as a click on its arrow does.
    void ShowCalendar();

signals:
    void CloseUp();
    // Enter was pressed in the field.
    void DateEntered();
    // The user moved the focus to another control of the window (not to the calendar, and not
    // by switching windows).
    void Left();

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void focusOutEvent(QFocusEvent* AEvent) override;

private:
    // Watches the calendar's popup once it exists (a press on the field may have made it).
    void WatchCalendar();

    QWidget* FPopup = nullptr; // the calendar's popup, once made
};
