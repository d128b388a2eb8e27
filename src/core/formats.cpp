/*
 * Holds the output format table, a lazily built input table that maps each accepted extension to a
 * format key, and the lists of formats now offered. Queries look formats up by exact key or
 * extension. They check and choose bit depths from a record's comma-separated BppList, and turn a
 * format's output settings into the number handed to the saver. CreateFormatLists must run before
 * the lists are read, since IsValidOutputFormat, BuildAcceptedExtensions and the config writer
 * read them.
 */
#include "core/formats.h"

#include <charconv>

#include "core/setting_values.h"
#include "core/settings.h"
#include "core/settings_table.h"
#include "core/text.h"

namespace tarvik {

// The enabled formats, filled by CreateFormatLists; the functions below decide what is offered
// from these lists, not from the tables.
std::vector<std::string> InputFormats;
std::vector<std::string> OutputFormats;

namespace {

// FreeImage ids and flag values, spelled as numbers so that core needs no
// FreeImage header.
const std::vector<FormatRecord> kOutputTable = {
    {0, "bmp", "Windows or OS/2 Bitmap", "1,4,8,16,24,32"},
    {29, "exr", "ILM OpenEXR", "96"},
    {25, "gif", "Graphics Interchange Format", "8"},
    {26, "hdr", "High Dynamic Range Image", "96"},
    {1, "ico", "Windows Icon", "1,4,8,16,24,32"},
    {30, "j2k", "JPEG-2000 Codestream", "8,24,32,48"},
    {3, "jng", "JPEG Network Graphics", "24,32"},
    {31, "jp2", "JPEG-2000 File Format", "8,24,32,48"},
    {2, "jpg", "JPEG File Format", "8,24"},
    {36, "jxr", "JPEG XR Image Format", "1,8,16,24,32,48,96"},
    {7, "pbm", "Portable Bitmap", "1"},
    {32, "pfm", "Portable Floatmap", "96"},
    {11, "pgm", "Portable Greymap", "8"},
    {13, "png", "Portable Network Graphics", "1,4,8,24,32,48"},
    {14, "ppm", "Portable Pixelmap", "24,48"},
    {17, "tga", "Truevision Targa", "8,16,24,32"},
    {18, "tiff", "Tagged Image File Format", "1,4,8,24,32,48,96"},
    {19, "wbmp", "Wireless Bitmap", "1"},
    {35, "webp", "Google WebP Image Format", "24,32"},
    {23, "xpm", "X11 Pixmap Format", "24"},
};

InputFormatRow In(std::string_view ext, std::string_view key, std::string_view description) {
    // Input rows carry id 0 and an empty BppList; only the key and the description set them apart.
    return {ext, {0, key, description, {}}};
}

std::vector<InputFormatRow> MakeInputTable() {
    std::vector<InputFormatRow> t = {
        In("bmp", "bmp", "Windows or OS/2 Bitmap"),
        In("rle", "bmp", "Windows or OS/2 Bitmap"),
        In("dib", "bmp", "Windows or OS/2 Bitmap"),
        In("dds", "dds", "DirectDraw Surface File"),
        In("emf", "emf", "Enhanced Metafile Format"),
        In("emz", "emf", "Enhanced Metafile Format"),
        In("gif", "gif", "GIF File"),
        In("hdr", "hdr", "High Dynamic Range File"),
        In("hdri", "hdr", "High Dynamic Range File"),
        In("ico", "ico", "Windows Icon"),
        In("jpg", "jpg", "JPEG File"),
        In("jpeg", "jpg", "JPEG File"),
        In("jpe", "jpg", "JPEG File"),
        In("jif", "jpg", "JPEG File"),
        In("pcd", "pcd", "Kodak PhotoCD File"),
        In("pcd1", "pcd", "Kodak PhotoCD File"),
        In("pcds", "pcd", "Kodak PhotoCD File"),
        In("ppcd", "pcd", "Kodak PhotoCD File"),
        In("pcx", "pcx", "ZSoft Paintbrush File"),
        In("pic", "pic", "Macintosh PICT"),
        In("pict", "pic", "Macintosh PICT"),
        In("pct", "pic", "Macintosh PICT"),
        In("png", "png", "Portable Network Graphics"),
        In("psd", "psd", "Adobe Photoshop File"),
        In("tga", "tga", "Truevision Targa"),
        In("targa", "tga", "Truevision Targa"),
        In("tiff", "tiff", "Tagged Image File Format"),
        In("tif", "tiff", "Tagged Image File Format"),
        In("wmf", "wmf", "Windows Metafile Format"),
        In("wmz", "wmf", "Windows Metafile Format"),
        In("apm", "wmf", "Aldus Placeable Metafile"),
    };
    struct Raw {
        std::string_view Extensions;
        std::string_view Description;
    };
    const Raw raws[] = {
        {"raw raw1 raw2", "Camera RAW Image"},
        {"3fr", "Hasselblad Camera RAW Image"},
        {"arw sr2 srf", "Sony Camera RAW Image"},
        {"bay", "Casio Camera RAW Image"},
        {"bmq", "NuCore RAW Image"},
        {"cap iiq eip", "Phase One Camera RAW Image"},
        {"cine", "Phantom RAW Image"},
        {"cr2 crw", "Canon Camera RAW Image"},
        {"cs1", "Capture Shop RAW Image"},
        {"dc2 dcr drf dsc k25 kc2 kdc dcs", "Kodak Camera RAW Image"},
        {"dng", "Adobe Digital Negative Image"},
        {"erf", "Epson Camera RAW Image"},
        {"fff", "Imacon Camera RAW Image"},
        {"ia sti", "Sinar RAW Image"},
        {"mdc mrw", "Minolta Camera RAW Image"},
        {"mef mos", "Mamiya Camera RAW Image"},
        {"nef nrw", "Nikon Camera RAW Image"},
        {"orf", "Olympus Camera RAW Image"},
        {"pef ptx", "Pentax Camera RAW Image"},
        {"pxn", "Logitech Camera RAW Image"},
        {"qtk", "Apple Quicktake Camera RAW Image"},
        {"raf", "Fuji Camera RAW Image"},
        {"rdc", "Digital Foto Maker RAW Image"},
        {"rw2", "Panasonic Camera RAW Image"},
        {"rwz", "Rawzor Camera RAW Image"},
        {"x3f", "Sigma Camera RAW Image"},
        {"ari", "ARRI RAW Image"},
        {"r3d", "RED RAW Image"},
        {"rwl", "Leica Camera RAW Image"},
    };
    // Each space-separated extension becomes its own row with key "raw"; for example, "cr2 crw"
    // gives two rows sharing one description.
    for (const Raw& r : raws) {
        std::string_view rest = r.Extensions;
        while (!rest.empty()) {
            const std::size_t blank = rest.find(' ');
            t.push_back(In(rest.substr(0, blank), "raw", r.Description));
            // The last extension has no blank after it, so npos ends the loop.
            rest = blank == std::string_view::npos ? std::string_view{} : rest.substr(blank + 1);
        }
    }
    return t;
}

// Calls fn with each depth of a BppList, left to right, until fn returns true.
template <class Fn>
bool ForEachBpp(std::string_view list, Fn fn) {
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view field = list.substr(0, comma);
        int bpp = 0;
        // A field that does not parse leaves bpp at 0.
        std::from_chars(field.data(), field.data() + field.size(), bpp);
        if (fn(bpp)) {
            return true;
        }
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    }
    return false;
}

// Maps a setting's index to one of the listed flag values; an index outside the list, negative or
// too large, gives 0.
int Pick(int value, std::initializer_list<int> flags) {
    if (value < 0 || value >= static_cast<int>(flags.size())) {
        return 0;
    }
    return *(flags.begin() + value);
}

}  // namespace

