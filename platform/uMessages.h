#pragma once

#include <QString>

#include <functional>

class QWidget;

// Every message box of the program goes through here, so that tests can record or answer them.
class TMessages
{
public:
    using THandler = std::function<void(const QString& AText)>;

    // A plain message box with the text and an OK button.
    static void Show(QWidget* AParent, const QString& AText);

    // Replaces the message box by AHandler (tests); an empty handler restores the box.
    static void SetHandler(THandler AHandler);

    // The title of every message box.
    static QString Title() { return QStringLiteral("Drawscope"); }

private:
    static THandler FHandler;
};
