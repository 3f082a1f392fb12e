#pragma once

#include <QString>

#include <exception>
#include <functional>

class QWidget;

// Every message box of the program goes through here, so that tests can record or answer them.
class TMessages
{
public:
    using THandler = std::function<void(const QString& AText)>;

    // A plain message box with the text and an OK button.
    static void Show(QWidget* AParent, const QString& AText);

    // The message of a failure as the user reads it: a program failure's own message, or the
    // text of any other exception.
    static void ShowFailure(QWidget* AParent, const std::exception& AError);

    // Runs the body of an event handler and shows its failure here, so that no exception
    // leaves a slot. False where it failed.
    template <typename TBody> static bool Guard(QWidget* AParent, TBody&& ABody)
    {
        try {
            ABody();
            return true;
        } catch (const std::exception& e) {
            ShowFailure(AParent, e);
            return false;
        }
    }

    // Replaces the message box by AHandler (tests); an empty handler restores the box.
    static void SetHandler(THandler AHandler);

    // The title of every message box.
    static QString Title() { return QStringLiteral("Drawscope"); }

private:
    static THandler FHandler;
};
