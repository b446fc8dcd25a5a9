// Sound synthesis: oscillators with envelopes mixed into buffers, then Vorbis encoding.
//
// Index: [Encoding] [Instruments] [Interface sounds] [Murmurs] [Music]

#include "tools/contentgen/Sounds.h"

#include "library/WaveFile_t.h"
#include "platform/CRandom.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>

namespace Mivo::ContentGen {

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979;

// The loudest sample of each wave as the game decodes it, full scale 1. Every sound plays
// over the music and some over another sound (a click with a window's whoosh or with the
// room's menu): at the game's own volumes (effects 0.85, music 0.4) two sounds over the
// loudest bar of a track stay below full scale however their peaks meet
// (2 x 0.85 x 0.4 + 0.4 x 0.6 = 0.92), and with both volumes at their top only if all three
// peaks fell on one sample would they reach it.
constexpr float kEffectPeak = 0.4f;
constexpr float kMusicPeak = 0.6f;

using Buffer = std::vector<float>;

double Note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// -- [Instruments] --

enum class Wave { Sine, Triangle, Square, Saw };

double Oscillate(Wave wave, double phase)
{
    double t = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine: return std::sin(2 * kPi * t);
    case Wave::Triangle: return 4 * std::abs(t - 0.5) - 1;
    case Wave::Square: return t < 0.5 ? 0.7 : -0.7;
    case Wave::Saw: return 2 * t - 1;
    }
    return 0;
}

// One note added into `out` from `start` seconds: attack, then exponential decay; the
// pitch may glide to `toHz`. A one-pole filter softens the bright waves.
struct Tone {
    double hz = 440;
    double toHz = 0;
    double length = 0.2;
    double volume = 0.5;
    Wave wave = Wave::Sine;
    double attack = 0.005;
    double decay = 6;     // how fast it fades, per second
    double vibrato = 0;   // depth in semitones
    double smooth = 0.0;  // low-pass amount 0..1
};

void Add(Buffer& out, double start, const Tone& tone)
{
    size_t first = size_t(start * kRate), count = size_t(tone.length * kRate);
    if (out.size() < first + count)
        out.resize(first + count, 0.0f);
    double phase = 0, low = 0;
    for (size_t i = 0; i < count; ++i) {
        double t = double(i) / kRate;
        double glide = tone.toHz > 0 ? tone.hz + (tone.toHz - tone.hz) * t / tone.length : tone.hz;
        double hz = glide * std::pow(2.0, tone.vibrato * std::sin(2 * kPi * 5.5 * t) / 12);
        phase += hz / kRate;
        double envelope = std::min(1.0, t / tone.attack) * std::exp(-tone.decay * t);
        double release = std::min(1.0, (tone.length - t) / 0.01); // no click at the end
        double value = Oscillate(tone.wave, phase);
        low += (value - low) * (1 - tone.smooth);
        out[first + i] += float(low * envelope * release * tone.volume);
    }
}

// Filtered noise with a moving cut-off, for whooshes.
void AddNoise(Buffer& out, double start, double length, double volume, double fromCut, double toCut)
{
    size_t first = size_t(start * kRate), count = size_t(length * kRate);
    if (out.size() < first + count)
        out.resize(first + count, 0.0f);
    double low = 0;
    for (size_t i = 0; i < count; ++i) {
        double t = double(i) / double(count);
        double cut = fromCut + (toCut - fromCut) * t;
        double white = double(platform::CRand()) / platform::kCRandMax * 2 - 1;
        low += (white - low) * cut;
        double envelope = std::sin(kPi * t);
        out[first + i] += float(low * envelope * volume);
    }
}

void Normalise(Buffer& samples, float peak)
{
    float largest = 0;
    for (float s : samples)
        largest = std::max(largest, std::abs(s));
    if (largest > 0)
        for (float& s : samples)
            s = s * peak / largest;
}

// -- [Interface sounds] --

Buffer Click()
{
    Buffer b;
    Add(b, 0, {Note(84), Note(72), 0.07, 0.8, Wave::Triangle, 0.001, 40});
    Add(b, 0, {Note(96), 0, 0.03, 0.3, Wave::Sine, 0.001, 80});
    return b;
}

