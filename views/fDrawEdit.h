#pragma once

#include "uDraw.h"
#include "uDrawCheck.h"
#include "uLottery.h"
#include "uLotteryRules.h"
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
// per number. The boxes and their ranges are those of the lottery's rules on the chosen date
// and follow the date when it moves across a change of rules. OK checks the boxes against
// those rules and stores the draw; the dialog then ends with Accepted.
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
    QLabel* lblRules = nullptr; // the rules of the chosen date, and what they set aside
    QGroupBox* gbxMainNumbers = nullptr;
    QGroupBox* gbxExtraNumbers = nullptr;
    QLabel* lblNoExtraNumbers = nullptr; // in the extra group, when the date has no extra numbers
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QList<QLineEdit*> MainEdits;
    QList<QLineEdit*> ExtraEdits;

public slots:
    void btnOKClick();
    void btnCancelClick();
    // While a write runs, the end asked for waits until it has ended.
    void done(int AResult) override;

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;

private:
    // A group's boxes with their labels, and the texts of every box it has shown, so that a
    // box which a change of date takes away gives its text back when the date returns.
    struct TBoxGroup
    {
        QGroupBox* Box = nullptr;
        QList<QLineEdit*>* Edits = nullptr;
        QList<QLabel*> Labels;
        QStringList Texts;
    };

    void Init();
    void BuildControls();
    void DateChanged(QDate ADate);
    // The stored numbers of one kind as the texts of its boxes.
    QStringList StoredTexts(const QString& AStored, const QString& AUnreadableKey);
    void FitGroup(TBoxGroup& AGroup, int ACount);
    void ShowRules();
    void SetTabChain();
    // The numbers of the boxes, checked as a draw of the lottery on the chosen date. At the
    // first box that is wrong it tells the user which box and why, focuses it and returns false.
    bool ReadNumbers(QList<int>& AMain, QList<int>& AExtra);

    TLottery FLottery;
    QList<TLotteryRules> FRules; // the lottery's rule sets, read once when the dialog opens
    TDrawRules FBoxRules;        // the rules the boxes stand for: those of the chosen date
    TBoxGroup FMain;
    TBoxGroup FExtra;
    std::optional<TDraw> FDraw;
    bool FIsNew = false;
    QString FLoadProblem;
    int FSavedDrawId = 0;
    bool FSaving = false; // a write runs on another thread: the dialog stays until it ends
    std::optional<int> FDoneAfterSaving; // an end asked for during the write
};
