#pragma once

#include "foundation/math/float2.h"
#include "foundation/util/Array.h"
#include "views/ViewContainer.h"

class Element;

// The credits, the screen of the level "credits": every direct child of
// window 0's root except "rect" and "pressanykey" rises 25 px/s and fades out
// over the 20 px beyond either edge of the band "rect". A left click on any of
// them returns to the main menu.
class BaseCreditsView : public ViewContainer {
    CORVANE_DECLARE_CLASS(BaseCreditsView);

public:
    static constexpr const char* kBandName = "rect";
    static constexpr const char* kPressAnyKeyName = "pressanykey";
    static constexpr const char* kMenuLevel = "menu_final";
    static constexpr int kElementOrder = 90000;
    // 5000 px over 200 s: 25 px/s upwards.
    static constexpr float kRisePx = 5000.0f;
    static constexpr float kRiseSec = 200.0f;
    static constexpr float kFadePx = 20.0f;

    // One credits element and where it stood at activation.
    struct Line {
        Ptr<Element> element;
        Math::float2 start;
    };

    BaseCreditsView();

    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    // The layout (window 0 must be there), the credits elements recorded with
    // their start positions, hidden.
    void OnActivate() override;
    void OnDeactivate() override;
    // Every element back at its start, rising again.
    void OnLoad() override;
    // The fade at the band's edges; nothing without a band.
    void OnFrame() override;

    // 1 inside the band, falling to 0 over kFadePx beyond either edge.
    static float BandAlpha(float y, float top, float bottom);

    const Util::Array<Line>& GetLines() const { return _lines; }
    const Ptr<Element>& GetBand() const { return _band; }

protected:
    ~BaseCreditsView() override;

private:
    Util::Array<Line> _lines;
    Ptr<Element> _band;
};

CORVANE_REGISTER_CLASS(BaseCreditsView);