Buffer Blip()
{
    Buffer b;
    Add(b, 0, {Note(91), Note(93), 0.06, 0.4, Wave::Sine, 0.004, 35});
    return b;
}

Buffer Whoosh()
{
    Buffer b;
    AddNoise(b, 0, 0.35, 0.9, 0.05, 0.35);
    return b;
}

Buffer Chime()
{
    Buffer b;
    int notes[] = {79, 84, 88};
    for (int i = 0; i < 3; ++i)
        Add(b, i * 0.07, {Note(notes[i]), 0, 0.6, 0.45, Wave::Sine, 0.003, 5});
    return b;
}

Buffer Ring()
{
    Buffer b;
    for (int burst = 0; burst < 2; ++burst)
        for (int i = 0; i < 10; ++i)
            Add(b, burst * 0.55 + i * 0.04, {Note(i % 2 ? 88 : 91), 0, 0.04, 0.5, Wave::Square, 0.002, 2, 0, 0.6});
    return b;
}

Buffer Arpeggio(const std::vector<int>& notes, double step, Wave wave)
{
    Buffer b;
    for (size_t i = 0; i < notes.size(); ++i)
        Add(b, double(i) * step, {Note(notes[i]), 0, 0.5, 0.5, wave, 0.003, 5, 0, 0.5});
    return b;
}

Buffer Coins()
{
    Buffer b;
    for (int i = 0; i < 6; ++i) {
        Add(b, i * 0.08, {Note(95), 0, 0.25, 0.35, Wave::Sine, 0.001, 12});
        Add(b, i * 0.08 + 0.03, {Note(100), 0, 0.25, 0.3, Wave::Sine, 0.001, 12});
    }
    return b;
}

Buffer Wah()
{
    Buffer b;
    Add(b, 0, {Note(67), Note(55), 0.7, 0.6, Wave::Saw, 0.01, 2.5, 0.3, 0.85});
    Add(b, 0.02, {Note(60), Note(48), 0.7, 0.4, Wave::Triangle, 0.01, 2.5});
    return b;
}

// -- [Map, puzzle, rewards and secrets] --

Buffer Snap(double fromCut, double toCut, double length)
{
    Buffer b;
    AddNoise(b, 0, length, 0.9, fromCut, toCut);
    return b;
}

Buffer Buzz()
{
    Buffer b;
    Add(b, 0, {Note(50), Note(47), 0.22, 0.6, Wave::Square, 0.005, 8, 0, 0.8});
    Add(b, 0.11, {Note(47), Note(45), 0.2, 0.5, Wave::Square, 0.005, 8, 0, 0.8});
    return b;
}

// A small dog's bark: a bright yelp that drops, once or twice.
Buffer Bark(int times)
{
    Buffer b;
    for (int i = 0; i < times; ++i) {
        Add(b, i * 0.22, {Note(70), Note(60), 0.13, 0.7, Wave::Saw, 0.004, 10, 0.4, 0.7});
        Add(b, i * 0.22, {Note(58), Note(52), 0.13, 0.4, Wave::Square, 0.004, 10, 0, 0.85});
    }
    return b;
}

// -- [Murmurs] --

// A hummed "mm-hm" in a voice of the given pitch: two syllables with a falling contour.
Buffer Murmur(int baseNote, int variant)
{
    Buffer b;
    const double contours[3][2] = {{3, -2}, {5, 0}, {-2, 3}};
    double at = 0;
    for (int syllable = 0; syllable < 2; ++syllable) {
        double hz = Note(baseNote) * std::pow(2.0, contours[variant][syllable] / 12);
        Tone voice{hz, hz * 0.94, 0.28, 0.55, Wave::Saw, 0.03, 3, 0.15, 0.9};
        Add(b, at, voice);
        Add(b, at, {hz * 2, hz * 1.88, 0.28, 0.2, Wave::Sine, 0.03, 3});
        at += 0.32;
    }
    return b;
}

// -- [Music] --

constexpr int kRest = -1;
constexpr int kHold = -2; // the note before sounds on for another half beat

