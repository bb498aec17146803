// frames_test.cpp -- the template on the test host, frame by frame: its first frame shows the
// picture with the ball at its start and the line of text, after Right is held for ten frames
// the ball stands 20 pixels further right, and a left click puts its centre under the pointer.
// ctest runs it in the game's data folder (game/).
#include <sea-scroll/sea-scroll.h>
#include <sea-scroll/testing.h>

#include <cstdio>
#include <cstdlib>

namespace {

int s_failures = 0;

void Check(bool ok, const char* what) {
    if (ok) return;
    std::printf("FAILED: %s\n", what);
    s_failures++;
}

// The frame's colour at (x, y), as the screen shows it.
bool IsColour(const TestFrame& frame, int x, int y, int r, int g, int b) {
    const PALETTEENTRY& shown = frame.palette[frame.at(x, y)];
    return shown.peRed == r && shown.peGreen == g && shown.peBlue == b;
}

// The palette's entry nearest yellow, as the template chose for its ball.
bool IsBall(const TestFrame& frame, int x, int y) {
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 256; i++) {
        const PALETTEENTRY& p = frame.palette[i];
        long d = (p.peRed - 255L) * (p.peRed - 255L) + (p.peGreen - 220L) * (p.peGreen - 220L) +
                 (long)p.peBlue * p.peBlue;
        if (bestDistance < 0 || d < bestDistance) best = i, bestDistance = d;
    }
    const PALETTEENTRY& ball = frame.palette[best];
    return IsColour(frame, x, y, ball.peRed, ball.peGreen, ball.peBlue);
}

// Whether the ball's pixels on row y are exactly the columns first..last: the disc's widest row.
bool BallSpans(const TestFrame& frame, int y, int first, int last) {
    for (int x = 0; x < frame.width; x++)
        if (IsBall(frame, x, y) != (x >= first && x <= last)) return false;
    return true;
}

}  // namespace

int main() {
    // Right held before frame 1 until frame 11, Escape before frame 20; a frame a pass.
    TestKeyBeforePass(1, VK_RIGHT, true);
    TestKeyBeforePass(11, VK_RIGHT, false);
    TestMouseMessageBeforePass(13, WM_MOUSEMOVE, 100, 200);
    TestMouseMessageBeforePass(13, WM_LBUTTONDOWN, 100, 200, MK_LBUTTON);
    TestMouseMessageBeforePass(14, WM_LBUTTONUP, 100, 200);
    TestTapBeforePass(20, VK_ESCAPE);
    TestSetPassLimit(1000);

    Check(TestRunGame() == 0, "the game ends with 0 after Escape");
    Check(!TestRanOut(), "the game ends on Escape, before the host closes it");
    Check(TestBoxes().empty(), "no box with the game's files in place");
    const std::vector<TestFrame>& frames = TestFrames();
    Check(frames.size() >= 15, "a frame for each pass before Escape");
    if (frames.size() < 15) return 1;

    // The first frame: the ball's disc with its corner at (304, 224), its widest row 31 pixels
    // across, the picture around it, the line's white letters in its row.
    const TestFrame& first = frames[0];
    Check(first.width == 640 && first.height == 480, "the frame is 640 by 480");
    Check(BallSpans(first, 240, 305, 335),
          "the first frame has the ball at its start, and nowhere else on its row");
    Check(IsBall(first, 320, 225) && !IsBall(first, 320, 223), "the ball's top is at row 224");
    bool white = false;
    for (int x = 152; x < 488 && !white; x++)
        for (int y = 16; y < 32 && !white; y++) white = IsColour(first, x, y, 255, 255, 255);
    Check(white, "the first frame has the line of text");

    // Ten frames of Right, 2 pixels a frame; the ball stays where it is once Right is let go.
    Check(BallSpans(frames[10], 240, 325, 355),
          "after ten frames of Right the ball is 20 pixels further right");
    Check(BallSpans(frames[11], 240, 325, 355), "with Right let go the ball stands still");

    // A left click at (100, 200): the ball's centre there, its widest row that one.
    Check(BallSpans(frames[12], 240, 325, 355), "the pointer's move alone leaves the ball");
    Check(BallSpans(frames[13], 200, 85, 115) && BallSpans(frames[14], 200, 85, 115),
          "a left click puts the ball's centre under the pointer, and it stays");

    std::printf("%s: %zu frames, %d failed\n", s_failures ? "FAILED" : "passed", frames.size(), s_failures);
    return s_failures ? 1 : 0;
}
