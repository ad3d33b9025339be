/*
 * Reads, writes and repairs a private DEVMODE block by table rather than field by field.
 * kIntegerFields ties each integer field to its offset, default and range. SetDefaults and
 * Validate walk that table, while the constructor turns it, together with the text field, into the
 * map by which GetItem and SetItem find a name. Convert lays the input's bytes over fresh defaults
 * without checking them, so a caller who wants values in range has to call Validate afterwards.
 */
#include "core/devmode/UIProperties.h"

#include "core/devmode/IntegerProperties.h"
#include "core/support/Boundary.h"
#include "core/support/Log.h"
#include "core/support/Results.h"
#include "platform/ReturnIf.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <span>

namespace {

// Contain works in unsigned arithmetic, where a value below the minimum wraps to a huge one. With
// 1 to 1000, the value 0 gives 0xFFFFFFFF, which is more than 999, and fails. The colour's maximum
// is -1 as a LONG but 0xFFFFFFFF as a DWORD, so every colour passes.
struct Limits {
    LONG defaultValue;
    LONG minimum;
    LONG maximum;

    // Measured from the minimum, signed and unsigned ranges are tested alike.
    bool Contain(DWORD value) const { return value - minimum <= DWORD(maximum) - minimum; }
};

constexpr Limits Row(size_t index)
{
    // The rows are read while building the constexpr kIntegerFields, so an index past the table
    // stops the build.
    const IntegerProperty& row = IntegerPropertyTable.at(index);
    return {row.defaultValue, row.minimum, row.maximum};
}

// Rounds as MulDiv does: to the nearest, halves away from zero.
constexpr LONG MicronsToHundredths(LONGLONG microns)
{
    // Division cuts towards zero, so the half needs the sign of the value: 127 microns give 1 and
    // -127 give -1. The product needs 64 bits, as LONG_MAX times 100 doesn't fit in a LONG.
    const LONG half = microns < 0 ? -kMicronsPerInch / 2 : kMicronsPerInch / 2;
    return static_cast<LONG>((microns * 100 + half) / kMicronsPerInch);
}

constexpr Limits Length(const Limits& microns)
{
    return {MicronsToHundredths(microns.defaultValue), MicronsToHundredths(microns.minimum),
            MicronsToHundredths(microns.maximum)};
}

struct IntegerField {
    const char* name;
    UINT offset;
    Limits limits;
};

constexpr Limits kScale = {100, 1, 1000};
// In hundredths of an inch this comes to -8454660 to 8454660, with 0 as the default.
constexpr Limits kOffset = Length({0, -LONG_MAX, LONG_MAX});

// Makes the name and the offset from one token, so the two can't drift apart.
#define FIELD(name) #name, offsetof(OEMPrivateDevmode, name)
// An integer field left out of this table would get no default, no range check and no access by
// name. The numbers given to Row are positions in IntegerPropertyTable.
constexpr IntegerField kIntegerFields[] = {
    {FIELD(PageScalingScaleWidth), kScale},
    {FIELD(PageScalingScaleHeight), kScale},
    {FIELD(PageScalingOffsetWidth), kOffset},
    {FIELD(PageScalingOffsetHeight), kOffset},
    {FIELD(PageWatermarkTransparency), Row(7)},
    {FIELD(PageWatermarkTextAngle), Row(0)},
    {FIELD(PageWatermarkTextFontSize), Row(5)},
    {FIELD(PageWatermarkTextColor), Row(6)},
    {FIELD(PageWatermarkOriginWidth), Length(Row(1))},
    {FIELD(PageWatermarkOriginHeight), Length(Row(2))},
    {FIELD(PageWatermarkSizeWidth), Length(Row(3))},
    {FIELD(PageWatermarkSizeHeight), Length(Row(4))},
};
#undef FIELD

// HideDriverFeatures looks these up in this order, so when one is missing, those after it stay
// visible.
constexpr const char* kDriverFeatures[] = {
    "JobBindAllDocuments",
    "DocumentBinding",
    "PageColorManagement",
    "PageSourceColorProfile",
    "PageICMRenderingIntent",
    "PageScaling",
    "ScaleOffsetAlignment",
    "PageWatermarkType",
    "PageWatermarkLayering",
    "JobNUpAllDocumentsContiguously",
    "JobNUpContiguouslyPresentationOrder",
    "DocumentNUp",
    "DocumentNUpPresentationOrder",
    "PageBorderless",
    "PagePhotoPrintingIntent",
    "DocumentDuplex",
};

BYTE* At(OEMPrivateDevmode* block, UINT offset)
{
    return reinterpret_cast<BYTE*>(block) + offset;
}

bool IsInRange(OEMPrivateDevmode* block, const IntegerField& field)
{
    DWORD value;
    // Copying the bytes lets LONG and DWORD fields share one path, whatever their declared type.
    std::memcpy(&value, At(block, field.offset), sizeof value);
    return field.limits.Contain(value);
}

void ResetField(OEMPrivateDevmode* block, const IntegerField& field)
{
    std::memcpy(At(block, field.offset), &field.limits.defaultValue, sizeof(LONG));
}

void ResetText(OEMPrivateDevmode* block)
{
    static constexpr wchar_t kDefaultText[] = L"CONFIDENTIAL";
    static_assert(sizeof kDefaultText <= sizeof block->PageWatermarkTextText);
    // Copies 13 of the 24 characters, the terminator included; those behind it keep their old
    // content.
    std::ranges::copy(kDefaultText, block->PageWatermarkTextText);
}

} // namespace

CUIProperties::CUIProperties(OEMPrivateDevmode* block) : block(block)
{
    // A null block passes here, since the map holds only offsets. The methods that touch the block
    // test for it.
    ThrowIfFailed(BuildPropertyMap());
}

