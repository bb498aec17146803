// counted.h -- the reference count that every object the core hands out keeps: made with one
// reference, deleted when Release gives up the last. Several interfaces of one object (the device
// as IDirectDraw and IDirectDraw2) share the one count.
#pragma once

#include "platform/wintypes.h"

template <class... Interfaces>
class Counted : public Interfaces... {
public:
    // No other interface, unless the object answers for one.
    HRESULT QueryInterface(REFIID, void** object) override {
        if (object) *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG Release() override {
        ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }
    // One more reference, for an object handed out again (an attached surface, a kept palette).
    void AddReference() { ++references_; }

private:
    ULONG references_ = 1;
};
