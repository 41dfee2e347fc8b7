/*
 * Feeds raw pointer events to a stage and checks how DragPiece turns them into drags. The handlers
 * note piece indices in picks and judged, so a test can tell which piece was picked up and which
 * release was judged. The cases hold it to one drag at a time and one judgement per drag, and to
 * leaving no listener behind when it ends in mid-drag.
 */
#include "app/kit/drag_piece.h"

#include <gtest/gtest.h>

#include "runtime/display/shape.h"
#include "tests/kit/mechanics_fixture.h"

namespace kittest {
namespace {

// Three 40 x 40 pieces (containers: plain content takes its hits for them) in a tray, at x 100, 200 and 300
// (y 100); the last one drawn is on top.
struct DragPieceTest : MechanicsFixture {
    DragPieceTest() {
        game->addChild(tray);
        for (int i = 0; i < 3; ++i) {
            auto face = rt::Shape::create();
            face->fillRect(-20, -20, 40, 40, 0x00ff00);
            auto piece = rt::Container::create();
            piece->addChild(face);
            piece->setPosition(100 + 100 * i, 100);
            tray->addChild(piece);
            pieces.push_back(piece);
        }
    }
    // Every piece: picked up unless `veto`, each pick-up and each judgement counted.
    void addAll(bool veto = false) {
        // The index is captured by value because the handlers run long after the loop has ended.
        for (std::size_t i = 0; i < pieces.size(); ++i)
            drag.add(
                pieces[i],
                [this, i, veto](rt::PointerEvent&) {
                    // Noted before the answer is given, so a vetoed pick-up is counted too.
                    picks.push_back(i);
                    // False turns the pick-up down: no drag starts and the release is not judged.
                    return !veto;
                },
                [this, i](rt::PointerEvent&) { judged.push_back(i); });
    }
    rt::Stage& stage() { return *t.runtime.stage; }
    // Tray and game container both sit at the stage origin, so a piece's own x and y serve as
    // stage coordinates. They are read at the time of the press, so a moved piece is still hit at
    // its centre.
    void press(std::size_t i, int pointer = 0) {
        stage().pointerDown({pieces[i]->x(), pieces[i]->y()}, pointer);
    }

