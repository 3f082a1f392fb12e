#include "uMessages.h"

#include "uErrors.h"

#include <QMessageBox>

TMessages::THandler TMessages::FHandler;

void TMessages::Show(QWidget* AParent, const QString& AText)
{
    if (FHandler) {
        FHandler(AText);
        return;
    }
    // Named, so that a box without a parent window (at start) still says whose it is.
    QMessageBox box(QMessageBox::NoIcon, Title(), AText, QMessageBox::Ok, AParent);
    box.setTextFormat(Qt::PlainText); // texts from the database or the user are never markup
    box.exec();
}

void TMessages::ShowFailure(QWidget* AParent, const std::exception& AError)
{
    if (const auto* own = dynamic_cast<const EDrawscopeError*>(&AError))
        Show(AParent, own->Message());
    else
        Show(AParent, QString::fromLocal8Bit(AError.what()));
}

void TMessages::SetHandler(THandler AHandler)
{
    FHandler = std::move(AHandler);
}
