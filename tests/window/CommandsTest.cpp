// The commands that drive the world: the state table of "Neu", "Weiter" and "Pause", the
// information page, the speed bar, the population box and the repaints of the field.
#include "WindowTest.h"

#include "FieldPicture.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QTimerEvent>
#include <QtTest>

using namespace windowtest;
using wimmelfeld::test::PlaceBeast;

// Each slot builds its own TForm1 on the stack, shows it restored and clicks "Button7" (the first
// screen's "Simulation") before anything else, so no window, world or timer is shared between
// slots and no init or cleanup is needed.
class CommandsTest : public QObject {
    Q_OBJECT

private slots:
    void stateTable_data();
    void stateTable();
    void newWorldShowsTwentyBeastsAndStaysStill();
    void weiterBringsTheCountUpToDate();
    void oneTickPerTimerEvent();
    void fieldIsRepaintedAfterNewWorldAndEachTick();
    void lastBeastDiesAndTheRunGoesOnWithFood();
    void speedBar_data();
    void speedBar();
    void informationScrollsToTheTop();
    void endeClosesTheWindow();
};

// Each row: the buttons clicked, in order, from the first screen's "Simulation" on ("Space": the
// space bar, which stands for the one of "Weiter" and "Pause" that is seen); then the state
// reached. "Seen" is the button seen in the place that "Weiter" and "Pause" share.
void CommandsTest::stateTable_data() {
    // Each state is read off the window: Running from Timer1 being active, Hint from Memo1 being
    // visible, Page from Panel3 being visible. Seen is the name of the topmost widget at Button3's
    // centre, or empty where neither Button3 nor Button4 may be on top there.
    QTest::addColumn<QStringList>("Clicks");
    QTest::addColumn<bool>("Running");
    QTest::addColumn<QString>("Seen");
    QTest::addColumn<bool>("Hint");
    QTest::addColumn<bool>("Page");

    // With no clicks there is no world yet, so the checks below also expect Button4 not to exist
    // for the form and the world to hold 0 beasts.
    QTest::newRow("before the first Neu") << QStringList{} << false << "" << false << false;
    QTest::newRow("Neu waits") << QStringList{"Button1"} << false << "Button3" << false << false;
    QTest::newRow("Weiter runs") << QStringList{"Button1", "Button3"} << true << "Button4" << false
                                 << false;
    QTest::newRow("Pause stops and shows the hint")
        << QStringList{"Button1", "Button3", "Button4"} << false << "Button3" << true << false;
    QTest::newRow("Weiter after Pause hides the hint")
        << QStringList{"Button1", "Button3", "Button4", "Button3"} << true << "Button4" << false
        << false;
    QTest::newRow("Neu while running stops the run")
        << QStringList{"Button1", "Button3", "Button1"} << false << "Button3" << false << false;
    QTest::newRow("Neu after Pause keeps the hint")
        << QStringList{"Button1", "Button3", "Button4", "Button1"} << false << "Button3" << true
        << false;
    QTest::newRow("Pause, Neu, Weiter: the hint stays until Weiter")
        << QStringList{"Button1", "Button3", "Button4", "Button1", "Button3"} << true << "Button4"
        << false << false;
    // Button2 raises Panel3 over the shared place, so Seen is empty even though Timer1 stays
    // active underneath.
    QTest::newRow("Information while running: the world runs on under the page")
        << QStringList{"Button1", "Button3", "Button2"} << true << "" << false << true;
    QTest::newRow("Simulation shows the running world again")
        << QStringList{"Button1", "Button3", "Button2", "Button7"} << true << "Button4" << false
        << false;
    QTest::newRow("Information while paused")
        << QStringList{"Button1", "Button3", "Button4", "Button2"} << false << "" << true << true;
    // "Space" goes to the form as a key, not to a button, so the form itself must decide whether
    // anything should happen.
    QTest::newRow("Space before the first Neu does nothing")
        << QStringList{"Space"} << false << "" << false << false;
    QTest::newRow("Space runs a waiting world")
        << QStringList{"Button1", "Space"} << true << "Button4" << false << false;
    QTest::newRow("Space again pauses and shows the hint")
        << QStringList{"Button1", "Space", "Space"} << false << "Button3" << true << false;
    QTest::newRow("Space after Pause runs on")
        << QStringList{"Button1", "Button3", "Button4", "Space"} << true << "Button4" << false
        << false;
    // Under the page the space key is ignored: the run was going before and is still going, and
    // the page stays shown.
    QTest::newRow("Space under the information page does nothing")
        << QStringList{"Button1", "Button3", "Button2", "Space"} << true << "" << false << true;
}

