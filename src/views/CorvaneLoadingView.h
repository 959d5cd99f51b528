#pragma once

#include "views/BaseLoadingView.h"

// The game's loading screen, the one the interface manager keeps.
// TODO: its particle element, caption and timed close come with the loading
// screen's own issue.
class CorvaneLoadingView : public BaseLoadingView {
    CORVANE_DECLARE_CLASS(CorvaneLoadingView);

public:
    CorvaneLoadingView();

protected:
    ~CorvaneLoadingView() override;
};

CORVANE_REGISTER_CLASS(CorvaneLoadingView);
