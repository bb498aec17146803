// names.h -- readable names for parameterised cases, the same in every build: a case is named by
// its own words, not by the bytes of its record.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

// text as a name GoogleTest takes: each character that is not a letter or a digit becomes '_'
// ("IDirectDraw2::SetDisplayMode" gives "IDirectDraw2__SetDisplayMode").
inline std::string CaseName(const char* text) {
    std::string name = text;
    for (char& ch : name)
        if (!std::isalnum((unsigned char)ch)) ch = '_';
    return name;
}

// The name generator for INSTANTIATE_TEST_SUITE_P that names each case by one of its text
// fields: NamedBy(&StartFailure::call).
template <class Case>
auto NamedBy(const char* Case::*field) {
    return [field](const ::testing::TestParamInfo<Case>& info) { return CaseName(info.param.*field); };
}
