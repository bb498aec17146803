// boxes.h -- reading the message boxes the test host recorded.
#pragma once

#include <string>
#include <vector>

#include "platform/hosts/testing/testhost.h"

// The titles of the boxes shown so far, in order.
inline std::vector<std::string> BoxTitles() {
    std::vector<std::string> titles;
    for (const TestBox& box : TestBoxes()) titles.push_back(box.title);
    return titles;
}

// The first box with this title, or null.
inline const TestBox* FindBox(const std::string& title) {
    for (const TestBox& box : TestBoxes())
        if (box.title == title) return &box;
    return nullptr;
}
