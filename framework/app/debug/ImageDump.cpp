/*
 * Writes an HTML page of the given images and the bytes they take, along with the picture files it
 * shows. DumpImages replaces the dump folder, measures each image with MeasureImage, lets the
 * display callback add its own byte counts, sorts by total, then writes each row with its pictures
 * and finally the totals. An image's place after sorting is its number, and that number alone ties
 * a table row to its thumbnail and full picture. Images are held by raw pointer, so they must
 * outlive the call.
 */
#include "framework/app/debug/ImageDump.h"

#include "framework/common/Paths.h"
#include "framework/common/Strings.h"
#include "framework/images/ImageLib.h"
#include "framework/images/MemoryImage.h"

#include <algorithm>
#include <ctime>
#include <fstream>

namespace Mivo {

namespace {

constexpr int kThumbSize = 64;

std::string Grouped(int64_t bytes)
{
    return WStringToString(GroupThousands(int(bytes)));
}

// Unknown codes give an empty name, so the texture cell still shows its byte count.
const char* TextureFormatName(int format)
{
    switch (format) {
    case 1: return "A8R8G8B8";
    case 2: return "A4R4G4B4";
    case 4: return "R5G6B5";
    case 8: return "Palette8";
    default: return "";
    }
}

// "<TD>label<BR>1,234</TD>", or a blank cell for nothing.
std::string SizeCell(const char* label, int64_t bytes)
{
    return bytes != 0 ? "<TD>" + std::string(label) + "<BR>" + Grouped(bytes) + "</TD>" : "<TD>&nbsp;</TD>";
}

std::string FlagCell(const char* label, bool set)
{
    return std::string("<TD>") + (set ? label : "&nbsp;") + "</TD>";
}

struct DumpEntry {
    MemoryImage* image;
    ImageDumpRow row;
};

// The order of cells here sets the table's columns. WriteTotals writes its own 14 cells to match,
// so a column added here needs one there too.
void WriteRow(std::ofstream& out, int number, const DumpEntry& entry)
{
    const MemoryImage& image = *entry.image;
    const ImageDumpRow& row = entry.row;
    out << "<TR>\n";
    out << FormatString("<TD><A HREF=img%04d.png><IMG SRC=thumb%04d.jpg WIDTH=%d HEIGHT=%d></A></TD>\n", number,
                        number, kThumbSize, kThumbSize);
    out << "<TD ALIGN=RIGHT>"
        << FormatString("%d x %d<BR>%s bytes", image.GetWidth(), image.GetHeight(), Grouped(row.Total()).c_str())
        << "</TD>\n";
    out << SizeCell("mBits", row.bits) << "\n";
    out << SizeCell("Palletized", row.palettized) << "\n";
    out << SizeCell("DDSurface", row.surface) << "\n";
    if (row.texture != 0)
        out << "<TD>Texture<BR>" << TextureFormatName(row.textureFormat) << "<BR>" << Grouped(row.texture) << "</TD>\n";
    else
        out << "<TD>&nbsp;</TD>\n";
    out << FlagCell("Volatile", image.mVolatile) << "\n";
    out << FlagCell("Forced", image.mForced) << "\n";
    out << FlagCell("HasAlpha", image.mHasAlpha) << "\n";
    out << FlagCell("HasTrans", image.mHasTrans) << "\n";
    out << SizeCell("NativeAlpha", row.nativeAlpha) << "\n";
    out << SizeCell("RLAlpha", row.rlAlpha) << "\n";
    out << SizeCell("RLAdditive", row.rlAdditive) << "\n";
    out << "<TD>" << (image.mFilePath.empty() ? "&nbsp;" : image.mFilePath) << "</TD>\n";
    out << "</TR>\n";
}

// The full picture and its thumbnail; pixel (x, y) of the thumbnail samples the source at
// the centre of its cell.
void WritePictures(MemoryImage& image, const std::string& folder, int number)
{
    int width = image.GetWidth();
    int height = image.GetHeight();
    if (width <= 0 || height <= 0)
        return;
    const uint32_t* source = image.GetPixels();
    if (!source)
        return;
    // ImageLib gets a pointer into this copy, not into the image's own pixels.
    std::vector<uint32_t> pixels(source, source + size_t(width) * size_t(height));

    std::vector<uint32_t> thumb(kThumbSize * kThumbSize);
    for (int y = 0; y < kThumbSize; ++y) {
        // The result stays below height, since y + 0.5 is less than 64. With a height of 100, row
        // 0 takes 50 / 64 = 0 and row 63 takes 6350 / 64 = 99; a source with fewer than 64 rows
        // has some of them repeated.
        int sourceY = int((y + 0.5) * height) / kThumbSize;
        for (int x = 0; x < kThumbSize; ++x) {
            int sourceX = int((x + 0.5) * width) / kThumbSize;
            thumb[y * kThumbSize + x] = pixels[size_t(sourceY) * size_t(width) + size_t(sourceX)];
        }
    }
    ImageLib::Image picture;
    picture.mWidth = kThumbSize;
    picture.mHeight = kThumbSize;
    picture.mBits = thumb.data();
    ImageLib::WriteJpegImage(folder + FormatString("thumb%04d.jpg", number), picture);
    // The same object now describes the full picture, so width, height and bits must change
    // together.
    picture.mWidth = width;
    picture.mHeight = height;
    picture.mBits = pixels.data();
    ImageLib::WritePngImage(folder + FormatString("img%04d.png", number), picture);
    picture.mBits = nullptr; // lent, not owned
}

void WriteTotals(std::ofstream& out, const std::vector<DumpEntry>& entries)
{
    ImageDumpRow sum;
    int64_t total = 0;
    for (const DumpEntry& entry : entries) {
        total += entry.row.Total();
        sum.bits += entry.row.bits;
        sum.palettized += entry.row.palettized;
        sum.surface += entry.row.surface;
        sum.texture += entry.row.texture;
        sum.nativeAlpha += entry.row.nativeAlpha;
        sum.rlAlpha += entry.row.rlAlpha;
        sum.rlAdditive += entry.row.rlAdditive;
    }
    auto cell = [&](int64_t value) { out << "<TD>" << Grouped(value) << "</TD>\n"; };
    // The label stands under the picture column, and the grand total that follows it under the
    // dimensions column.
    out << "<TD>Totals</TD>\n";
    for (int64_t value : {total, sum.bits, sum.palettized, sum.surface, sum.texture})
        cell(value);
    // Blank cells under the four flag columns, which have nothing to add up.
    for (int i = 0; i < 4; ++i)
        out << "<TD>&nbsp;</TD>\n";
    for (int64_t value : {sum.nativeAlpha, sum.rlAlpha, sum.rlAdditive})
        cell(value);
    out << "<TD>&nbsp;</TD>\n";
}

} // namespace

ImageDumpRow MeasureImage(const MemoryImage& image)
{
    // Widening one factor first makes the product 64-bit. An image of 256 x 128 has 32768 pixels,
    // so it counts 131072 bytes for mBits, or 33792 bytes palettized.
    int64_t pixels = int64_t(image.GetWidth()) * image.GetHeight();
    ImageDumpRow row;
    row.bits = image.mBits ? pixels * 4 : 0;
    row.palettized = image.mPaletteColors ? pixels + 1024 : 0;
    if (image.mNativeAlpha)
        row.nativeAlpha = image.mPaletteColors ? 1024 : pixels * 4;
    row.rlAlpha = image.mRLAlpha ? pixels : 0;
    row.rlAdditive = image.mRLAdditive ? pixels : 0;
    return row;
}

void DumpImages(const std::vector<MemoryImage*>& images, const DisplayBytes& displayBytes)
{
    std::string folder = GetUserDataFolder() + "_dump";
    // Without this, pictures of an earlier dump with more images would stay beside the new page.
    DeleteDirectoryTree(folder);
    MakeAllDirectories(folder);
    folder += "/";

    std::vector<DumpEntry> entries;
    for (MemoryImage* image : images) {
        DumpEntry entry{image, MeasureImage(*image)};
        // Has to run before the sort, which orders by totals that include the surface and texture
        // bytes.
        if (displayBytes)
            displayBytes(*image, entry.row);
        entries.push_back(entry);
    }
    // The stable sort leaves images of equal total in the order they were passed in.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const DumpEntry& a, const DumpEntry& b) { return a.row.Total() > b.row.Total(); });
    // Summed ahead because the page prints the total above the table, before WriteTotals runs.
    int64_t total = 0;
    for (const DumpEntry& entry : entries)
        total += entry.row.Total();

    std::ofstream out(folder + "imagelist.html", std::ios::trunc);
    std::time_t now = std::time(nullptr);
    out << "<HTML><BODY BGCOLOR=EEEEFF><CENTER><FONT SIZE=+2><B>" << std::asctime(std::localtime(&now))
        << "</B></FONT><BR>\n";
    out << "Total Image Allocation: " << Grouped(total) << " bytes<BR>"
        << "<TABLE BORDER=1 CELLSPACING=0 CELLPADDING=4>";
    for (size_t n = 0; n < entries.size(); ++n) {
        WriteRow(out, int(n), entries[n]);
        WritePictures(*entries[n].image, folder, int(n));
    }
    WriteTotals(out, entries);
    out << "</TABLE></CENTER></BODY></HTML>\n";
}

} // namespace Mivo
