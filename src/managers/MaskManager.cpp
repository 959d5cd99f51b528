#include "managers/MaskManager.h"

#include "foundation/core/Debug.h"
#include "game/BaseGameFeatureUnit.h"
#include "game/Entity.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "graphics/MagicChangeImage.h"
#include "io/AssignRegistry.h"
#include "io/IoServer.h"
#include "io/MissingFile.h"
#include "io/PathComponent.h"
#include "io/URI.h"
#include "platform/gfx/GrayImage.h"
#include "render/D3D9StreamTextureLoader.h"
#include "render/SharedAlphaMask.h"
#include "w2d/W2DModel.h"
#include "w2d/W2DModelLoader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

CORVANE_IMPLEMENT_CLASS(MaskManager, "MASK", Game::Manager);

namespace {

// A resolved mask path longer than this is refused rather than cut short.
constexpr int kMaxMaskPathLength = 1000;

std::shared_ptr<const uint8_t> NewPixelBlock(size_t size, uint8_t*& writable) {
    writable = new uint8_t[std::max<size_t>(size, 1)]();
    return std::shared_ptr<const uint8_t>(writable, std::default_delete<const uint8_t[]>());
}

// uv to a texel edge: truncated toward zero, then kept inside [0, side].
int32_t ToTexel(float uv, int32_t side) {
    const double texel = std::trunc(static_cast<double>(uv) * side);
    if (!(texel > 0.0)) {
        return 0;
    }
    return texel >= side ? side : static_cast<int32_t>(texel);
}

// A mask the data ships is part of its picture: one that is there and
// cannot be used is a broken install.
[[noreturn]] void RefuseDamagedMask(const IO::URI& uri, const std::string& reason) {
    Core::Error("MaskManager: can't read click mask '%s' (%s)!", IO::DescribeFilePlace(uri).AsCharPtr(),
                reason.c_str());
}

} // namespace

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
    // The last level's texture masks keep their samples until this level's
    // masks are cut: a texture that stays loaded from one level to the next
    // gives its masks again from its load's decode.
    std::vector<std::shared_ptr<const uint8_t>> lastLevels;
    for (int i = 0; i < _textureMasks.Size(); ++i) {
        lastLevels.push_back(_textureMasks.ValueAtIndex(i).pixels);
    }
    ClearMasks();
    EntityManager* entities = EntityManager::Instance();
    if (entities != nullptr) {
        const Util::String level = BaseGameFeatureUnit::GetCurrentLevel();
        const Util::Array<Ptr<Game::Entity>> found = entities->FindEntitiesByAttr(Attr::Attribute(Attr::Level, level), false);
        for (const Ptr<Game::Entity>& entity : found) {
            if (entity->HasAttr(Attr::W2DInputClickMask)) {
                const Util::String& mask = entity->GetString(Attr::W2DInputClickMask);
                // An empty mask name means the whole rectangle, also for the end state.
                if (mask.IsEmpty()) {
                    continue;
                }
                LoadMask(mask);
            }
            if (entity->HasAttr(Attr::W2DInputClickMaskEnd)) {
                const Util::String& maskEnd = entity->GetString(Attr::W2DInputClickMaskEnd);
                if (!maskEnd.IsEmpty()) {
                    LoadMask(maskEnd);
                }
            }
        }
    }
    Game::Manager::OnLoad();
}

void MaskManager::OnBeginFrame() {
    // Takes the decodes that have ended while the load still holds them: the
    // render device's next frame may end that hold.
    SettleAwaited(nullptr, nullptr);
    Game::Manager::OnBeginFrame();
}

void MaskManager::RememberHitTest(const Util::String& modelName) const {
    _hit.lastName = modelName;
    _hit.length = _hit.lastName.Length();
    const bool twoWords = _hit.length >= 8 && _hit.length <= 16;
    _hit.wordLength = twoWords ? _hit.length : -1;
    _hit.firstWord = twoWords ? LoadWord(_hit.lastName.AsCharPtr()) : 0;
    _hit.lastWord = twoWords ? LoadWord(_hit.lastName.AsCharPtr() + _hit.length - 8) : 0;
    const Mask* mask = GetClickMask(modelName);
    const int64_t size = mask != nullptr ? std::max<int32_t>(mask->size, 0) : 0;
    _hit.last = mask != nullptr ? size - 1 : kNoMask;
    _hit.width = mask != nullptr ? mask->width : 0;
    _hit.limit = static_cast<uint64_t>(size);
    _hit.pixels = mask != nullptr ? mask->pixels.get() : nullptr;
}

