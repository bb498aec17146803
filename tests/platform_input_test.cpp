// platform_input_test.cpp -- the mouse, typed text and the focus as the window procedure hears them
// on the test host: the mouse messages' flags and positions, WM_CHAR from TranslateMessage once the
// window asks for text (and only the font's characters of well-formed UTF-8), and the activation
// messages sent when the focus comes and goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/hosts/testing/testhost.h"
#include "tests/support/platform_setup.h"

namespace {

// One record for each call of Procedure. The parameters are kept raw, so a test can unpack the
// flags and positions itself.
struct Heard {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    unsigned pass;  // idle passes made before it
};
// Filled in the order Procedure is called. The expectations count from an empty list and a zero
// s_passes, so a test needs both fresh at its start.
std::vector<Heard> s_heard;
// Raised by the idle callback in RunFor and stamped on each record by Procedure. A message heard
// before the first idle pass carries 0.
unsigned s_passes = 0;
std::vector<UINT> s_queued;  // the messages the loop took from the queue

// Records the message before handing it on, so anything the default handling sends back to this
// window is listed after the message that caused it.
LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    s_heard.push_back({message, wParam, lParam, s_passes});
    return DefWindowProcA(window, message, wParam, lParam);
}

// Runs the program's loop (PeekMessageA, GetMessageA, TranslateMessage, DispatchMessageA) for
// `passes` idle passes on a window of Procedure's.
void RunFor(unsigned passes, bool takeText) {
    // A failed ASSERT leaves RunFor alone; the calling test carries on with its own checks.
    HWND window = MakeTestWindow(Procedure);
    ASSERT_NE(window, nullptr);
    // Text has to be asked for before the loop starts, because characters become WM_CHAR only
    // while the window takes text.
    if (takeText) ASSERT_TRUE(ImmAssociateContextEx(window, nullptr, IACE_DEFAULT));
    EXPECT_EQ(TestTakesText(), takeText);
    // With passes = 3 the idle callback returns true, true, false, and s_passes ends at 3. Passes
    // therefore count from 0: input set for pass 1 is heard after one idle pass, with s_passes at
    // 1. The second callback sees only messages taken from the queue, while s_heard also holds
    // those sent straight to Procedure.
    RunMessageLoop([&] { return ++s_passes < passes; },
                   [](const MSG& msg) { s_queued.push_back(msg.message); });
}

// Both ends are included, so passing the same message twice picks out just that one. The order
// heard is kept.
std::vector<Heard> Only(UINT first, UINT last) {
    std::vector<Heard> out;
    for (const Heard& h : s_heard)
        if (h.message >= first && h.message <= last) out.push_back(h);
    return out;
}

// Joins the WM_CHAR messages in the order heard, one byte from each wParam.
std::string Characters() {
    std::string out;
    for (const Heard& h : Only(WM_CHAR, WM_CHAR)) out.push_back((char)h.wParam);
    return out;
}

// ---- the mouse

struct MouseCase {
    // Becomes the suffix of the test's name, so it must be unique in the suite and made of
    // letters, digits or underscores.
    const char* name;
    // The fields from here to wheel are what the test host is given; those from message on are
    // what the window must hear.
    int action;
    int x, y;
    unsigned held;
    int wheel;
    UINT message;
    WPARAM wParam;
    // Signed, because a drag can leave the picture on the left or top and give a negative place
    // such as -3.
    int heardX, heardY;
};

class MouseMessages : public testing::TestWithParam<MouseCase> {};

TEST_P(MouseMessages, ReachTheWindowWithTheirFlagsAndPlace) {
    const MouseCase& c = GetParam();
    TestMouseBeforePass(1, c.action, c.x, c.y, c.held, c.wheel);
    RunFor(3, false);
    // The range takes in the moves, the button messages and the wheel, so a stray second mouse
    // message of another kind would also fail the count below.
    std::vector<Heard> mouse = Only(WM_MOUSEMOVE, WM_MOUSEWHEEL);
    ASSERT_EQ(mouse.size(), 1u);
    EXPECT_EQ(mouse[0].message, c.message);
    EXPECT_EQ(mouse[0].wParam, c.wParam);
    EXPECT_EQ(GET_X_LPARAM(mouse[0].lParam), c.heardX);
    EXPECT_EQ(GET_Y_LPARAM(mouse[0].lParam), c.heardY);
    EXPECT_EQ(mouse[0].pass, 1u);  // handled before the pass it was posted for
    // The turn is read back as a signed word. For -240 the high half is 0xFF10, so with the left
    // button held wParam is 0xFF100001, and the macro gives -240 again.
    if (c.message == WM_MOUSEWHEEL) EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(mouse[0].wParam), c.wheel);
}

