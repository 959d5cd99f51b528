/*
 * A catching game: motes of dust drift inside a rectangle of the level, and a click with the item
 * on the cursor catches those under it and fills a progress bar. Start measures the item and the
 * area and lays out the bar; OnFrame then moves the motes, takes the clicks and finishes at 100
 * points. The _dust records hold place, speed and caught flag and outlast the entities: OnLeave
 * drops the entity pointers and SpawnDust binds them again. A free mote's x and y are level
 * coordinates, a caught one's are an offset from the mouse.
 */
#include "minigames/MagicDust.h"

#include "db/Reader.h"
#include "foundation/core/Debug.h"
#include "foundation/math/matrix44.h"
#include "game/BaseGameMessages.h"
#include "game/Entity.h"
#include "game/EntityManager.h"
#include "game/GameAttributes.h"
#include "gameplay/PropertyCalls.h"
#include "managers/GameMessages.h"
#include "minigames/MiniGamePanel.h"
#include "minigames/ScriptMiniGame.h"
#include "platform/RuntimeRandom.h"
#include "ui/EQuad.h"
#include "ui/Text.h"
#include "ui/UIAnimator.h"
#include "views/ViewManager.h"

#include <cmath>

CORVANE_IMPLEMENT_CLASS(MagicDust, "MAGD", MiniGame);

namespace {
constexpr const char* kProgressName = "magicdust_progress";
constexpr const char* kGoalName = "magicdust_goal";
// Stand-by layout for a level without an entity named kProgressName: 300 wide around x 800, so the
// bar spans 650 to 950.
const Math::float2 kDefaultBarCentre(800.0f, 200.0f);
const Math::float2 kDefaultBarSize(300.0f, 30.0f);
// Taken off on every side, so the inner size is the outer one less twice this: 300 x 30 leaves 292
// x 22 for the fill.
constexpr float kBarInset = 4.0f;

void SendInfo(bool shown) {
    Ptr<W2DGameFeature::SetInfo> info = W2DGameFeature::SetInfo::Create();
    info->visible = shown;
    ScriptMiniGame::PassToInterfaceManager(info.Cast<Messaging::Message>());
}

void SendHiddenSkip() {
    ScriptMiniGame::PassToInterfaceManager(Ptr<Messaging::Message>(W2DGameFeature::SetSkip::Create()));
}

void SendTransform(const Ptr<Game::Entity>& entity, const Math::matrix44& transform) {
    Ptr<BaseGameFeature::UpdateTransform> update = BaseGameFeature::UpdateTransform::Create();
    update->SetMatrix(transform);
    entity->GetDispatcher()->HandleMessage(update.Cast<Messaging::Message>());
}

// The depth goes into both z and w of the position row, the same form OnFrame gives the item.
Math::matrix44 PlacedAt(float x, float y, float depth) {
    Math::matrix44 transform = Math::matrix44::identity();
    transform.row(3) = Math::float4(x, y, depth, depth);
    return transform;
}

// For an item of 60 x 40 this is (30, 20): the offset at which a caught mote starts and around
// which UpdateDust keeps it.
Math::float2 HalfSizeOf(const Ptr<Game::Entity>& entity) {
    const Math::float4 size = entity->GetFloat4(Attr::NormalSize);
    return Math::float2(size.x() / 2.0f, size.y() / 2.0f);
}
} // namespace

MagicDust::MagicDust() = default;

MagicDust::~MagicDust() = default;

// Later motes are faster: the speed runs from base to 2 * base + 10, so index 0 gets 10 to 30 and
// index 3 gets 25 to 60. The second draw only picks the direction: above half of kMax the speed is
// negative, at exactly half or below it is positive.
float MagicDust::SpeedOf(int32_t index, int32_t speedDraw, int32_t signDraw) {
    const float kMax = static_cast<float>(Platform::RuntimeRandom::kMax);
    const float base = 5.0f * static_cast<float>(index) + 10.0f;
    const float speed = base + static_cast<float>(speedDraw) / kMax * (base + 10.0f);
    return static_cast<float>(signDraw) / kMax * 100.0f > 50.0f ? -speed : speed;
}

