/*
 * Holds the fixed table that ties each configuration group and key to a field of SettingsRecord,
 * and provides typed read and write helpers for those fields. Each row carries the field accessor,
 * default text, and optionally a command-line option, reader kind, keyword set, numeric range, a
 * side field with the value it receives, and a debug label. Callers get rows through SettingRows
 * or FindSetting and pass a row's FieldRef to FieldText, FieldNumber, SetFieldText or
 * SetFieldNumber. Those helpers use std::visit to pick the held accessor and convert between text,
 * double and the field's own type. InRange then checks a row's current value against its bounds,
 * and the table itself is never modified.
 */
#include "core/settings_table.h"

#include <array>
#include <cmath>

#include "core/keywords.h"
#include "core/text.h"

namespace tarvik {
namespace {

// F is a short alias for TARVIK_FIELD that keeps each row's .Field and .SideField entries compact.
// It is #undef'd right after the table, so the one-letter name is visible only to the rows.
#define F TARVIK_FIELD
// These are short aliases for the Reader enumerators used in .ValueReader. Reader::Float is
// written out in full at its single use, the gamma row.
constexpr Reader KW = Reader::Keyword;
// Rows using this reader include the BPP, size, offset, opacity and frame-width settings.
constexpr Reader INT = Reader::Integer;
// Rows using this reader include colors, font names, watermark text, the watermark image and the
// filename mask.
constexpr Reader TXT = Reader::Text;
// Rows using this reader include on/off command-line options such as the flips, invert and
// greyscale. The "--no-subfolders" row pairs it with .FlagValue = 0.
constexpr Reader FLG = Reader::Switch;

// Rows are in config-file order: groups, then keys within each group.
// The table is laid out by hand, one row per setting.
// clang-format off
const SettingRow kRows[] = {
    // [General]
    {.Group = "General", .Key = "CFG", .Field = F(General.Cfg), .Default = "18", .ReadDefault = "0",
     .Traits = kWriteDefault},
    {.Group = "General", .Key = "Language", .Field = F(General.Language), .Default = "en",
     .Traits = kKeepBlanks},
    {.Group = "General", .Key = "Update Range", .Field = F(General.UpdateRange), .Default = "2",
     .Keywords = kKwUpdateRange,
     .Range = {0, 5}},
    {.Group = "General", .Key = "Update Date", .Field = F(General.UpdateDate), .Default = kDefaultNow},
    {.Group = "General", .Key = "Save Window Position", .Field = F(General.SaveWindowPosition),
     .Default = "1"},

    // [Window]: the group line is always written, its keys only on request.
    {.Group = "Window", .Key = "IsMaximized", .Field = F(Window.IsMaximized), .Default = "0",
     .Traits = kWindowGeometry},
    {.Group = "Window", .Key = "Width", .Field = F(Window.Width), .Default = "510",
     .Traits = kWindowGeometry},
    {.Group = "Window", .Key = "Height", .Field = F(Window.Height), .Default = "260",
     .Traits = kWindowGeometry},
    {.Group = "Window", .Key = "X", .Field = F(Window.X), .Default = kDefaultCentreX, .ReadDefault = "100",
     .Traits = kWindowGeometry},
    {.Group = "Window", .Key = "Y", .Field = F(Window.Y), .Default = kDefaultCentreY, .ReadDefault = "100",
     .Traits = kWindowGeometry},

    // [Interface]
    {.Group = "Interface", .Key = "UI Theme", .Field = F(Interface.UiTheme), .Default = "handdrawn",
     .Traits = kKeepBlanks},
    {.Group = "Interface", .Key = "UI Size", .Field = F(Interface.UiSize), .Default = "2",
     .Keywords = kKwUiSize,
     .Range = {0, 2}},

    // [Input]
    {.Group = "Input", .Key = "Format", .Field = F(Input.Format), .Default = kDefaultFirstInputFormat,
     .Traits = kKeepBlanks},
    {.Group = "Input", .Key = "DDS Load As", .Field = F(Input.DdsLoadAs), .Default = "0",
     .Format = "dds", .Option = "--dds-load-as", .ValueReader = KW, .Keywords = kKwDdsLoad},
    {.Group = "Input", .Key = "GIF Frame Loading", .Field = F(Input.GifFrameLoading), .Default = "0",
     .Format = "gif", .Option = "--gif-frame-loading", .ValueReader = KW,
     .Keywords = kKwFrameLoading},
    {.Group = "Input", .Key = "ICO Frame Loading", .Field = F(Input.IcoFrameLoading), .Default = "0",
     .Format = "ico", .Option = "--ico-frame-loading", .ValueReader = KW,
     .Keywords = kKwFrameLoading},
    {.Group = "Input", .Key = "PSD Color Model", .Field = F(Input.PsdColorModel), .Default = "0",
     .Format = "psd", .Option = "--psd-color-model", .ValueReader = KW, .Keywords = kKwColorModel},
    {.Group = "Input", .Key = "RAW Load As", .Field = F(Input.RawLoadAs), .Default = "0",
     .Format = "raw", .Option = "--raw-load-as", .ValueReader = KW, .Keywords = kKwRawLoad},
    {.Group = "Input", .Key = "RAW Header Size", .Field = F(Input.RawHeaderSize), .Default = "0",
     .Format = "raw", .Option = "--raw-header-size", .ValueReader = INT},
    {.Group = "Input", .Key = "RAW Image Width", .Field = F(Input.RawImageWidth), .Default = "0",
     .Format = "raw", .Option = "--raw-width", .ValueReader = INT},
    {.Group = "Input", .Key = "RAW Image Height", .Field = F(Input.RawImageHeight), .Default = "0",
     .Format = "raw", .Option = "--raw-height", .ValueReader = INT},
    {.Group = "Input", .Key = "RAW Tone Mapping", .Field = F(Input.RawToneMapping), .Default = "2",
     .Format = "raw", .Option = "--raw-tone-mapping", .ValueReader = KW,
     .Keywords = kKwToneMapping},
    {.Group = "Input", .Key = "TIFF Frame Loading", .Field = F(Input.TiffFrameLoading), .Default = "0",
     .Format = "tiff", .Option = "--tiff-frame-loading", .ValueReader = KW,
     .Keywords = kKwFrameLoading},

    // [Output]
    {.Group = "Output", .Key = "Format", .Field = F(Output.Format),
     .Default = kDefaultFirstOutputFormat, .Traits = kKeepBlanks},
    {.Group = "Output", .Key = "BMP BPP", .Field = F(Output.BmpBpp), .Default = "0", .Format = "bmp",
     .Option = "--bmp-bpp", .ValueReader = INT,
     .Debug = "BMP BPP"},
    {.Group = "Output", .Key = "BMP Compression", .Field = F(Output.BmpCompression), .Default = "0",
     .Format = "bmp", .Option = "--bmp-compression", .ValueReader = KW, .Keywords = kKwCompression,
     .Debug = "BMP Compression"},
    {.Group = "Output", .Key = "BMP Color Table", .Field = F(Output.BmpColorTable), .Default = "0",
     .Format = "bmp", .Option = "--bmp-color-table", .ValueReader = KW, .Keywords = kKwColorTable,
     .Debug = "BMP Color Table"},
    {.Group = "Output", .Key = "DDS BPP", .Field = F(Output.DdsBpp), .Default = "0", .Format = "dds",
     .Option = "--dds-bpp", .ValueReader = INT},
    {.Group = "Output", .Key = "EXR BPP", .Field = F(Output.ExrBpp), .Default = "0", .Format = "exr",
     .Option = "--exr-bpp", .ValueReader = INT},
    {.Group = "Output", .Key = "EXR Compression", .Field = F(Output.ExrCompression), .Default = "0",
     .Format = "exr", .Option = "--exr-compression", .ValueReader = KW, .Keywords = kKwCompression},
    {.Group = "Output", .Key = "GIF BPP", .Field = F(Output.GifBpp), .Default = "0", .Format = "gif",
     .Option = "--gif-bpp", .ValueReader = INT},
    {.Group = "Output", .Key = "HDR BPP", .Field = F(Output.HdrBpp), .Default = "0", .Format = "hdr",
     .Option = "--hdr-bpp", .ValueReader = INT},
    {.Group = "Output", .Key = "ICO BPP", .Field = F(Output.IcoBpp), .Default = "0", .Format = "ico",
     .Option = "--ico-bpp", .ValueReader = INT},
    {.Group = "Output", .Key = "J2K BPP", .Field = F(Output.J2kBpp), .Default = "0", .Format = "j2k",
     .Option = "--j2k-bpp", .ValueReader = INT},
    {.Group = "Output", .Key = "JNG BPP", .Field = F(Output.JngBpp), .Default = "0", .Format = "jng",
     .Option = "--jng-bpp", .ValueReader = INT},
    {.Group = "Output", .Key = "JP2 BPP", .Field = F(Output.Jp2Bpp), .Default = "0", .Format = "jp2",
     .Option = "--jp2-bpp", .ValueReader = INT},
    {.Group = "Output", .Key = "JPG BPP", .Field = F(Output.JpgBpp), .Default = "0", .Format = "jpg",
     .Option = "--jpg-bpp", .ValueReader = INT},
    {.Group = "Output", .Key = "JPG Quality", .Field = F(Output.JpgQuality), .Default = "95",
     .Format = "jpg", .Option = "--jpg-quality", .ValueReader = INT,
     .Range = {1, 100}},
    {.Group = "Output", .Key = "JPG Chroma", .Field = F(Output.JpgChroma), .Default = "0",
     .Format = "jpg", .Option = "--jpg-chroma", .ValueReader = KW, .Keywords = kKwChroma},
    {.Group = "Output", .Key = "JPG Save As", .Field = F(Output.JpgSaveAs), .Default = "0",
     .Format = "jpg", .Option = "--jpg-save-as", .ValueReader = KW, .Keywords = kKwJpgSaveAs},
    {.Group = "Output", .Key = "JXR BPP", .Field = F(Output.JxrBpp), .Default = "0", .Format = "jxr",
     .Option = "--jxr-bpp", .ValueReader = INT},
    {.Group = "Output", .Key = "PBM BPP", .Field = F(Output.PbmBpp), .Default = "0", .Format = "pbm",
     .Option = "--pbm-bpp", .ValueReader = INT},
    {.Group = "Output", .Key = "PCX BPP", .Field = F(Output.PcxBpp), .Default = "0", .Format = "pcx",
     .Option = "--pcx-bpp", .ValueReader = INT},
    {.Group = "Output", .Key = "PFM BPP", .Field = F(Output.PfmBpp), .Default = "0", .Format = "pfm",
     .Option = "--pfm-bpp", .ValueReader = INT},
    {.Group = "Output", .Key = "PGM BPP", .Field = F(Output.PgmBpp), .Default = "0", .Format = "pgm",
     .Option = "--pgm-bpp", .ValueReader = INT},
    {.Group = "Output", .Key = "PNG BPP", .Field = F(Output.PngBpp), .Default = "0", .Format = "png",
     .Option = "--png-bpp", .ValueReader = INT},
    {.Group = "Output", .Key = "PNG Compression", .Field = F(Output.PngCompression), .Default = "0",
     .Format = "png", .Option = "--png-compression", .ValueReader = KW, .Keywords = kKwCompression},
    {.Group = "Output", .Key = "PNG Interlaced", .Field = F(Output.PngInterlaced), .Default = "0",
     .Format = "png", .Option = "--png-interlaced", .ValueReader = FLG},
    {.Group = "Output", .Key = "PPM BPP", .Field = F(Output.PpmBpp), .Default = "0", .Format = "ppm",
     .Option = "--ppm-bpp", .ValueReader = INT},
    {.Group = "Output", .Key = "PSD BPP", .Field = F(Output.PsdBpp), .Default = "0", .Format = "psd",
     .Option = "--psd-bpp", .ValueReader = INT},
    {.Group = "Output", .Key = "TGA BPP", .Field = F(Output.TgaBpp), .Default = "0", .Format = "tga",
     .Option = "--tga-bpp", .ValueReader = INT},
    {.Group = "Output", .Key = "TGA Compression", .Field = F(Output.TgaCompression), .Default = "0",
     .Format = "tga", .Option = "--tga-compression", .ValueReader = KW, .Keywords = kKwCompression},
    {.Group = "Output", .Key = "TIFF BPP", .Field = F(Output.TiffBpp), .Default = "0", .Format = "tiff",
     .Option = "--tiff-bpp", .ValueReader = INT},
    {.Group = "Output", .Key = "TIFF Compression", .Field = F(Output.TiffCompression), .Default = "0",
     .Format = "tiff", .Option = "--tiff-compression", .ValueReader = KW,
     .Keywords = kKwCompression},
    {.Group = "Output", .Key = "TIFF Color Model", .Field = F(Output.TiffColorModel), .Default = "0",
     .Format = "tiff", .Option = "--tiff-color-model", .ValueReader = KW, .Keywords = kKwColorModel},
    {.Group = "Output", .Key = "WBMP BPP", .Field = F(Output.WbmpBpp), .Default = "0", .Format = "wbmp",
     .Option = "--wbmp-bpp", .ValueReader = INT},
    {.Group = "Output", .Key = "WEBP BPP", .Field = F(Output.WebpBpp), .Default = "0", .Format = "webp",
     .Option = "--webp-bpp", .ValueReader = INT},
    {.Group = "Output", .Key = "WEBP Quality", .Field = F(Output.WebpQuality), .Default = "100",
     .Format = "webp", .Option = "--webp-quality", .ValueReader = INT,
     .Range = {1, 100}},
    {.Group = "Output", .Key = "XPM BPP", .Field = F(Output.XpmBpp), .Default = "0", .Format = "xpm",
     .Option = "--xpm-bpp", .ValueReader = INT},

    // [Transform]
    {.Group = "Transform", .Key = "Do Image Rotation", .Field = F(Transform.DoImageRotation),
     .Default = "0"},
    {.Group = "Transform", .Key = "Image Rotation Type", .Field = F(Transform.ImageRotationType),
     .Default = "0", .Option = "--rotation-type", .ValueReader = KW, .Keywords = kKwRotationType,
     .Debug = "Image Rotation Type"},
    {.Group = "Transform", .Key = "Image Rotation", .Field = F(Transform.ImageRotation), .Default = "0",
     .Option = "--rotation", .ValueReader = INT, .SideField = F(Transform.DoImageRotation),
     .SideValue = 1,
     .Debug = "Image Rotation",
     .Range = {0, 360}},
    {.Group = "Transform", .Key = "Image Rotation Back Color",
     .Field = F(Transform.ImageRotationBackColor), .Default = "000000",
     .Option = "--rotation-back-color", .ValueReader = TXT,
     .Debug = "Image Rotation Back Color"},
    {.Group = "Transform", .Key = "Do Image Resize", .Field = F(Transform.DoImageResize),
     .Default = "0"},
    {.Group = "Transform", .Key = "Image Width", .Field = F(Transform.ImageWidth), .Default = "0",
     .Option = "--width", .ValueReader = INT, .SideField = F(Transform.DoImageResize), .SideValue = 1},
    {.Group = "Transform", .Key = "Image Width Unit", .Field = F(Transform.ImageWidthUnit),
     .Default = "0", .Option = "--width-unit", .ValueReader = KW, .Keywords = kKwSizeUnit},
    {.Group = "Transform", .Key = "Image Height", .Field = F(Transform.ImageHeight), .Default = "0",
     .Option = "--height", .ValueReader = INT, .SideField = F(Transform.DoImageResize), .SideValue = 1},
    {.Group = "Transform", .Key = "Image Height Unit", .Field = F(Transform.ImageHeightUnit),
     .Default = "0", .Option = "--height-unit", .ValueReader = KW, .Keywords = kKwSizeUnit},
    {.Group = "Transform", .Key = "Keep Aspect Ratio", .Field = F(Transform.KeepAspectRatio),
     .Default = "1", .CliDefault = "0", .Option = "--keep-aspect-ratio", .ValueReader = FLG,
     .Debug = "Keep Aspect Ratio"},
    {.Group = "Transform", .Key = "Image Resize Type", .Field = F(Transform.ImageResizeType),
     .Default = "0", .Option = "--resize-type", .ValueReader = KW, .Keywords = kKwResizeType,
     .Debug = "Image Resize Type"},
    {.Group = "Transform", .Key = "Image Resize Algorithm",
     .Field = F(Transform.ImageResizeAlgorithm), .Default = "3", .Option = "--resize-algorithm",
     .ValueReader = KW, .Keywords = kKwResizeAlgorithm,
     .Debug = "Image Resize Algorithm"},
    {.Group = "Transform", .Key = "Do Image Flip Horizontal",
     .Field = F(Transform.DoImageFlipHorizontal), .Default = "0", .Option = "--flip-horizontal",
     .ValueReader = FLG,
     .Debug = "Flip Horizontal"},
    {.Group = "Transform", .Key = "Do Image Flip Vertical",
     .Field = F(Transform.DoImageFlipVertical), .Default = "0", .Option = "--flip-vertical",
     .ValueReader = FLG,
     .Debug = "Flip Vertical"},

    // [Adjustment]
    {.Group = "Adjustment", .Key = "Do Image Color Correction",
     .Field = F(Adjustment.DoImageColorCorrection), .Default = "0"},
    {.Group = "Adjustment", .Key = "Image Brightness", .Field = F(Adjustment.ImageBrightness),
     .Default = "0", .Option = "--brightness", .ValueReader = INT,
     .SideField = F(Adjustment.DoImageColorCorrection), .SideValue = 1,
     .Debug = "Brightness",
     .Range = {-100, 100}},
    {.Group = "Adjustment", .Key = "Image Contrast", .Field = F(Adjustment.ImageContrast),
     .Default = "0", .Option = "--contrast", .ValueReader = INT,
     .SideField = F(Adjustment.DoImageColorCorrection), .SideValue = 1,
     .Debug = "Contrast",
     .Range = {-100, 100}},
    {.Group = "Adjustment", .Key = "Image Gamma", .Field = F(Adjustment.ImageGamma),
     .Default = "1.000000", .Option = "--gamma", .ValueReader = Reader::Float,
     .SideField = F(Adjustment.DoImageColorCorrection), .SideValue = 1,
     .Debug = "Gamma",
     .Range = {0.01, 9.99}},
    {.Group = "Adjustment", .Key = "Image Invert", .Field = F(Adjustment.ImageInvert), .Default = "0",
     .Option = "--invert", .ValueReader = FLG, .SideField = F(Adjustment.DoImageColorCorrection),
     .SideValue = 1,
     .Debug = "Invert"},
    {.Group = "Adjustment", .Key = "Do Image Greyscale", .Field = F(Adjustment.DoImageGreyscale),
     .Default = "0", .Option = "--greyscale", .ValueReader = FLG,
     .Debug = "Greyscale"},
    {.Group = "Adjustment", .Key = "Do Image Threshold", .Field = F(Adjustment.DoImageThreshold),
     .Default = "0"},
    {.Group = "Adjustment", .Key = "Image Threshold", .Field = F(Adjustment.ImageThreshold),
     .Default = "0", .Option = "--threshold", .ValueReader = INT,
     .SideField = F(Adjustment.DoImageThreshold), .SideValue = 1,
     .Debug = "Image Threshold",
     .Range = {0, 255}},

    // [Frame]
    {.Group = "Frame", .Key = "Do Frame", .Field = F(Frame.DoFrame), .Default = "0",
     .Keywords = kKwFrameType,
     .Debug = "Frame"},
    {.Group = "Frame", .Key = "Solid Left", .Field = F(Frame.SolidLeft), .Default = "0",
     .Option = "--fr-solid-left", .ValueReader = INT, .SideField = F(Frame.DoFrame), .SideValue = 1,
     .Debug = "Frame left"},
    {.Group = "Frame", .Key = "Solid Right", .Field = F(Frame.SolidRight), .Default = "0",
     .Option = "--fr-solid-right", .ValueReader = INT, .SideField = F(Frame.DoFrame), .SideValue = 1,
     .Debug = "Frame right"},
    {.Group = "Frame", .Key = "Solid Top", .Field = F(Frame.SolidTop), .Default = "0",
     .Option = "--fr-solid-top", .ValueReader = INT, .SideField = F(Frame.DoFrame), .SideValue = 1,
     .Debug = "Frame top"},
    {.Group = "Frame", .Key = "Solid Bottom", .Field = F(Frame.SolidBottom), .Default = "0",
     .Option = "--fr-solid-bottom", .ValueReader = INT, .SideField = F(Frame.DoFrame), .SideValue = 1,
     .Debug = "Frame bottom"},
    {.Group = "Frame", .Key = "Solid Left Color", .Field = F(Frame.SolidLeftColor),
     .Default = "000000", .Option = "--fr-solid-left-color", .ValueReader = TXT,
     .Debug = "Frame left color"},
    {.Group = "Frame", .Key = "Solid Right Color", .Field = F(Frame.SolidRightColor),
     .Default = "000000", .Option = "--fr-solid-right-color", .ValueReader = TXT,
     .Debug = "Frame right color"},
    {.Group = "Frame", .Key = "Solid Top Color", .Field = F(Frame.SolidTopColor), .Default = "000000",
     .Option = "--fr-solid-top-color", .ValueReader = TXT,
     .Debug = "Frame top color"},
    {.Group = "Frame", .Key = "Solid Bottom Color", .Field = F(Frame.SolidBottomColor),
     .Default = "000000", .Option = "--fr-solid-bottom-color", .ValueReader = TXT,
     .Debug = "Frame bottom color"},
    // The profile spells this key differently from the command line.
    {.Group = "Frame", .Key = "Solid Opacity", .Field = F(Frame.SolidOpacity), .Default = "255",
     .Option = "--fr-solid-opacity", .ValueReader = INT, .ProfileKey = "--wm-solid-opacity",
     .Debug = "Frame opacity",
     .Range = {1, 255}},

    // [Watermark]
    {.Group = "Watermark", .Key = "Do Watermark", .Field = F(Watermark.DoWatermark), .Default = "0",
     .Keywords = kKwWatermarkType,
     .Debug = "Watermark"},
    {.Group = "Watermark", .Key = "Text", .Field = F(Watermark.Text),
     .Default = "Converted by Quorvane JPG to BMP", .Option = "--wm-text", .ValueReader = TXT,
     .SideField = F(Watermark.DoWatermark), .SideValue = 1,
     .Debug = "Watermark text"},
    {.Group = "Watermark", .Key = "Fonts", .Field = F(Watermark.Fonts),
     .Default = "Arial,Tahoma,Verdana"},
    {.Group = "Watermark", .Key = "Font", .Field = F(Watermark.Font), .Default = "Arial",
     .Option = "--wm-font", .ValueReader = TXT,
     .Debug = "Watermark font"},
    {.Group = "Watermark", .Key = "Font Size", .Field = F(Watermark.FontSize), .Default = "14",
     .Option = "--wm-font-size", .ValueReader = INT,
     .Debug = "Watermark font size"},
    {.Group = "Watermark", .Key = "Font Leading", .Field = F(Watermark.FontLeading), .Default = "0",
     .Option = "--wm-font-leading", .ValueReader = INT,
     .Debug = "Watermark font leading"},
    {.Group = "Watermark", .Key = "Font Colors", .Field = F(Watermark.FontColors),
     .Default = "000000,FFFFFF,FF0000,FF8000,FFFF00,008000,00FFFF,0000FF,8000FF"},
    {.Group = "Watermark", .Key = "Font Color", .Field = F(Watermark.FontColor), .Default = "FFFFFF",
     .Option = "--wm-font-color", .ValueReader = TXT,
     .Debug = "Watermark font color"},
    {.Group = "Watermark", .Key = "Font Style", .Field = F(Watermark.FontStyle), .Default = "0",
     .Option = "--wm-font-style", .ValueReader = KW, .Keywords = kKwFontStyle,
     .Debug = "Watermark font style"},
    {.Group = "Watermark", .Key = "Font Effect", .Field = F(Watermark.FontEffect), .Default = "0",
     .Option = "--wm-font-effect", .ValueReader = KW, .Keywords = kKwFontEffect,
     .Debug = "Watermark font effect"},
    {.Group = "Watermark", .Key = "Text Antialiasing", .Field = F(Watermark.TextAntialiasing),
     .Default = "0", .Option = "--wm-text-antialiasing", .ValueReader = FLG,
     .Debug = "Watermark text antialiasing"},
    {.Group = "Watermark", .Key = "Text Alignment", .Field = F(Watermark.TextAlignment),
     .Default = "0", .Option = "--wm-text-alignment", .ValueReader = KW, .Keywords = kKwTextAlignment,
     .Debug = "Watermark text alignment"},
    {.Group = "Watermark", .Key = "Text Padding", .Field = F(Watermark.TextPadding), .Default = "0",
     .Option = "--wm-text-padding", .ValueReader = INT,
     .Debug = "Watermark text padding"},
    {.Group = "Watermark", .Key = "Text Opacity", .Field = F(Watermark.TextOpacity), .Default = "255",
     .Option = "--wm-text-opacity", .ValueReader = INT,
     .Debug = "Watermark text opacity",
     .Range = {1, 255}},
    {.Group = "Watermark", .Key = "Back Colors", .Field = F(Watermark.BackColors),
     .Default = "000000,FFFFFF,FF0000,FF8000,FFFF00,008000,00FFFF,0000FF,8000FF"},
    {.Group = "Watermark", .Key = "Back Color", .Field = F(Watermark.BackColor), .Default = "000000",
     .Option = "--wm-back-color", .ValueReader = TXT,
     .Debug = "Watermark background color"},
    {.Group = "Watermark", .Key = "Back Opacity", .Field = F(Watermark.BackOpacity), .Default = "1",
     .Option = "--wm-back-opacity", .ValueReader = INT,
     .Debug = "Watermark background opacity",
     .Range = {1, 255}},
    {.Group = "Watermark", .Key = "Text Boundary", .Field = F(Watermark.TextBoundary), .Default = "0",
     .Option = "--wm-text-boundary", .ValueReader = KW, .Keywords = kKwBoundary,
     .Debug = "Watermark boundary"},
    {.Group = "Watermark", .Key = "Text Position", .Field = F(Watermark.TextPosition), .Default = "8",
     .Option = "--wm-text-position", .ValueReader = KW, .Keywords = kKwPosition,
     .Debug = "Watermark position"},
    {.Group = "Watermark", .Key = "Text X Offset", .Field = F(Watermark.TextXOffset), .Default = "10",
     .Option = "--wm-text-x-offset", .ValueReader = INT},
    {.Group = "Watermark", .Key = "Text Y Offset", .Field = F(Watermark.TextYOffset), .Default = "10",
     .Option = "--wm-text-y-offset", .ValueReader = INT},
    {.Group = "Watermark", .Key = "Text Rotation", .Field = F(Watermark.TextRotation), .Default = "0",
     .Option = "--wm-text-rotation", .ValueReader = INT,
     .Debug = "Watermark rotation",
     .Range = {0, 360}},
    {.Group = "Watermark", .Key = "Text Size", .Field = F(Watermark.TextSize), .Default = "0",
     .Option = "--wm-text-size", .ValueReader = KW, .Keywords = kKwSizeMode,
     .Debug = "Watermark size/mode"},
    {.Group = "Watermark", .Key = "Text Scale", .Field = F(Watermark.TextScale), .Default = "10",
     .Range = {1, 200}},
    {.Group = "Watermark", .Key = "Image", .Field = F(Watermark.Image), .Default = "",
     .Option = "--wm-image", .ValueReader = TXT, .SideField = F(Watermark.DoWatermark),
     .SideValue = 2,
     .Debug = "Watermark image"},
    {.Group = "Watermark", .Key = "Image Greyscale", .Field = F(Watermark.ImageGreyscale),
     .Default = "0", .Option = "--wm-image-greyscale", .ValueReader = FLG,
     .Debug = "Watermark greyscale"},
    {.Group = "Watermark", .Key = "Image Opacity", .Field = F(Watermark.ImageOpacity),
     .Default = "255", .Option = "--wm-image-opacity", .ValueReader = INT,
     .Debug = "Watermark opacity",
     .Range = {1, 255}},
    {.Group = "Watermark", .Key = "Image Boundary", .Field = F(Watermark.ImageBoundary),
     .Default = "0", .Option = "--wm-image-boundary", .ValueReader = KW, .Keywords = kKwBoundary,
     .Debug = "Watermark boundary"},
    {.Group = "Watermark", .Key = "Image Position", .Field = F(Watermark.ImagePosition),
     .Default = "8", .Option = "--wm-image-position", .ValueReader = KW, .Keywords = kKwPosition,
     .Debug = "Watermark position"},
    {.Group = "Watermark", .Key = "Image X Offset", .Field = F(Watermark.ImageXOffset), .Default = "10",
     .Option = "--wm-image-x-offset", .ValueReader = INT},
    {.Group = "Watermark", .Key = "Image Y Offset", .Field = F(Watermark.ImageYOffset), .Default = "10",
     .Option = "--wm-image-y-offset", .ValueReader = INT},
    {.Group = "Watermark", .Key = "Image Rotation", .Field = F(Watermark.ImageRotation),
     .Default = "0", .Option = "--wm-image-rotation", .ValueReader = INT,
     .Debug = "Watermark rotation",
     .Range = {0, 360}},
    {.Group = "Watermark", .Key = "Image Size", .Field = F(Watermark.ImageSize), .Default = "0",
     .Option = "--wm-image-size", .ValueReader = KW, .Keywords = kKwSizeMode,
     .Debug = "Watermark size/mode"},
    {.Group = "Watermark", .Key = "Image Scale", .Field = F(Watermark.ImageScale), .Default = "10",
     .Range = {1, 200}},

    // [Advanced]
    {.Group = "Advanced", .Key = "Filename Mask", .Field = F(Advanced.FilenameMask),
     .Default = "%filename%.%ext%", .Option = "--filename-mask", .ValueReader = TXT,
     .Traits = kUnquoteInProfile,
     .Debug = "Filename Mask"},
    {.Group = "Advanced", .Key = "File Timestamp", .Field = F(Advanced.FileTimestamp), .Default = "0",
     .Option = "--file-timestamp", .ValueReader = KW, .Keywords = kKwFileTimestamp,
     .Debug = "File Timestamp"},
    {.Group = "Advanced", .Key = "Custom Timestamp", .Field = F(Advanced.CustomTimestamp),
     .Default = kDefaultNow, .Option = "--file-timestamp-custom", .ValueReader = INT,
     .Debug = "Custom Timestamp"},
    {.Group = "Advanced", .Key = "Out Folders History", .Field = F(Advanced.OutFoldersHistory),
     .Default = "1", .Keywords = kKwFolderHistory},
    {.Group = "Advanced", .Key = "Out Folders Number", .Field = F(Advanced.OutFoldersNumber),
     .Default = "5",
     .Range = {1, 50}},
    {.Group = "Advanced", .Key = "Keep Subfolders", .Field = F(Advanced.KeepSubfolders), .Default = "1",
     .Option = "--no-subfolders", .ValueReader = FLG, .FlagValue = 0,
     .Debug = "Keep Subfolders"},

    // [File] and [Privacy]: kept and written back.
    {.Group = "File", .Key = "Recent Out Folders", .Field = F(File.RecentOutFolders), .Default = "",
     .Traits = kKeepBlanks},
    {.Group = "File", .Key = "Recent Files", .Field = F(File.RecentFiles), .Default = "",
     .Traits = kKeepBlanks},
    {.Group = "Privacy", .Key = "Clean Recent Files", .Field = F(Privacy.CleanRecentFiles),
     .Default = "0"},
};
// clang-format on

#undef F

// This is a generic null test that works for whichever alternative the SideField variant holds.
// Each alternative must be comparable with nullptr for this to compile. It lives in an anonymous
// namespace, so nothing outside this file can call it.
template <class Ref>
bool IsNullRef(const Ref& r) {
    // An alternative that compares equal to nullptr counts as "no side field".
    return r == nullptr;
}

}  // namespace

// Exposes the whole table in declaration order, which is the order the config file uses: groups
// first, then keys within each group. kRows has static storage duration, so the returned span
// stays valid for the life of the program.
std::span<const SettingRow> SettingRows() {
    // The array converts implicitly to a span over all of its rows.
    return kRows;
}

// Finds the row for a group and key by scanning the table from the start, so the cost grows with
// the table size. The group is required because keys repeat across groups. For example, "Format"
// exists in both Input and Output, and "Image Rotation" in both Transform and Watermark.
const SettingRow* FindSetting(std::string_view group, std::string_view key) {
    // Rows are visited in table order, and the first match is returned.
    for (const SettingRow& row : kRows) {
        // Both names must match byte for byte. No case folding or whitespace trimming happens
        // here, so "Image rotation" would not find the "Image Rotation" row.
        if (row.Group == group && row.Key == key) {
            // The pointer refers into the static table and stays valid indefinitely. Callers must
            // not try to free it.
            return &row;
        }
    }
    // An unknown group or key, or an empty string for either, yields nullptr, which the caller has
    // to check before dereferencing.
    return nullptr;
}

// Reports whether setting this row also sets another field. For example, the "Image Rotation" row
// names Transform.DoImageRotation with SideValue 1, and the watermark "Image" row names
// Watermark.DoWatermark with SideValue 2.
bool HasSideEffect(const SettingRow& row) {
    // std::visit applies IsNullRef to whichever accessor type SideField holds. The result is
    // negated, so a non-null side field gives true.
    return !std::visit([](const auto& r) { return IsNullRef(r); }, row.SideField);
}

// Renders a field's current value as text. Each FieldRef alternative is a callable that takes a
// SettingsRecord and returns a reference to one member, and its type chooses the formatting branch
// at compile time. String fields come back as stored and float fields go through FormatFloat6.
// Flag fields pass through Byte before int, and every other numeric type is printed as a decimal
// int.
std::string FieldText(const FieldRef& field, const SettingsRecord& s) {
    // The accessors take a non-const record, so the const is removed here to call them. This
    // overload only reads through the returned reference and never writes to the record.
    auto& rec = const_cast<SettingsRecord&>(s);  // accessors are shared by readers and writers
    // The visit returns the string produced by the branch that matches the held alternative's
    // field type.
    return std::visit(
        [&](const auto& get) -> std::string {
            // value is a reference into rec, not a copy. Decaying its type strips the const and
            // the reference so the is_same_v tests below compare bare types.
            const auto& value = get(rec);
            using T = std::decay_t<decltype(value)>;
            // Text fields need no conversion, and an empty string stays empty.
            if constexpr (std::is_same_v<T, std::string>) {
                // This returns a copy of the stored text, so later edits to the record do not
                // change the result.
                return value;
            } else if constexpr (std::is_same_v<T, float>) {
                // Float fields such as Adjustment.ImageGamma are formatted by FormatFloat6. Their
                // defaults in the table are written with six decimals, for example "1.000000".
                return FormatFloat6(value);
            } else if constexpr (std::is_same_v<T, Flag>) {
                // One-byte fields are written as signed values.
                return std::to_string(static_cast<int>(static_cast<Byte>(value)));
            } else {
                // Any remaining field type must convert to int. Its value is printed in plain
                // decimal, so 95 becomes "95" and -100 becomes "-100".
                return std::to_string(static_cast<int>(value));
            }
        },
        field);
}

// This is a convenience overload for callers that hold a row. It formats the row's main field, not
// its side field.
std::string FieldText(const SettingRow& row, const SettingsRecord& s) {
    // The work is delegated to the FieldRef overload above.
    return FieldText(row.Field, s);
}

// Reads a field as a double so ranges and numeric comparisons can treat all numeric types alike.
// Text fields always read as 0.0, whatever they contain.
double FieldNumber(const FieldRef& field, const SettingsRecord& s) {
    // As in FieldText, the const is removed only to call the shared accessors, and the value is
    // only read.
    auto& rec = const_cast<SettingsRecord&>(s);
    // Each branch yields a double, so every alternative's lambda has the same return type.
    return std::visit(
        [&](const auto& get) -> double {
            // Again a reference to the live member, and its type picks the branch below.
            const auto& value = get(rec);
            using T = std::decay_t<decltype(value)>;
            // Text is not parsed here. A field holding "FFFFFF" or "12" reads as 0.0 just the
            // same.
            if constexpr (std::is_same_v<T, std::string>) {
                // Because of this, a bounded range on a text row would always check the value 0.
                return 0.0;
            } else {
                // Integer, enum-like and float fields all widen to double. Widening a float or any
                // integer of 32 bits or fewer is exact.
                return static_cast<double>(value);
            }
        },
        field);
}

// Stores a double into a field of any type. Text fields receive the value truncated toward zero as
// decimal text, and float fields receive a narrowed float. Integer-like fields take the low bits
// of the truncated value, which mirrors how a byte field stores it.
void SetFieldNumber(const FieldRef& field, SettingsRecord& s, double value) {
    // The branch is chosen by the type the accessor returns, so one call handles every row.
    std::visit(
        [&](const auto& get) {
            // target refers directly to the record's member, so the assignments below update the
            // record in place.
            auto& target = get(s);
            using T = std::decay_t<decltype(target)>;
            // Text fields still get a number written into them when this path is used.
            if constexpr (std::is_same_v<T, std::string>) {
                // The cast truncates toward zero before formatting, so 2.7 becomes "2" and -2.7
                // becomes "-2".
                target = std::to_string(static_cast<long long>(value));
            } else if constexpr (std::is_same_v<T, float>) {
                // The narrowing rounds to the nearest float. For example, 0.01 is stored as about
                // 0.0099999998, which is why InRange compares float fields in float precision.
                target = static_cast<float>(value);
            } else {
                // Narrow fields keep the low bits, as a byte field stores them.
                const auto wide = static_cast<std::int64_t>(std::isfinite(value) ? value : 0.0);
                // Going through uint64 keeps only the low bits that fit T. For an 8-bit unsigned
                // T, 300 becomes 44 and -1 becomes 255. NaN and infinities were replaced by 0 just
                // above, so they store 0.
                target = static_cast<T>(static_cast<std::uint64_t>(wide));
            }
        },
        field);
}

// Parses text into a field of any type. Text fields copy the string verbatim, and float fields are
// parsed by ReadFloat. Integer-like fields go through ReadConfigInteger and then SetFieldNumber,
// so they get the same truncation and low-bit narrowing as numeric writes.
void SetFieldText(const FieldRef& field, SettingsRecord& s, const std::string& value) {
    // Dispatch is again on the accessor type held by field.
    std::visit(
        [&](const auto& get) {
            // target is the live member, written in place.
            auto& target = get(s);
            using T = std::decay_t<decltype(target)>;
            // Only exact std::string fields take this branch. Every other type is parsed below.
            if constexpr (std::is_same_v<T, std::string>) {
                // No trimming or validation happens here, so an empty string stores empty.
                target = value;
            } else if constexpr (std::is_same_v<T, float>) {
                // Float fields keep fractional input such as the gamma text "1.000000". They do
                // not pass through the integer reader.
                target = ReadFloat(value);
            } else {
                // This re-enters std::visit through SetFieldNumber with the same field and lands
                // in its integer branch. That means 300 parsed into an 8-bit unsigned field still
                // stores 44.
                SetFieldNumber(field, s, ReadConfigInteger(value));
            }
        },
        field);
}

// Checks a row's current value against its inclusive bounds. Rows without a bounded range always
// pass. For example, JPG Quality accepts 1 and 100 but rejects 0, and Image Brightness accepts
// -100 to 100.
bool InRange(const SettingRow& row, const SettingsRecord& s) {
    // Rows that never set .Range are treated as unbounded whenever Bounded() reports false for
    // them.
    if (!row.Range.Bounded()) {
        // Unbounded rows need no field read at all.
        return true;
    }
    // The value comes through FieldNumber, so a text field checks as 0.0.
    const double value = FieldNumber(row.Field, s);
    // Float fields get their own comparison so that values entered exactly at a bound are not
    // rejected.
    if (IsFloatField(row.Field)) {
        // The double came from a float and converts back without loss.
        const auto v = static_cast<float>(value);
        // Both the value and the bounds are rounded to float before comparing. For gamma, typing
        // 0.01 stores about 0.0099999998. That is below the double 0.01, but equal to float(0.01),
        // so it passes here.
        return v >= static_cast<float>(row.Range.Low) && v <= static_cast<float>(row.Range.High);
    }
    // Integer values are exact in double, so comparing them with the double bounds is exact and
    // inclusive at both ends.
    return value >= row.Range.Low && value <= row.Range.High;
}

// This is true when the FieldRef holds the TextRef alternative, meaning the field is a string.
bool IsTextField(const FieldRef& field) {
    // Only the active alternative is tested, so this is a constant-time check.
    return std::holds_alternative<TextRef>(field);
}
// This is true only for the FloatRef alternative, which InRange uses to choose float-precision
// comparison.
bool IsFloatField(const FieldRef& field) {
    // Like IsTextField, this is a constant-time check of the active alternative.
    return std::holds_alternative<FloatRef>(field);
}

}  // namespace tarvik
