#include "managers/MaskManager.h"

#include "graphics/MagicChangeImage.h"
#include "w2d/W2DModel.h"

CORVANE_IMPLEMENT_CLASS(MaskManager, "MASK", Game::Manager);

MaskManager::MaskManager() {
    CORVANE_CONSTRUCT_SINGLETON;
}

MaskManager::~MaskManager() {
    CORVANE_DESTRUCT_SINGLETON;
}

void MaskManager::OnDeactivate() {
    Game::Manager::OnDeactivate();
    ClearMasks();
}

void MaskManager::OnLoad() {
    ClearMasks();
    Game::Manager::OnLoad();
}

bool MaskManager::IsPointInMask(const Math::float2& point, const Util::String& modelName) const {
    const Mask* mask = GetClickMask(modelName);
    if (mask == nullptr) {
        return true;
    }
    if (mask->size <= 0 || point.x() < 0.0f || point.y() < 0.0f) {
        return false;
    }
    int64_t index = static_cast<int64_t>(mask->width) * static_cast<int64_t>(point.y()) + static_cast<int64_t>(point.x());
    if (index >= mask->size) {
        index = mask->size - 1;
    }
    return mask->pixels.get()[index] != 0;
}

Ptr<Graphics::MagicChangeImage> MaskManager::CreateChangeImage(const Util::String& modelName) const {
    Ptr<Graphics::MagicChangeImage> image = Graphics::MagicChangeImage::Create();
    const Mask* mask = GetClickMask(modelName);
    if (mask == nullptr) {
        return image;
    }
    image->SetValue1(mask->width);
    image->SetValue2(mask->height);
    image->SetPixels(mask->pixels);
    image->SetFoundCode(1);
    image->SetFound(true);
    return image;
}

void MaskManager::LoadMask(const Util::String& modelName) {
}

const MaskManager::Mask* MaskManager::GetClickMask(const Util::String& modelName) const {
    const int index = _clickMasks.FindIndex(modelName);
    return index == -1 ? nullptr : &_clickMasks.ValueAtIndex(index);
}

const MaskManager::Mask* MaskManager::GetTextureMask(const Util::String& textureName) const {
    const int index = _textureMasks.FindIndex(textureName);
    return index == -1 ? nullptr : &_textureMasks.ValueAtIndex(index);
}

void MaskManager::ClearMasks() {
    for (int i = 0; i < _models.Size(); ++i) {
        _models.ValueAtIndex(i)->Unload();
    }
    _models.Clear();
    _textureMasks.Clear();
    _clickMasks.Clear();
}

Ptr<W2D::W2DModel> MaskManager::GetModel(const Util::String& modelName) {
    return nullptr;
}

bool MaskManager::LoadTextureMask(const Util::String& textureName) {
    return false;
}
