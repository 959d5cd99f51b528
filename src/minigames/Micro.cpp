/*
 * Runs a timing game on a level from 0 to 100: a marker grows and shrinks in a meter, and a click
 * on the target raises the level if the marker is high enough and lowers it otherwise. Start
 * builds the quads from the places of level entities, OnFrame keeps the marker moving and tests
 * for the win, and HandleMessage judges a click and animates one bar. The four bar lists run in
 * parallel under one index. OnLeave and Finish drop the quads, so Start has to build them before
 * play.
 */
#include "minigames/Micro.h"

#include "db/Reader.h"
#include "foundation/core/Debug.h"
#include "game/Entity.h"
#include "game/GameAttributes.h"
#include "gameplay/PropertyCalls.h"
#include "gameplay/W2DInputMessages.h"
#include "managers/GameMessages.h"
#include "minigames/MiniGamePanel.h"
#include "minigames/ScriptMiniGame.h"
#include "platform/RuntimeRandom.h"
#include "ui/EQuad.h"
#include "ui/UIAnimator.h"
#include "views/ViewManager.h"

CORVANE_IMPLEMENT_CLASS(Micro, "MICR", MiniGame);

namespace {
constexpr float kInset = 4.0f;
constexpr int kBarDepthAbove = 10;
const Math::float2 kThresholdSize(35.0f, 12.0f);
const Math::float4 kThresholdColour(0.0f, 0.0f, 1.0f, 1.0f);

Math::float4 WithAlpha(const Math::float4& colour, float alpha) {
    return Math::float4(colour.x(), colour.y(), colour.z(), alpha);
}

Ptr<EQuad> QuadAtDepth(const Math::float2& centre, const Math::float2& size, const Math::float4& colour,
                       int32_t depth) {
    Ptr<EQuad> quad = MiniGamePanel::MakeQuad(centre, size, colour);
    quad->SetLayer(depth);
    return quad;
}

} // namespace

Micro::Micro() = default;

Micro::~Micro() = default;

// The click is good when the marker covers at least kGoodShare of the inner height, the exact
// share included. A level beyond the range is cut to exactly 0 or 100, and BarIndexOf and OnFrame
// compare with 100 by equality.
float Micro::JudgeClick(float level, float markerHeight, float innerHeight) {
    const float judged = kGoodShare * innerHeight <= markerHeight ? level + kStep : level - kStep;
    return judged < 0.0f ? 0.0f : (judged > 100.0f ? 100.0f : judged);
}

// Picks the bar that a change of level touches. Rising from two steps to three gives 3 - 1 = 2,
// and falling from three to two gives 2, so a miss empties the bar that the last good click
// raised. An unchanged level counts as a reset too, as after a miss at 0.
int Micro::BarIndexOf(float level, float old, bool& reset) {
    reset = !(level > old);
    int index = reset ? static_cast<int>(level / kStep) : static_cast<int>(level / kStep - 1.0f);
    // A full level takes the last bar whatever the division gives; OnFrame waits for that bar's
    // animation before finishing.
    if (level == 100.0f) {
        index = kBars - 1;
    }
    return index < 0 ? 0 : (index >= kBars ? kBars - 1 : index);
}

// For r from 0 to 1 the rise takes 0.7 to 1.2 s at level 0 and 0.3 to 0.8 s at level 100, so the
// marker quickens as the level grows.
float Micro::RiseSec(float level, float r) {
    return 0.7f - 0.4f * level / 100.0f + 0.5f * r;
}

// For the same level and r this is 0.2 s shorter than the rise: 0.5 to 1.0 s at level 0, 0.1 to
// 0.6 s at level 100, so it stays above zero.
float Micro::FallSec(float level, float r) {
    return 0.5f - 0.4f * level / 100.0f + 0.5f * r;
}

