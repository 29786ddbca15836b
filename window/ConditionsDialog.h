// The dialog "Bedingungen": every condition of the run, grouped as ConditionTable groups them,
// each with its unit, its range and what it does, and the presets a teacher picks in one
// click. Like the history window it only shows the run: what the user chooses it hands to the
// main window, which owns the run and puts it in force after the current tick.
//
// A preset applies at once. Single values apply together with "Übernehmen" (or the Enter key):
// typing one number should record one change, not one per keystroke, and the garden's radius
// and centre, which limit each other, change as one. For the same reason the spin boxes do
// not track the keyboard: the centre's range follows the radius once the radius is entered,
// so that typing "299" on the way to "29" does not push the centre aside.
#pragma once

#include "Conditions.h"
#include "Run.h"

#include <QDialog>
#include <QString>

#include <array>
#include <memory>
#include <vector>

namespace Ui {
class TConditionsDialog;
}

class QLabel;
class QSpinBox;

class TConditionsDialog : public QDialog {
    Q_OBJECT

public:
    // Shows Run's conditions. Run must outlive the dialog.
    explicit TConditionsDialog(const wimmelfeld::TRun& Run, QWidget* Parent = nullptr);
    ~TConditionsDialog() override;

    // Puts the conditions in force into the fields, dropping what was not applied.
    void ShowConditions();
    // The conditions the fields hold: always a valid combination (CheckConditions).
    wimmelfeld::TConditions Edited() const;

signals:
    // The user chose Conditions (a preset, or "Übernehmen"); the owner of the run puts them in
    // force and calls ShowConditions.
    void ConditionsChosen(const wimmelfeld::TConditions& Conditions);

private:
    struct TRow {
        const wimmelfeld::TConditionInfo* Info = nullptr;
        QSpinBox* Box = nullptr;
        QLabel* Range = nullptr;
    };
    void MakeRows();
    void MakePresets();
    void SetFields(const wimmelfeld::TConditions& Conditions);
    // The garden centre's ranges for the radius in its field, with the reason beside them.
    void LimitCentre();
    void ApplyClick();

    std::unique_ptr<Ui::TConditionsDialog> ui;
    const wimmelfeld::TRun& Run;
    std::array<TRow, wimmelfeld::ConditionCount> Rows; // in the order of ConditionTable
};
