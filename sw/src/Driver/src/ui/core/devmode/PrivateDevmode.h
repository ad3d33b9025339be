#pragma once

#include "platform/PrintPlugin.h"

#include <cstddef>

inline constexpr DWORD kPluginSignature = 'K' << 24 | 'V' << 16 | 'R' << 8 | 'N';
inline constexpr DWORD kPluginVersion = 1;

// Our part of the printer's DEVMODE. Applications store it in their documents, so the layout is
// fixed for good. Lengths are in hundredths of an inch.
struct OEMPrivateDevmode {
    OEM_DMEXTRAHEADER header;
    DWORD PageScalingScaleWidth; // percent
    DWORD PageScalingScaleHeight;
    LONG PageScalingOffsetWidth;
    LONG PageScalingOffsetHeight;
    LONG PageWatermarkTransparency; // 0 to 100
    LONG PageWatermarkTextAngle;    // degrees
    LONG PageWatermarkOriginWidth;
    LONG PageWatermarkOriginHeight;
    LONG PageWatermarkTextFontSize; // points
    DWORD PageWatermarkTextColor;   // sRGB
    wchar_t PageWatermarkTextText[24];
    LONG PageWatermarkSizeWidth;
    LONG PageWatermarkSizeHeight;
};
static_assert(sizeof(OEMPrivateDevmode) == 108);
static_assert(offsetof(OEMPrivateDevmode, PageWatermarkTextText) == 52);
