#include "uMessages.h"

#include <QApplication>
#include <QMessageBox>

TMessages::THandler TMessages::FHandler;

void TMessages::Show(QWidget* AParent, const QString& AText)
{
    if (FHandler) {
        FHandler(AText);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), AText,
                    QMessageBox::Ok, AParent);
    box.setTextFormat(Qt::PlainText); // texts from the database or the user are never markup
    box.exec();
}

void TMessages::SetHandler(THandler AHandler)
{
    FHandler = std::move(AHandler);
}
