/*
 * Provides the layer test that loaders apply to each row before creating an entity from it.
 */
#include "game/EntityLoaderBase.h"

#include "game/GameAttributes.h"

bool EntityLoaderBase::Load(const Util::Array<Util::String>&) {
    return false;
}

bool EntityLoaderBase::IsInActiveLayers(const Ptr<Db::ValueTable>& valueTable, int32_t row,
                                        const Util::Array<Util::String>& activeLayers) {
    if (!valueTable->HasColumn(Attr::Layers)) {
        return true;
    }
    const Util::String& layers = valueTable->GetString(Attr::Layers, row);
    return layers.IsEmpty() || HasActiveLayer(layers, activeLayers);
}

// For "a;;b" the tokens are "a" and "b", so an active "b" is enough. With no active layers the
// answer is false, and a row that names layers is left out.
bool EntityLoaderBase::HasActiveLayer(const Util::String& layers, const Util::Array<Util::String>& activeLayers) {
    for (const Util::String& layer : layers.ExtractTokens(";")) {
        for (const Util::String& active : activeLayers) {
            if (layer == active) {
                return true;
            }
        }
    }
    return false;
}
