/*
 * Builds the bytes of a binary file of flight paths that all start at the screen centre. End
 * points are read by name from two layout files, each is joined to the centre by an arc, and the
 * arcs are appended to one string behind a leading path count. The order of the appended fields is
 * the file format, so the helpers must be called in that order. A missing end point gives an empty
 * string instead of a partial file.
 */
#include "tools/contentgen/Trajectories.h"

#include "game/effects/TrajectorySet.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace Mivo::ContentGen {

namespace {

// The game's screen centre, where the flights start.
constexpr int kStartX = 512;
constexpr int kStartY = 384;

struct Point {
    int x = 0;
    int y = 0;
};

// The "Type=Point" sections of a layout file, by name.
std::map<std::string, Point> LayoutPoints(const std::string& path)
{
    std::map<std::string, Point> points;
    std::ifstream in(path, std::ios::binary);
    std::string line, section;
    while (std::getline(in, line)) {
        // The stream is binary, so a CRLF line keeps its '\r', which would hide the closing
        // bracket from the section test.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
        } else if (line.rfind("X=", 0) == 0) {
            // Indexing creates the point on first use, so a section with only one coordinate keeps
            // 0 for the other.
            points[section].x = std::atoi(line.c_str() + 2);
        } else if (line.rfind("Y=", 0) == 0) {
            points[section].y = std::atoi(line.c_str() + 2);
        }
    }
    return points;
}

// Writes the lowest byte first whatever the host's byte order: 25 becomes 19 00 00 00 in hex.
void AppendU32(std::string& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes += char(value >> (8 * i) & 0xFF);
}

void AppendF32(std::string& bytes, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    AppendU32(bytes, bits);
}

// A path is its point count, a 20-byte name and 28 bytes per point: two integers and five floats.
void AppendPath(std::string& bytes, const std::string& name, const TrajectoryPath& path)
{
    AppendU32(bytes, uint32_t(path.mPoints.size()));
    std::string field = name;
    // Short names are filled with zeros and longer ones cut, so the points start at a fixed
    // distance from the record's start.
    field.resize(20, '\0');
    bytes += field;
    for (const TrajectoryPoint& point : path.mPoints) {
        AppendU32(bytes, uint32_t(point.mX));
        AppendU32(bytes, uint32_t(point.mY));
        for (float value : {1.0f, 0.0f, 0.0f, 0.0f, point.mSegmentLength})
            AppendF32(bytes, value);
    }
}

} // namespace

std::string TrajectoryFileBytes(const std::string& folder)
{
    const auto stars = LayoutPoints(folder + "/ui/Map.txt");
    const auto rewards = LayoutPoints(folder + "/ui/reward.txt");
    std::string bytes;
    // The count is written before any path, so it must match the loops below: 3 x 5 ranks plus 10
    // rewards.
    AppendU32(bytes, 25);
    auto add = [&](const std::map<std::string, Point>& points, const std::string& point, const std::string& name,
                   float bendSign) {
        const auto it = points.find(point);
        if (it == points.end()) {
            std::fprintf(stderr, "contentgen: no point %s for the path %s\n", point.c_str(), name.c_str());
            return false;
        }
        const Point end = it->second;
        // The bend is a quarter of the straight distance: an end 300 across and 400 down is 500
        // away and bends by 125, with the sign choosing the side.
        const float chord = std::hypot(float(end.x - kStartX), float(end.y - kStartY));
        AppendPath(bytes, name, *TrajectorySet::MakeArcPath(kStartX, kStartY, end.x, end.y, bendSign * chord / 4));
        return true;
    };
    for (int restaurant = 1; restaurant <= 3; ++restaurant) {
        for (int rank = 0; rank < 5; ++rank) {
            // Stars are numbered from 1 through all restaurants: restaurant 2, rank 3 ends at
            // Star9 and is named Rank_2_3. Odd and even ranks bend to opposite sides.
            const int star = (restaurant - 1) * 5 + rank + 1;
            if (!add(stars, "Star" + std::to_string(star),
                     "Rank_" + std::to_string(restaurant) + "_" + std::to_string(rank), rank % 2 ? 1.0f : -1.0f))
                return {};
        }
    }
    for (int reward = 0; reward < 10; ++reward) {
        if (!add(rewards, "Reward" + std::to_string(reward), "Reward" + std::to_string(reward), -1.0f))
            return {};
    }
    return bytes;
}

} // namespace Mivo::ContentGen