// In the button-up cases the released button is already missing from the held bits, so wParam
// shows only what is still down: 0, or MK_CONTROL when that key is held.
INSTANTIATE_TEST_SUITE_P(
    Platform, MouseMessages,
    testing::Values(
        MouseCase{"MoveWithNothingHeld", kMouseMove, 10, 20, 0, 0, WM_MOUSEMOVE, 0, 10, 20},
        MouseCase{"LeftDownAtTheTopLeftCorner", kMouseLeftDown, 0, 0, kMouseHeldLeft, 0, WM_LBUTTONDOWN,
                  MK_LBUTTON, 0, 0},
        MouseCase{"LeftUpAtTheBottomRightCorner", kMouseLeftUp, 639, 479, 0, 0, WM_LBUTTONUP, 0, 639, 479},
        MouseCase{"RightDownWithShift", kMouseRightDown, 5, 6, kMouseHeldRight | kMouseHeldShift, 0,
                  WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT, 5, 6},
        MouseCase{"RightUpWithControl", kMouseRightUp, 5, 6, kMouseHeldControl, 0, WM_RBUTTONUP, MK_CONTROL,
                  5, 6},
        MouseCase{"MiddleDown", kMouseMiddleDown, 1, 2, kMouseHeldMiddle, 0, WM_MBUTTONDOWN, MK_MBUTTON, 1,
                  2},
        MouseCase{"MiddleUp", kMouseMiddleUp, 1, 2, 0, 0, WM_MBUTTONUP, 0, 1, 2},
        MouseCase{"WheelAway", kMouseWheel, 300, 200, 0, 120, WM_MOUSEWHEEL, (WPARAM)120 << 16, 300, 200},
        // The turn is a signed word in the high half; the keys held stay in the low.
        MouseCase{"WheelTowardsWithALeftDrag", kMouseWheel, 300, 200, kMouseHeldLeft, -240, WM_MOUSEWHEEL,
                  (WPARAM)(WORD)(short)-240 << 16 | MK_LBUTTON, 300, 200},
        // A drag past the picture's edge: signed words, as the platform gives them.
        MouseCase{"DragLeftOfThePicture", kMouseMove, -3, 7, kMouseHeldLeft, 0, WM_MOUSEMOVE, MK_LBUTTON, -3,
                  7},
        // Bits that are no button or key are dropped.
        MouseCase{"UnknownHeldBits", kMouseMove, 1, 1, 0xFFE0u | kMouseHeldLeft, 0, WM_MOUSEMOVE, MK_LBUTTON,
                  1, 1}),
    [](const testing::TestParamInfo<MouseCase>& info) { return std::string(info.param.name); });

