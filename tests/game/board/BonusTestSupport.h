#pragma once
// What the bonus tests share: a listener that logs every report of a bonus and answers
// `CanApplyBonusAt` as told (and may cancel from inside `OnBonusApplied`), and a font that
// records its draws.

#include "framework/graphics/Font.h"
#include "game/board/Bonus.h"

#include <string>
#include <utility>
#include <vector>

namespace Mivo::test {

class RecordingBonusListener : public BonusListener {
public:
    void OnBonusUsed(int kind, int x, int y) override
    {
        log.push_back("Used " + std::to_string(kind) + " " + std::to_string(x) + "," + std::to_string(y));
    }
    void OnBonusApplied(int kind) override
    {
        log.push_back("Applied " + std::to_string(kind));
        if (cancelOnApply != nullptr)
            cancelOnApply->Cancel();
    }
    void OnBonusArmed(int kind, Image* cursor) override
    {
        log.push_back("Armed " + std::to_string(kind));
        lastCursor = cursor;
    }
    void OnBonusCancelled(int kind) override { log.push_back("Cancelled " + std::to_string(kind)); }
    void OnBonusCharged(int kind) override { log.push_back("Charged " + std::to_string(kind)); }
    void CanApplyBonusAt(int kind, bool& ok, int x, int y) override
    {
        log.push_back("CanApply " + std::to_string(kind) + " " + std::to_string(x) + "," + std::to_string(y));
        ok = allowApply;
    }
    void SetBonusCursor(int kind, Image* cursor, int variant) override
    {
        log.push_back("Cursor " + std::to_string(kind) + " " + std::to_string(variant));
        lastCursor = cursor;
    }

    // The entries since the last call.
    std::vector<std::string> Take() { return std::exchange(log, {}); }

    std::vector<std::string> log;
    bool allowApply = true;
    Bonus* cancelOnApply = nullptr;
    Image* lastCursor = nullptr;
};

// Records the texts drawn and where; renders nothing.
class TextRecordingFont : public Font {
public:
    void DrawString(Graphics*, int x, int y, const std::wstring& text, const Color& color, const Rect&) override
    {
        texts.push_back({x, y, text, color});
    }
    Font* Duplicate() override { return new TextRecordingFont(*this); }

    struct Text {
        int x, y;
        std::wstring text;
        Color color;
    };
    std::vector<Text> texts;
};

} // namespace Mivo::test