void CommandsTest::stateTable() {
    QFETCH(QStringList, Clicks);
    QFETCH(bool, Running);
    QFETCH(QString, Seen);
    QFETCH(bool, Hint);
    QFETCH(bool, Page);
    TForm1 Form;
    QVERIFY(ShowRestored(Form));
    CLICK(Form, "Button7");
    // Clicks are replayed in order, because each row's state depends on the whole sequence. For
    // example, Pause then Neu keeps the hint, while Neu alone does not show it.
    for (const QString& Name : Clicks)
        if (Name == QLatin1String("Space"))
            QTest::keyClick(&Form, Qt::Key_Space);
        else
            CLICK(Form, qPrintable(Name));

    QCOMPARE(Control<QTimer>(Form, "Timer1")->isActive(), Running);
    QCOMPARE(Control(Form, "Memo1")->isVisible(), Hint);
    QCOMPARE(Control(Form, "Panel3")->isVisible(), Page);
    // Button3 and Button4 sit in the same place, so the widget hit-tested at Button3's centre
    // tells which of them is seen. A covering Panel3 shows up as neither.
    QWidget* Shared = TopAt(Form, CentreOf(Form, Control(Form, "Button3")));
    if (Seen.isEmpty()) {
        // Before the first Neu neither is there; under the page neither can be seen.
        QVERIFY(Shared == nullptr || (Shared->objectName() != QLatin1String("Button3") &&
                                      Shared->objectName() != QLatin1String("Button4")));
    } else {
        QVERIFY(Shared != nullptr);
        QCOMPARE(Shared->objectName(), Seen);
    }
    // Both of the shared place's buttons exist from the first Neu on; "Pause" lies beneath.
    const bool AfterNeu = Clicks.contains(QStringLiteral("Button1"));
    // isVisibleTo(&Form) rather than isVisible, so that Button4 counts as present even while
    // Button3 lies above it or the page covers both.
    QCOMPARE(Control(Form, "Button4")->isVisibleTo(&Form), AfterNeu);
    QCOMPARE(Form.World().CountBeasts(), AfterNeu ? 20 : 0);
}

void CommandsTest::newWorldShowsTwentyBeastsAndStaysStill() {
    TForm1 Form;
    QVERIFY(ShowRestored(Form));
    CLICK(Form, "Button7");
    CLICK(Form, "Button1");
    QCOMPARE(Control<QLineEdit>(Form, "Edit1")->text(), QStringLiteral("20"));
    const auto Before = Form.World().Beasts[1];
    // Pending events are delivered here. If "Neu" had left Timer1 running, a tick would change
    // slot 1 and the comparison with Before would fail.
    QCoreApplication::processEvents(); // a stray timer event would move the world here
    QCOMPARE(Form.World().Beasts[1], Before);
    QVERIFY(!Control<QTimer>(Form, "Timer1")->isActive());
}

void CommandsTest::weiterBringsTheCountUpToDate() {
    TForm1 Form;
    QVERIFY(ShowRestored(Form));
    CLICK(Form, "Button7");
    CLICK(Form, "Button1");
    // Two beasts leave the table without telling the window.
    Form.World().Beasts[20] = wimmelfeld::TBeast{};
    Form.World().Beasts[19] = wimmelfeld::TBeast{};
    QCOMPARE(Control<QLineEdit>(Form, "Edit1")->text(), QStringLiteral("20"));
    CLICK(Form, "Button3");
    QCOMPARE(Control<QLineEdit>(Form, "Edit1")->text(), QStringLiteral("18"));
}

void CommandsTest::oneTickPerTimerEvent() {
    TForm1 Form;
    QVERIFY(ShowRestored(Form));
    CLICK(Form, "Button7");
    CLICK(Form, "Button1");
    CLICK(Form, "Button3");
    auto* Timer1 = Control<QTimer>(Form, "Timer1");
    QVERIFY(Timer1->isActive());
    // Deliver the timer's own events by hand, so that nothing depends on the clock.
    for (int Event = 1; Event <= 3; ++Event) {
        const int Age = Form.World().Beasts[1].Age;
        QTimerEvent Tick(Timer1->timerId());
        QCoreApplication::sendEvent(Timer1, &Tick);
        QCOMPARE(Form.World().Beasts[1].Age, Age + 1);
    }
}

