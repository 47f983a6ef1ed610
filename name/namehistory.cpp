#include "name/namehistory.h"

#include <QUndoCommand>

namespace
{

class NameStep : public QUndoCommand
{
public:
    NameStep(NameState &name, const NameText &before, std::optional<int> typedAt)
        : m_name(name), m_before(before), m_after(name.text()), m_typedAt(typedAt),
          m_typedEnd(typedAt ? *typedAt + 1 : -1)
    {
    }

    // The name is already as the step leaves it when the step is pushed; setting it again is
    // the same name.
    void redo() override { m_name.restore(m_after); }
    void undo() override { m_name.restore(m_before); }

    int id() const override { return m_typedAt ? kTyping : -1; }

    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *next = static_cast<const NameStep *>(other);
        if (next->m_before != m_after || next->m_typedAt != m_typedEnd)
            return false;
        m_after = next->m_after;
        m_typedEnd = next->m_typedEnd;
        return true;
    }

private:
    static constexpr int kTyping = 1;

    NameState &m_name;
    NameText m_before;
    NameText m_after;
    std::optional<int> m_typedAt;
    int m_typedEnd;
};

} // namespace

void NameHistory::record(const NameText &before, std::optional<int> typedAt)
{
    if (before == m_name.text())
        return;
    m_steps.push(new NameStep(m_name, before, typedAt));
}

bool NameHistory::undo()
{
    if (!m_steps.canUndo())
        return false;
    m_steps.undo();
    return true;
}

bool NameHistory::redo()
{
    if (!m_steps.canRedo())
        return false;
    m_steps.redo();
    return true;
}