const uint8_t* MaskManager::FindPixel(float px, float py, const Util::String& modelName) const {
    static constexpr uint8_t kSet = 255;
    static constexpr uint8_t kClear = 0;
    SettleAwaited(&modelName, nullptr);
    if (!IsLastHitTest(modelName)) {
        RememberHitTest(modelName);
    }
    if (_hit.last < 0) {
        return _hit.last == kNoMask ? &kSet : &kClear;
    }
    // In doubles the sum of the truncated terms is exact or keeps its sign,
    // whatever the size of the coordinates; NaN fails the compare.
    const double index = static_cast<double>(_hit.width) * std::trunc(static_cast<double>(py)) +
                         std::trunc(static_cast<double>(px));
    if (!(index >= 0.0)) {
        return &kClear;
    }
    return _hit.pixels + (index >= static_cast<double>(_hit.last) ? _hit.last : static_cast<int64_t>(index));
}

void MaskManager::ForgetHitTest() const {
    _hit.length = -1;
    _hit.wordLength = -1;
    _hit.last = kNoMask;
    _hit.limit = 0;
    _hit.pixels = nullptr;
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
    if (_clickMasks.Contains(modelName)) {
        return;
    }
    for (const Awaited& awaited : _awaited) {
        for (const AwaitedCut& cut : awaited.cuts) {
            if (cut.modelName == modelName) {
                return;
            }
        }
    }
    const Ptr<W2D::W2DModel> model = GetModel(modelName);
    if (!model.IsValid()) {
        return;
    }
    const Util::String& textureName = model->GetTextureName();
    const Util::FixedArray<Math::float2>& uvs = model->GetUVs();
    if (textureName.IsEmpty() || uvs.Size() < 3) {
        return;
    }
    const int known = _textureMasks.FindIndex(textureName);
    if (known != -1) {
        CutMask(modelName, _textureMasks.ValueAtIndex(known), uvs[0], uvs[2]);
        return;
    }
    const AwaitedCut cut{modelName, uvs[0], uvs[2]};
    for (Awaited& awaited : _awaited) {
        if (awaited.textureName == textureName) {
            awaited.cuts.push_back(cut);
            return;
        }
    }
    IO::URI uri;
    if (!GetMaskPath(textureName, uri)) {
        return;
    }
    // The texture's load decodes this file for its alpha, on the IO thread
    // and most often while the level is still being built: the masks wait
    // for those samples rather than decode the file on this thread too. A
    // texture loaded before still has them when a mask was cut from them in
    // the last level or the load has just ended.
    std::shared_ptr<Direct3D9::SharedAlphaMask> decode = Direct3D9::SharedAlphaMask::Find(uri.AsString().AsCharPtr());
    if (decode && !decode->IsFinished()) {
        ForgetHitTest();
        _awaited.push_back(Awaited{textureName, std::move(decode), {cut}});
        return;
    }
    std::shared_ptr<const Platform::Gfx::GrayImage> samples =
        decode ? decode->Await(std::chrono::milliseconds(0)) : nullptr;
    if (samples) {
        AddTextureMask(textureName, std::move(samples));
    } else if (!LoadTextureMask(textureName)) {
        return;
    }
    CutMask(modelName, _textureMasks[textureName], uvs[0], uvs[2]);
}

void MaskManager::CutMask(const Util::String& modelName, const Mask& texture, const Math::float2& from,
                          const Math::float2& to) const {
    // A rectangle reaching outside the texture is clipped to it.
    const int32_t x0 = ToTexel(from.x(), texture.width);
    const int32_t y0 = ToTexel(from.y(), texture.height);
    const int32_t x1 = ToTexel(to.x(), texture.width);
    const int32_t y1 = ToTexel(to.y(), texture.height);
    Mask mask;
    mask.width = std::max(0, x1 - x0);
    mask.height = std::max(0, y1 - y0);
    mask.size = mask.width * mask.height;
    uint8_t* pixels = nullptr;
    mask.pixels = NewPixelBlock(static_cast<size_t>(mask.size), pixels);
    // The texture mask holds the alpha as decoded: a pixel is set wherever
    // the texture is not fully transparent.
    const uint8_t* source = texture.pixels.get();
    for (int32_t y = 0; y < mask.height; ++y) {
        const uint8_t* row = source + static_cast<size_t>(y + y0) * texture.width + x0;
        uint8_t* cut = pixels + static_cast<size_t>(y) * mask.width;
        for (int32_t x = 0; x < mask.width; ++x) {
            cut[x] = row[x] != 0 ? 255 : 0;
        }
    }
    ForgetHitTest();
    _clickMasks.Add(modelName, mask);
}