void Micro::SetupFromRow(const Ptr<Db::Reader>& reader) {
    MiniGame::SetupFromRow(reader);
    if (reader->HasAttr(Attr::Items)) {
        _items.AppendArray(GuidsFromString(reader->GetString(Attr::Items)));
    }
    _panel = MiniGamePanel::FindButtonsPanel();
}

// Looks the panel up again while _panel is null, without storing what it finds.
Ptr<Element> Micro::Root() const {
    return MiniGamePanel::RootOf(_panel.IsValid() ? _panel : MiniGamePanel::FindButtonsPanel());
}

// The task stays visible in either case; Start and OnEnter send it disabled, Finish sends it
// enabled.
void Micro::SendTask(bool enabled) const {
    Ptr<W2DGameFeature::SetTask> task = W2DGameFeature::SetTask::Create();
    task->visible = true;
    task->enabled = enabled;
    ScriptMiniGame::PassToInterfaceManager(task.Cast<Messaging::Message>());
}

Ptr<Game::Entity> Micro::FindMicroItem() const {
    return MiniGamePanel::FindListedByName(_items, kItemName);
}

void Micro::Start() {
    MiniGame::Start();
    SendTask(false);
    _risingNext = true;
    if (!_items.IsEmpty()) {
        // Of the listed items, the last is the one whose clicks are judged.
        _clickTarget = _items.Back();
    }
    _microItem = FindMicroItem();
    if (!_panel.IsValid()) {
        // The lookup in SetupFromRow may have found nothing, so it is repeated here. A second miss
        // only warns, and the start goes on.
        _panel = MiniGamePanel::FindButtonsPanel();
        if (!_panel.IsValid()) {
            Core::Warning("Micro '%s': the play screen has no \"buttons\" panel; the meter is not shown\n",
                          _name.AsCharPtr());
        }
    }
    BuildBars();
    if (!_marker.IsValid() && !_thresholdLine.IsValid()) {
        BuildMeter();
    }
    // Back to zero to agree with the bars, which were just built empty.
    _level = 0.0f;
    ScriptMiniGame::ReleaseCursorElement();
}

void Micro::BuildMeter() {
    const Ptr<Game::Entity> meter = MiniGamePanel::FindByName(kMeterName);
    // Without the meter the marker stays null: AnimateMarker then does nothing, and a click is
    // judged with a height of 0.
    if (!meter.IsValid()) {
        return;
    }
    const MiniGamePanel::Box box = MiniGamePanel::BoxOf(meter);
    const Math::float2& c = box.centre;
    const float h = box.size.y();
    _meterBackground = QuadAtDepth(c, box.size, WithAlpha(box.colour, 0.5f), box.depth);
    _marker = QuadAtDepth(Math::float2(c.x(), c.y() + h / 2.0f + kInset), Math::float2(0.0f, 0.0f), box.colour,
                          box.depth);
    _thresholdLine = MiniGamePanel::MakeQuad(
        Math::float2(c.x(), c.y() - h / 2.0f - kInset + (1.0f - kGoodShare) * (h - 2.0f * kInset)), kThresholdSize,
        kThresholdColour);
    const Ptr<Element> root = Root();
    MiniGamePanel::Attach(root, _marker.Cast<Element>());
    MiniGamePanel::Attach(root, _thresholdLine.Cast<Element>());
    _meterCentre = c;
    // The inset comes off both sides, so 50 by 208 becomes 42 by 200. The marker grows to this
    // size, and JudgeClick takes its share of this height.
    _meterInnerSize = box.size - Math::float2(2.0f * kInset, 2.0f * kInset);
}

