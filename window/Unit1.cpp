#include "Unit1.h"

#include "ConditionsDialog.h"
#include "FilmPacing.h"
#include "HistoryWindow.h"
#include "WindowLooks.h"
#include "WorldFile.h"
#include "WorldFileRefusal.h"
#include "ui_Unit1.h"
#include "widgets/JpegDecoder.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeySequence>
#include <QPixmap>
#include <QResource>
#include <QScrollBar>
#include <QShortcut>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

// The resources live in the window's static library; naming their initializer here makes the
// linker keep them. It must be called outside any namespace.
static void InitResources() {
    Q_INIT_RESOURCE(resources);
}

namespace {

// Screen cursor 1: the crosshair shown over a beast. The PNG carries no hot spot, so it is set
// here, at the one that iconmaker draws around (WindowLooks.h).
constexpr int CrossCursor = 1;

// The session's and the films' frames are the same.
static_assert(wimmelfeld::FilmRate == wimmelfeld::FilmFramesPerSecond);

// What a refusal of a world file closes with: loading is all or nothing.
const QString NothingChanged = QString::fromUtf8(wimmelfeld::WorldFileUnchanged);

// Reads the file at Path whole into Bytes; returns the message for the user when it cannot.
std::optional<QString> ReadWorldFile(const QString& Path, std::string& Bytes) {
    using TKind = wimmelfeld::TReadError::TKind;
    const auto Fault = wimmelfeld::ReadWorldFile(QFile::encodeName(Path).toStdString(), Bytes);
    if (!Fault)
        return std::nullopt;
    const QString NotLoaded = QStringLiteral("Die Datei „%1“ wurde nicht geladen: %2\n\n%3");
    switch (Fault->Kind) {
    case TKind::TooLarge:
        return NotLoaded.arg(ShownPath(Path),
                             QStringLiteral("sie ist größer als %1 MiB und damit keine "
                                            "gespeicherte Welt.")
                                 .arg(wimmelfeld::MaxWorldFileSize >> 20),
                             NothingChanged);
    case TKind::NotRegular:
        // Such a file is not opened for reading at all: a named pipe would wait for a writer.
        {
            using TType = wimmelfeld::TReadError::TType;
            const QString What =
                Fault->Type == TType::NamedPipe ? QStringLiteral("eine benannte Pipe")
                : Fault->Type == TType::Device  ? QStringLiteral("ein Gerät")
                : Fault->Type == TType::Socket  ? QStringLiteral("ein Socket")
                                                : QStringLiteral("eine Sonderdatei");
            return NotLoaded.arg(
                ShownPath(Path),
                QStringLiteral("sie ist keine gewöhnliche Datei, sondern %1.").arg(What),
                NothingChanged);
        }
    case TKind::System:
        break;
    }
    return QStringLiteral("Die Datei „%1“ konnte nicht gelesen werden: %2")
        .arg(ShownPath(Path), QString::fromStdString(wimmelfeld::SystemErrorReason(Fault->Errno)) +
                                  QLatin1Char('.'));
}

} // namespace

QString WorldFileRefusal(const QString& Path, const wimmelfeld::TWorldFileError& Error) {
    return QString::fromStdString(
        wimmelfeld::WorldFileRefusal(ShownPath(Path).toStdString(), Error));
}

