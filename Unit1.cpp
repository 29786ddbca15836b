#include "Unit1.h"

#include "HistoryWindow.h"
#include "ui_Unit1.h"
#include "widgets/JpegDecoder.h"

#include <QElapsedTimer>
#include <QImage>
#include <QKeySequence>
#include <QPixmap>
#include <QResource>
#include <QScrollBar>
#include <QShortcut>

#include <cstdint>

// The resources live in the window's static library; naming their initializer here makes the
// linker keep them. It must be called outside any namespace.
static void InitResources() {
    Q_INIT_RESOURCE(resources);
}

namespace {

// Screen cursor 1: the crosshair shown over a beast. The PNG carries no hot spot, so it is set
// here: the centre of the 32 x 32 picture, where the ring sits.
constexpr int CrossCursor = 1;
constexpr int CrossHotSpotX = 16;
constexpr int CrossHotSpotY = 16;

// The speed bar's position p gives SpeedBase - p milliseconds between ticks: 200 ms at the left
// end (p = 1) to 1 ms at the right end (p = 200).
constexpr int SpeedBase = 201;
// Until the bar is first moved the timer keeps the interval it starts with, not SpeedBase - 180.
constexpr int StartInterval = 20; // milliseconds

} // namespace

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
    Timer1.setInterval(StartInterval);

    LoadFieldPicture();
    ui->Image1->ShowRaster(FWorld.Picture.NativeData());
    LoadInformationPicture();
    FWorld.SetShowCount([this](int Count) { ui->Edit1->setText(QString::number(Count)); });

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
    FHistoryWindow = std::make_unique<THistoryWindow>(FWorld, FHistory, FTicks, this);
    connect(FHistoryWindow.get(), &THistoryWindow::TimeLapseToggled, this, &TForm1::SetTimeLapse);
    // Keys for the whole main window, the information page included.
    auto* HistoryKey = new QShortcut(QKeySequence(Qt::Key_F2), this);
    connect(HistoryKey, &QShortcut::activated, this, &TForm1::Button8Click);
    auto* TimeLapseKey = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(TimeLapseKey, &QShortcut::activated, this, [this] { SetTimeLapse(!FTimeLapse); });
}

TForm1::~TForm1() = default;

void TForm1::LoadFieldPicture() {
    // The field starts as the resource's picture, which is all FieldColor.
    const QImage Field =
        QImage(QStringLiteral(":/field.png")).convertToFormat(QImage::Format_RGB888);
    const int Width = qMin(Field.width(), wimmelfeld::FieldWidth);
    const int Height = qMin(Field.height(), wimmelfeld::FieldHeight);
    for (int Y = 0; Y < Height; ++Y) {
        const uchar* Row = Field.constScanLine(Y);
        for (int X = 0; X < Width; ++X)
            FWorld.Picture.SetPixel(X, Y,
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
    FSeed = wimmelfeld::ClockSeed();
    FWorld.Randomize(FSeed); // once for the whole run

    const QPixmap Cross(QStringLiteral(":/cursor_15.png"));
    FScreenCursors.Register(CrossCursor, QCursor(Cross, CrossHotSpotX, CrossHotSpotY));
}

// ---- Commands ----

void TForm1::Button1Click() {
    Timer1.stop();
    FWorld.NewWorld(); // ends with ShowCount
    StartHistory();
    ui->Image1->update();
    ui->Button3->setVisible(true);
    ui->Button4->setVisible(true);
}

void TForm1::Button3Click() {
    FWorld.ShowCount();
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
    if (!FTimeLapse) {
        Step();
    } else {
        // As many ticks as fit into one frame; the clock is read after each tick, which costs
        // about 1 % of a settled world's tick.
        QElapsedTimer Frame;
        Frame.start();
        do
            Step();
        while (Frame.nsecsElapsed() < FrameBudget);
    }
    ui->Image1->update();
}

void TForm1::Step() {
    FWorld.StepWorld();
    ++FTicks;
    if (FHistory.Due(FTicks))
        FHistory.Add({FSeed, FTicks, wimmelfeld::MeasureWorld(FWorld)});
}

void TForm1::StartHistory() {
    FTicks = 0;
    FHistory.Clear();
    FHistory.Add({FSeed, 0, wimmelfeld::MeasureWorld(FWorld)});
    if (FHistoryWindow->isVisible())
        FHistoryWindow->Refresh();
}

void TForm1::SetTimeLapse(bool On) {
    FTimeLapse = On;
    FHistoryWindow->ShowTimeLapse(On);
}

void TForm1::ScrollBar1Change() {
    Timer1.setInterval(SpeedBase - ui->ScrollBar1->value());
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

void TForm1::Button6Click() {
    close();
}

// ---- Beast inspection ----

void TForm1::Image1MouseMove(int X, int Y) {
    // While a button is held the mouse stays with Image1 even outside it: such a point is no
    // beast, and the picture is only read inside its bounds.
    const bool OverBeast = wimmelfeld::TFieldPicture::Inside(X, Y) &&
                           FWorld.Picture.Pixel(X, Y) == wimmelfeld::BeastColor;
    ui->Image1->setCursor(OverBeast ? FScreenCursors[CrossCursor]
                                    : QCursor(Qt::PointingHandCursor));
}

void TForm1::Image1MouseDown(Qt::MouseButton, int X, int Y) {
    ui->Memo1->setVisible(false);
    // X and Y of a beast are its square's lower-right pixel: the square and a one-pixel margin
    // on its right and lower sides answer. Several matches are shown in turn; the last stays.
    for (int Slot = 1; FWorld.Beasts.Occupied(Slot); ++Slot) {
        const wimmelfeld::TBeast& Beast = FWorld.Beasts[Slot];
        if (Beast.X >= X - 1 && Beast.X <= X + 1 && Beast.Y >= Y - 1 && Beast.Y <= Y + 1)
            ShowBeastInfo(Slot);
    }
}

void TForm1::ShowBeastInfo(int Slot) {
    const wimmelfeld::TBeast& Beast = FWorld.Beasts[Slot];
    const auto Percent = wimmelfeld::TurnPercentages(Beast.Genes);
    ui->Panel1->setVisible(true);
    ui->Label3->setText(QString::number(Beast.Generation));
    ui->Label5->setText(QString::number(Beast.Age));
    ui->Label7->setText(QString::number(Beast.Energy));
    QLabel* const Chances[wimmelfeld::GeneCount] = {ui->Label12, ui->Label14, ui->Label16,
                                                    ui->Label18, ui->Label20, ui->Label22};
    for (int K = 0; K < wimmelfeld::GeneCount; ++K)
        Chances[K]->setText(QString::number(Percent[std::size_t(K)]) + QStringLiteral(" %"));
}

void TForm1::Button5Click() {
    ui->Panel1->setVisible(false);
}
