#pragma once

#include <QDateEdit>

// A date field with a drop-down calendar that reports when its calendar closes, whether or not
// a date was picked.
class TDatePicker : public QDateEdit
{
    Q_OBJECT
public:
    explicit TDatePicker(QWidget* AParent = nullptr);

signals:
    void CloseUp();

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    QWidget* FPopup = nullptr;
};
