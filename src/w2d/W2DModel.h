#pragma once

#include "foundation/math/bbox.h"
#include "foundation/math/float2.h"
#include "foundation/math/float4.h"
#include "foundation/math/matrix44.h"
#include "foundation/util/FixedArray.h"
#include "foundation/util/FourCC.h"
#include "render/Resource.h"

#include <cstdint>

namespace IO {
class BinaryReader;
}

namespace W2D {

// One textured quad of the 2D scene, read from a ".wmdl" file: four corner
// points in virtual-screen units (w always 1), four texture coordinates, a
// colour, a texture name and the box of the points. It draws itself by
// handing one kind-1 record to the UI renderer when something changed.
class W2DModel : public Resources::Resource {
    CORVANE_DECLARE_CLASS(W2D::W2DModel);

public:
    // The screen the clip-space conversion maps (virtual units).
    static constexpr float kScreenWidth = 1024.0f;
    static constexpr float kScreenHeight = 768.0f;

    // A virtual-screen point in clip space, nudged by the half-pixel offsets
    // every scene quad uses; w is 1.
    static Math::float4 ToClipSpace(float x, float y, float z);

    W2DModel();

    // Hands the quad to the UI renderer when a flag or resubmit is set; a
    // colour alpha of exactly 0 hands nothing over (the last record stays).
    void Transform(const Math::matrix44& transform, bool transformDirty, bool uvDirty);
    // Hiding a submitted quad takes it off the screen at once.
    void SetVisible(bool visible);
    void SetColour(const Math::float4& colour);
    const Math::float4& GetColour() const { return _colour; }
    // Takes x, y and z of the first four points; w becomes 1. The box stays.
    void SetPoints(const Util::FixedArray<Math::float4>& points);
    const Util::FixedArray<Math::float4>& GetPoints() const { return _points; }
    // Sets no flag: the entity's uv-dirty flag carries the change.
    void SetUVs(const Util::FixedArray<Math::float2>& uvs);
    const Util::FixedArray<Math::float2>& GetUVs() const { return _uvs; }
    // Handed over as they stand at the next Transform without transform dirty.
    void SetClipCorners(const Math::float4 (&corners)[4]);
    const Math::float4 (&GetClipCorners() const)[4] { return _clipCorners; }
    const Math::float2 (&GetFinalUVs() const)[4] { return _finalUVs; }
    void Unload() override;
    // Reads one record's payload; false for a tag it does not know.
    virtual bool ParseDataTag(Util::FourCC tag, IO::BinaryReader* reader);
    // The texture request and the box of the points, at the end-of-model tag.
    void FinishLoading();

    const Util::String& GetTextureName() const { return _textureName; }
    const Math::bbox& GetBoundingBox() const { return _boundingBox; }
    const Math::float2& GetPosition() const { return _position; }
    uint32_t GetElementId() const { return _elementId; }
    bool IsSubmitted() const { return _submitted; }
    bool NeedsResubmit() const { return _resubmit; }

    // The model's name, "wmdl:" + name + ".wmdl", stays inside the model
    // folder: every '/'-separated component is safe (not empty, no "..", no
    // ':' or backslash), so no leading '/' either.
    static bool IsSafeModelName(const Util::String& name);

    // Counts, per thread, every change that may give a plain scene entity's
    // Render something to hand over (a dirty flag, a resubmit, a hide, a model
    // won or lost). A stage that rendered everything at one count has nothing
    // new for its plain entities while the count stands.
    static uint64_t GetSceneChanges();
    static void NoteSceneChange();

protected:
    ~W2DModel() override;

private:
    Util::FixedArray<Math::float4> _points;
    Util::FixedArray<Math::float2> _uvs;
    Math::float4 _colour{1.0f, 1.0f, 1.0f, 1.0f};
    Math::float2 _position{0.0f, 0.0f};
    Math::bbox _boundingBox;
    Util::String _textureName;
    uint32_t _elementId = 0;
    bool _submitted = false;
    bool _resubmit = false;
    Math::float4 _clipCorners[4];
    Math::float2 _finalUVs[4];
};

} // namespace W2D

CORVANE_REGISTER_CLASS(W2D::W2DModel);