// The instruments a passage of music uses.
enum Instrument : unsigned {
    kBass = 1,       // the chord's root an octave down on every beat
    kPlucks = 2,     // the chord's upper notes plucked on the off-beats
    kLead = 4,       // the melody
    kPad = 8,        // the chord held softly through the bar, slow to rise
    kLongBass = 16,  // the root on beats one and three, held for two beats
    kDrums = 32,     // a soft kick on beats one and three, a tick on two and four
    kOctave = 64,    // the melody doubled an octave up, quietly
};

// Bars of four beats with one chord (MIDI notes, root first) each, and a melody of one
// entry per half beat: a note, kRest or kHold.
struct Passage {
    std::vector<std::vector<int>> chords;
    std::vector<int> melody;
    unsigned parts;
};

void AddKick(Buffer& b, double at) { Add(b, at, {Note(50), 55, 0.12, 0.22, Wave::Sine, 0.002, 20}); }

void AddBar(Buffer& b, double at, double beat, const std::vector<int>& chord, unsigned parts)
{
    if (parts & kPad)
        for (size_t n = 1; n < chord.size(); ++n)
            Add(b, at, {Note(chord[n]), 0, beat * 4, 0.13, Wave::Triangle, 0.3, 0.4, 0, 0.5});
    for (int i = 0; i < 4; ++i) {
        if (parts & kBass)
            Add(b, at + i * beat, {Note(chord[0] - 12), 0, beat * 0.95, 0.5, Wave::Triangle, 0.01, 2.5});
        if ((parts & kLongBass) && i % 2 == 0)
            Add(b, at + i * beat, {Note(chord[0] - 12), 0, beat * 1.95, 0.25, Wave::Triangle, 0.02, 1.2});
        if (parts & kPlucks)
            for (size_t n = 1; n < chord.size(); ++n)
                Add(b, at + (i + 0.5) * beat, {Note(chord[n]), 0, beat * 0.45, 0.16, Wave::Saw, 0.005, 6, 0, 0.8});
        if ((parts & kDrums) && i % 2 == 0)
            AddKick(b, at + i * beat);
        if ((parts & kDrums) && i % 2 == 1)
            Add(b, at + i * beat, {Note(91), 0, 0.05, 0.07, Wave::Triangle, 0.001, 60});
    }
}

void AddMelody(Buffer& b, double at, double beat, const std::vector<int>& melody, Wave lead, unsigned parts)
{
    for (size_t i = 0; i < melody.size(); ++i) {
        if (melody[i] < 0)
            continue;
        size_t held = 1;
        while (i + held < melody.size() && melody[i + held] == kHold)
            ++held;
        const double start = at + double(i) * beat / 2, length = double(held) * beat / 2;
        Add(b, start, {Note(melody[i]), 0, length, 0.3, lead, 0.01, 3, 0.2, 0.6});
        if (parts & kOctave)
            Add(b, start, {Note(melody[i] + 12), 0, length, 0.1, Wave::Sine, 0.01, 3, 0.2});
    }
}

// Adds the passage from `at` seconds; where it ends.
double AddPassage(Buffer& b, double at, double beat, const Passage& passage, Wave lead)
{
    for (size_t bar = 0; bar < passage.chords.size(); ++bar)
        AddBar(b, at + double(bar) * 4 * beat, beat, passage.chords[bar], passage.parts);
    if (passage.parts & kLead)
        AddMelody(b, at, beat, passage.melody, lead, passage.parts);
    return at + double(passage.chords.size()) * 4 * beat;
}

// A screen's loop: bass, plucks and a melody over a few bars, played round and round.
struct Song {
    int tempo;
    std::vector<std::vector<int>> chords;
    std::vector<int> melody; // rests, no held notes
    Wave lead;
};

Buffer Compose(const Song& song)
{
    Buffer b;
    const double beat = 60.0 / song.tempo;
    const size_t total = size_t(song.chords.size() * 4 * beat * kRate);
    AddPassage(b, 0, beat, {song.chords, song.melody, kBass | kPlucks | kLead}, song.lead);
    // Tails that run past the loop's end wrap round to its start.
    for (size_t i = total; i < b.size(); ++i)
        b[i - total] += b[i];
    b.resize(total);
    return b;
}

