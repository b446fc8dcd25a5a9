#pragma once
// A label that shows a whole number with thousands separators ("1,234") and can count
// toward a new value, one step per update, telling a listener when it gets there. The
// level-complete dialog counts money and goal amounts with it.
//
// It draws as the link it derives from (text, colours, shadow, justification). Ownership:
// the arrival listener is borrowed and may be null. Threads: main thread only.

#include "framework/widgets/HyperlinkWidget.h"

namespace Mivo {

class NumberLabel;

class NumberLabelListener {
public:
    virtual ~NumberLabelListener() = default;
    // The count of `label` has reached its target.
    virtual void OnNumberReached(NumberLabel* label) = 0;
};

class NumberLabel : public HyperlinkWidget {
public:
    // The value before the first `SetValue`.
    static constexpr float kNeverSet = -100000000.0f;

    NumberLabel(int id, ButtonListener* listener) : HyperlinkWidget(id, listener) {}

    // Immediately, or on a label never set: shows `value` at once. Otherwise the count
    // runs toward `value`: the step keeps its size and turns toward it. A negative value
    // shows as "".
    void SetValue(int value, bool immediately);
    // One step of the count while it has not arrived: the last step lands on the target
    // and tells the listener once; the text shows the value truncated toward zero.
    void Update() override;

    NumberLabelListener* mArrivalListener = nullptr;
    float mCurrent = kNeverSet;
    float mTarget = 0;
    // Added per update; to move by A in N updates the owner sets A / N before `SetValue`.
    float mStep = 1.0f;
};

} // namespace Mivo
