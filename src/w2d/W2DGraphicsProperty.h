#pragma once

#include "attr/AttrId.h"
#include "foundation/math/float2.h"
#include "foundation/math/float4.h"
#include "foundation/math/matrix44.h"
#include "foundation/util/Array.h"
#include "foundation/util/Guid.h"
#include "game/Property.h"

namespace W2D {
class W2DEntity;
}

namespace W2DGraphicsFeature {

class Blend;
class Rotate;
class Move;
class SetPosition;
class StopAnimation;

// Binds a game entity to the 2D scene: on activation it puts a scene entity
// made from the entity's "W2DGraphics" model on the world stage, and from
// then on it answers the graphics messages and runs the entity's timed
// animations, each reporting its end with AnimationFinished under its key.
// It is the only writer of its scene entity's transform, visibility and
// colour. Without a model name there is no scene entity: colour, opacity and
// fades then do nothing, but timed animations still run their clocks and end,
// so that scripts waiting on them finish.
class W2DGraphicsProperty : public Game::Property {
    CORVANE_DECLARE_CLASS(W2DGraphicsFeature::W2DGraphicsProperty);

public:
    W2DGraphicsProperty();

    void SetupAcceptedMessages() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void SetupDefaultAttributes() override;
    void SetupCallbacks() override;
    void OnActivate() override;
    void OnDeactivate() override;
    // Records where the running animations will end: a blend's opacity and a
    // travel's end position. They keep running.
    void OnSave() override;
    // Steps the timed animations and the visibility fade by game time.
    void OnBeginFrame() override;
    void OnRenderDebug() override {}

    virtual Util::String GetModelName() const;
    virtual void CreateGraphics();
    // Every scene entity takes the matrix; the attribute is not changed.
    virtual void ApplyTransform(const Math::matrix44& transform, bool unused = false);

    // The centre of a curved travel at u (0 to 1) for a picture of w x h: a
    // cubic curve from the start centre to the end centre through the
    // message's control points, or built-in ones when none is positive.
    static Math::float2 CurveCentre(const SetPosition& travel, float u, float w, float h);

    // True when no running animation is filed under the key.
    bool IsSequenceFree(Util::Guid key) const;
    // The first scene entity; null when the entity has no model name.
    Ptr<W2D::W2DEntity> GetW2DEntity() const;
    // Shows or hides every scene entity and writes "W2DVisible" when present;
    // a disabled hot spot is never shown.
    void SetVisible(bool visible);
    // Faded: a 0.3 s fade from or to transparent that replaces a running one.
    void FadeVisibility(bool visible, bool faded);
    // "BaseOpacity" / 255 as the first scene entity's alpha, when below 1.
    void ApplyBaseOpacity();
    void ApplyRenderPriority(const Ptr<Messaging::Message>& message);

    int GetNumAnimations() const { return _animations.Size(); }
    bool IsFading() const { return _visibilityFade.IsValid(); }
    bool IsFadingOut() const { return _fadingOut; }
    float GetAngle() const { return _angle; }
    const Math::float4& GetPivot() const { return _pivot; }

protected:
    ~W2DGraphicsProperty() override;

private:
    // The animations the per-frame step knows, read from the message's id
    // once: the step dispatches without a virtual call into each message.
    enum class AnimationKind : uint8_t { Blend, SetPosition, Rotate, Move, Scale, Stop, Other };
    struct Animation {
        Util::Guid key;
        Ptr<Messaging::Message> message;
        // Arrival number: orders the entries of one key.
        uint32_t arrival = 0;
        AnimationKind kind = AnimationKind::Other;
    };

    // The running animations, the first two (a blend beside a travel, say)
    // inside the property itself: the per-frame step over many properties
    // then reaches each message straight from the property, without first
    // touching an array of its own. More entries move the list to the heap
    // until it is cleared.
    class AnimationList {
    public:
        AnimationList() = default;
        AnimationList(const AnimationList&) = delete;
        AnimationList& operator=(const AnimationList&) = delete;

        int Size() const { return _size; }
        Animation& operator[](int index) { return _items[index]; }
        const Animation& operator[](int index) const { return _items[index]; }
        const Animation* begin() const { return _items; }
        const Animation* end() const { return _items + _size; }
        void Insert(int index, Animation&& animation);
        void EraseIndex(int index);
        void Clear();

    private:
        static constexpr int kInline = 2;
        Animation* _items = _inline;
        int _size = 0;
        Animation _inline[kInline];
        Util::Array<Animation> _heap;
    };

    // After the entries of an equal key: one key may hold several animations.
    void AddAnimation(const Util::Guid& key, const Ptr<Messaging::Message>& message);
    void ShowOrHide(bool visible, bool faded);
    void MoveBy(float dx, float dy);
    // Each returns false once its animation has ended.
    bool StepRotate(Rotate& rotate, float dt);
    bool StepBlend(Blend& blend, float dt);
    bool StepMove(Move& move, float dt);
    bool StepSetPosition(SetPosition& setPosition, float dt);
    void StepStopAnimation(const StopAnimation& stop);
    void FinishAnimation(const Ptr<Messaging::Message>& message);
    void EndVisibilityFade();
    // The attribute's column in the entity's row, kept in the given member
    // once found (the entity keeps its table while active); -1 while the row
    // has none.
    int RowColumn(const Attr::AttrId& attrId, int& column);

    // What every frame's step reads comes first, so that it shares the
    // property's first cache lines with the running animations.
    // The first of _entities (null when none), held by the array: the steps
    // reach it without the array's own allocation.
    W2D::W2DEntity* _firstEntity = nullptr;
    Ptr<Blend> _visibilityFade;
    int _transformColumn = -1;
    int _opacityColumn = -1;
    uint32_t _nextArrival = 0;
    float _angle = 0.0f;
    // Sorted by key, equal keys in arrival order.
    AnimationList _animations;
    Util::Array<Ptr<W2D::W2DEntity>> _entities;
    bool _fadingOut = false;
    Math::float4 _pivot{0.0f, 0.0f, 0.0f, 1.0f};
    bool _pivotSet = false;
};

} // namespace W2DGraphicsFeature

CORVANE_REGISTER_CLASS(W2DGraphicsFeature::W2DGraphicsProperty);