// The item hangs right of and below the mouse, so the box starts at the mouse and is widened by
// the margin on all sides. Left and top edges count as inside, right and bottom do not: with the
// mouse at x 100 and a width of 60, x must be at least 100 - margin and less than 160 + margin.
bool MagicDust::IsUnder(const Math::float2& mote, const Math::float2& mouse, const Math::float2& itemSize) {
    return mouse.x() - kCatchMargin <= mote.x() && mote.x() < mouse.x() + itemSize.x() + kCatchMargin &&
           mouse.y() - kCatchMargin <= mote.y() && mote.y() < mouse.y() + itemSize.y() + kCatchMargin;
}

// Only meaningful for a free mote, whose x and y are level coordinates; OnFrame tests the caught
// flag before it asks.
bool MagicDust::IsDustUnderItem(int index) const {
    const Mote& mote = _dust[index];
    return IsUnder(Math::float2(mote.x, mote.y), MousePosition(), Math::float2(_itemSize.x(), _itemSize.y()));
}

void MagicDust::SetupFromRow(const Ptr<Db::Reader>& reader) {
    MiniGame::SetupFromRow(reader);
    if (reader->HasAttr(Attr::Items)) {
        _items.AppendArray(GuidsFromString(reader->GetString(Attr::Items)));
    }
    _panel = MiniGamePanel::FindButtonsPanel();
    // Both flags let OnFrame send its info message once for each state of the item; only a new
    // set-up arms them again.
    _infoOffSent = false;
    _infoOnSent = false;
}

Ptr<Game::Entity> MagicDust::FindItem() const {
    return MiniGamePanel::FindListedByName(_items, kItemName);
}

bool MagicDust::IsItemVisible() const {
    return _item.IsValid() && _item->GetBool(Attr::W2DVisible);
}

// Binds records to the visible mote entities, matched by the number in the name. A known mote
// keeps its place, speed and caught flag and only gets its entity; a new one starts where its
// entity stands. Calling it again therefore adds no duplicates. A hidden entity is passed over,
// and its mote, if it has a record, keeps the pointer it had.
void MagicDust::SpawnDust() {
    for (int32_t i = 0; i < kMotes; i++) {
        Util::String name(kMotePrefix);
        name.AppendInt(i);
        const Ptr<Game::Entity> entity =
            EntityManager::Instance()->GetEntityByAttr(Attr::Attribute(Attr::Name, name), true);
        if (!entity->GetBool(Attr::W2DVisible)) {
            continue;
        }
        Mote* bound = nullptr;
        for (Mote& mote : _dust) {
            if (mote.nameIndex == i) {
                bound = &mote;
            }
        }
        if (bound == nullptr) {
            Mote mote;
            const Math::float4 at = entity->GetMatrix44(Attr::Transform).row(3);
            mote.x = at.x();
            mote.y = at.y();
            mote.nameIndex = i;
            // Drawn in statements of their own: as arguments of one call, the speed and sign draws
            // would have no fixed order.
            const int32_t speedX = Platform::RuntimeRandom::Next();
            const int32_t speedY = Platform::RuntimeRandom::Next();
            mote.vx = SpeedOf(i, speedX, Platform::RuntimeRandom::Next());
            mote.vy = SpeedOf(i, speedY, Platform::RuntimeRandom::Next());
            _dust.Append(mote);
            // Taken after the append, since the array holds its own copy of the mote and the
            // entity must be set on that one.
            bound = &_dust.Back();
        }
        bound->entity = entity;
    }
}

void MagicDust::OnEnter() {
    MiniGamePanel::SendCursor(false);
    // Cleared before SpawnDust, which skips hidden entities: their motes then stay null, and the
    // code that moves, catches or hides motes passes them over.
    for (Mote& mote : _dust) {
        mote.entity = nullptr;
    }
    _item = FindItem();
    MiniGamePanel::IgnoreInPicking(_item);
    if (IsItemVisible()) {
        ScriptMiniGame::PassToInterfaceManager(ScriptMiniGame::MakeSkipMessage(*this));
        SendInfo(true);
    } else {
        SendHiddenSkip();
        SendInfo(false);
    }
    SpawnDust();
}

