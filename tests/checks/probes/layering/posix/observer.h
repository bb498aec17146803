// A hidden registration: the core sets the pointer, the engine calls through it.
#pragma once

using Observer = void (*)(const char* name, int fd);
inline Observer& TheObserver() {
    static Observer observer = nullptr;
    return observer;
}
