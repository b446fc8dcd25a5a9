#pragma once
// How a list reports clicks, closing and the line under the pointer, with its integer id.
// Empty by default. Called on the main thread from the manager's input dispatch.

namespace Mivo {

class ListListener {
public:
    virtual ~ListListener() = default;
    // A press on the list while `lineIndex` was under the pointer.
    virtual void OnListLineClicked(int listId, int lineIndex, int clickCount)
    {
        (void)listId;
        (void)lineIndex;
        (void)clickCount;
    }
    // The list left the manager's tree.
    virtual void OnListClosed(int listId) { (void)listId; }
    // The line under the pointer changed; -1 stands for none.
    virtual void OnListHoverChanged(int listId, int oldIndex, int newIndex)
    {
        (void)listId;
        (void)oldIndex;
        (void)newIndex;
    }
};

} // namespace Mivo
