// The demo event stream: header and payload bits as written, and read back.
#include "framework/app/demo/DemoStream.h"

#include <gtest/gtest.h>

#include <vector>

namespace Mivo {
namespace {

// The fields of one header read straight from the bits.
struct Header {
    int delta;
    int kind;
    int code;
    bool operator==(const Header&) const = default;
};

// Decodes a header without DemoStream's own reader, so the written bits are checked independently.
// It takes 4 bits of update gap, 1 bit of kind, then a code of 1 bit for kind 1 or 5 bits
// otherwise: 6 or 10 bits in all.
Header ReadRawHeader(Buffer& bits)
{
    Header header{};
    header.delta = bits.ReadBits(4, false);
    header.kind = bits.ReadBits(1, false);
    header.code = bits.ReadBits(header.kind == 1 ? 1 : 5, false);
    return header;
}

// A gap field of 4 bits holds at most 15, so the 40 updates from 3 to 43 are written as 15 + 15 +
// 10, with a filler command carrying each of the first two parts.
TEST(DemoStreamTest, LongGapsAreStretchedWithFillers)
{
    DemoStream stream;
    stream.WriteCommand(3, DEMO_CLOSE);
    stream.WriteCommand(43, DEMO_MOUSE_ENTER);
    stream.WriteCommand(43, DEMO_MOUSE_LEAVE);
    Buffer& bits = stream.GetBuffer();
    std::vector<Header> headers;
    // These commands have no payload, so their 10-bit headers follow each other directly. Fewer
    // than 10 bits left cannot hold another one.
    while (bits.GetReadBitPos() + 10 <= bits.GetBitLength())
        headers.push_back(ReadRawHeader(bits));
    EXPECT_EQ(headers, (std::vector<Header>{{3, 0, DEMO_CLOSE},
                                            {15, 0, DEMO_FILLER},
                                            {15, 0, DEMO_FILLER},
                                            {10, 0, DEMO_MOUSE_ENTER},
                                            {0, 0, DEMO_MOUSE_LEAVE}}));

    // Reading follows the fillers to the same update numbers.
    DemoStream player;
    player.SetData(bits.GetBytes(), bits.GetByteLength());
    std::vector<int> stamps;
    for (int i = 0; i < 5; ++i) {
        player.ReadHeader(0);
        stamps.push_back(player.GetPendingStamp());
        // Marks the current header as used; without it the next ReadHeader would not move on to
        // the following one.
        player.SetHeaderNeeded();
    }
    // The stamps are running sums of the gaps: 3, 3 + 15, 18 + 15, 33 + 10, and 43 again for a gap
    // of 0.
    EXPECT_EQ(stamps, (std::vector<int>{3, 18, 33, 43, 43}));
}

// Moves of up to 31 pixels either way on both axes take the 18-bit relative form; 32 or -32 on one
// axis is enough to switch to the 34-bit position.
TEST(DemoStreamTest, MouseMessagesChooseTheShortestForm)
{
    struct Case {
        const char* name;
        int x, y;
        int bits; // written after the previous position (0, 0)
        bool absolute;
    };
    const Case cases[] = {
        {"no movement still moves", 0, 0, 4 + 1 + 1 + 12, false},
        {"largest relative move", 31, -31, 4 + 1 + 1 + 12, false},
        {"32 pixels is a position", 32, 0, 4 + 1 + 5 + 24, true},
        {"either axis decides", 0, -32, 4 + 1 + 5 + 24, true},
    };
    for (const Case& c : cases) {
        DemoStream recorder;
        recorder.WriteMousePosition(0, c.x, c.y);
        EXPECT_EQ(recorder.GetBuffer().GetBitLength(), c.bits) << c.name;
        DemoStream player;
        player.SetData(recorder.GetBuffer().GetBytes(), recorder.GetBuffer().GetByteLength());
        ASSERT_TRUE(player.ReadHeader(0)) << c.name;
        EXPECT_EQ(player.IsPendingMouse(), !c.absolute) << c.name;
        // Masking with -1 leaves a relative move unchanged, sign included. A position comes back
        // without its sign: -32 is read as 0xFE0, which is 4064.
        DemoInputEvent event = player.ReadInputEvent();
        // A position keeps the coordinates' low 12 bits.
        EXPECT_EQ(event.mA, c.x & (c.absolute ? 0xFFF : -1)) << c.name;
        EXPECT_EQ(event.mB, c.y & (c.absolute ? 0xFFF : -1)) << c.name;
    }

    // A button message that did not move the mouse: the move the widgets see, then the button.
    DemoStream buttonOnly;
    buttonOnly.WriteMousePosition(0, 0, 0);
    buttonOnly.WriteMouseButton(0, true, -2);
    // The move is written even though nothing moved, taking 18 bits. The button adds a 6-bit
    // header, one bit for the flag and three for -2, which makes 28.
    EXPECT_EQ(buttonOnly.GetBuffer().GetBitLength(), (4 + 1 + 1 + 12) + (4 + 1 + 1 + 1 + 3));
}

// Payloads are written bit by bit here and read back through ReadInputEvent, which must take
// exactly the bits belonging to each command. Key codes come back unsigned, so 0xA0 is 160, while
// the wheel's 8 bits are signed and give -3. For DEMO_KEY_CHAR the first bit selects a 16-bit or
// an 8-bit character and is not reported.
TEST(DemoStreamTest, EachInputCommandCarriesItsPayload)
{
    struct Case {
        DemoCommand command;
        std::vector<std::pair<int, int>> fields; // value, bit count as written
        int a, b;
    };
    const Case cases[] = {
        {DEMO_MOUSE_POSITION, {{700, 12}, {4000, 12}}, 700, 4000},
        {DEMO_ACTIVATE_APP, {{1, 1}}, 1, 0},
        {DEMO_MINIMIZE, {{1, 8}}, 1, 0},
        {DEMO_KEY_DOWN, {{0x41, 8}}, 0x41, 0},
        {DEMO_KEY_UP, {{0xA0, 8}}, 0xA0, 0},
        {DEMO_KEY_CHAR, {{1, 1}, {0x20AC, 16}}, 0x20AC, 0},
        {DEMO_KEY_CHAR, {{0, 1}, {0xE9, 8}}, 0xE9, 0}, // the 8-bit form older streams hold
        {DEMO_MOUSE_WHEEL, {{-3, 8}}, -3, 0},
        {DEMO_DISPLAY_MODE, {{1, 8}, {85, 8}}, 1, 85},
        {DEMO_CLOSE, {}, 0, 0},
        {DEMO_LOADING_COMPLETE, {}, 0, 0},
    };
    for (const Case& c : cases) {
        DemoStream recorder;
        recorder.WriteCommand(5, c.command);
        for (auto [value, count] : c.fields)
            recorder.GetBuffer().WriteBits(value, count);
        recorder.WriteCommand(5, DEMO_MOUSE_ENTER); // the next event must start where expected

        DemoStream player;
        player.SetData(recorder.GetBuffer().GetBytes(), recorder.GetBuffer().GetByteLength());
        // The event is stamped 5, so it is not yet due at update 4. Asking early must not use the
        // header up, as the next call still has to find it.
        EXPECT_FALSE(player.ReadHeader(4));
        ASSERT_TRUE(player.ReadHeader(5)) << c.command;
        player.SetHeaderNeeded();
        DemoInputEvent event = player.ReadInputEvent();
        EXPECT_EQ(event.mCode, c.command);
        EXPECT_EQ(event.mA, c.a) << c.command;
        EXPECT_EQ(event.mB, c.b) << c.command;
        // If ReadInputEvent took one bit too many or too few, this header would be read from the
        // wrong place and its code would not match.
        ASSERT_TRUE(player.ReadHeader(5));
        EXPECT_EQ(player.GetPendingCode(), DEMO_MOUSE_ENTER) << c.command;
    }
}

// Follows IsEventDue through a stream with one event at update 2: true while no header has been
// read, false at update 0 once the stamp is known, true at 2, and false again after the event is
// used.
TEST(DemoStreamTest, AnExhaustedStreamHoldsNoUpdateBack)
{
    DemoStream recorder;
    recorder.WriteCommand(2, DEMO_KEY_DOWN);
    recorder.GetBuffer().WriteBits('A', 8);
    DemoStream player;
    player.SetData(recorder.GetBuffer().GetBytes(), recorder.GetBuffer().GetByteLength());
    EXPECT_TRUE(player.IsEventDue(0)) << "the first header is still to be read";
    player.ReadHeader(0);
    EXPECT_FALSE(player.IsEventDue(0));
    EXPECT_TRUE(player.IsEventDue(2));
    player.SetHeaderNeeded();
    player.ReadInputEvent();
    // The header and key take 10 + 8 = 18 bits of 3 bytes, so 6 spare bits remain. They are too
    // few for another 10-bit header and must not count as an event.
    EXPECT_FALSE(player.IsEventDue(2)) << "nothing is left to replay";
}

} // namespace
} // namespace Mivo
