#pragma once

#include "script/Action.h"

#include <cstdint>

namespace Actions {

// Runs its children one after another. One step runs every child that
// finishes at once, up to a child that needs more frames, which continues at
// the next step; the sequence hands its target entity to each child before
// its step. Nested sequences are flattened as they are added. A trigger
// resumes a sequence by setting the current index (and running) after
// Activate. When Update answers false the sequence is back at index -1,
// ready to run again from the first child.
class SequenceAction : public Action {
    CORVANE_DECLARE_CLASS(Actions::SequenceAction);
    CORVANE_DECLARE_MSGID;

public:
    SequenceAction();

    // Appends the action, or the children of a sequence; the first target
    // entity added becomes the sequence's and every child's.
    void AddAction(const Ptr<Action>& action);
    void AddActions(const Util::Array<Ptr<Action>>& actions);
    // Finishes the current child and moves on; past the last the sequence ends.
    void FinishCurrent();
    // The current child gets the sequence's entity.
    virtual void UpdateCurrentEntity();

    Util::Array<Ptr<Action>> GetActions() const { return _children; }
    int GetNumActions() const { return _children.Size(); }
    void SetWriteChildren(bool writeChildren) { _writeChildren = writeChildren; }
    bool GetWriteChildren() const { return _writeChildren; }
    void SetCurrentIndex(int32_t index) { _currentIndex = index; }
    int32_t GetCurrentIndex() const { return _currentIndex; }
    void SetRunning(bool running) { _running = running; }
    bool IsRunning() const { return _running; }
    double GetStartTime() const { return _startTime; }

    void Activate() override;
    void Deactivate() override;
    void HandleMessage(const Ptr<Messaging::Message>& message) override;
    bool Start() override;
    void Stop() override;
    // Finishes every child from the current one on.
    void Finish() override;
    // Every child from the current one on, at once; the position stays.
    void Execute() override;
    bool Update() override;
    bool Prepare(const Ptr<Core::RefCounted>& argument) override;
    // Of the children from the current one on.
    double GetDuration() const override;
    void SetEntity(const Ptr<Game::Entity>& entity) override;
    void Write(const Ptr<ActionReader>& reader) override;
    void Read(const Ptr<ActionReader>& reader) override;

protected:
    ~SequenceAction() override;

private:
    // Steps children from the current index; true while one still runs.
    bool Continue();
    int FirstRemaining() const { return _currentIndex < 0 ? 0 : _currentIndex; }

    Util::Array<Ptr<Action>> _children;
    int32_t _currentIndex = -1;
    int32_t _secondIndex = -1;
    bool _writeChildren = true;
    bool _running = false;
    double _startTime = 0.0;
};

} // namespace Actions

CORVANE_REGISTER_CLASS(Actions::SequenceAction);