HRESULT CUIProperties::BuildPropertyMap()
{
    return Catching<std::exception>([&] {
        for (const IntegerField& field : kIntegerFields)
            properties[CHeapStringA(field.name)] = {sizeof(LONG), field.offset};
        properties[CHeapStringA("PageWatermarkTextText")] = {
            sizeof(OEMPrivateDevmode::PageWatermarkTextText),
            offsetof(OEMPrivateDevmode, PageWatermarkTextText)};

        features.reserve(std::size(kDriverFeatures));
        for (const char* feature : kDriverFeatures)
            features.emplace_back(feature);
    });
}

HRESULT CUIProperties::WriteDevmodeHeader() noexcept
{
    RETURN_IF_NULL(block, E_PENDING);
    block->header = {sizeof *block, kPluginSignature, kPluginVersion};
    return S_OK;
}

HRESULT CUIProperties::SetDefaults() noexcept
{
    RETURN_IF_FAILED(WriteDevmodeHeader());
    for (const IntegerField& field : kIntegerFields)
        ResetField(block, field);
    ResetText(block);
    return S_OK;
}

HRESULT CUIProperties::Convert(const CUIProperties* input) noexcept
{
    RETURN_IF_NULL(input, E_POINTER);
    RETURN_IF(!block || !input->block, E_PENDING);

    // An input too short for a header has nothing to give, and may not even hold a signature.
    const OEM_DMEXTRAHEADER& inputHeader = input->block->header;
    // Neither block may be overrun, so the smaller size counts. An input of 60 bytes ends four
    // characters into the text, which starts at 52, and the watermark sizes keep their defaults;
    // of 200 bytes only 108 are taken.
    const size_t size = std::min<size_t>(inputHeader.dwSize, sizeof *block);
    // Has to be worked out before SetDefaults, which overwrites this block's signature.
    const bool ours =
        size >= sizeof inputHeader && inputHeader.dwSignature == block->header.dwSignature;

    RETURN_IF_FAILED(SetDefaults());
    if (ours)
        std::memmove(block, input->block, size);
    // The copy brought along the input's own size and version, so the header is written again.
    return WriteDevmodeHeader();
}

HRESULT CUIProperties::Validate() noexcept
{
    RETURN_IF_FAILED(WriteDevmodeHeader());
    for (const IntegerField& field : kIntegerFields) {
        if (!IsInRange(block, field))
            ResetField(block, field);
    }
    // Text without a terminator anywhere in its 24 characters would be read past its end, so it is
    // replaced whole.
    if (std::ranges::count(block->PageWatermarkTextText, L'\0') == 0)
        ResetText(block);
    return S_OK;
}

const PropertyLocation* CUIProperties::FindProperty(const char* name) const
{
    const auto entry = properties.find(CHeapStringA(name));
    // The pointer leads into the map, so it lasts as long as this object.
    return entry == properties.end() ? nullptr : &entry->second;
}

HRESULT CUIProperties::GetItem(const char* name, void* destination, UINT size) const
{
    RETURN_IF_NULL(block, E_PENDING);
    const PropertyLocation* location = FindProperty(name);
    RETURN_IF_NULL(location, E_INVALIDARG);
    RETURN_IF(size != location->size, kInsufficientBuffer);
    RETURN_IF_NULL(destination, E_POINTER);
    std::memcpy(destination, At(block, location->offset), size);
    return S_OK;
}

HRESULT CUIProperties::SetItem(const char* name, const void* source, UINT size)
{
    RETURN_IF_NULL(block, E_PENDING);
    RETURN_IF_FAILED(Catching<std::exception>(
        [&] { LogMessage("CUIProperties::SetItem(%s,...,%d)", name, size); }));
    const PropertyLocation* location = FindProperty(name);
    RETURN_IF_NULL(location, E_INVALIDARG);
    // A shorter source replaces only the first bytes: 10 bytes written to the 48 of the text leave
    // the other 38 as they were.
    RETURN_IF(size > location->size, kInsufficientBuffer);
    RETURN_IF_NULL(source, E_POINTER);
    std::memcpy(At(block, location->offset), source, size);
    return S_OK;
}

HRESULT CUIProperties::HideDriverFeatures(OEMCUIPPARAM* param) const
{
    for (const CHeapStringA& feature : features) {
        OPTITEM* item = nullptr;
        RETURN_IF_FAILED(FindDriverOptItem(param, feature, &item));
        // An empty option list gives S_OK with a null item, which only this test catches.
        RETURN_IF_NULL(item, E_FAIL);
        item->Flags |= OPTIF_HIDE;
    }
    return S_OK;
}

HRESULT FindDriverOptItem(OEMCUIPPARAM* param, const char* keyword, OPTITEM** item) noexcept
{
    RETURN_IF_NULL(param, E_POINTER);
    RETURN_IF_NULL(param->pDrvOptItems, E_PENDING);
    RETURN_IF(!keyword || !item, E_POINTER);
    *item = nullptr;

    HRESULT hr = S_OK;
    for (OPTITEM& candidate : std::span(param->pDrvOptItems, param->cDrvOptItems)) {
        const auto* data = reinterpret_cast<const USERDATA*>(candidate.UserData);
        const char* candidateKeyword = data ? data->pKeyWordName : nullptr;
        if (candidateKeyword && std::strcmp(candidateKeyword, keyword) == 0) {
            *item = &candidate;
            return S_OK;
        }
        // Overwritten on each turn: a list that ends with another keyword gives kNotFound, and one
        // that ends with a nameless item gives E_FAIL.
        hr = candidateKeyword ? kNotFound : E_FAIL;
    }
    return hr;
}