void CommandsTest::fieldIsRepaintedAfterNewWorldAndEachTick() {
    TForm1 Form;
    QVERIFY(ShowRestored(Form));
    CLICK(Form, "Button7");
    QWidget* Image1 = Control(Form, "Image1");
    QCOMPARE(OnScreen(Image1), FieldAsShown(Form));
    CLICK(Form, "Button1");
    QCOMPARE(OnScreen(Image1), FieldAsShown(Form));
    const QImage AfterNew = FieldAsShown(Form);
    for (int Tick = 0; Tick < 3; ++Tick) {
        // Timer1Timer is called directly. After each call the widget as painted must already match
        // the field as it should be shown, with no wait for a later repaint.
        Form.Timer1Timer();
        QCOMPARE(OnScreen(Image1), FieldAsShown(Form));
    }
    // This keeps the loop's comparisons from passing merely because the picture never changed.
    QVERIFY(FieldAsShown(Form) != AfterNew); // the ticks did change the picture
}

void CommandsTest::lastBeastDiesAndTheRunGoesOnWithFood() {
    TForm1 Form;
    QVERIFY(ShowRestored(Form));
    CLICK(Form, "Button7");
    CLICK(Form, "Button1");
    CLICK(Form, "Button3");
    // One starving beast on a field without food; a fixed seed keeps the tick's food rain off
    // its next square.
    wimmelfeld::TWorld& World = Form.World();
    // The world is reseeded and the whole raster blanked, so there is no food at all. With Energy
    // 1 the single beast must die on the first tick.
    World.Randomize(7);
    World.Picture.FillRect(wimmelfeld::Rect(0, 0, wimmelfeld::FieldWidth, wimmelfeld::FieldHeight));
    World.ClearBeasts();
    wimmelfeld::TBeast Last = wimmelfeld::test::Beast(400, 300);
    Last.Energy = 1;
    PlaceBeast(Form.World(), Last);
    World.DrawBeasts();

    auto* Timer1 = Control<QTimer>(Form, "Timer1");
    const auto Tick = [Timer1] {
        QTimerEvent Event(Timer1->timerId());
        QCoreApplication::sendEvent(Timer1, &Event);
    };
    Tick();
    QCOMPARE(World.CountBeasts(), 0);
    QCOMPARE(Control<QLineEdit>(Form, "Edit1")->text(), QStringLiteral("0"));
    // Counts food pixels over the whole FieldWidth by FieldHeight raster. The count taken after
    // the beast's death must grow on the next tick, which shows that food keeps falling with no
    // beasts left.
    const auto FoodPixels = [&World] {
        int Count = 0;
        for (int Y = 0; Y < wimmelfeld::FieldHeight; ++Y)
            for (int X = 0; X < wimmelfeld::FieldWidth; ++X)
                Count += wimmelfeld::IsFood(World.Picture, X, Y);
        return Count;
    };
    const int Food = FoodPixels();
    // Extinction does not stop the timer; the run keeps ticking on an empty world.
    QVERIFY(Timer1->isActive());
    Tick();
    QVERIFY(FoodPixels() > Food);
    QCOMPARE(Control<QLineEdit>(Form, "Edit1")->text(), QStringLiteral("0"));
    CLICK(Form, "Button4"); // pause to look at the field
    const QImage Field = OnScreen(Control(Form, "Image1"));
    QCOMPARE(Field, FieldAsShown(Form));
    // Pausing first keeps the field from changing between the capture and the check. The pixel
    // tested lies in the dead beast's square, which must have been painted over rather than left
    // showing the beast.
    QCOMPARE(Field.pixelColor(399, 299), QColor(44, 61, 88)); // the dead beast's square is wiped
}

// The speed bar: its start, its ends, and its first moves by mouse and keyboard.
void CommandsTest::speedBar_data() {
    QTest::addColumn<QString>("Action");
    QTest::addColumn<bool>("WhileRunning");
    QTest::addColumn<int>("Position");
    QTest::addColumn<int>("Interval");
    // The rows pin the bar-to-interval mapping at fixed points rather than by formula: 180 gives
    // 20 ms, 179 gives 22, 181 gives 20, the left end 1 gives 200 and the right end 200 gives 1.
    QTest::newRow("untouched: 20 ms, not 21") << "none" << false << 180 << 20;
    QTest::newRow("left arrow") << "left arrow" << false << 179 << 22;
    QTest::newRow("right arrow: 21 ms") << "right arrow" << false << 181 << 20;
    QTest::newRow("left end: 200 ms") << "Home" << false << 1 << 200;
    QTest::newRow("right end: 1 ms") << "End" << false << 200 << 1;
    QTest::newRow("right end while running") << "End" << true << 200 << 1;
    QTest::newRow("left arrow while running") << "left arrow" << true << 179 << 22;
}