// A board's track plays once, and the next one starts only when it has ended, faded in from
// silence over five seconds. So a track runs for most of a minute: it opens quietly (a pad
// and a slow bass) for the fade to rise through, plays its passages, and closes on a chord
// struck on the downbeat after the last of them and left to ring out to the end of the file.
struct BoardSong {
    int tempo;
    Wave lead;
    std::vector<Passage> passages;
    std::vector<int> closingChord;
    int closingNote; // the lead's last note, held over the closing chord
};

constexpr double kClosingRing = 3.0; // seconds

Buffer ComposeBoardTrack(const BoardSong& song)
{
    Buffer b;
    const double beat = 60.0 / song.tempo;
    double at = 0;
    for (const Passage& passage : song.passages)
        at = AddPassage(b, at, beat, passage, song.lead);
    AddKick(b, at);
    Add(b, at, {Note(song.closingChord[0] - 12), 0, kClosingRing, 0.4, Wave::Triangle, 0.01, 1.2});
    for (size_t n = 1; n < song.closingChord.size(); ++n)
        Add(b, at, {Note(song.closingChord[n]), 0, kClosingRing, 0.12, Wave::Triangle, 0.01, 1.2, 0, 0.5});
    Add(b, at, {Note(song.closingNote), 0, kClosingRing, 0.25, song.lead, 0.01, 1.5, 0.2, 0.6});
    b.resize(size_t((at + kClosingRing) * kRate), 0.0f);
    return b;
}

const std::vector<int> kC = {60, 64, 67}, kAm = {57, 60, 64}, kF = {53, 57, 60}, kG = {55, 59, 62};
const std::vector<int> kD = {62, 66, 69}, kBm = {59, 62, 66}, kEm = {52, 55, 59}, kDm = {50, 53, 57};
const std::vector<int> kE = {52, 56, 59}, kB = {59, 63, 66};

// The menu's, the shop's and the puzzle's loops.
std::vector<Song> ScreenSongs()
{
    return {
        {112, {kC, kAm, kF, kG}, {72, 76, 79, 76, 74, -1, 72, -1, 69, 72, 76, 72, 74, -1, -1, -1,
                                  69, 72, 77, 76, 74, 72, 74, -1, 71, 74, 79, 77, 76, -1, 74, -1}, Wave::Square},
        {96, {kF, kC, kDm, kC}, {77, -1, 76, 74, 72, -1, 74, 76, 74, -1, 72, 69, 72, -1, -1, -1,
                                 69, 72, 74, 77, 76, -1, 72, -1, 74, 72, 69, 67, 72, -1, -1, -1}, Wave::Triangle},
        {124, {kD, kBm, kG, kD}, {74, 78, 81, 78, 81, 83, 81, -1, 78, 74, 78, 81, 83, -1, 81, -1,
                                  79, 78, 76, 74, 76, -1, 78, -1, 74, 78, 81, 86, 85, -1, 81, -1}, Wave::Square},
    };
}

constexpr unsigned kIntro = kPad | kLongBass; // a track's quiet opening
constexpr unsigned kBand = kBass | kPlucks | kLead | kDrums;
constexpr unsigned kSoftBand = kPad | kBass | kLead | kDrums; // the second part: held chords