void Micro::BuildBars() {
    // A second start without leaving would otherwise leave a first set on
    // the panel that the clicks address while the win test reads the second.
    DestroyBars();
    const Ptr<Element> root = Root();
    for (int i = 1; i <= kBars; i++) {
        Util::String name(kBarPrefix);
        name.AppendInt(i);
        const Ptr<Game::Entity> place = MiniGamePanel::FindByName(name);
        if (!place.IsValid()) {
            // A missing place still takes a slot in all four lists, so that the index from
            // BarIndexOf keeps meaning the same bar.
            _bars.Append(nullptr);
            _barBackgrounds.Append(nullptr);
            _barCentres.Append(Math::float2(0.0f, 0.0f));
            _barSizes.Append(Math::float2(0.0f, 0.0f));
            continue;
        }
        const MiniGamePanel::Box box = MiniGamePanel::BoxOf(place);
        _barBackgrounds.Append(QuadAtDepth(box.centre, box.size, WithAlpha(box.colour, 0.5f), box.depth));
        // The bar starts without size at the middle of the edge with the larger y, from which
        // AnimateBar lets it grow. Its layer is 10 higher than its background's.
        const Ptr<EQuad> bar =
            QuadAtDepth(Math::float2(box.centre.x(), box.centre.y() + box.size.y() / 2.0f), Math::float2(0.0f, 0.0f),
                        box.colour, box.depth + kBarDepthAbove);
        _bars.Append(bar);
        MiniGamePanel::Attach(root, bar.Cast<Element>());
        _barCentres.Append(box.centre);
        _barSizes.Append(box.size);
    }
}

void Micro::DestroyBars() {
    const Ptr<Element> root = Root();
    for (int i = 0; i < _bars.Size(); i++) {
        MiniGamePanel::Remove(root, _bars[i].Cast<Element>());
        MiniGamePanel::Remove(root, _barBackgrounds[i].Cast<Element>());
    }
    // The four lists are emptied together, as they share one index.
    _bars.Clear();
    _barBackgrounds.Clear();
    _barCentres.Clear();
    _barSizes.Clear();
}

void Micro::OnEnter() {
    SendTask(false);
    ScriptMiniGame::PassToInterfaceManager(ScriptMiniGame::MakeSkipMessage(*this));
    _microItem = FindMicroItem();
}

void Micro::PlayClickSound(bool rising) {
    W2DGameFeature::PropertyCalls::PlayEffect(rising ? "all_s30" : "all_s31");
}

void Micro::HandleMessage(const Ptr<Messaging::Message>& message) {
    if (message->CheckId(W2DInputFeature::Clicked::MessageId)) {
        const Util::Guid& clicked = message.Cast<W2DInputFeature::Clicked>()->guid;
        // Clicks elsewhere end here and are not passed on to FinishOnSkip, nor are any while no
        // target is set.
        if (!_clickTarget.IsValid() || clicked != _clickTarget) {
            return;
        }
        // Kept because the sound and the choice of bar both depend on the direction of the change.
        // The marker's size is read at the moment of the click, in whatever phase its animation
        // is.
        const float old = _level;
        const float height = _marker.IsValid() ? _marker->GetSize().y() : 0.0f;
        _level = JudgeClick(_level, height, _meterInnerSize.y());
        PlayClickSound(_level > old);
        bool reset = false;
        const int index = BarIndexOf(_level, old, reset);
        AnimateBar(index, reset);
        return;
    }
    ScriptMiniGame::FinishOnSkip(*this, message);
}

void Micro::AnimateBar(int index, bool reset) {
    // Skips the empty slot of a bar whose place was not found; the level has changed all the same.
    if (index < 0 || index >= _bars.Size() || !_bars[index].IsValid()) {
        return;
    }
    // The bar's height is the level's share of its place, not always the whole. The centre moves
    // along so that the edge with the larger y stays put: at level 50, a place centred on y 100
    // and 80 high gives centre 120 and height 40, reaching from 100 to 140.
    const float v = reset ? 0.0f : _level;
    const Math::float2& centre = _barCentres[index];
    const Math::float2& size = _barSizes[index];
    const Ptr<EQuad>& bar = _bars[index];
    MiniGamePanel::Animate(bar, Math::float2(centre.x(), centre.y() + (1.0f - v / 100.0f) * size.y() / 2.0f), bar->GetSize(),
            Math::float2(size.x(), size.y() * v / 100.0f), kBarTimeSec);
}

