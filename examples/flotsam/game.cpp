// game.cpp -- Flotsam's states: the title, the rounds with their pacing and sounds, the pause, the
// end of a round with its score, and closing.
#include "game.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include <sea-scroll/sea-scroll.h>

#include "scene.h"

namespace {

FlotsamState s_state = kFlotsamLoading;
Round s_round = {};
int s_best = 0;
ScenePictures s_pictures;
uint32_t s_overAt = 0;  // when the last round ended
// Steps may run ahead of the clock by kSlack steps and fall behind it by kCredit at most: on a host
// that paces its passes to the display every pass makes a step, however the passes jitter; where
// passes come faster (a flip that does not wait) the clock holds the steps to kStepsPerSecond.
constexpr int kSlack = 2000, kCredit = 3000;  // thousandths of a step
int s_credit = 0;
uint32_t s_lastClock = 0;
bool s_released = false;
bool s_closePosted = false;

// The best score is kept between runs in this saved file, as its digits.
constexpr char kBestFile[] = "best.txt";

// The best score a run before this one saved; 0 when there is none, or what is there is no score.
int SavedBest() {
    std::string text;
    if (!ReadSavedFile(kBestFile, &text)) return 0;
    int best = 0;
    size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9' && digits < 9)
        best = best * 10 + (text[digits++] - '0');
    bool rest = digits == text.size() || text.substr(digits) == "\n";
    return digits > 0 && rest ? best : 0;
}

// A score above the best becomes the best, and is saved at once.
void CountScore(int score) {
    if (score <= s_best) return;
    s_best = score;
    char text[16];
    std::snprintf(text, sizeof text, "%d\n", s_best);
    WriteSavedFile(kBestFile, text);
}

void StartPlaying() {
    StartRound(s_round, timeGetTime());
    s_state = kFlotsamPlaying;
    s_credit = 0;
    s_lastClock = timeGetTime();
    PlaySoundEffect(kSoundStart);
    DrawRound(g_backImage, s_pictures, s_round);
    PresentIfReady();
}

void ShowTitle() {
    s_state = kFlotsamTitle;
    DrawTitle(g_backImage, s_pictures, s_best);
    PresentIfReady();
}

// The sounds of a step's events, the most important one first when several come together.
void PlayEvents(unsigned events) {
    if (events & kEventHit) PlaySoundEffect(kSoundBoom);
    if (events & kEventTreasure) PlaySoundEffect(kSoundTreasure);
    if (events & kEventCatch) PlaySoundEffect(kSoundCatch);
    if (events & kEventSplash && !SoundBusy(kSoundSplash)) PlaySoundEffect(kSoundSplash);
}

void EndRound() {
    CountScore(s_round.score);
    s_state = kFlotsamOver;
    s_overAt = timeGetTime();
    PlaySoundEffect(kSoundOver);
    DrawRound(g_backImage, s_pictures, s_round);
    DrawGameOver(g_backImage, s_pictures, s_round.score, s_best);
    PresentIfReady();
}

void PlayingTick() {
    // A pass after a long wait (a box, a machine asleep) brings no more than a second's credit,
    // which the cap below cuts further, and keeps the sum from overflowing.
    uint32_t now = timeGetTime();
    s_credit += (int)(std::min<uint32_t>(now - s_lastClock, 1000) * kStepsPerSecond);
    s_lastClock = now;
    if (s_credit > kCredit) s_credit = kCredit;
    if (s_credit <= -kSlack) return;
    s_credit -= 1000;
    unsigned events = StepRound(s_round, IsKeyDown(VK_LEFT) != 0, IsKeyDown(VK_RIGHT) != 0);
    PlayEvents(events);
    if (events & kEventOver) {
        EndRound();
        return;
    }
    DrawRound(g_backImage, s_pictures, s_round);
    PresentIfReady();
}

void Load() {
    s_state = kFlotsamTitle;
    if (!OpenSounds("sounds.txt")) {
        s_state = kFlotsamFailed;
        PostMessageA(g_mainWindow, WM_CLOSE, 0, 0);
        return;
    }
    LoadScenePictures(s_pictures);
    s_best = SavedBest();
    ShowTitle();
}

void Close() {
    // The waiting WM_CLOSE keeps further passes away, but a close that could not be posted must
    // not free the game twice: release once, post until it is taken.
    if (!s_released) {
        s_released = true;
        ReleaseScenePictures(s_pictures);
        ShutdownDisplay(kShutdownQuietly);
    }
    if (!s_closePosted) s_closePosted = PostMessageA(g_mainWindow, WM_CLOSE, 0, 0) != FALSE;
}

}  // namespace

FlotsamState CurrentState() {
    return s_state;
}

const Round& CurrentRound() {
    return s_round;
}

int BestScore() {
    return s_best;
}

void PauseRound(bool lostFocus) {
    if (s_state != kFlotsamPlaying) return;
    s_state = kFlotsamPaused;
    DrawRound(g_backImage, s_pictures, s_round);
    DrawPaused(g_backImage, s_pictures, lostFocus);
    PresentIfReady();
}

void CountRoundInBest() {
    if (s_state == kFlotsamPlaying || s_state == kFlotsamPaused) CountScore(s_round.score);
}

void CloseGame() {
    s_state = kFlotsamClosing;
}

void FlotsamTick() {
    switch (s_state) {
        case kFlotsamLoading:
            Load();
            break;
        case kFlotsamTitle:
            if (IsKeyDown(VK_F1)) StartPlaying();
            break;
        case kFlotsamPlaying:
            PlayingTick();
            break;
        case kFlotsamPaused:
            if (IsKeyDown(VK_F4)) {
                s_state = kFlotsamPlaying;
                s_credit = 0;
                s_lastClock = timeGetTime();
            }
            break;
        case kFlotsamOver:
            if (timeGetTime() - s_overAt >= kOverHoldMs && IsKeyDown(VK_F1)) StartPlaying();
            break;
        case kFlotsamClosing:
            Close();
            break;
        case kFlotsamFailed:
            break;
    }
}