// Seven real actions come out as four messages: moves 1, 2, 3 merge into 3, then the press, then
// moves 4 and 5 merge into 5, then the release. A button ends the run of moves, since merging
// across it would shift where the press or the drag took place.
TEST(PlatformMouse, WaitingMovesAreCoalescedButButtonsAreNot) {
    TestMouseBeforePass(1, kMouseMove, 1, 1);
    TestMouseBeforePass(1, kMouseMove, 2, 2);
    TestMouseBeforePass(1, kMouseMove, 3, 3);
    TestMouseBeforePass(1, kMouseLeftDown, 3, 3, kMouseHeldLeft);
    TestMouseBeforePass(1, kMouseMove, 4, 4, kMouseHeldLeft);
    TestMouseBeforePass(1, kMouseMove, 5, 5, kMouseHeldLeft);
    TestMouseBeforePass(1, kMouseLeftUp, 5, 5);
    TestMouseBeforePass(1, kMouseActions, 9, 9);  // no such action: nothing
    RunFor(3, false);
    std::vector<Heard> mouse = Only(WM_MOUSEMOVE, WM_MOUSEWHEEL);
    ASSERT_EQ(mouse.size(), 4u);
    EXPECT_EQ(mouse[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(GET_X_LPARAM(mouse[0].lParam), 3);  // the latest place of the moves before the press
    EXPECT_EQ(mouse[1].message, WM_LBUTTONDOWN);
    EXPECT_EQ(mouse[2].message, WM_MOUSEMOVE);
    EXPECT_EQ(GET_X_LPARAM(mouse[2].lParam), 5);
    EXPECT_EQ(mouse[3].message, WM_LBUTTONUP);
}

// ---- typed text

TEST(PlatformText, NoCharactersUntilTheWindowAsksForText) {
    TestKeyBeforePass(1, 'A', true);
    TestTextBeforePass(1, "a");
    // Backspace makes a character without any posted text, so this checks that such keys are
    // silent too.
    TestKeyBeforePass(1, VK_BACK, true);
    RunFor(3, false);
    EXPECT_EQ(Characters(), "");
    // Both key presses did arrive, so the empty text above is not just a sign that nothing was
    // delivered.
    EXPECT_EQ(Only(WM_KEYDOWN, WM_KEYDOWN).size(), 2u);
}

TEST(PlatformText, EachTypedCharacterFollowsItsKeyDown) {
    TestKeyBeforePass(1, 'H', true);
    TestTextBeforePass(1, "H");
    TestKeyBeforePass(1, 'H', false);
    TestKeyBeforePass(2, 'I', true);
    // Lower case on purpose: the character comes from the posted text, not from the key code 'I'.
    TestTextBeforePass(2, "i");
    TestKeyBeforePass(2, VK_BACK, true);  // Backspace, Return, Tab and Escape make their own
    TestKeyBeforePass(2, VK_RETURN, true);
    RunFor(4, true);
    EXPECT_EQ(Characters(), "Hi\b\r");
    std::vector<UINT> order;
    for (const Heard& h : s_heard)
        if (h.message == WM_KEYDOWN || h.message == WM_CHAR) order.push_back(h.message);
    // Each character comes ahead of the next key press although both keys of a pass are already
    // waiting. The release of H is filtered out above and adds no character.
    EXPECT_EQ(order, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYDOWN, WM_CHAR, WM_KEYDOWN, WM_CHAR,
                                        WM_KEYDOWN, WM_CHAR}));
}

TEST(PlatformText, TextWithoutAKeyArrivesOnItsOwn) {
    TestTextBeforePass(1, "ok");  // an input method's composed text, or a paste
    RunFor(3, true);
    EXPECT_EQ(Characters(), "ok");
    EXPECT_EQ(Only(WM_CHAR, WM_CHAR)[0].pass, 1u);
}

struct TextCase {
    const char* name;
    // UTF-8 bytes as posted; the next field is what must come out as WM_CHAR. Both are C strings,
    // so neither can hold a zero byte.
    const char* typed;
    const char* characters;
};

class TypedText : public testing::TestWithParam<TextCase> {};

TEST_P(TypedText, KeepsOnlyWhatTheFontDraws) {
    // The key alone must add nothing: no expected string starts with an extra 'A'.
    TestKeyBeforePass(1, 'A', true);
    TestTextBeforePass(1, GetParam().typed);
    RunFor(3, true);
    EXPECT_EQ(Characters(), GetParam().characters);
}

