/*
 * Builds an atlas the first time a size and style are requested and returns that one afterwards.
 */
#include "platform/gl/GlGlyphAtlasCache.h"

namespace platform {

GlGlyphAtlas* GlGlyphAtlasCache::Get(int size, engine::FontStyle style) {
    if (size < 1) return nullptr;
    auto& slot = atlases[{size, style}];
    if (!slot) slot = std::make_unique<GlGlyphAtlas>(font, size, style);
    return slot.get();
}

} // namespace platform
