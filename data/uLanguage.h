/*
 * A fixed value for one interface language: the constructor sets every field and the getters
 * return copies. A default-constructed language has ID 0, empty texts and both flags false.
 */
#pragma once

#include <QString>

// One language of the user interface; IsoCode selects its texts.
class TLanguage
{
public:
    TLanguage() = default;
    TLanguage(int AID, QString AIsoCode, QString ALanguageName, bool AIsDefault, bool AIsActive)
        : FID(AID), FIsoCode(std::move(AIsoCode)), FLanguageName(std::move(ALanguageName)),
          FIsDefault(AIsDefault), FIsActive(AIsActive)
    {}

    int ID() const { return FID; }
    QString IsoCode() const { return FIsoCode; }
    QString LanguageName() const { return FLanguageName; }
    bool IsDefault() const { return FIsDefault; }
    bool IsActive() const { return FIsActive; }

private:
    int FID = 0;
    QString FIsoCode;
    QString FLanguageName;
    bool FIsDefault = false;
    bool FIsActive = false;
};
