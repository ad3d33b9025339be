/*
 * Holds the defaults and ranges of the watermark's integer parameters in one compile-time table,
 * from which UIProperties.cpp takes the limits for the matching DEVMODE fields.
 */
#pragma once

#include <windows.h>

#include <array>
#include <climits>

// An integer parameter as the Print Schema sees it, so with lengths in microns.
struct IntegerProperty {
    const char* name;
    DWORD firstFlag;
    DWORD secondFlag;
    LONG defaultValue;
    LONG minimum;
    LONG maximum;
    DWORD thirdFlag;
    const char* unit;
};

// One inch is 25400 here but 100 in the DEVMODE block, so lengths are converted on the way.
inline constexpr LONG kMicronsPerInch = 25400;

// UIProperties.cpp picks rows by position, 0 to 7, so reordering them would give fields the wrong
// limits.
inline constexpr std::array<IntegerProperty, 8> IntegerPropertyTable = {{
    {"PageWatermarkTextAngle", 1, 0, 0, 0, 360, 1, "Degrees"},
    {"PageWatermarkOriginWidth", 1, 0, 0, -LONG_MAX, LONG_MAX, 1, "Microns"},
    {"PageWatermarkOriginHeight", 1, 0, kMicronsPerInch, -LONG_MAX, LONG_MAX, 1, "Microns"},
    {"PageWatermarkSizeWidth", 0, 0, kMicronsPerInch, 0, LONG_MAX, 1, "Microns"},
    {"PageWatermarkSizeHeight", 0, 0, kMicronsPerInch, 0, LONG_MAX, 1, "Microns"},
    {"PageWatermarkTextFontSize", 1, 0, 72, 1, LONG_MAX, 1, "Points Per Inch"},
    {"PageWatermarkTextColor", 1, 0, LONG(0xFFFF0000), 0, LONG(0xFFFFFFFF), 1, "sRGB"}, // unsigned
    {"PageWatermarkTransparency", 1, 0, 50, 0, 100, 1, "Transparency"},
}};