void MaskManager::TakeAwaited(const Util::String* modelName, const Util::String* textureName) const {
    // A question waits only for the decode its answer comes from: a level's
    // first frames ask for masks that no entity of the level names.
    auto isAsked = [&](const Awaited& awaited) {
        if (textureName != nullptr && awaited.textureName == *textureName) {
            return true;
        }
        return modelName != nullptr && std::any_of(awaited.cuts.begin(), awaited.cuts.end(),
                                                   [&](const AwaitedCut& cut) { return cut.modelName == *modelName; });
    };
    // Taken out first: reading a mask here may end the process, and the
    // cuts below change the dictionaries.
    std::vector<Awaited> done;
    for (auto it = _awaited.begin(); it != _awaited.end();) {
        if (it->decode->IsFinished() || isAsked(*it)) {
            done.push_back(std::move(*it));
            it = _awaited.erase(it);
        } else {
            ++it;
        }
    }
    if (done.empty()) {
        return;
    }
    ForgetHitTest();
    for (Awaited& awaited : done) {
        std::shared_ptr<const Platform::Gfx::GrayImage> samples = awaited.decode->Await(kAwaitLimit);
        awaited.decode.reset();
        // Without samples from the load (no file, one it left out or found
        // damaged, a cancelled load), the file is read here, as ever.
        if (samples) {
            AddTextureMask(awaited.textureName, std::move(samples));
        } else if (!LoadTextureMask(awaited.textureName)) {
            continue;
        }
        const Mask& texture = _textureMasks[awaited.textureName];
        for (const AwaitedCut& cut : awaited.cuts) {
            CutMask(cut.modelName, texture, cut.from, cut.to);
        }
    }
}

const MaskManager::Mask* MaskManager::GetClickMask(const Util::String& modelName) const {
    SettleAwaited(&modelName, nullptr);
    const int index = _clickMasks.FindIndex(modelName);
    return index == -1 ? nullptr : &_clickMasks.ValueAtIndex(index);
}

const MaskManager::Mask* MaskManager::GetTextureMask(const Util::String& textureName) const {
    SettleAwaited(nullptr, &textureName);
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
    _awaited.clear();
    ForgetHitTest();
}

Ptr<W2D::W2DModel> MaskManager::GetModel(const Util::String& modelName) {
    if (modelName.IsEmpty()) {
        return nullptr;
    }
    if (!_models.Contains(modelName)) {
        Ptr<W2D::W2DModel> model = W2D::W2DModel::Create();
        model->SetResourceId(Util::String("wmdl:") + modelName + ".wmdl");
        model->SetLoader(Ptr<Resources::ResourceLoader>(W2D::W2DModelLoader::Create()));
        model->SetAsyncEnabled(false);
        model->Load();
        model->SetLoader(nullptr);
        if (model->GetState() == Resources::Resource::Loaded) {
            _models.Add(modelName, model);
        }
    }
    const int index = _models.FindIndex(modelName);
    if (index == -1) {
        Core::DebugPrintf("Model %s not exist!\n", modelName.AsCharPtr());
        return nullptr;
    }
    return _models.ValueAtIndex(index);
}

bool MaskManager::GetMaskPath(const Util::String& textureName, IO::URI& uri) {
    // The name comes from a model file: it must stay inside the texture folder.
    if (!IO::PathComponent::IsSafePath(textureName)) {
        Core::Warning("MaskManager: texture name '%s' leaves the texture folder; no mask\n", textureName.AsCharPtr());
        return false;
    }
    uri = IO::AssignRegistry::Instance()->ResolveAssigns(IO::URI(Util::String("tex:") + textureName + ".png"));
    if (uri.AsString().Length() > kMaxMaskPathLength) {
        Core::Warning("MaskManager: mask path of '%s' is too long; no mask\n", textureName.AsCharPtr());
        return false;
    }
    return true;
}

bool MaskManager::LoadTextureMask(const Util::String& textureName) const {
    IO::URI uri;
    if (!GetMaskPath(textureName, uri)) {
        return false;
    }
    const Util::String path = uri.AsString();
    IO::IoServer* ioServer = IO::IoServer::Instance();
    if (ioServer == nullptr || !ioServer->FileExists(uri)) {
        return false;
    }
    auto image = std::make_shared<Platform::Gfx::GrayImage>();
    std::string damage;
    const Platform::Gfx::Result result =
        Direct3D9::D3D9StreamTextureLoader::ReadGrayMask(*ioServer, uri, kMaxSide, kMaxSide, *image, damage);
    if (result == Platform::Gfx::Results::InvalidData) {
        RefuseDamagedMask(uri, damage);
    }
    if (Platform::Gfx::Failed(result)) {
        if (image->channels > 1) {
            Core::Warning("MaskManager: '%s' is not an 8-bit grey image; no mask\n", path.AsCharPtr());
        }
        return false;
    }
    AddTextureMask(textureName, std::move(image));
    return true;
}

void MaskManager::AddTextureMask(const Util::String& textureName,
                                 std::shared_ptr<const Platform::Gfx::GrayImage> image) const {
    Mask mask;
    mask.width = static_cast<int32_t>(image->width);
    mask.height = static_cast<int32_t>(image->height);
    mask.size = mask.width * mask.height;
    // The samples themselves, not a copy, which keeps them for the texture's
    // load to share again.
    const uint8_t* pixels = image->samples.data();
    mask.pixels = std::shared_ptr<const uint8_t>(std::move(image), pixels);
    _textureMasks.Add(textureName, mask);
}
