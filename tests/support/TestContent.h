#pragma once
// Small assets that tests write into a content root of their own.

#include <string>

// A 2x2 PNG picture.
std::string TestPng();
// A 16-bit mono WAV at 1000 samples a second, `seconds` long.
std::string TestWav(double seconds);