void MagicDust::Start() {
    MiniGame::Start();
    _item = FindItem();
    if (_item.IsValid()) {
        _itemSize = _item->GetFloat4(Attr::NormalSize);
    }
    MiniGamePanel::IgnoreInPicking(_item);
    if (_item.IsValid() && !_item->GetBool(Attr::W2DVisible)) {
        SendHiddenSkip();
    } else {
        SendInfo(true);
    }
    SpawnDust();
    for (const Mote& mote : _dust) {
        if (mote.entity.IsValid()) {
            W2DGameFeature::PropertyCalls::SendVisibility(mote.entity, mote.entity->GetGuid(Attr::Guid), true);
        }
    }
    const Ptr<Game::Entity> area =
        EntityManager::Instance()->GetEntityByAttr(Attr::Attribute(Attr::Name, kAreaName), true);
    const Math::float4 corner = area->GetMatrix44(Attr::Transform).row(3);
    const Math::float4 extent = area->GetFloat4(Attr::W2DInputSize);
    // Corner in x and y, width and height in z and w. A corner of (100, 50) with an extent of
    // (600, 400) keeps free motes within x 100 to 700 and y 50 to 450.
    _area = Math::float4(corner.x(), corner.y(), extent.x(), extent.y());
    LayOutBar();
    ScriptMiniGame::ReleaseCursorElement();
    MiniGamePanel::SendCursor(false);
}

// Counts by the flag alone, so motes without an entity at the moment are included.
int MagicDust::CaughtMotes() const {
    int caught = 0;
    for (const Mote& mote : _dust) {
        caught += mote.caught ? 1 : 0;
    }
    return caught;
}

// Works out the bar's measures and the progress before it looks at the panel, so that without one
// the game can still count and finish. Elements that already exist are reused and only attached
// again.
void MagicDust::LayOutBar() {
    if (!_panel.IsValid()) {
        _panel = MiniGamePanel::FindButtonsPanel();
    }
    const Ptr<Element> root = MiniGamePanel::RootOf(_panel);
    MiniGamePanel::Box bar{kDefaultBarCentre, kDefaultBarSize, 0, Math::float4(1.0f, 1.0f, 1.0f, 1.0f)};
    if (const Ptr<Game::Entity> place = MiniGamePanel::FindByName(kProgressName); place.IsValid()) {
        bar = MiniGamePanel::BoxOf(place);
    }
    _barCentre = bar.centre;
    _barInnerSize = bar.size - Math::float2(2.0f * kBarInset, 2.0f * kBarInset);
    // Motes caught before the player left the level stay caught: the bar
    // starts where they left it, so that the remaining ones can still win.
    _progress = kPointsPerMote * static_cast<float>(CaughtMotes());
    if (!root.IsValid()) {
        if (!_panelWarned) {
            Core::Warning("MagicDust '%s': the play screen has no \"buttons\" panel; no progress bar or goal text\n",
                          _name.AsCharPtr());
            _panelWarned = true;
        }
        return;
    }
    if (!_progressBack.IsValid()) {
        _progressBack = MiniGamePanel::MakeQuad(
            bar.centre, bar.size, Math::float4(bar.colour.x(), bar.colour.y(), bar.colour.z(), 0.5f));
    }
    if (!_progressFill.IsValid()) {
        // Starts with no width at the inner left edge: with the default bar 800 - 150 + 4 = 654.
        _progressFill = MiniGamePanel::MakeQuad(Math::float2(bar.centre.x() - bar.size.x() / 2.0f + kBarInset,
                                                             bar.centre.y()),
                                                Math::float2(0.0f, 0.0f), bar.colour);
    }
    if (_progress > 0.0f) {
        const float share = _progress / 100.0f;
        // A restored bar is put in place at once; an animator left on it would also hold back the
        // finish in OnFrame.
        _progressFill->SetAnimator(nullptr);
        _progressFill->SetPosition(
            Math::float2(_barCentre.x() - _barInnerSize.x() / 2.0f * (1.0f - share), _barCentre.y()));
        _progressFill->SetSize(Math::float2(_barInnerSize.x() * share, _barInnerSize.y()));
    }
    if (!_goalText.IsValid()) {
        _goalText = MiniGamePanel::MakeGoalText(kGoalName, _titleTextId);
    }
    // After a leave the elements are still ours but no longer on the panel.
    MiniGamePanel::Attach(root, _progressBack.Cast<Element>());
    MiniGamePanel::Attach(root, _progressFill.Cast<Element>());
    MiniGamePanel::Attach(root, _goalText.Cast<Element>());
}

// OnFrame calls this every frame, also when no panel was found and all three pointers are null.
void MagicDust::SetBarVisible(bool visible) {
    MiniGamePanel::SetVisible(_progressFill.Cast<Element>(), visible);
    MiniGamePanel::SetVisible(_progressBack.Cast<Element>(), visible);
    MiniGamePanel::SetVisible(_goalText.Cast<Element>(), visible);
}