void CreateFormatLists() {
    // Replaces any earlier lists; as written, only jpg input and bmp output are offered.
    InputFormats = {"jpg"};
    OutputFormats = {"bmp"};
}

const std::vector<FormatRecord>& OutputFormatTable() {
    return kOutputTable;
}

const std::vector<InputFormatRow>& InputFormatTable() {
    // Built once, on the first call; later calls return the same table.
    static const std::vector<InputFormatRow> table = MakeInputTable();
    return table;
}

const FormatRecord* OutputFormatRecord(std::string_view key) {
    for (const FormatRecord& r : kOutputTable) {
        if (r.Key == key) {
            return &r;
        }
    }
    return nullptr;
}

const FormatRecord* InputFormatRecord(std::string_view extension) {
    for (const InputFormatRow& r : InputFormatTable()) {
        // Compares exactly against the lower-case table, and the first row with that extension
        // wins.
        if (r.Extension == extension) {
            return &r.Record;
        }
    }
    return nullptr;
}

bool IsValidOutputFormat(std::string_view key) {
    // Checks the enabled list, so a format that is in the table but not enabled is refused.
    for (const std::string& f : OutputFormats) {
        if (f == key) {
            return true;
        }
    }
    return false;
}

bool IsValidOutputBpp(std::string_view key, int bpp) {
    // 0 is accepted for any key, even one not in the table.
    if (bpp == 0) {
        return true;
    }
    const FormatRecord* r = OutputFormatRecord(key);
    return r != nullptr && ForEachBpp(r->BppList, [&](int b) { return b == bpp; });
}

