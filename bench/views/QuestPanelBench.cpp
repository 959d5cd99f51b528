// The quest panel.
//
// BM_QuestPanelHint_Util / _Std: a hint press with 20 items in the panel on
// a level of 20 hot spots and 5 zoom spots, none of which answers, so every
// item is asked about (the longest search) before the general hint; against
// the same number of direct dispatcher calls (20 x 20 queries and the one
// highlight) in the same binary. Goal: within 2x.
//
// BM_QuestPanelFrame: the panel's own frame with 20 slots on the demo's
// layout, against the same frame with no slots in the same run; us_slots and
// us_empty are the two frames.

#include "game/GameAttributes.h"
#include "game/GameTimeSource.h"
#include "game/GlobalAttrsManager.h"
#include "managers/GameMessages.h"
#include "managers/LevelsManager.h"
#include "ui/Item.h"
#include "ui/UIManager.h"
#include "ui/UIRenderer.h"
#include "views/BaseInventoryView.h"
#include "views/BasePlayScreenView.h"
#include "views/InterfaceManagerBase.h"

#include <benchmark/benchmark.h>

#include "support/UIBenchScope.h"

#include <chrono>
#include <string>

namespace {

namespace GF = W2DGameFeature;

constexpr int kItems = 20;
constexpr int kHotSpots = 20;
constexpr int kZoomSpots = 5;

// A hot or zoom spot's dispatcher part: looks at the query and leaves it.
class SilentSpot : public Messaging::Port {
public:
    SilentSpot() {
        RegisterMessage(GF::FindItemsHotspot::MessageId);
        RegisterMessage(GF::FindZoomContainer::MessageId);
        RegisterMessage(GF::HighLight::MessageId);
    }
    void HandleMessage(const Ptr<Messaging::Message>& message) override {
        if (message->CheckId(GF::FindItemsHotspot::MessageId)) {
            benchmark::DoNotOptimize(message.Cast<GF::FindItemsHotspot>()->item.IsValid());
        }
    }
};

// The levels manager's routing of the hint queries to the level's spots.
class SpotLevels : public LevelsManager {
public:
    SpotLevels() {
        for (int i = 0; i < kHotSpots; i++) {
            hotSpots.Append(Ptr<Messaging::Port>(new SilentSpot));
        }
        for (int i = 0; i < kZoomSpots; i++) {
            zoomSpots.Append(Ptr<Messaging::Port>(new SilentSpot));
        }
    }
    void HandleMessage(const Ptr<Messaging::Message>& message) override {
        const Util::Array<Ptr<Messaging::Port>>& spots =
            message->CheckId(GF::FindZoomContainer::MessageId) ? zoomSpots : hotSpots;
        for (const Ptr<Messaging::Port>& spot : spots) {
            if (message->Handled()) {
                break;
            }
            spot->HandleMessage(message);
        }
    }
    Util::Array<Ptr<Messaging::Port>> hotSpots;
    Util::Array<Ptr<Messaging::Port>> zoomSpots;
};

Ptr<Item> BenchItem(int n) {
    Ptr<Item> item = Item::Create();
    Util::Guid guid;
    guid.Generate();
    item->SetGuid(guid);
    item->SetName(("item" + std::to_string(n)).c_str());
    item->SetSize(Math::float2(100.0f, 50.0f));
    return item;
}

void BM_QuestPanelHint_Util(benchmark::State& state) {
    Ptr<SpotLevels> levels(new SpotLevels);
    Ptr<BaseInventoryView> panel = BaseInventoryView::Create();
    for (int i = 0; i < kItems; i++) {
        panel->AddItem(BenchItem(i).Cast<Element>(), "tip");
    }
    for (auto _ : state) {
        Ptr<GF::Hint> hint = GF::Hint::Create();
        panel->HandleMessage(hint.Cast<Messaging::Message>());
        benchmark::DoNotOptimize(hint->Handled());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_QuestPanelHint_Std(benchmark::State& state) {
    Ptr<SpotLevels> levels(new SpotLevels);
    Util::Array<Util::Guid> items;
    for (int i = 0; i < kItems; i++) {
        items.Append(BenchItem(i)->GetGuid());
    }
    for (auto _ : state) {
        Ptr<GF::Hint> hint = GF::Hint::Create();
        benchmark::DoNotOptimize(hint.Get());
        for (const Util::Guid& item : items) {
            Ptr<GF::FindItemsHotspot> find = GF::FindItemsHotspot::Create();
            find->item = item;
            const Ptr<Messaging::Message> query = find.Cast<Messaging::Message>();
            for (const Ptr<Messaging::Port>& spot : levels->hotSpots) {
                spot->HandleMessage(query);
            }
            benchmark::DoNotOptimize(find->Handled());
        }
        Ptr<GF::HighLight> highlight = GF::HighLight::Create();
        levels->HandleMessage(highlight.Cast<Messaging::Message>());
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_QuestPanelHint_Util);
BENCHMARK(BM_QuestPanelHint_Std);

using QuestPanelClock = std::chrono::steady_clock;

struct QuestPanelScope : Bench::UIScope {
    QuestPanelScope() : Bench::UIScope(CORVANE_DEMO_DATA) { globals->SetString(Attr::CurrentLevel, "hall"); }
    // The panel's frame only, timed.
    double Frame(BaseInventoryView* panel) {
        time->UpdateTime(1.0 / 60.0, ++frame);
        const QuestPanelClock::time_point start = QuestPanelClock::now();
        panel->OnFrame();
        const double seconds = std::chrono::duration<double>(QuestPanelClock::now() - start).count();
        manager->Update();
        return seconds;
    }

    Ptr<GlobalAttrsManager> globals = GlobalAttrsManager::Create();
    Ptr<GameTimeSource> time = GameTimeSource::Create();
    Ptr<InterfaceManagerBase> interface = InterfaceManagerBase::Create();
    uint32_t frame = 0;
};

void BM_QuestPanelFrame(benchmark::State& state) {
    QuestPanelScope scope;
    Ptr<BasePlayScreenView> screen = BasePlayScreenView::Create();
    screen->SetLayoutFile("playscreen.xml");
    screen->OnActivate();
    screen->Show();
    screen->EnableInput();
    screen->SetPanelSwitching(false);
    screen->SetInventoryKind(BasePlayScreenView::Quest);
    BaseInventoryView* panel = screen->GetQuestPanel().Get();
    panel->SetKeepOpen(true);
    for (int i = 0; i < 30; i++) {
        scope.Frame(panel);
    }
    double emptySeconds = 0.0;
    for (int64_t i = 0; i < state.max_iterations; i++) {
        emptySeconds += scope.Frame(panel);
    }
    for (int i = 0; i < kItems; i++) {
        const Ptr<Item> item = BenchItem(i);
        panel->AddItem(item.Cast<Element>(), "tip");
        panel->ShowAddedItem(item.Cast<Element>());
    }
    panel->SetKeepOpen(true);
    for (int i = 0; i < 30; i++) {
        scope.Frame(panel);
    }
    double slotsSeconds = 0.0;
    for (auto _ : state) {
        const double seconds = scope.Frame(panel);
        slotsSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    const double rounds = static_cast<double>(state.iterations());
    state.counters["us_slots"] = slotsSeconds / rounds * 1e6;
    state.counters["us_empty"] = emptySeconds / rounds * 1e6;
    screen->OnDeactivate();
}
BENCHMARK(BM_QuestPanelFrame)->UseManualTime()->Iterations(5000)->Unit(benchmark::kMicrosecond);

} // namespace