void CommandsTest::speedBar() {
    QFETCH(QString, Action);
    QFETCH(bool, WhileRunning);
    QFETCH(int, Position);
    QFETCH(int, Interval);
    TForm1 Form;
    QVERIFY(ShowRestored(Form));
    CLICK(Form, "Button7");
    if (WhileRunning) {
        CLICK(Form, "Button1");
        CLICK(Form, "Button3");
    }
    auto* ScrollBar1 = Control<QScrollBar>(Form, "ScrollBar1");
    QCOMPARE(ScrollBar1->orientation(), Qt::Horizontal);
    QCOMPARE(ScrollBar1->minimum(), 1);
    QCOMPARE(ScrollBar1->maximum(), 200);
    if (Action.endsWith(QLatin1String("arrow"))) {
        // The option is filled from the bar's own state so that the current style reports where
        // its arrow buttons are. Clicking the centre of that rectangle makes one step of the
        // arrow, whatever the style's layout.
        QStyleOptionSlider Option;
        Option.initFrom(ScrollBar1);
        Option.orientation = ScrollBar1->orientation();
        Option.minimum = ScrollBar1->minimum();
        Option.maximum = ScrollBar1->maximum();
        Option.sliderPosition = Option.sliderValue = ScrollBar1->value();
        Option.singleStep = ScrollBar1->singleStep();
        Option.pageStep = ScrollBar1->pageStep();
        const auto Arrow = Action.startsWith(QLatin1String("left")) ? QStyle::SC_ScrollBarSubLine
                                                                    : QStyle::SC_ScrollBarAddLine;
        const QRect Area =
            ScrollBar1->style()->subControlRect(QStyle::CC_ScrollBar, &Option, Arrow, ScrollBar1);
        // An empty rectangle would mean the style draws no arrow there, and the click would land
        // somewhere unintended.
        QVERIFY(!Area.isEmpty());
        QTest::mouseClick(ScrollBar1, Qt::LeftButton, {}, Area.center());
    } else if (Action == QLatin1String("Home")) {
        // Home and End are sent to the bar itself and move it to its minimum of 1 and its maximum
        // of 200.
        QTest::keyClick(ScrollBar1, Qt::Key_Home);
    } else if (Action == QLatin1String("End")) {
        QTest::keyClick(ScrollBar1, Qt::Key_End);
    }
    QCOMPARE(ScrollBar1->value(), Position);
    auto* Timer1 = Control<QTimer>(Form, "Timer1");
    QCOMPARE(Timer1->interval(), Interval);
    // Moving the bar only changes Timer1's interval; it neither starts a paused timer nor stops a
    // running one.
    QCOMPARE(Timer1->isActive(), WhileRunning);
}

void CommandsTest::informationScrollsToTheTop() {
    TForm1 Form;
    QVERIFY(ShowRestored(Form));
    QScrollBar* Bar = Control<QScrollArea>(Form, "ScrollBox1")->verticalScrollBar();
    QTest::keyClick(Bar, Qt::Key_End);
    // This proves the page's content is taller than its view. Otherwise the later check for 0
    // would pass without any scrolling having been undone.
    QVERIFY(Bar->value() > 0);
    CLICK(Form, "Button7");
    CLICK(Form, "Button1");
    CLICK(Form, "Button3");
    CLICK(Form, "Button2");
    // Opening the page with Button2 must bring the page back to its top, even though it was left
    // scrolled to the end before the world was started.
    QCOMPARE(Bar->value(), 0);
    QVERIFY(Control(Form, "Panel3")->isVisible());
    QVERIFY(Control<QTimer>(Form, "Timer1")->isActive()); // the timer is not touched
}

void CommandsTest::endeClosesTheWindow() {
    TForm1 Form;
    QVERIFY(ShowRestored(Form));
    CLICK(Form, "Button7");
    QVERIFY(Form.isVisible());
    // Button6 hides the form; the test only checks that it is no longer visible.
    CLICK(Form, "Button6");
    QVERIFY(!Form.isVisible());
}

QTEST_MAIN(CommandsTest)
#include "CommandsTest.moc"
