// The field's overlays in the window: "Farben", "Spuren" and "Aufenthalt" by their keys and
// toggles in both windows, the screen showing their painting, today's pixels once they are off,
// and the crosshair and the inspection testing the world's own pixels while they are on.
#include "WindowTest.h"

#include "FieldOverlays.h"
#include "HistoryWindow.h"
#include "OverlayColours.h"
#include "widgets/FieldView.h"

#include <QCheckBox>
#include <QLabel>
#include <QtTest>

using namespace windowtest;
using wimmelfeld::TOverlayOptions;
using wimmelfeld::test::Beast;
using wimmelfeld::test::Genes;
using wimmelfeld::test::PlaceBeast;

Q_DECLARE_METATYPE(TOverlayOptions)

namespace {

// What the field view should show with the overlays On: their painting of the form's run.
QImage Painted(TForm1& Form, TOverlayOptions On) {
    QImage Field(wimmelfeld::FieldWidth, wimmelfeld::FieldHeight, QImage::Format_RGB32);
    Form.FieldOverlays().Paint(Form.Run(), On, reinterpret_cast<std::uint32_t*>(Field.bits()));
    return Field;
}

bool IsCrosshair(TForm1& Form, const QCursor& Cursor) {
    const QCursor Cross = Form.ScreenCursors()[1];
    return Cursor.shape() == Qt::BitmapCursor && Cursor.hotSpot() == Cross.hotSpot() &&
           Cursor.pixmap().toImage() == Cross.pixmap().toImage();
}

// A straight runner (turn 6 certain), heading right and up by (+2, -1) a tick.
const wimmelfeld::TGenes Straight = Genes(0, 0, 0, 0, 0, 20);

} // namespace

class OverlayTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void keysAndTogglesInBothWindows();
    void offShowsTodaysPixels();
    void crosshairAndInspectionTestTheWorld_data();
    void crosshairAndInspectionTestTheWorld();
    void timeLapseRecordsTheLastTicksOfAFrame();

private:
    // A new world, paused, with the hint hidden.
    std::unique_ptr<TForm1> Form;
    QWidget* Image1 = nullptr;
};

void OverlayTest::init() {
    Form = std::make_unique<TForm1>();
    QVERIFY(ShowRestored(*Form));
    CLICK(*Form, "Button7");
    CLICK(*Form, "Button1");
    Image1 = Control(*Form, "Image1");
}

void OverlayTest::cleanup() {
    Form.reset();
}

void OverlayTest::keysAndTogglesInBothWindows() {
    THistoryWindow& History = Form->HistoryWindow();
    auto* Colours = Control<QCheckBox>(History, "ColoursBox");
    auto* Trails = Control<QCheckBox>(History, "TrailsBox");
    auto* Heat = Control<QCheckBox>(History, "HeatBox");
    QWidget* Legend = Control(History, "OverlayLegend");
    QCOMPARE(Colours->text(), QStringLiteral("Farben"));
    QCOMPARE(Trails->text(), QStringLiteral("Spuren"));
    QCOMPARE(Heat->text(), QStringLiteral("Aufenthalt"));
    QCOMPARE(Form->Overlays(), TOverlayOptions{});

    // F5 to F7 in the main window, shown by the toggles.
    QTest::keyClick(Form.get(), Qt::Key_F5);
    QCOMPARE(Form->Overlays(), TOverlayOptions{.Colours = true});
    QTest::keyClick(Form.get(), Qt::Key_F7);
    QCOMPARE(Form->Overlays(), (TOverlayOptions{.Colours = true, .Heat = true}));
    QVERIFY(Colours->isChecked() && !Trails->isChecked() && Heat->isChecked());

    // In the history window: a click and the keys.
    Form->Button8Click();
    QVERIFY(QTest::qWaitForWindowExposed(&History));
    QVERIFY(Legend->isVisible());
    QTest::mouseClick(Trails, Qt::LeftButton, {}, QPoint(8, Trails->height() / 2));
    QCOMPARE(Form->Overlays(), (TOverlayOptions{.Colours = true, .Trails = true, .Heat = true}));
    QTest::keyClick(&History, Qt::Key_F5);
    QTest::keyClick(&History, Qt::Key_F6);
    QTest::keyClick(&History, Qt::Key_F7);
    QCOMPARE(Form->Overlays(), TOverlayOptions{});
    QVERIFY(!Colours->isChecked() && !Trails->isChecked() && !Heat->isChecked());
    QVERIFY(!Legend->isVisible());
    QTest::keyClick(&History, Qt::Key_F6);
    QCOMPARE(Form->Overlays(), TOverlayOptions{.Trails = true});
    QVERIFY(Legend->isVisible());
}