// Moves centre and width together so that the left edge stands still. With the default bar at 25
// points the centre goes to 800 - 146 * 0.75 = 690.5 and the width to 73, which covers 654 to 727;
// at 100 points the centre is the bar's own.
void MagicDust::AnimateFill() {
    if (!_progressFill.IsValid()) {
        return;
    }
    const float share = _progress / 100.0f;
    MiniGamePanel::Animate(_progressFill,
                           Math::float2(_barCentre.x() - _barInnerSize.x() / 2.0f * (1.0f - share), _barCentre.y()),
                           _progressFill->GetSize(), Math::float2(_barInnerSize.x() * share, _barInnerSize.y()),
                           kFillTimeSec);
}

// Moves every bound, visible mote by its speed times the frame time, then treats it as free or
// caught. The records hold the positions; the entities are only told of them by message.
void MagicDust::UpdateDust() {
    if (!_item.IsValid()) {
        return;
    }
    const float dt = W2DGameFeature::PropertyCalls::FrameTimeSec();
    const Math::float2 mouse = MousePosition();
    const double now = W2DGameFeature::PropertyCalls::TimeSec();
    const bool itemShown = _item->GetBool(Attr::W2DVisible);
    for (Mote& mote : _dust) {
        if (!mote.entity.IsValid() || !mote.entity->GetBool(Attr::W2DVisible)) {
            continue;
        }
        mote.x += mote.vx * dt;
        mote.y += mote.vy * dt;
        if (!itemShown) {
            const float dx = mouse.x() - mote.x;
            const float dy = mouse.y() - mote.y;
            // Before the item is shown, motes turn back from a near mouse. The lock-out gives a
            // mote time to get away: without it, one still inside the radius would turn again on
            // the next frame and tremble on the spot.
            if (std::sqrt(dx * dx + dy * dy) < kFleeRadius && now - mote.lastTurn > kFleeLockOutSec) {
                mote.lastTurn = now;
                mote.vx = -mote.vx;
                mote.vy = -mote.vy;
            }
        }
        if (!mote.caught) {
            const float left = _area.x();
            const float top = _area.y();
            // The mote is set on the edge before its speed is reversed, so the next frame does not
            // find it outside and turn it back out. With the left edge at 100, a mote at 97 with
            // speed -30 goes to 100 with speed 30.
            if (mote.x < left) {
                mote.x = left;
                mote.vx = -mote.vx;
            }
            if (mote.y < top) {
                mote.y = top;
                mote.vy = -mote.vy;
            }
            if (mote.x > left + _area.z()) {
                mote.x = left + _area.z();
                mote.vx = -mote.vx;
            }
            if (mote.y > top + _area.w()) {
                mote.y = top + _area.w();
                mote.vy = -mote.vy;
            }
            SendTransform(mote.entity, PlacedAt(mote.x, mote.y, kFreeDepth));
        } else {
            const Math::float2 centre = HalfSizeOf(_item);
            // The two distances are added, so the limit is a diamond around the item's centre:
            // with the centre at (30, 20), a mote at (34, 17) counts as 4 + 3 = 7 away.
            if (std::fabs(mote.x - centre.x()) + std::fabs(mote.y - centre.y()) > kCatchMargin) {
                mote.vx = -mote.vx;
                mote.vy = -mote.vy;
            }
            SendTransform(mote.entity, PlacedAt(mouse.x() + mote.x, mouse.y() + mote.y, kCarriedDepth));
        }
    }
}

