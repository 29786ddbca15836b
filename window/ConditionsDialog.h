// The dialog "Bedingungen": every condition of the run, grouped as ConditionTable groups them,
// each with its unit, its range and what it does, and the presets a teacher picks in one
// click. Like the history window it only shows the run: what the user chooses it hands to the
// main window, which owns the run and puts it in force after the current tick.
//
// A preset applies at once, and changes only the values it names: a typed value elsewhere stays
// typed. Single values apply together with "Übernehmen" (or the Enter key):
// typing one number should record one change, not one per keystroke, and the garden's radius
// and centre, which limit each other, change as one. For the same reason the spin boxes do
// not track the keyboard: the centre's range follows the radius once the radius is entered,
// so that typing "299" on the way to "29" does not push the centre aside.
//
// Nothing changes without a word: a spin box takes the mouse wheel only when it has the focus
// (the wheel scrolls the dialog), a number out of range is put at the range's nearer end with
// the reason beside the field, and closing with values not applied asks what to do with them.
#pragma once

#include "ConditionPresets.h"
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
    // Whether a field holds a value, typed or entered, that is not in force.
    bool HasUnapplied() const;

    // Closing ("Schließen", Escape, the close box) with values not applied asks first whether to
    // apply them, drop them or stay open.
    void reject() override;

signals:
    // The user chose Conditions (a preset, or "Übernehmen"); the owner of the run puts them in
    // force and calls ShowConditions.
    void ConditionsChosen(const wimmelfeld::TConditions& Conditions);

private:
    struct TRow {
        const wimmelfeld::TConditionInfo* Info = nullptr;
        QSpinBox* Box = nullptr;
        QLabel* Range = nullptr;
        QLabel* Note = nullptr; // why the field's value is not what was typed; hidden if none
    };
    void MakeRows();
    void MakePresets();
    void SetFields(const wimmelfeld::TConditions& Conditions);
    // The garden centre's ranges for the radius in its field, with the reason beside them.
    void LimitCentre();
    void ApplyClick();
    void PresetClick(const wimmelfeld::TConditionPreset& Preset);
    // Enters what is typed in every field, as the Enter key would.
    void EnterTyped();
    // The radius in its field.
    int Radius() const;
    // Why Row's field holds Value, not the Typed (or wanted) number: the end of its range.
    QString CorrectionNote(const TRow& Row, qlonglong Typed, int Value) const;
    // The note beside Row's field: Why, or none when Why is empty.
    void SetNote(const TRow& Row, const QString& Why);
    void ClearNotes();

    std::unique_ptr<Ui::TConditionsDialog> ui;
    const wimmelfeld::TRun& Run;
    std::array<TRow, wimmelfeld::ConditionCount> Rows; // in the order of ConditionTable
    bool FSettingFields = false; // SetFields at work: the fields move, not the user
};