// Picks the first depth in the list at least as deep as the source, else the last one listed.
// Example: jpg "8,24" with a 16-bit source gives 24; with a 32-bit source none is deep enough, so
// the last, 24, is returned. An unknown key gives 0.
int AutoOutputBpp(std::string_view key, int sourceBpp) {
    const FormatRecord* r = OutputFormatRecord(key);
    if (r == nullptr) {
        return 0;
    }
    int last = 0;
    int chosen = 0;
    ForEachBpp(r->BppList, [&](int b) {
        last = b;
        if (b >= sourceBpp) {
            chosen = b;
            return true;
        }
        return false;
    });
    return chosen != 0 ? chosen : last;
}

int OutputSaveFlags(std::string_view key, const OutputSettings& o) {
    if (key == "bmp") {
        return Pick(o.BmpCompression, {0, 1});
    }
    if (key == "exr") {
        return Pick(o.ExrCompression, {0x0002, 0x0004, 0x0008, 0x0010, 0x0020});
    }
    if (key == "jpg") {
        // JpgQuality goes in as a plain number, ORed beside the chroma and save-as flags.
        return o.JpgQuality | Pick(o.JpgChroma, {0x10000, 0x8000, 0x4000, 0x1000}) |
               Pick(o.JpgSaveAs, {0, 0x40000, 0x20000, 0x2000});
    }
    if (key == "jxr") {
        // jxr ignores the output settings and always gets 100.
        return 100;
    }
    if (key == "png") {
        // Compression index 0 gives 0x0100, and indexes 1 to 3 give 1, 6 or 9; interlacing adds
        // 0x0200.
        return Pick(o.PngCompression, {0x0100, 1, 6, 9}) | (o.PngInterlaced != 0 ? 0x0200 : 0);
    }
    if (key == "tga") {
        return Pick(o.TgaCompression, {0, 2});
    }
    if (key == "tiff") {
        return Pick(o.TiffCompression,
                    {0x0800, 0x1000, 0x2000, 0x0100, 0x0200, 0x0400, 0x4000, 0x8000, 0x10000}) |
               (ValueOf<ColorModel>(o.TiffColorModel) == ColorModel::Cmyk ? 0x0001 : 0);
    }
    if (key == "webp") {
        // Quality 100 is sent as the flag 0x0100 instead of the number.
        return o.WebpQuality == 100 ? 0x0100 : o.WebpQuality;
    }
    // Formats with no settings handled here, such as gif or pbm, get 0.
    return 0;
}

int OutputBppSetting(std::string_view key, const SettingsRecord& settings) {
    // The setting key is the upper-cased format key plus " BPP", so "png" gives "PNG BPP"; when no
    // such row exists the result is 0.
    const SettingRow* row = FindSetting("Output", UpperAscii(key) + " BPP");
    return row == nullptr ? 0 : static_cast<int>(FieldNumber(row->Field, settings));
}

std::vector<std::string> BuildAcceptedExtensions() {
    std::vector<std::string> out;
    // Extensions follow the enabled list's order, each format's in table order; with jpg enabled
    // this gives jpg, jpeg, jpe, jif.
    for (const std::string& format : InputFormats) {
        for (const InputFormatRow& r : InputFormatTable()) {
            if (r.Record.Key == format) {
                out.emplace_back(r.Extension);
            }
        }
    }
    return out;
}

}  // namespace tarvik