// Moves the motes first, then the item, then takes the click, so a catch is judged by the places
// of this frame. While the item is hidden it stops after the motes: no catch and no finish.
void MagicDust::OnFrame() {
    if (!_item.IsValid()) {
        // Nothing to catch with: the motes stand still and only skip ends the game.
        SetBarVisible(false);
        return;
    }
    // A save empties the input manager's ignore list; the item under the
    // mouse would then take every click.
    MiniGamePanel::IgnoreInPicking(_item);
    UpdateDust();
    const bool shown = _item->GetBool(Attr::W2DVisible);
    if (!_infoOffSent && !shown) {
        _infoOffSent = true;
        SendInfo(false);
    }
    if (!_infoOnSent && shown) {
        _infoOnSent = true;
        SendInfo(true);
    }
    if (!shown) {
        SetBarVisible(false);
        return;
    }
    SetBarVisible(true);
    const Math::float2 mouse = MousePosition();
    // Only the position row is replaced; the item keeps the other rows of its transform.
    Math::matrix44 transform = _item->GetMatrix44(Attr::Transform);
    transform.row(3) = Math::float4(mouse.x(), mouse.y(), kCarriedDepth, kCarriedDepth);
    SendTransform(_item, transform);
    _item->SetMatrix44(Attr::Transform, transform);

    const float old = _progress;
    if (MiniGamePanel::LeftButtonWentDown()) {
        // One click catches every mote under the item, each for its own points.
        for (int i = 0; i < _dust.Size(); i++) {
            Mote& mote = _dust[i];
            // Only motes on the level and in sight can be caught.
            if (mote.caught || !mote.entity.IsValid() || !mote.entity->GetBool(Attr::W2DVisible) ||
                !IsDustUnderItem(i)) {
                continue;
            }
            _progress += kPointsPerMote;
            const Math::float2 centre = HalfSizeOf(_item);
            // Place and flag change together, because from here on x and y are read as an offset
            // from the mouse. At a tenth of its speed, 30 becoming 3, the mote drifts slowly about
            // the item's centre.
            mote.x = centre.x();
            mote.y = centre.y();
            mote.caught = true;
            mote.vx *= 0.1f;
            mote.vy *= 0.1f;
            Ptr<W2DGameFeature::SetEmitterPositionMode> mode = W2DGameFeature::SetEmitterPositionMode::Create();
            mode->mode = true;
            mote.entity->GetDispatcher()->HandleMessage(mode.Cast<Messaging::Message>());
        }
    }
    // Compared once after the loop, so several motes caught by one click start a single animation
    // to the final width.
    if (_progress != old) {
        AnimateFill();
    }
    // Waits while the fill still has an animator, so the bar is not removed in mid-movement;
    // without a bar it finishes at once. Finish clears _item, so nothing after it may use the
    // item.
    if (_progress >= 100.0f && (!_progressFill.IsValid() || !_progressFill->GetAnimator().IsValid())) {
        Finish();
    }
}

// Catching is read from the mouse button in OnFrame; messages matter only for the skip, which can
// end the game with motes still free.
void MagicDust::HandleMessage(const Ptr<Messaging::Message>& message) {
    ScriptMiniGame::FinishOnSkip(*this, message);
}

// Reached by a full bar or by the skip, so the item, the motes' entities and the bar may each be
// missing. The elements are taken off the panel and the visibility messages sent before the
// pointers are cleared, as both need them.
void MagicDust::Finish() {
    MiniGamePanel::SendCursor(true);
    SetBarVisible(false);
    // The elements are dropped here, so they leave the panel for good.
    const Ptr<Element> root = MiniGamePanel::RootOf(_panel);
    MiniGamePanel::Remove(root, _progressBack.Cast<Element>());
    MiniGamePanel::Remove(root, _progressFill.Cast<Element>());
    MiniGamePanel::Remove(root, _goalText.Cast<Element>());
    if (_item.IsValid()) {
        W2DGameFeature::PropertyCalls::SendVisibility(_item, _item->GetGuid(Attr::Guid), false);
    }
    for (const Mote& mote : _dust) {
        if (mote.entity.IsValid()) {
            W2DGameFeature::PropertyCalls::SendVisibility(mote.entity, mote.entity->GetGuid(Attr::Guid), false);
        }
    }
    _progressFill = nullptr;
    _progressBack = nullptr;
    _goalText = nullptr;
    _item = nullptr;
    _panel = nullptr;
    MiniGame::Finish();
    Ptr<W2DGameFeature::SetTask> task = W2DGameFeature::SetTask::Create();
    task->visible = true;
    task->enabled = true;
    ScriptMiniGame::PassToInterfaceManager(task.Cast<Messaging::Message>());
}

// Unlike Finish it keeps the bar's elements, the progress and the caught flags, from which
// LayOutBar rebuilds the bar at the next Start. With _item null, OnFrame moves nothing until
// OnEnter or Start finds the item again.
void MagicDust::OnLeave() {
    MiniGame::OnLeave();
    if (_panel.IsValid()) {
        const Ptr<Element> root = MiniGamePanel::RootOf(_panel);
        MiniGamePanel::Remove(root, _progressBack.Cast<Element>());
        MiniGamePanel::Remove(root, _progressFill.Cast<Element>());
        MiniGamePanel::Remove(root, _goalText.Cast<Element>());
    }
    _item = nullptr;
    // The level's entities go with it; the records keep their places.
    for (Mote& mote : _dust) {
        mote.entity = nullptr;
    }
}
