#pragma once

#include "core/devmode/PrivateDevmode.h"
#include "core/support/HeapString.h"

#include <map>
#include <vector>

struct PropertyLocation {
    UINT size;
    UINT offset;
};

// A view over one private DEVMODE block, which stays the print system's. Without a block, every
// operation that needs one answers E_PENDING.
class CUIProperties {
public:
    // Throws CKVException.
    explicit CUIProperties(OEMPrivateDevmode* block = nullptr);
    virtual ~CUIProperties() = default;

    HRESULT SetDefaults() noexcept;

    // Fills this block from `input`, which may be shorter or longer, and with defaults for the
    // rest. The input counts as ours when it has the signature that this block has on entry.
    HRESULT Convert(const CUIProperties* input) noexcept;

    // Rewrites the header and gives every field outside its range its default.
    HRESULT Validate() noexcept;

    HRESULT WriteDevmodeHeader() noexcept;

    // Access a field by its exact name. GetItem wants the field's size; SetItem takes less too,
    // and leaves the value unchecked until the next Validate. Both may throw CKVException.
    HRESULT GetItem(const char* name, void* destination, UINT size) const;
    HRESULT SetItem(const char* name, const void* source, UINT size);

    // Hides the option items of the driver's own features, up to the first that is missing.
    HRESULT HideDriverFeatures(OEMCUIPPARAM* param) const;

private:
    HRESULT BuildPropertyMap();
    const PropertyLocation* FindProperty(const char* name) const;

    OEMPrivateDevmode* block;
    std::map<CHeapStringA, PropertyLocation> properties;
    std::vector<CHeapStringA> features;
};

// Finds the driver's option item with exactly this keyword. When none has it, the last item decides
// the result: ERROR_NOT_FOUND, or E_FAIL if it has no keyword. No items give S_OK and a null item.
HRESULT FindDriverOptItem(OEMCUIPPARAM* param, const char* keyword, OPTITEM** item) noexcept;
