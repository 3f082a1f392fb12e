#pragma once

#include <QString>

#include <functional>

// Runs before the program opens its database. When the last run did not end cleanly, the file is
// validated first, with a progress window while that takes; a damaged file is copied aside and
// left untouched unless the user has it repaired, and the user learns what the repair found.
class TRecoveryFlow
{
public:
    // Answers the question whether to repair (tests); an empty handler restores the dialog.
    using TAsk = std::function<bool(const QString& AText)>;

    // True when the program may open the database; false when it must end without touching it.
    // The texts are in ALangCode: the database that holds the user's language is not open yet.
    static bool Run(const QString& ADatabasePath, const QString& ALangCode = SystemLanguage());

    // The language of the desktop when the program has its texts in it, otherwise English.
    static QString SystemLanguage();

    static void SetAskHandler(TAsk AAsk);

private:
    static TAsk FAsk;
};
