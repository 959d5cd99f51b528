#pragma once

#include "foundation/core/Ptr.h"
#include "foundation/math/float2.h"
#include "foundation/math/float4.h"
#include "foundation/util/Array.h"
#include "foundation/util/Guid.h"
#include "minigames/MiniGame.h"

#include <cstdint>

class Element;
class EQuad;
class Text;
class ViewManager;

// Catching drifting motes of magic dust with an item that follows the mouse.
// The ten motes "magic_dust_0" to "magic_dust_9" drift and bounce inside
// "magicdust_area"; a left click catches every free mote under the item
// ("magicdust_item"), each worth 10, and the caught ones ride along with the
// item. While the item is hidden the motes shy away from the mouse. A bar of
// two quads and the game's title on the play screen's "buttons" panel show
// the progress; the game is won at 100 once the bar has grown.
class MagicDust : public MiniGame {
    CORVANE_DECLARE_CLASS(MagicDust);

public:
    static constexpr int kMotes = 10;
    static constexpr float kCatchMargin = 20.0f;
    static constexpr float kFleeRadius = 100.0f;
    static constexpr double kFleeLockOutSec = 1.5;
    static constexpr float kPointsPerMote = 10.0f;
    static constexpr float kFillTimeSec = 0.2f;
    static constexpr float kFreeDepth = 20000.0f;
    static constexpr float kCarriedDepth = 3000000.0f;
    static constexpr const char* kItemName = "magicdust_item";
    static constexpr const char* kAreaName = "magicdust_area";
    static constexpr const char* kMotePrefix = "magic_dust_";

    // A mote's movement, bound to its entity by the digit of its name, so
    // that a mote hidden at one spawn and shown at the next keeps its own
    // record. A free mote's x, y are its place; a caught one's are its offset
    // from the mouse.
    struct Mote {
        float vx = 0.0f;
        float vy = 0.0f;
        float x = 0.0f;
        float y = 0.0f;
        double lastTurn = 0.0;
        bool caught = false;
        int32_t nameIndex = 0;
        // The entity found at the last spawn; null while the mote was hidden then.
        Ptr<Game::Entity> entity;
    };

    MagicDust();

    void SetupFromRow(const Ptr<Db::Reader>& reader) override;
    void Start() override;
    void OnEnter() override;
    // A skip click finishes the game; nothing else is heard.
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    void OnFrame() override;
    void OnLeave() override;
    void Finish() override;

    // Binds a record to each visible mote, making new ones with their speeds
    // drawn from the runtime generator; a missing mote is fatal.
    void SpawnDust();
    // Moves, bounces and steers the motes of one frame.
    void UpdateDust();
    // Whether the mote's place lies in the item's rectangle at the mouse,
    // widened by 20 pixels on every side.
    bool IsDustUnderItem(int index) const;
    static bool IsUnder(const Math::float2& mote, const Math::float2& mouse, const Math::float2& itemSize);
    // Mote i's speed on one axis from two draws: 5i + 10 + r (5i + 20),
    // negated when the second r x 100 exceeds 50.
    static float SpeedOf(int32_t index, int32_t speedDraw, int32_t signDraw);

    const Util::Array<Mote>& GetMotes() const { return _dust; }
    Util::Array<Mote>& GetMotes() { return _dust; }
    float GetProgress() const { return _progress; }
    const Math::float4& GetArea() const { return _area; }
    const Ptr<Game::Entity>& GetItem() const { return _item; }
    const Ptr<EQuad>& GetProgressFill() const { return _progressFill; }
    const Ptr<EQuad>& GetProgressBack() const { return _progressBack; }
    const Ptr<Text>& GetGoalText() const { return _goalText; }

protected:
    ~MagicDust() override;

private:
    // The last entity among the items named "magicdust_item"; null when none.
    Ptr<Game::Entity> FindItem() const;
    bool IsItemVisible() const;
    // Builds what is missing of the bar and the goal text, and attaches them.
    void LayOutBar();
    void SetBarVisible(bool visible);
    // The fill's size for the progress, left edge at the bar's inner left.
    void AnimateFill();
    int CaughtMotes() const;

    Util::Array<Util::Guid> _items;
    Ptr<Game::Entity> _item;
    Ptr<EQuad> _progressFill;
    Ptr<EQuad> _progressBack;
    Ptr<Text> _goalText;
    Math::float2 _barCentre{0.0f, 0.0f};
    Math::float2 _barInnerSize{0.0f, 0.0f};
    // Left, top, width, height.
    Math::float4 _area{0.0f, 0.0f, 0.0f, 0.0f};
    Util::Array<Mote> _dust;
    Ptr<ViewManager> _panel;
    float _progress = 0.0f;
    bool _infoOffSent = false;
    bool _infoOnSent = false;
    bool _panelWarned = false;
    Math::float4 _itemSize{0.0f, 0.0f, 0.0f, 0.0f};
};

CORVANE_REGISTER_CLASS(MagicDust);
