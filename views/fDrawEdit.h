#pragma once

#include "uDraw.h"
#include "uLottery.h"
#include "uTranslations.h"

#include <QDialog>
#include <QList>

#include <optional>

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The modal dialog in which a draw of a lottery is entered or corrected: its date and one box
// per number. OK checks the boxes and stores the draw; the dialog then ends with Accepted.
class TfmDrawEdit : public QDialog, public ITranslatable
{
    Q_OBJECT
public:
    // With ADraw the dialog edits that draw; without it, it adds a draw to ALottery.
    TfmDrawEdit(QWidget* AOwner, const TLottery& ALottery, const std::optional<TDraw>& ADraw);

    void ApplyLanguage() override;

    // The id of the draw that OK stored, added or edited; 0 before that.
    int SavedDrawId() const { return FSavedDrawId; }

    // A problem with the draw as stored (a number text that is not a number list), found while
    // filling the boxes; empty when there is none.
    QString LoadProblem() const { return FLoadProblem; }

    QLabel* pnlTitle = nullptr;
    QLabel* lblProblem = nullptr; // shown only when the stored draw cannot be read
    QDateEdit* dtpDate = nullptr;
    QGroupBox* gbxMainNumbers = nullptr;
    QGroupBox* gbxExtraNumbers = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QList<QLineEdit*> MainEdits;
    QList<QLineEdit*> ExtraEdits;

public slots:
    void btnOKClick();
    void btnCancelClick();

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    void Init();
    void BuildControls();
    QList<QLineEdit*> BuildGroup(QGroupBox* AGroup, int ACount, const QString& AStored,
                                 const QString& AUnreadableKey);
    // The numbers of the boxes, checked as a draw of the lottery on the chosen date. At the
    // first box that is wrong it tells the user which box and why, focuses it and returns false.
    bool ReadNumbers(QList<int>& AMain, QList<int>& AExtra);

    TLottery FLottery;
    std::optional<TDraw> FDraw;
    bool FIsNew = false;
    QString FLoadProblem;
    int FSavedDrawId = 0;
};