// The three tracks of the board's playlists. Each opens on its theme's chords, states the
// theme, turns to a second part in other chords, brings the theme back (once doubled an
// octave up) and closes with a cadence onto its key's chord.
std::vector<BoardSong> BoardSongs()
{
    constexpr int _ = kRest, H = kHold; // so that the tables read as bars
    const std::vector<int> theme1 = {69, 72, 76, _, 74, 72, 71, _, 69, 72, 77, 76, 72, H, H, _,
                                     76, 79, 76, 72, 74, _, 71, _, 72, 74, 76, 74, 71, _, 67, _};
    const std::vector<int> turn1 = {74, _, 72, 74, 77, _, 76, 74, 71, _, 74, _, 79, H, 77, _,
                                    76, 74, 72, 74, 76, _, 79, _, 80, 76, 71, _, 74, _, 71, 68};
    const std::vector<int> theme2 = {71, _, 74, 76, 79, _, 76, _, 72, 74, 76, _, 74, _, 71, _,
                                     67, 71, 74, _, 79, 78, 76, _, 74, _, 78, _, 81, H, H, _};
    const std::vector<int> turn2 = {72, _, 76, _, 81, _, 79, 76, 78, _, 74, _, 69, H, 74, _,
                                    79, 78, 76, 74, 71, _, 74, _, 75, _, 71, _, 78, H, 75, _};
    const std::vector<int> theme3 = {79, 83, 86, 83, 81, _, 79, _, 76, 79, 84, 79, 81, H, H, _,
                                     76, 79, 83, 79, 84, 83, 81, _, 78, 81, 86, 84, 83, _, 81, _};
    const std::vector<int> turn3 = {84, _, 83, 81, 79, _, 76, _, 78, _, 81, _, 86, H, 81, _,
                                    83, 81, 79, 81, 83, _, 86, _, 86, _, 84, _, 81, _, 78, _};
    return {
        {104, Wave::Triangle,
         {{{kAm, kF}, {}, kIntro},
          {{kAm, kF, kC, kG}, theme1, kBand},
          {{kAm, kF, kC, kG}, theme1, kBand | kOctave},
          {{kDm, kG, kC, kE}, turn1, kSoftBand},
          {{kAm, kF, kC, kG}, theme1, kBand},
          {{kF, kE}, {72, _, 69, 72, 77, _, 76, _, 71, _, 68, _, 71, 74, 71, 68}, kBand}},
         kAm, 69},
        {90, Wave::Sine,
         {{{kEm, kC}, {}, kIntro},
          {{kEm, kC, kG, kD}, theme2, kBand},
          {{kAm, kD, kG, kB}, turn2, kSoftBand},
          {{kEm, kC, kG, kD}, theme2, kBand | kOctave},
          {{kC, kB}, {76, _, 72, _, 79, _, 76, _, 75, _, 78, _, 71, _, 75, _}, kBand}},
         kEm, 76},
        {118, Wave::Square,
         {{{kG, kEm}, {}, kIntro},
          {{kG, kEm, kC, kD}, theme3, kBand},
          {{kG, kEm, kC, kD}, theme3, kBand | kOctave},
          {{kC, kD, kEm, kD}, turn3, kSoftBand},
          {{kC, kD, kEm, kD}, turn3, kBand},
          {{kG, kEm, kC, kD}, theme3, kBand},
          {{kC, kD}, {79, _, 84, _, 83, _, 81, 79, 78, _, 81, _, 78, _, 74, _}, kBand}},
         kG, 79},
    };
}

// -- [Encoding] --

void AppendPages(ogg_stream_state& stream, std::string& out, bool flush)
{
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        out.append(reinterpret_cast<char*>(page.header), size_t(page.header_len));
        out.append(reinterpret_cast<char*>(page.body), size_t(page.body_len));
    }
}

} // namespace

std::string EncodeVorbis(const std::vector<float>& samples, int rate, float quality)
{
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, 1, rate, quality);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1); // a fixed serial number keeps the bytes the same every run

    std::string out;
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    AppendPages(stream, out, true);

    const size_t chunk = 1024;
    for (size_t done = 0;;) {
        size_t count = std::min(chunk, samples.size() - done);
        if (count > 0) {
            float** channels = vorbis_analysis_buffer(&dsp, int(count));
            std::copy(samples.begin() + long(done), samples.begin() + long(done + count), channels[0]);
        }
        vorbis_analysis_wrote(&dsp, int(count)); // a count of 0 ends the stream
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                AppendPages(stream, out, false);
            }
        }
        if (count == 0)
            break;
        done += count;
    }
    AppendPages(stream, out, true);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

double DecodedPeak(const std::string& ogg)
{
    Sound::WaveOggFile_t reader;
    reader.OpenMemory(ogg.data(), uint32_t(ogg.size()));
    std::vector<int16_t> pcm(4096);
    int peak = 0;
    uint32_t bytes = 0;
    while (reader.Read(pcm.data(), uint32_t(pcm.size() * 2), &bytes) > 0)
        for (size_t i = 0; i < bytes / 2; ++i)
            peak = std::max(peak, std::abs(int(pcm[i])));
    return peak / 32768.0;
}

