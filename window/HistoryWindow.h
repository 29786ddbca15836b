// The history window "Verlauf": the ticks since the last new world, the population and the
// chart of the run so far, kept up to date a few times a second while it is shown, with a line
// at each change of the conditions and the conditions that differ from the defaults; the
// switch of what the turn panels show (mean chances or habit shares, mirror turns pooled); the
// time-lapse toggle; the way to the conditions; the living's common ancestor and the line of
// descent of a beast clicked in the field; saving the history, the field, the chart, the tree
// of descent and the whole world; starting and stopping a film of the field. It only
// shows what the main window's session holds and never changes the world: "Welt laden" asks
// the main window, which owns the session, to load the file chosen here.
#pragma once

#include "FieldOverlays.h"
#include "Pacing.h"
#include "Session.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Ui {
class THistoryWindow;
}

// A path as the window's messages show it: at most 120 bytes of it, its start and its file
// name's end, with control characters as escapes ("\r", "\x1b"), as the programs' messages
// show input (wimmelfeld::Shortened).
QString ShownPath(const QString& Path);

// The extension that a name typed without one takes when Filter is the file type chosen: its
// first pattern's, ".nwk" of "Newick-Bäume (*.nwk *.newick *.tre *.tree)"; empty for "(*)".
QString TypedNameSuffix(const QString& Filter);

class THistoryWindow : public QWidget {
    Q_OBJECT

public:
    // Shows Session's run: its history, its ticks since the new world and its world's
    // population. Session must outlive the window.
    explicit THistoryWindow(const wimmelfeld::TSession& Session, QWidget* Parent = nullptr);
    ~THistoryWindow() override;

    // Brings labels and chart up to date now (the window also does so on its own timer). The
    // chart is drawn anew even when the history's version looks unchanged: after a world is
    // loaded the history is another one, whose version may happen to match.
    void Refresh();
    // Brings the tick and the population up to date now: the main window calls it after each
    // of its timer events, so that the two windows' "Anzahl" show the same tick.
    void ShowState();
    // The seed typed for the next "Neu", none while the field is empty: each "Neu" then
    // seeds the random source with it, and the same number gives the same world.
    std::optional<std::uint32_t> SeedForNew() const;
    // The rows the chart shows: RowsUpToNow, ending at the tick where every beast had died
    // when they all have (the rows after are empty of beasts and say nothing more).
    std::vector<wimmelfeld::TStatisticsRow> ChartRows() const;
    // What changed at each of ChangeTicks, in German, as the lines' tooltips say it.
    QStringList ChangeNames() const;
    // Where the window opens the first time, when it has no saved place: beside the main
    // window's content, whose right edge is at FieldRight (global x), at its top Top, within
    // Available (the screen's free area), at most Wanted large and never smaller than Least;
    // when the screen has no room beside the field, at the screen's right edge, over as
    // little of the field as its size allows.
    static QRect PlaceBeside(const QRect& Available, int FieldRight, int Top, QSize Wanted,
                             QSize Least);
    // The main window's controls end at this x of its client area (the frame of the field and
    // the column of commands).
    static constexpr int FieldContentRight = 985;
    // The least width at which the line of descent stands beside the chart rather than
    // below it.
    static constexpr int BesideWidth = 720;
    // The height from which a window narrower than BesideWidth shows the line below the chart.
    static constexpr int BelowHeight = 900;
    // The least width: the rows then take few enough lines for a screen of 1280 x 720 (2560
    // x 1440 at scale 2), and the chart beside the descent panel keeps more than its least.
    static constexpr int LeastWidth = 800;
    // The chart's least height, its three or four panels readable.
    static constexpr int LeastChartHeight = 320;

    // The first time it is shown, the window takes its saved place and size, or a place
    // beside the field.
    void setVisible(bool Visible) override;

    // Shows the time-lapse state without reporting it back.
    void ShowTimeLapse(bool On);
    // Shows the overlays that are on, without reporting them back, and their legend, which
    // reads the heat map's counts from Overlays (it must outlive the window).
    void ShowOverlays(wimmelfeld::TOverlayOptions On, const wimmelfeld::TFieldOverlays& Overlays);

    // The history's rows with a last row for the current tick where the history has none yet:
    // what the chart shows and "Verlauf speichern" writes.
    std::vector<wimmelfeld::TStatisticsRow> RowsUpToNow() const;
    // The ticks after which the conditions of the running world changed, each once, in order:
    // where the chart draws its lines. A change of a new world's conditions alone is left out,
    // since this world runs on as before.
    std::vector<std::uint64_t> ChangeTicks() const;

    // The rows at which the living's most recent common ancestor changed, each once, in order:
    // where the population plot draws its dashed lines.
    std::vector<std::uint64_t> CoalescenceTicks() const;

