#pragma once

#include "name/namestate.h"

#include <QUndoStack>

#include <optional>

// The undo and redo of the name. Each step is a change of the whole name, so that undoing or
// redoing it gives back the display text, the code text and the count together: a character
// brought back by undo comes with its own code, never with the byte it shows as.
class NameHistory
{
public:
    explicit NameHistory(NameState &name) : m_name(name) {}
    NameHistory(const NameHistory &) = delete;
    NameHistory &operator=(const NameHistory &) = delete;

    // The name changed from `before` to what it is now; a change that left it as it was is no
    // step. `typedAt` is where one character was typed, if that is the change: characters typed
    // one after another make one step, as in any text box.
    void record(const NameText &before, std::optional<int> typedAt = std::nullopt);

    // Each takes the name one step back or forward; false when there is no step to take.
    bool undo();
    bool redo();
    bool canUndo() const { return m_steps.canUndo(); }
    bool canRedo() const { return m_steps.canRedo(); }

private:
    NameState &m_name;
    QUndoStack m_steps;
};
