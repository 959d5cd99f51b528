/*
 * Keeps one textured quad and passes it to the UI renderer as a record when something about it
 * changed. ParseDataTag fills in the points, texture coordinates, colour and texture name, and
 * FinishLoading then asks for the texture and builds the box. Transform refreshes the cached clip
 * corners and coordinates that its flags name, then submits that cache. Hiding and unloading flush
 * the record under the same element id.
 */
#include "w2d/W2DModel.h"

#include "io/BinaryReader.h"
#include "io/PathComponent.h"
#include "ui/UIManager.h"
#include "ui/UIRenderer.h"

namespace W2D {

CORVANE_IMPLEMENT_CLASS(W2D::W2DModel, "W2ML", Resources::Resource);

namespace {

constexpr int kW2DModelCorners = 4;
// Render-record kind of a textured scene quad.
constexpr int32_t kW2DModelRecordKind = 1;

// Each thread counts for itself, so a change noted on one thread does not show in the count
// another thread reads.
thread_local uint64_t w2dModelSceneChanges = 0;

} // namespace

uint64_t W2DModel::GetSceneChanges() {
    return w2dModelSceneChanges;
}

void W2DModel::NoteSceneChange() {
    w2dModelSceneChanges++;
}

// The points start at the origin, so a quad whose file brings no WPTS record has no area.
W2DModel::W2DModel()
    : _points(kW2DModelCorners, Math::float4(0.0f, 0.0f, 0.0f, 1.0f)), _uvs(kW2DModelCorners) {
    // A file without texture coordinates shows its whole texture.
    _uvs[0] = Math::float2(0.0f, 0.0f);
    _uvs[1] = Math::float2(1.0f, 0.0f);
    _uvs[2] = Math::float2(1.0f, 1.0f);
    _uvs[3] = Math::float2(0.0f, 1.0f);
    // Transform may submit with neither flag set, so the cached corners and coordinates need
    // defined values from the start.
    for (int i = 0; i < kW2DModelCorners; i++) {
        _clipCorners[i] = Math::float4(0.0f, 0.0f, 0.0f, 1.0f);
        _finalUVs[i] = Math::float2(0.0f, 0.0f);
    }
}

W2DModel::~W2DModel() = default;

Math::float4 W2DModel::ToClipSpace(float x, float y, float z) {
    // The offsets are 1/1024 and 1/768, half a pixel each because clip space spans 2 units. The
    // sign of y is flipped because it grows downward on the virtual screen. The centre (512, 384)
    // gives (-0.0009765625, 0.0013020834).
    return Math::float4(2.0f * x / kScreenWidth - 1.0f - 0.0009765625f,
                        -(2.0f * y / kScreenHeight - 1.0f) + 0.0013020834f, z, 1.0f);
}

void W2DModel::Transform(const Math::matrix44& transform, bool transformDirty, bool uvDirty) {
    if (_elementId == 0 && UIManager::HasInstance()) {
        // 0 means "none" here, but a fresh UI manager hands it out first:
        // taken, it would be asked for again and leave its record behind.
        _elementId = static_cast<uint32_t>(UIManager::Instance()->NewElementId());
        if (_elementId == 0) {
            _elementId = static_cast<uint32_t>(UIManager::Instance()->NewElementId());
        }
    }
    // Without transformDirty the cached corners stay, which lets corners from SetClipCorners reach
    // the renderer unchanged.
    if (transformDirty) {
        for (int i = 0; i < kW2DModelCorners; i++) {
            const Math::float4 p = Math::float4::Transform(_points[i], transform);
            _clipCorners[i] = ToClipSpace(p.x(), p.y(), p.z());
        }
    }
    if (uvDirty) {
        for (int i = 0; i < kW2DModelCorners; i++) {
            _finalUVs[i] = _uvs[i];
        }
    }
    if (transformDirty || uvDirty || _resubmit) {
        // The depth comes from the first corner alone and the cast drops the fraction, so z 12.9
        // gives 12.
        const int32_t depth = static_cast<int32_t>(_clipCorners[0].z());
        // TODO: alpha 0 leaves the last record on screen; a flush instead
        // needs a decision on fades that end invisible.
        if (_colour.w() != 0.0f && UIRenderer::HasInstance()) {
            UIRenderer::Instance()->UpdateElement(_elementId, _finalUVs, _clipCorners, depth, _colour, _textureName,
                                                  kW2DModelRecordKind, 0.0f);
        }
        _resubmit = false;
    }
    // Set even when nothing was handed over, so that the next hide goes on to its flush.
    _submitted = true;
}

void W2DModel::SetVisible(bool visible) {
    // Showing needs no work here, since the hide left _resubmit set for the next Transform.
    if (visible || !_submitted) {
        return;
    }
    if (UIRenderer::HasInstance()) {
        UIRenderer::Instance()->FlushElement(_elementId);
    }
    _resubmit = true;
    _submitted = false;
    NoteSceneChange();
}

void W2DModel::SetColour(const Math::float4& colour) {
    _colour = colour;
    _resubmit = true;
    NoteSceneChange();
}

void W2DModel::SetPoints(const Util::FixedArray<Math::float4>& points) {
    for (int i = 0; i < kW2DModelCorners; i++) {
        _points[i] = Math::float4(points[i].x(), points[i].y(), points[i].z(), 1.0f);
    }
    // This resubmits the cached corners; the new points enter them in a Transform with
    // transformDirty.
    _resubmit = true;
    NoteSceneChange();
}

void W2DModel::SetUVs(const Util::FixedArray<Math::float2>& uvs) {
    for (int i = 0; i < kW2DModelCorners; i++) {
        _uvs[i] = uvs[i];
    }
}

void W2DModel::SetClipCorners(const Math::float4 (&corners)[4]) {
    for (int i = 0; i < kW2DModelCorners; i++) {
        _clipCorners[i] = Math::float4(corners[i].x(), corners[i].y(), corners[i].z(), 1.0f);
    }
    _resubmit = true;
    NoteSceneChange();
}

void W2DModel::Unload() {
    if (_elementId != 0 && _submitted) {
        if (UIRenderer::HasInstance()) {
            UIRenderer::Instance()->FlushElement(_elementId);
        }
        _submitted = false;
        NoteSceneChange();
    }
    Resources::Resource::Unload();
}

// Each case must consume its whole payload, even values it drops, because the loader reads the
// next tag from where the reader stops.
bool W2DModel::ParseDataTag(Util::FourCC tag, IO::BinaryReader* reader) {
    switch (tag.AsUInt()) {
    case Util::FourCC("LBOX").AsUInt(): {
        const Math::float4 centre = reader->ReadFloat4();
        const Math::float4 extents = reader->ReadFloat4();
        _boundingBox.set(Math::float4(centre.x(), centre.y(), centre.z(), 0.0f),
                         Math::float4(extents.x(), extents.y(), extents.z(), 0.0f));
        return true;
    }
    case Util::FourCC("WCLR").AsUInt():
        _colour = reader->ReadFloat4();
        return true;
    case Util::FourCC("WPTS").AsUInt():
        // The count is not trusted: a quad has four corners.
        reader->ReadUShort();
        for (int i = 0; i < kW2DModelCorners; i++) {
            const Math::float4 p = reader->ReadFloat4();
            _points[i] = Math::float4(p.x(), p.y(), p.z(), 1.0f);
        }
        return true;
    case Util::FourCC("WUVS").AsUInt():
        reader->ReadUShort();
        for (int i = 0; i < kW2DModelCorners; i++) {
            _uvs[i] = reader->ReadFloat2();
        }
        return true;
    case Util::FourCC("SSTA").AsUInt():
        reader->ReadString();
        reader->ReadString();
        return true;
    case Util::FourCC("STNM").AsUInt():
        _textureName = reader->ReadString();
        return true;
    case Util::FourCC("POSI").AsUInt():
        _position = reader->ReadFloat2();
        return true;
    default:
        return false;
    }
}

void W2DModel::FinishLoading() {
    if (!_textureName.IsEmpty() && UIRenderer::HasInstance()) {
        UIRenderer::Instance()->LoadTexture(_textureName, true);
    }
    // The box is built after the last record, because WPTS may stand anywhere among the records.
    _boundingBox.begin_extend();
    for (int i = 0; i < kW2DModelCorners; i++) {
        _boundingBox.extend(_points[i]);
    }
}

bool W2DModel::IsSafeModelName(const Util::String& name) {
    return IO::PathComponent::IsSafePath(name);
}

} // namespace W2D