    // Shows beside the chart the line of descent of the beast in Slot (1..MaxBeasts) of the
    // run's world as it is now, or, when the run keeps no lineage, a note that none is known.
    // The line stays as read until the next click; a new or loaded world hides it.
    void ShowDescent(int Slot);

    // What the save commands write once a path is chosen. Each returns the message for
    // the user when the file could not be written; the path then holds what it held before.
    std::optional<QString> SaveHistoryTo(const QString& Path) const;
    std::optional<QString> SavePictureTo(const QString& Path) const;
    std::optional<QString> SaveChartTo(const QString& Path) const;
    // The world file: the field as a PNG with the world's whole state beside the pixels, so
    // that loading it runs on exactly where the run was.
    std::optional<QString> SaveWorldTo(const QString& Path) const;
    // The run's tree of descent: Newick for a path with a Newick extension (".nwk", ".newick",
    // ".tre", ".tree" in any case), else the phylogeny CSV, as the runner's --phylogeny writes
    // them (the Newick's lines that did not branch one branch each). Refused with a message
    // when the run keeps no lineage.
    std::optional<QString> SaveTreeTo(const QString& Path) const;

    // Shows whether a film is being recorded: the button then ends the recording, and a label
    // beside it shows the film's length so far, Frames at 30 a second.
    void ShowFilm(bool Recording, std::uint64_t Frames);

    // Shows Fault, when there is one, in a message box over this window.
    void Report(const std::optional<QString>& Fault);

    // How often the shown window brings its labels up to date. The chart follows as often,
    // but no more often than lets it take ChartShare of the time: a chart of thousands of
    // points costs tens of milliseconds, which the run should not lose.
    static constexpr int RefreshInterval = wimmelfeld::HistoryRefreshInterval; // milliseconds
    static constexpr int ChartShare = wimmelfeld::ChartShare; // 1 / 20: at most 5 % of the time

signals:
    void TimeLapseToggled(bool On);
    // "Farben", "Spuren" or "Aufenthalt" (F5, F6, F7) toggled: the overlays now wanted.
    void OverlaysToggled(wimmelfeld::TOverlayOptions On);
    // "Bedingungen …" or F4: the owner of the run shows its conditions dialog.
    void ConditionsRequested();
    // "Welt laden": the user chose the file at Path; the owner of the world loads it and
    // reports a refusal through Report.
    void WorldLoadRequested(const QString& Path);
    // "Film aufnehmen": the user chose Path for a film; the owner of the field starts it and
    // reports a refusal through Report. "Aufnahme beenden": the owner finishes the film.
    void FilmStartRequested(const QString& Path);
    void FilmStopRequested();

protected:
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void ShowLabels();
    void ShowChart();
    // The timer's refresh: labels always, the chart when its pause is over.
    void RefreshLive();
    void SaveHistoryClick();
    void SavePictureClick();
    void SaveChartClick();
    void SaveWorldClick();
    void SaveTreeClick();
    void LoadWorldClick();
    void FilmClick();
    // The three overlay toggles as they stand.
    wimmelfeld::TOverlayOptions OverlayBoxes() const;
    // "Mittelwerte | Anteile" and "Links und rechts zusammen": the turn panels' view.
    void TurnViewClick();
    // Asks for a path with Qt's file dialog (empty when cancelled), starting in the folder
    // where the last file of Kind was chosen, and remembers the folder of the one chosen.
    QString AskPath(const QString& Caption, const QString& Name, const QString& Filter,
                    const QString& Kind);
    QString LastFolder(const QString& Kind) const;
    void RememberFolder(const QString& Kind, const QString& Path);
    // The window's place and size, kept in the settings for the next start.
    void SaveGeometry();
    // The least size at which nothing is squeezed.
    void UpdateLeastSize();
    // Gives labels whose text changes the width of their longest text.
    void FitTexts();
    // The line of descent beside the chart when the window is wide enough, else below it.
    void ArrangeChart();

    std::unique_ptr<Ui::THistoryWindow> ui;
    const wimmelfeld::TSession& Session;
    const wimmelfeld::TRun& Run; // the session's
    QTimer RefreshTimer{this};
    // What the chart last showed, so that an unchanged run is not redrawn.
    std::uint64_t ShownVersion = ~std::uint64_t(0);
    std::uint64_t ShownTicks = ~std::uint64_t(0);
    QElapsedTimer SinceChart; // since the chart was last drawn
    qint64 ChartPause = 0;    // milliseconds to wait before the next drawing
    bool FilmShown = false;   // the button ends a recording
    bool Placed = false;      // the window has been given its place
};