// Some literals are split because a hex escape swallows every hex digit after it: "\xAC5" would be
// one escape, not a byte and a '5'. C0 AF and E0 80 AF are both overlong spellings of 0x2F, the
// slash; ED A0 80 would be U+D800, and F4 90 80 80 would be U+110000, one past the last code
// point. After a bad sequence, decoding must pick up again at the next good character.
INSTANTIATE_TEST_SUITE_P(Platform, TypedText,
                         testing::Values(TextCase{"Ascii", "Sea Scroll ~!", "Sea Scroll ~!"},
                                         TextCase{"AccentsAndSymbolsAreDropped",
                                                  "caf\xC3\xA9 \xE2\x82\xAC"
                                                  "5",
                                                  "caf 5"},
                                         TextCase{"AnEmojiIsDropped",
                                                  "a\xF0\x9F\x90\x9F"
                                                  "b",
                                                  "ab"},
                                         TextCase{"ControlBytesAreDropped", "a\x01\x7F\tb", "ab"},
                                         TextCase{"AnOverlongSlashIsNoSlash",
                                                  "a\xC0\xAF"
                                                  "b",
                                                  "ab"},
                                         TextCase{"AnOverlongThreeByteFormIsRefused",
                                                  "\xE0\x80\xAF"
                                                  "c",
                                                  "c"},
                                         TextCase{"ASurrogateIsRefused",
                                                  "\xED\xA0\x80"
                                                  "d",
                                                  "d"},
                                         TextCase{"PastTheLastCodePoint",
                                                  "\xF4\x90\x80\x80"
                                                  "e",
                                                  "e"},
                                         TextCase{"ALoneContinuationByte",
                                                  "\x80"
                                                  "f",
                                                  "f"},
                                         TextCase{"ASequenceCutShort", "g\xE2\x82", "g"},
                                         TextCase{"ACutSequenceDoesNotSwallowTheNextCharacter",
                                                  "\xE2"
                                                  "h",
                                                  "h"}),
                         [](const testing::TestParamInfo<TextCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(PlatformText, EndingTextDropsWhatWaitsAndAFloodIsBounded) {
    HWND window = MakeTestWindow(Procedure);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ImmAssociateContextEx(window, nullptr, IACE_DEFAULT));
    // Posted directly and read back with PeekMessageA below, so the count is of what the queue
    // itself holds, without the loop or its passes.
    PlatformPostText(std::string(100000, 'x').c_str());
    MSG msg;
    size_t characters = 0;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) characters += msg.message == WM_CHAR;
    // Both limits matter: a flood must be cut down, yet not thrown away whole.
    EXPECT_GT(characters, 0u);
    EXPECT_LE(characters, 1000u);
    // Posted while text is still taken and after the queue has been drained, so the last check is
    // about these four characters being dropped, not about text being turned away.
    PlatformPostText("late");
    EXPECT_EQ(ImmAssociateContext(window, nullptr), nullptr);
    EXPECT_FALSE(TestTakesText());
    // No message filter is given, so this demands a wholly empty queue, not just one without
    // WM_CHAR.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

// ---- the focus

TEST(PlatformFocus, TheWindowHearsItLoseAndRegainTheFocusInThePlatformsOrder) {
    TestFocusBeforePass(2, false);
    TestFocusBeforePass(5, true);
    RunFor(8, false);
    std::vector<Heard> focus;
    // Only would not do here: other message numbers lie between WM_ACTIVATE and WM_ACTIVATEAPP,
    // and its range would let them in.
    for (const Heard& h : s_heard)
        if (h.message == WM_ACTIVATE || h.message == WM_ACTIVATEAPP) focus.push_back(h);
    ASSERT_EQ(focus.size(), 4u);  // nothing for the focus the window started with
    // The order is mirrored: on losing the focus the window hears WM_ACTIVATE first and
    // WM_ACTIVATEAPP second, on regaining it the other way round.
    EXPECT_EQ(focus[0].message, (UINT)WM_ACTIVATE);
    EXPECT_EQ(focus[0].wParam, (WPARAM)WA_INACTIVE);
    EXPECT_EQ(focus[1].message, (UINT)WM_ACTIVATEAPP);
    EXPECT_EQ(focus[1].wParam, (WPARAM)FALSE);
    EXPECT_EQ(focus[2].message, (UINT)WM_ACTIVATEAPP);
    EXPECT_EQ(focus[2].wParam, (WPARAM)TRUE);
    EXPECT_EQ(focus[3].message, (UINT)WM_ACTIVATE);
    EXPECT_EQ(focus[3].wParam, (WPARAM)WA_ACTIVE);
    EXPECT_EQ(focus[0].pass, 2u);
    EXPECT_EQ(focus[2].pass, 5u);
    // Sent, not posted: the loop never takes them from the queue.
    for (UINT message : s_queued) EXPECT_TRUE(message != WM_ACTIVATE && message != WM_ACTIVATEAPP);
}

}  // namespace