    rt::ContainerPtr tray = rt::Container::create();
    std::vector<rt::DisplayObjectPtr> pieces;
    std::vector<std::size_t> picks, judged;
    // Declared last, so it is destroyed before the vectors its handlers write to.
    DragPiece drag{t.runtime, owner};
};

TEST_F(DragPieceTest, APickUpLiftsThePieceToTheFrontAndTheReleaseIsJudgedOnce) {
    addAll();
    press(0);
    EXPECT_EQ(drag.dragging(), pieces[0]);
    // Index 2 is the top of the three children; piece 0 started at the bottom.
    EXPECT_EQ(tray->getChildIndex(pieces[0].get()), 2);
    stage().pointerMove({500, 400});
    // The press was at the piece's own origin, so there is no grab offset and it lands exactly
    // under the pointer.
    EXPECT_DOUBLE_EQ(pieces[0]->x(), 500);
    EXPECT_DOUBLE_EQ(pieces[0]->y(), 400);
    stage().pointerUp({500, 400});  // away from every piece: the stage catches it
    stage().pointerUp({500, 400});
    EXPECT_EQ(judged, std::vector<std::size_t>{0});
    EXPECT_FALSE(drag.dragging());
    stage().pointerMove({600, 600});
    EXPECT_DOUBLE_EQ(pieces[0]->x(), 500) << "the drag has ended";
}

TEST_F(DragPieceTest, AReleaseWithNoDragJudgesNothing) {
    struct Case {
        const char* how;
        // A plain function pointer, so the lambdas can capture nothing and get the fixture as an
        // argument.
        void (*before)(DragPieceTest&);
    };
    const Case cases[] = {
        {"nothing pressed", [](DragPieceTest&) {}},
        {"the pick-up vetoed",
         [](DragPieceTest& f) {
             // Drops the accepting handlers the loop has just added, so that only the vetoing ones
             // are left.
             f.drag.clear();
             f.addAll(true);
             f.press(1);
         }},
        {"a disabled piece pressed",
         [](DragPieceTest& f) {
             f.drag.setEnabled(f.pieces[1], false);
             EXPECT_FALSE(f.pieces[1]->hasListeners(rt::PointerType::Down)) << "disabled holds no listener";
             EXPECT_TRUE(f.pieces[0]->hasListeners(rt::PointerType::Down));
             f.press(1);
         }},
        {"all disabled",
         [](DragPieceTest& f) {
             f.drag.setAllEnabled(false);
             f.press(2);
         }},
        {"a drag cancelled",
         [](DragPieceTest& f) {
             f.press(0);
             f.drag.cancel();
         }},
        {"a second finger pressed alone", [](DragPieceTest& f) { f.press(0, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Starts every case from fresh registrations, since an earlier one may have left pieces
        // disabled or vetoed.
        drag.clear();
        addAll();
        judged.clear();
        c.before(*this);
        EXPECT_FALSE(drag.dragging());
        stage().pointerUp({100, 100});
        // Releases the second pointer as well, which the last case pressed; its release must not
        // be judged either.
        stage().pointerUp({100, 100}, 1);
        EXPECT_TRUE(judged.empty());
    }
}

TEST_F(DragPieceTest, ASecondPointerDuringADragStartsNothing) {
    addAll();
    press(0);
    // Forgets the pick-up of piece 0, so any entry found later means a second drag was started.
    picks.clear();
    // The final 0 puts the second finger on the very piece being dragged.
    for (std::size_t other : {1u, 2u, 0u}) {
        press(other, 1);
        EXPECT_EQ(drag.dragging(), pieces[0]);
        stage().pointerUp({pieces[other]->x(), pieces[other]->y()}, 1);
    }
    // A second press of the primary pointer while the first still drags (a lost release) is no new drag.
    press(2);
    EXPECT_TRUE(picks.empty());
    EXPECT_TRUE(judged.empty());
    EXPECT_EQ(drag.dragging(), pieces[0]);
    stage().pointerUp({0, 0});
    EXPECT_EQ(judged, std::vector<std::size_t>{0});
}

// Home is where the press found the piece, before the pick-up moved or scaled it.
TEST_F(DragPieceTest, PutBackRestoresThePositionAndScaleOfThePickUp) {
    // Only this piece is registered. Its pick-up handler shrinks and shifts it, so home has to be
    // recorded before that handler runs.
    drag.add(
        pieces[1],
        [&](rt::PointerEvent& e) {
            pieces[1]->setScale(0.5);
            pieces[1]->setPosition(e.stage.x, e.stage.y - 30);
            return true;
        },
        [&](rt::PointerEvent&) { drag.putBack(pieces[1]); });
    // Makes the two scales differ: putBack must return 1.5 and 1, where the pick-up set both to
    // 0.5.
    pieces[1]->setScaleX(1.5);
    press(1);
    stage().pointerMove({700, 500});
    stage().pointerUp({700, 500});
    EXPECT_DOUBLE_EQ(pieces[1]->x(), 200);
    EXPECT_DOUBLE_EQ(pieces[1]->y(), 100);
    EXPECT_DOUBLE_EQ(pieces[1]->scaleX(), 1.5);
    EXPECT_DOUBLE_EQ(pieces[1]->scaleY(), 1);
    // Moves the piece off its starting x of 100, so a putBack that wrongly acted would show.
    pieces[0]->setX(5);
    drag.putBack(pieces[0]);  // never picked up
    EXPECT_DOUBLE_EQ(pieces[0]->x(), 5);
}

TEST_F(DragPieceTest, EndedInTheMiddleOfADragItLeavesNoListenerAndNoDrag) {
    struct Case {
        const char* how;
        int end;  // 0 the owner's teardown, 1 clear(), 2 the piece destroyed
    };
    const Case cases[] = {{"teardown", 0}, {"clear", 1}, {"destroyed", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // The first case tears the owner down, so each case begins by resetting it.
        owner.reset();
        // Held by pointer so that one case can destroy it in mid-drag. The fixture's own drag gets
        // no pieces in this test.
        auto pieceSet = std::make_unique<DragPiece>(t.runtime, owner);
        int judgements = 0;
        // With an empty pick-up handler the drag still starts, as the assertion after the press
        // requires.
        for (auto& p : pieces) pieceSet->add(p, {}, [&](rt::PointerEvent&) { ++judgements; });
        press(0);
        ASSERT_EQ(pieceSet->dragging(), pieces[0]);
        if (c.end == 0) owner.teardown();
        if (c.end == 1) pieceSet->clear();
        if (c.end == 2) pieceSet.reset();
        // Counts everything the owner holds, so the listeners on the pieces and on the stage must
        // all be gone.
        EXPECT_EQ(registrations(), 0u);
        EXPECT_FALSE(stage().hasListeners(rt::PointerType::Up));
        for (auto& p : pieces) EXPECT_FALSE(p->hasListeners(rt::PointerType::Down));
        EXPECT_EQ(stage().dragged(), nullptr);
        // The destroyed case has no object left to ask.
        if (pieceSet) {
            EXPECT_FALSE(pieceSet->dragging());
        }
        const double x = pieces[0]->x();
        stage().pointerMove({640, 360});
        stage().pointerUp({640, 360});
        // A fresh press on another piece must be as dead as the interrupted drag.
        press(1);
        stage().pointerUp({640, 360});
        EXPECT_DOUBLE_EQ(pieces[0]->x(), x);
        EXPECT_EQ(judgements, 0);
        pieces[0]->setPosition(100, 100);
    }
}

}  // namespace
}  // namespace kittest