std::string EncodeAtPeak(std::vector<float> samples, float peak, float quality)
{
    Normalise(samples, peak);
    std::string ogg = EncodeVorbis(samples, kRate, quality);
    // Vorbis keeps a wave's spectrum, not its shape: the decoded wave overshoots its source,
    // noise up to twice its height, so it is scaled by what came out and encoded again until
    // what the game decodes peaks at `peak` (2 % over at most).
    for (int pass = 0; pass < 4; ++pass) {
        const double decoded = DecodedPeak(ogg);
        if (decoded <= peak * 1.02)
            break;
        for (float& s : samples)
            s = float(s * peak / decoded);
        ogg = EncodeVorbis(samples, kRate, quality);
    }
    return ogg;
}

std::vector<SoundFile> MakeSounds()
{
    platform::CSrand(20240611);
    struct Named {
        std::string path;
        Buffer samples;
        float quality;
    };
    std::vector<Named> waves = {
        {"sounds/mousedown.ogg", Click(), 0.2f},
        {"sounds/mouseenter.ogg", Blip(), 0.2f},
        {"sounds/flywindow.ogg", Whoosh(), 0.2f},
        {"sounds/tipwindow.ogg", Chime(), 0.2f},
        {"sounds/cellphone.ogg", Ring(), 0.2f},
        {"sounds/levelcompletestuffrating.ogg", Arpeggio({72, 76, 79, 84, 88}, 0.09, Wave::Triangle), 0.2f},
        {"sounds/levelcompletetimebonus.ogg", Coins(), 0.2f},
        {"sounds/penaltydone.ogg", Wah(), 0.2f},
        {"sounds/buystuff.ogg", Arpeggio({84, 88, 91}, 0.05, Wave::Square), 0.2f},
        {"sounds/deletestuff.ogg", Arpeggio({72, 67, 60}, 0.07, Wave::Triangle), 0.2f},
        {"sounds/roomaddstuff.ogg", Arpeggio({67, 72, 76, 79}, 0.07, Wave::Sine), 0.2f},
        {"sounds/menucellchange.ogg", Arpeggio({79, 74, 79}, 0.05, Wave::Sine), 0.2f},
        {"sounds/selectmenucell.ogg", Arpeggio({88}, 0.05, Wave::Triangle), 0.2f},
        {"sounds/openmenu.ogg", Arpeggio({64, 71}, 0.06, Wave::Triangle), 0.2f},
    };
    for (int i = 0; i < 3; ++i) {
        std::string n = std::to_string(i + 1);
        waves.push_back({"sounds/noise/auntnoise" + n + ".ogg", Murmur(53 - i, i), 0.1f});
        waves.push_back({"sounds/noise/girlnoise" + n + ".ogg", Murmur(65 + i, (i + 1) % 3), 0.1f});
    }
    const char* loops[] = {"mainmenu", "shop", "puzzle"};
    std::vector<Song> songs = ScreenSongs();
    for (size_t i = 0; i < songs.size(); ++i)
        waves.push_back({std::string("sounds/music/") + loops[i] + ".ogg", Compose(songs[i]), -0.1f});
    std::vector<BoardSong> boardSongs = BoardSongs();
    for (size_t i = 0; i < boardSongs.size(); ++i) {
        const std::string path = "sounds/music/track" + std::to_string(i + 1) + ".ogg";
        waves.push_back({path, ComposeBoardTrack(boardSongs[i]), -0.1f});
    }

    // Added after the music so that the noise draws of the files before stay as they were.
    const std::vector<std::pair<const char*, Buffer>> metaWaves = {
        {"getreward", Arpeggio({76, 79, 84, 88, 91}, 0.07, Wave::Triangle)},
        {"puzzleselect", Arpeggio({86}, 0.05, Wave::Sine)},
        {"puzzlemove", Snap(0.2, 0.5, 0.18)},
        {"puzzlewrong", Buzz()},
        {"puzzlecomplete", Arpeggio({72, 76, 79, 84, 88, 91, 96}, 0.08, Wave::Sine)},
        {"turnrecipe", Snap(0.6, 0.15, 0.22)},
        {"postcardpartfound", Arpeggio({84, 88, 91, 96}, 0.06, Wave::Sine)},
        {"postcartcomplete", Arpeggio({67, 72, 76, 79, 84, 79, 84, 88}, 0.1, Wave::Triangle)},
        {"puppy", Bark(1)},
        {"puppy2", Bark(2)},
        {"newstar", Arpeggio({91, 96, 98, 103}, 0.05, Wave::Sine)},
    };
    for (const auto& [name, samples] : metaWaves)
        waves.push_back({std::string("sounds/") + name + ".ogg", samples, 0.2f});

    // The board's: moves, the clock, the end of a board, and one rising chord per chain wave.
    const std::vector<std::pair<const char*, Buffer>> boardWaves = {
        {"chipselect", Arpeggio({84}, 0.04, Wave::Sine)},
        {"chipmove", Snap(0.5, 0.2, 0.12)},
        {"chipwrongmove", Buzz()},
        {"unlock", Arpeggio({79, 86}, 0.05, Wave::Triangle)},
        {"chainappear", Snap(0.7, 0.3, 0.25)},
        {"hint", Arpeggio({88, 84}, 0.06, Wave::Sine)},
        {"tiktak1", Click()},
        {"timeup", Wah()},
        {"nomoremoves", Arpeggio({76, 72, 67}, 0.08, Wave::Triangle)},
        {"levelcomplete", Arpeggio({72, 76, 79, 84, 79, 84}, 0.09, Wave::Sine)},
        {"megacross", Arpeggio({72, 79, 84, 88, 91, 96, 100}, 0.05, Wave::Square)},
    };
    for (const auto& [name, samples] : boardWaves)
        waves.push_back({std::string("sounds/") + name + ".ogg", samples, 0.2f});
    for (int chain = 1; chain <= 10; ++chain)
        waves.push_back({"sounds/breakfigure" + std::to_string(chain) + ".ogg",
                         Arpeggio({70 + 2 * chain, 74 + 2 * chain, 77 + 2 * chain}, 0.04, Wave::Triangle), 0.2f});
    // The board's cells sliding in: a soft rising rush, after the others for the same reason.
    waves.push_back({"sounds/cellmove.ogg", Snap(0.1, 0.45, 0.6), 0.2f});

    // The bonuses': one filled, armed, and used.
    const std::vector<std::pair<const char*, Buffer>> bonusWaves = {
        {"bonuscomplete", Arpeggio({79, 84, 88, 91}, 0.05, Wave::Sine)},
        {"knife", Snap(0.8, 0.4, 0.08)},
        {"knife2", Snap(0.9, 0.2, 0.15)},
        {"toaster", Arpeggio({60, 67}, 0.06, Wave::Square)},
        {"toasterbonus", Whoosh()},
        {"recolor", Arpeggio({76, 81}, 0.05, Wave::Triangle)},
        {"recolorbonus", Arpeggio({72, 76, 81, 84, 88}, 0.04, Wave::Triangle)},
        {"shufflebonus", Whoosh()},
        {"hintbonus", Chime()},
        {"timerbonus", Arpeggio({91, 86, 91, 86}, 0.06, Wave::Sine)},
        {"pepperbonus", Snap(0.3, 0.6, 0.3)},
        {"pepper2", Snap(0.6, 0.9, 0.2)},
        {"x2bonus", Arpeggio({72, 84, 76, 88}, 0.06, Wave::Square)},
    };
    for (const auto& [name, samples] : bonusWaves)
        waves.push_back({std::string("sounds/bonuses/") + name + ".ogg", samples, 0.2f});

    std::vector<SoundFile> files;
    for (Named& wave : waves) {
        const bool music = wave.path.rfind("sounds/music/", 0) == 0;
        files.push_back({wave.path, EncodeAtPeak(wave.samples, music ? kMusicPeak : kEffectPeak, wave.quality)});
    }
    return files;
}

} // namespace Mivo::ContentGen