TForm1::TForm1(QWidget* Parent) : QWidget(Parent), ui(std::make_unique<Ui::TForm1>()) {
    InitResources();
    ui->setupUi(this);
    // The window opens maximized; restoring it gives the designed size at the designed place.
    move(99, 418);
    setWindowState(Qt::WindowMaximized);

    // Off at start with 20 ms; precise, since the right end of the speed bar asks for 1 ms. A
    // QTimer never queues timeouts: a tick that outlasts the interval delays the next one.
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setTimerType(Qt::PreciseTimer);
    Timer1.setInterval(wimmelfeld::StartInterval);

    LoadFieldPicture();
    ui->Image1->ShowRaster(World().Picture.NativeData());
    LoadInformationPicture();

    connect(ui->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(ui->Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(ui->Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(ui->Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(ui->Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    connect(ui->Button7, &QPushButton::clicked, this, &TForm1::Button7Click);
    connect(ui->Button8, &QPushButton::clicked, this, &TForm1::Button8Click);
    connect(&Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    // Connected after setupUi has put the bar at 180, so that start position sets no interval.
    connect(ui->ScrollBar1, &QScrollBar::valueChanged, this, &TForm1::ScrollBar1Change);
    connect(ui->Image1, &TFieldView::MouseMoved, this, &TForm1::Image1MouseMove);
    connect(ui->Image1, &TFieldView::MousePressed, this, &TForm1::Image1MouseDown);

    FormCreate();

    // The history window is made once and lives as long as this window; closing it only hides
    // it, so reopening shows what was collected meanwhile.
    FHistoryWindow = std::make_unique<THistoryWindow>(FSession, this);
    connect(FHistoryWindow.get(), &THistoryWindow::TimeLapseToggled, this, &TForm1::SetTimeLapse);
    connect(FHistoryWindow.get(), &THistoryWindow::WorldLoadRequested, this,
            &TForm1::LoadWorldClick);
    connect(FHistoryWindow.get(), &THistoryWindow::ConditionsRequested, this,
            &TForm1::ShowConditionsClick);
    // Keys for the whole main window, the information page included: the session's table.
    for (const wimmelfeld::TKeyBinding& Binding : wimmelfeld::KeyTable) {
        auto* Key = new QShortcut(
            QKeySequence::fromString(QString::fromLatin1(Binding.Key.data(), Binding.Key.size())),
            this);
        connect(Key, &QShortcut::activated, this,
                [this, Command = Binding.Command] { RunCommand(Command); });
    }
    connect(FHistoryWindow.get(), &THistoryWindow::OverlaysToggled, this, &TForm1::SetOverlays);
    connect(FHistoryWindow.get(), &THistoryWindow::FilmStartRequested, this,
            [this](const QString& Path) { FHistoryWindow->Report(StartFilm(Path)); });
    connect(FHistoryWindow.get(), &THistoryWindow::FilmStopRequested, this,
            [this] { FHistoryWindow->Report(StopFilm()); });
    FilmTimer.setTimerType(Qt::PreciseTimer);
    FilmTimer.setInterval(FilmCheckInterval);
    connect(&FilmTimer, &QTimer::timeout, this, &TForm1::FilmTick);
}

void TForm1::RunCommand(wimmelfeld::TCommand Command) {
    using wimmelfeld::TCommand;
    switch (Command) {
    case TCommand::ShowHistory:
        Button8Click();
        return;
    case TCommand::ToggleTimeLapse:
        SetTimeLapse(!FTimeLapse);
        return;
    case TCommand::ShowConditions:
        ShowConditionsClick();
        return;
    case TCommand::RunOrPause:
        // "Weiter" or "Pause", whichever is seen: before the first "Neu" there is neither, and
        // under the information page none is seen.
        if (ui->Panel3->isVisible())
            return;
        if (ui->Button3->isVisible())
            Button3Click();
        else if (ui->Button4->isVisible())
            Button4Click();
        return;
    case TCommand::ToggleColours:
    case TCommand::ToggleTrails:
    case TCommand::ToggleHeat:
        SetOverlays(wimmelfeld::Toggled(Overlays(), Command));
        return;
    }
}

TForm1::~TForm1() {
    // A window closed some other way than by closeEvent still leaves its film complete.
    if (FFilm.Recording())
        StopFilm();
    // The field view outlives the members its painting reads: it goes with the window's
    // children, after them.
    ui->Image1->SetBeforePaint(nullptr);
}

void TForm1::LoadFieldPicture() {
    // The field starts as the resource's picture, which is all FieldColor.
    const QImage Field =
        QImage(QStringLiteral(":/field.png")).convertToFormat(QImage::Format_RGB888);
    const int Width = qMin(Field.width(), wimmelfeld::FieldWidth);
    const int Height = qMin(Field.height(), wimmelfeld::FieldHeight);
    for (int Y = 0; Y < Height; ++Y) {
        const uchar* Row = Field.constScanLine(Y);
        for (int X = 0; X < Width; ++X)
            World().Picture.SetPixel(X, Y,
                                     wimmelfeld::RGB(Row[3 * X], Row[3 * X + 1], Row[3 * X + 2]));
    }
}

void TForm1::LoadInformationPicture() {
    // On a screen with a device pixel ratio above 1 the page drawn at twice the pixels keeps
    // its text as sharp as the buttons'; it is shown at the same 840 x 1011 logical size.
    const bool Sharp = devicePixelRatioF() > 1;
    const QResource Page(Sharp ? QStringLiteral(":/information@2x.jpg")
                               : QStringLiteral(":/information.jpg"));
    const QByteArray Bytes = Page.uncompressedData();
    const TJpegPicture Picture = DecodeJpeg(
        reinterpret_cast<const unsigned char*>(Bytes.constData()), std::size_t(Bytes.size()));
    // A picture built into the program always decodes; a failure would leave the page empty.
    Q_ASSERT(!Picture.Image.isNull());
    QPixmap Shown = QPixmap::fromImage(Picture.Image);
    Shown.setDevicePixelRatio(Sharp ? 2 : 1);
    ui->Image2->setPixmap(Shown);
}

void TForm1::FormCreate() {
    FSession.Run().Randomize(wimmelfeld::ClockSeed()); // once for the whole run

    const QPixmap Cross(QStringLiteral(":/cursor_15.png"));
    FScreenCursors.Register(CrossCursor,
                            QCursor(Cross, wimmelfeld::CrossHotSpotX, wimmelfeld::CrossHotSpotY));
}

// ---- Commands ----

void TForm1::ShowCount() {
    ui->Edit1->setText(QString::number(FSession.Population()));
}

void TForm1::Button1Click() {
    Timer1.stop();
    // A seed typed in the history window makes this world again at each "Neu"; without, the
    // random source goes on from the last world's draws.
    FSession.NewWorld(FHistoryWindow->SeedForNew());
    ShowCount();
    if (FHistoryWindow->isVisible())
        FHistoryWindow->Refresh();
    ui->Image1->update();
    ui->Button3->setVisible(true);
    ui->Button4->setVisible(true);
}

void TForm1::Button3Click() {
    ShowCount();
    Timer1.start();
    ui->Button3->setVisible(false); // uncovers "Pause"
    ui->Memo1->setVisible(false);
}

void TForm1::Button4Click() {
    Timer1.stop();
    ui->Button3->setVisible(true); // covers "Pause"
    ui->Memo1->setVisible(true);
}

void TForm1::Timer1Timer() {
    bool Ran = true;
    if (!FTimeLapse) {
        Ran = FSession.Step(1) == 1;
    } else {
        const wimmelfeld::TLapseFrame Frame = FSession.RunLapseFrame();
        Ran = Frame.Ran;
        // With every beast dead the time-lapse has nothing left to show: it ends at that tick
        // and the run goes on tick by tick, food alone, as without it.
        if (Frame.Extinct)
            SetTimeLapse(false);
    }
    ui->Image1->update();
    ShowCount(); // once for each painted frame
    // Both windows' "Anzahl" and "Takt" from the tick that ran last.
    if (FHistoryWindow->isVisible())
        FHistoryWindow->ShowState();
    // At the last tick a run counts the world waits, as after "Pause", instead of wrapping.
    if (!Ran)
        Button4Click();
}

// ---- World files ----

void TForm1::LoadWorldClick(const QString& Path) {
    FHistoryWindow->Report(LoadWorldFrom(Path));
}

std::optional<QString> TForm1::LoadWorldFrom(const QString& Path) {
    std::string Bytes;
    if (auto Fault = ReadWorldFile(Path, Bytes))
        return Fault;
    // Checked whole before anything changed; then the loaded run replaces this one.
    if (const auto Fault = FSession.LoadWorld(Bytes))
        return WorldFileRefusal(Path, *Fault);
    Timer1.stop();
    // The view wraps the raster without copying it; wrapped anew in case loading moved it.
    ShowField();
    ShowCount();
    // Waiting for "Weiter", as after "Neu".
    ui->Button3->setVisible(true);
    ui->Button4->setVisible(true);
    if (FHistoryWindow->isVisible())
        FHistoryWindow->Refresh();
    // The loaded run brings its own conditions.
    if (FConditionsDialog)
        FConditionsDialog->ShowConditions();
    return std::nullopt;
}

void TForm1::SetTimeLapse(bool On) {
    FTimeLapse = On;
    FHistoryWindow->ShowTimeLapse(On);
}

void TForm1::SetOverlays(wimmelfeld::TOverlayOptions On) {
    FSession.SetOverlays(On);
    ShowField();
    FHistoryWindow->ShowOverlays(On, FSession.FieldOverlays());
}

void TForm1::ShowField() {
    if (!Overlays().Any()) {
        // Exactly today's view: the world's raster itself, without a second copy.
        ui->Image1->SetBeforePaint(nullptr);
        ui->Image1->ShowRaster(World().Picture.NativeData());
        return;
    }
    ui->Image1->SetBeforePaint([this] { FSession.Paint(); });
    ui->Image1->ShowRaster(FSession.Raster());
}

// ---- Films ----

std::optional<QString> TForm1::StartFilm(const QString& Path) {
    if (FFilm.Recording())
        return QStringLiteral("Es wird schon ein Film aufgenommen, in die Datei „%1“.")
            .arg(ShownPath(FFilmPath));
    if (!wimmelfeld::FilmFormatForPath(Path.toStdString()))
        return QStringLiteral("Die Datei „%1“ hat keine bekannte Endung: ein Film wird als .mp4 "
                              "(H.264) oder .webm (VP9) gespeichert.")
            .arg(ShownPath(Path));
    if (const auto Fault = FFilm.Open(QFile::encodeName(Path).toStdString()))
        return QStringLiteral("Die Datei „%1“ konnte nicht geschrieben werden: %2")
            .arg(ShownPath(Path),
                 QString::fromStdString(wimmelfeld::SystemReasonInGerman(Fault->Reason)));
    FFilmPath = Path;
    FFilmDropped = 0;
    FFilmClock.start();
    FilmTimer.start();
    return AddDueFrames(); // the first frame at once
}

std::optional<QString> TForm1::StopFilm() {
    if (!FFilm.Recording())
        return std::nullopt;
    // The frames due until now, so that the film is as long as the recording.
    if (auto Failed = AddDueFrames())
        return Failed;
    FilmTimer.stop();
    // Waits for the frames queued and the encoder's last ones: under a second.
    const std::optional<wimmelfeld::TFilmError> Fault = FFilm.Finish();
    FHistoryWindow->ShowFilm(false, 0);
    if (Fault)
        return QStringLiteral("Der Film konnte nicht fertig geschrieben werden: die Datei „%1“ "
                              "konnte nicht geschrieben werden: %2. Es ist keine Datei entstanden.")
            .arg(ShownPath(FFilmPath),
                 QString::fromStdString(wimmelfeld::SystemReasonInGerman(Fault->Reason)));
    return std::nullopt;
}

void TForm1::FilmTick() {
    FHistoryWindow->Report(AddDueFrames());
}

std::optional<QString> TForm1::AddDueFrames() {
    const wimmelfeld::TFilmDue Due = wimmelfeld::FilmFramesDue(std::uint64_t(FFilmClock.elapsed()),
                                                               FFilm.Frames(), FFilmDropped);
    FFilmDropped = Due.Dropped;
    if (Due.Add == 0)
        return std::nullopt;
    const std::span<const std::uint32_t> Frame(
        FSession.ShownRaster(), std::size_t(wimmelfeld::FieldWidth) * wimmelfeld::FieldHeight);
    if (const auto Fault = FFilm.Add(Frame, Due.Add))
        return FilmFailed(*Fault);
    FHistoryWindow->ShowFilm(true, FFilm.Frames());
    return std::nullopt;
}

QString TForm1::FilmFailed(const wimmelfeld::TFilmError& Fault) {
    FilmTimer.stop();
    FHistoryWindow->ShowFilm(false, 0);
    return QStringLiteral("Die Aufnahme wurde abgebrochen: die Datei „%1“ konnte nicht "
                          "geschrieben werden: %2. Es ist keine Datei entstanden.")
        .arg(ShownPath(FFilmPath),
             QString::fromStdString(wimmelfeld::SystemReasonInGerman(Fault.Reason)));
}

void TForm1::closeEvent(QCloseEvent* Event) {
    if (FFilm.Recording())
        FHistoryWindow->Report(StopFilm());
    QWidget::closeEvent(Event);
}

void TForm1::ScrollBar1Change() {
    Timer1.setInterval(wimmelfeld::SpeedInterval(ui->ScrollBar1->value()));
}

void TForm1::Button2Click() {
    ui->Panel3->setVisible(true);
    ui->ScrollBox1->verticalScrollBar()->setValue(0);
}

void TForm1::Button7Click() {
    ui->Panel3->setVisible(false);
}

void TForm1::Button8Click() {
    FHistoryWindow->show();
    FHistoryWindow->raise();
    FHistoryWindow->activateWindow();
}

TConditionsDialog& TForm1::ConditionsDialog() {
    if (!FConditionsDialog) {
        // A window of its own beside the other two, and like the history window made once.
        FConditionsDialog = std::make_unique<TConditionsDialog>(FSession.Run(), this);
        connect(FConditionsDialog.get(), &TConditionsDialog::ConditionsChosen, this,
                &TForm1::ApplyConditions);
    }
    return *FConditionsDialog;
}

void TForm1::ShowConditionsClick() {
    TConditionsDialog& Dialog = ConditionsDialog();
    // Opened anew, it shows what is in force; while open it keeps what is being typed.
    if (!Dialog.isVisible())
        Dialog.ShowConditions();
    Dialog.show();
    Dialog.raise();
    Dialog.activateWindow();
}

void TForm1::ApplyConditions(const wimmelfeld::TConditions& Conditions) {
    FSession.SetConditions(Conditions); // records nothing when nothing changed
    if (FConditionsDialog)
        FConditionsDialog->ShowConditions();
    if (FHistoryWindow->isVisible())
        FHistoryWindow->Refresh();
}

void TForm1::Button6Click() {
    close();
}

// ---- Beast inspection ----

void TForm1::Image1MouseMove(int X, int Y) {
    // While a button is held the mouse stays with Image1 even outside it: ShowsBeast reads the
    // picture only inside its bounds.
    const bool OverBeast = FSession.CursorAt(X, Y);
    ui->Image1->setCursor(OverBeast ? FScreenCursors[CrossCursor]
                                    : QCursor(Qt::PointingHandCursor));
}

void TForm1::Image1MouseDown(Qt::MouseButton, int X, int Y) {
    ui->Memo1->setVisible(false);
    // Where several beasts answer, the last in slot order is shown.
    const int Shown = FSession.BeastAt(X, Y);
    if (Shown == 0)
        return;
    ShowBeastInfo(Shown);
    // The open history window shows the line of the beast shown here.
    if (FHistoryWindow->isVisible())
        FHistoryWindow->ShowDescent(Shown);
}

void TForm1::ShowBeastInfo(int Slot) {
    const wimmelfeld::TBeastInfo Info = FSession.BeastInfo(Slot);
    ui->Panel1->setVisible(true);
    ui->Label3->setText(QString::number(Info.Generation));
    ui->Label5->setText(QString::number(Info.Age));
    ui->Label7->setText(QString::number(Info.Energy));
    QLabel* const Chances[wimmelfeld::GeneCount] = {ui->Label12, ui->Label14, ui->Label16,
                                                    ui->Label18, ui->Label20, ui->Label22};
    for (int K = 0; K < wimmelfeld::GeneCount; ++K)
        Chances[K]->setText(QString::number(Info.Chances[std::size_t(K)]) + QStringLiteral(" %"));
}

void TForm1::Button5Click() {
    ui->Panel1->setVisible(false);
}