void Micro::AnimateMarker() {
    // A marker that still has an animator is in the middle of a rise or fall. The next one starts
    // only after it, with a newly drawn duration.
    if (!_marker.IsValid() || _marker->GetAnimator().IsValid()) {
        return;
    }
    const float r = Platform::RuntimeRandom::NextFraction();
    const float width = _meterInnerSize.x();
    const float height = _meterInnerSize.y();
    if (_risingNext) {
        MiniGamePanel::Animate(_marker, _meterCentre, Math::float2(width, 0.0f), _meterInnerSize, RiseSec(_level, r));
        _risingNext = false;
    } else {
        // The fall starts from the height the marker has now and shrinks towards the edge with the
        // larger y; the rise starts from 0 and ends centred in the meter.
        MiniGamePanel::Animate(_marker, Math::float2(_meterCentre.x(), _meterCentre.y() + height / 2.0f),
                Math::float2(width, _marker->GetSize().y()), Math::float2(width, 0.0f), FallSec(_level, r));
        _risingNext = true;
    }
}

void Micro::SetBarsVisible(bool visible) {
    for (int i = 0; i < _bars.Size(); i++) {
        MiniGamePanel::SetVisible(_bars[i].Cast<Element>(), visible);
        MiniGamePanel::SetVisible(_barBackgrounds[i].Cast<Element>(), visible);
    }
    MiniGamePanel::SetVisible(_marker.Cast<Element>(), visible);
    MiniGamePanel::SetVisible(_thresholdLine.Cast<Element>(), visible);
    MiniGamePanel::SetVisible(_meterBackground.Cast<Element>(), visible);
}

void Micro::OnFrame() {
    // While the item is hidden no new marker movement starts and the win test below is not
    // reached.
    if (!_microItem.IsValid() || !_microItem->GetBool(Attr::W2DVisible)) {
        SetBarsVisible(false);
        return;
    }
    SetBarsVisible(true);
    AnimateMarker();
    if (_level == 100.0f) {
        // The win waits until the last bar has finished growing. If that bar was never built,
        // there is nothing to wait for and the game finishes at once.
        const Ptr<EQuad> last = _bars.IsEmpty() ? Ptr<EQuad>() : _bars.Back();
        if (!last.IsValid() || !last->GetAnimator().IsValid()) {
            Finish();
        }
    }
}

void Micro::OnLeave() {
    MiniGame::OnLeave();
    DestroyBars();
    const Ptr<Element> root = Root();
    MiniGamePanel::Remove(root, _marker.Cast<Element>());
    MiniGamePanel::Remove(root, _thresholdLine.Cast<Element>());
    MiniGamePanel::Remove(root, _meterBackground.Cast<Element>());
    // Start calls BuildMeter only when the marker and the line are both null.
    _marker = nullptr;
    _thresholdLine = nullptr;
    _meterBackground = nullptr;
    // The level's entities go with it; the next entry finds the item again.
    _microItem = nullptr;
}

void Micro::Finish() {
    SetBarsVisible(false);
    DestroyBars();
    // The meter is dropped too, so that a later start builds it anew.
    const Ptr<Element> root = Root();
    MiniGamePanel::Remove(root, _marker.Cast<Element>());
    MiniGamePanel::Remove(root, _thresholdLine.Cast<Element>());
    _marker = nullptr;
    _thresholdLine = nullptr;
    _meterBackground = nullptr;
    // Sent while the pointer is still held. Once it is null, OnFrame takes its hidden branch and
    // cannot finish the game a second time.
    if (_microItem.IsValid()) {
        W2DGameFeature::PropertyCalls::SendVisibility(_microItem, _microItem->GetGuid(Attr::Guid), false);
    }
    _microItem = nullptr;
    MiniGame::Finish();
    SendTask(true);
}
