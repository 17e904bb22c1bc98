// A small icon theme of the tests' own, installed as the desktop's theme before
// the first test of a binary that links IconTheme.cpp runs: each icon a square of one colour whose top left quarter
// is transparent, so that pixels tell which icon was drawn and whether it was
// drawn through its mask.
#pragma once

#include <QColor>
#include <QString>

#include <gtest/gtest.h>

namespace testicons {

// The icons of the theme and their colours.
inline const QColor unknownColour{128, 128, 128}; // application-octet-stream: a file of unknown type
inline const QColor textColour{255, 0, 0};        // text-plain
inline const QColor imageColour{0, 255, 0};       // image-png
inline const QColor genericTextColour{255, 128, 0}; // text-x-generic: other text types
inline const QColor folderColour{0, 0, 255};      // folder

// Whether a drawn colour is the expected one, give or take the rounding of blending.
testing::AssertionResult near(const QColor &actual, const QColor &expected);
// `share` of `blend` over `icon`.
QColor mix(const QColor &icon, const QColor &blend, double share);

} // namespace testicons