void OverlayTest::offShowsTodaysPixels() {
    for (int Tick = 0; Tick < 300; ++Tick)
        Form->Timer1Timer();
    QCOMPARE(OnScreen(Image1), FieldAsShown(*Form));

    const TOverlayOptions All{.Colours = true, .Trails = true, .Heat = true};
    Form->SetOverlays(All);
    for (int Tick = 0; Tick < 300; ++Tick)
        Form->Timer1Timer();
    const QImage Shown = OnScreen(Image1);
    QCOMPARE(Shown, Painted(*Form, All));
    QVERIFY(Shown != FieldAsShown(*Form));
    // The world's picture keeps its colours under the overlays.
    const wimmelfeld::TBeast& First = Form->World().Beasts[1];
    QCOMPARE(Form->World().Picture.Pixel(First.X, First.Y), wimmelfeld::BeastColor);

    // Off again: the world's own raster, wrapped as before, and the screen as without overlays.
    Form->SetOverlays({});
    auto* View = static_cast<TFieldView*>(Image1);
    QCOMPARE(View->Picture().constBits(),
             reinterpret_cast<const uchar*>(Form->World().Picture.NativeData()));
    for (int Tick = 0; Tick < 10; ++Tick)
        Form->Timer1Timer();
    QCOMPARE(OnScreen(Image1), FieldAsShown(*Form));
}

void OverlayTest::crosshairAndInspectionTestTheWorld_data() {
    QTest::addColumn<TOverlayOptions>("On");
    QTest::newRow("Farben") << TOverlayOptions{.Colours = true};
    QTest::newRow("Spuren") << TOverlayOptions{.Trails = true};
    QTest::newRow("Aufenthalt") << TOverlayOptions{.Heat = true};
    QTest::newRow("all three") << TOverlayOptions{.Colours = true, .Trails = true, .Heat = true};
}

// A straight runner of known habit runs 40 ticks with the overlays on: its square shows in its
// colour, its trail behind it; the cursor and a click answer as the world's pixels say.
void OverlayTest::crosshairAndInspectionTestTheWorld() {
    QFETCH(TOverlayOptions, On);
    Form->World().ClearBeasts();
    Form->World().Picture.FillRect(
        wimmelfeld::Rect(0, 0, wimmelfeld::FieldWidth, wimmelfeld::FieldHeight));
    PlaceBeast(Form->World(), Beast(200, 300, 2, 1000, 0, Straight));
    Form->World().DrawBeasts();
    Form->SetOverlays(On);
    for (int Tick = 0; Tick < 40; ++Tick)
        Form->Timer1Timer();
    const wimmelfeld::TBeast& Runner = Form->World().Beasts[1];
    QCOMPARE(QPoint(Runner.X, Runner.Y), QPoint(280, 260));
    const QImage Shown = OnScreen(Image1);
    QCOMPARE(Shown, Painted(*Form, On));
    const wimmelfeld::TColor Square =
        On.Colours ? wimmelfeld::HabitColour(6) : wimmelfeld::BeastColor;
    QCOMPARE(Shown.pixel(279, 259) & 0xFFFFFF,
             wimmelfeld::NativeOf(Square) & 0xFFFFFF); // shown in its habit's colour
    QCOMPARE(Form->World().Picture.Pixel(279, 259), wimmelfeld::BeastColor); // kept by the world
    // Ten ticks back on its way: painted over by trail or heat, ground in the world.
    QCOMPARE(Shown.pixel(260, 270) != qRgb(44, 61, 88), On.Trails || On.Heat);
    QCOMPARE(Form->World().Picture.Pixel(260, 270), wimmelfeld::FieldColor);

    QTest::mouseMove(Image1, QPoint(279, 259));
    QVERIFY(IsCrosshair(*Form, Image1->cursor()));
    QTest::mouseMove(Image1, QPoint(260, 270));
    QCOMPARE(Image1->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(Image1, Qt::LeftButton, {}, QPoint(260, 270));
    QVERIFY(!Control(*Form, "Panel1")->isVisible());
    QTest::mouseClick(Image1, Qt::LeftButton, {}, QPoint(280, 260));
    QVERIFY(Control(*Form, "Panel1")->isVisible());
    QCOMPARE(Control<QLabel>(*Form, "Label5")->text(), QStringLiteral("40"));
    QCOMPARE(Control<QLabel>(*Form, "Label22")->text(), QStringLiteral("100 %"));
}

// In the time-lapse a frame ends with the trails' ticks recorded: 200 of them, the heat map's
// sample of the frame.
void OverlayTest::timeLapseRecordsTheLastTicksOfAFrame() {
    Form->SetOverlays({.Trails = true, .Heat = true});
    Form->SetTimeLapse(true);
    const std::uint64_t Before = Form->Ticks();
    Form->Timer1Timer();
    QVERIFY(Form->Ticks() >= Before + wimmelfeld::TTrails::Length);
    const wimmelfeld::TTrails& Trails = Form->FieldOverlays().Trails();
    QCOMPARE(Trails.Tick(), Form->Ticks());
    QCOMPARE(Form->FieldOverlays().Heat().Ticks(), std::uint64_t(wimmelfeld::TTrails::Length));
    // Each beast alive for the whole of those ticks carries them all.
    int Full = 0;
    for (int Slot = 1; Form->World().Beasts.Occupied(Slot); ++Slot)
        Full += Trails.Of(Slot)->Size() == wimmelfeld::TTrails::Length;
    QVERIFY(Full > 0);
    QCOMPARE(OnScreen(Image1), Painted(*Form, Form->Overlays()));
}

QTEST_MAIN(OverlayTest)
#include "OverlayTest.moc"
