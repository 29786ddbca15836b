// The main window: the field picture in its frame, the column of commands, the characteristics
// panel of one beast, the hint and the information page. The window owns the session and
// drives it: "Neu" makes a new world, each event of Timer1 runs one tick (in the time-lapse
// one frame of ticks), a world file chosen in the history window takes the place of the world,
// conditions chosen in the conditions dialog come into force after the current tick, and a
// film records what the field view shows. What a command does is the session's; the window
// shows and wires.
#pragma once

#include "FilmRecorder.h"
#include "KeyTable.h"
#include "Pacing.h"
#include "Session.h"
#include "widgets/CursorTable.h"

#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Ui {
class TForm1;
}

class TConditionsDialog;
class THistoryWindow;

namespace wimmelfeld {
struct TWorldFileError;
}

// The message for a world file at Path that was refused for Error: the file, the reason in
// German, the particulars (in English, as the file's checks give them) and that nothing changed.
QString WorldFileRefusal(const QString& Path, const wimmelfeld::TWorldFileError& Error);

class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* Parent = nullptr);
    ~TForm1() override;

    // The world the window shows and drives. Tests place beasts through it.
    wimmelfeld::TWorld& World() { return FSession.World(); }
    const TCursorTable& ScreenCursors() const { return FScreenCursors; }
    // The run: its seed, the ticks since the last "Neu" and the statistics collected over them.
    const wimmelfeld::TRun& Run() const { return FSession.Run(); }
    const wimmelfeld::TSession& Session() const { return FSession; }
    std::uint64_t Ticks() const { return FSession.Ticks(); }
    const wimmelfeld::THistory& History() const { return Run().History(); }
    THistoryWindow& HistoryWindow() { return *FHistoryWindow; }
    // Made when first asked for: most runs never change their conditions.
    TConditionsDialog& ConditionsDialog();

    // Time-lapse: while on, each timer event runs as many ticks as fit into FrameBudget
    // (TSession::RunLapseFrame), then the field is repainted once; while off, each timer event
    // runs one tick.
    static constexpr std::int64_t FrameBudget = wimmelfeld::FrameBudget; // nanoseconds
    bool TimeLapse() const { return FTimeLapse; }
    void SetTimeLapse(bool On);

    // What the field view paints over the world's picture: "Farben" (F5), "Spuren" (F6) and
    // "Aufenthalt" (F7) here and in the history window; all off at start. Only the painting
    // changes: the world's picture, the crosshair and the inspection stay as they are. Turning
    // trails or the heat map on starts them afresh, as "Neu" and loading a world do. In the
    // time-lapse only the last TTrails::Length ticks of each frame are recorded, for the
    // trails and the heat map alike: recording every tick would cost as much as the tick.
    wimmelfeld::TOverlayOptions Overlays() const { return FSession.Overlays(); }
    void SetOverlays(wimmelfeld::TOverlayOptions On);
    const wimmelfeld::TFieldOverlays& FieldOverlays() const { return FSession.FieldOverlays(); }
    // What a key of the session's table does here (KeyTable): the keys hold for the whole main
    // window, the information page included, and for its tool window, the history.
    void RunCommand(wimmelfeld::TCommand Command);

    // Event handlers, connected explicitly in the constructor. Their names keep them out of
    // reach of name-based auto-connection.
    void FormCreate();
    void Button1Click(); // "Neu"
    void Button2Click(); // "Information"
    void Button3Click(); // "Weiter"
    void Button4Click(); // "Pause"
    void Button5Click(); // "Schließen"
    void Button6Click(); // "Ende"
    void Button7Click(); // "Simulation"
    void Button8Click(); // "Verlauf", and F2
    // "Bedingungen …" in the history window, and F4 in both windows: shows the conditions
    // dialog with the conditions in force.
    void ShowConditionsClick();
    // The dialog's choice (its signal ConditionsChosen): in force after the tick that ran last,
    // recorded with it, the run's views brought up to date. Between timer events, so no tick is
    // cut in two.
    void ApplyConditions(const wimmelfeld::TConditions& Conditions);
    void Timer1Timer();
    void ScrollBar1Change();
    void Image1MouseMove(int X, int Y);
    void Image1MouseDown(Qt::MouseButton Button, int X, int Y); // any button
    // Fills the characteristics panel with the beast in Slot (1..MaxBeasts) and shows it.
    void ShowBeastInfo(int Slot);
    // "Welt laden" in the history window, once a file is chosen: loads it, or shows there why
    // not.
    void LoadWorldClick(const QString& Path);

    // Puts the world saved at Path in place of this one: field, beasts, random source, seed,
    // ticks and history; then waits for "Weiter", as after "Neu". Returns the message for the
    // user when the file cannot be read or is refused; then nothing has changed and a running
    // world runs on.
    std::optional<QString> LoadWorldFrom(const QString& Path);

    // "Film aufnehmen": records what the field view shows (the overlays included) into the
    // film at Path, MP4 or WebM by its extension, 30 frames to a second of the window's own
    // time, through "Neu", loading a world and the time-lapse, until StopFilm. A frame whose
    // time has come is added even when the view was not repainted for it; when the window was
    // late, the frame is repeated for each frame due, up to MaxFilmRepeats (FilmFramesDue). The
    // encoding runs on a worker thread. Returns the message for the user when the film cannot
    // be begun; then nothing is left at Path.
    std::optional<QString> StartFilm(const QString& Path);
    // Finishes the film and puts it at its path. Returns the message for the user when it could
    // not be written; then nothing is left at the path.
    std::optional<QString> StopFilm();
    bool FilmRecording() const { return FFilm.Recording(); }
    std::uint64_t FilmFrames() const { return FFilm.Frames(); }
    // A window held up longer than this (one second of film) loses the time beyond from the
    // film rather than showing one picture for long.
    static constexpr std::uint64_t MaxFilmRepeats = wimmelfeld::MaxFilmRepeats;
    // How often the film looks whether a frame is due, milliseconds: a third of a frame's time,
    // so that a frame is taken at most 10 ms late.
    static constexpr int FilmCheckInterval = 10;

protected:
    // Closing the program while a film is recorded finishes the film.
    void closeEvent(QCloseEvent* Event) override;

private:
    // Gives the field view the raster it shows: the world's own, or with an overlay on, the
    // painting of the overlays, made anew before each repaint.
    void ShowField();
    void LoadFieldPicture();
    void LoadInformationPicture();
    // The population box "Anzahl" from the session: once for each painted frame, after "Neu",
    // "Weiter" and loading a world.
    void ShowCount();
    // The film's timer: adds the frames whose time has come, and reports a failure.
    void FilmTick();
    // Adds the frames whose time has come; on a failure ends the recording and returns the
    // message for the user.
    std::optional<QString> AddDueFrames();
    // Ends a recording that failed, with the message for the user.
    QString FilmFailed(const wimmelfeld::TFilmError& Fault);

    std::unique_ptr<Ui::TForm1> ui;
    QTimer Timer1{this};
    wimmelfeld::TSession FSession;
    TCursorTable FScreenCursors;
    bool FTimeLapse = false;
    std::unique_ptr<THistoryWindow> FHistoryWindow;
    std::unique_ptr<TConditionsDialog> FConditionsDialog;
    wimmelfeld::TFilmRecorder FFilm;
    QString FFilmPath;
    QTimer FilmTimer{this};
    QElapsedTimer FFilmClock;       // since the film's first frame
    std::uint64_t FFilmDropped = 0; // frames' time lost while the window was held up
};
