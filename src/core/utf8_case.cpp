/*
 * Changes the case of UTF-8 text one code point at a time. Each valid sequence is decoded, its
 * code point is mapped (ASCII letters directly, others through the C.UTF-8 locale when the system
 * has it) and encoded again, while a byte that does not begin a valid sequence is copied
 * unchanged. UpperUtf8, LowerUtf8 and TitleUtf8 all go through Convert and differ only in the
 * direction chosen for each character. The locale is created on first use and shared by every
 * later call.
 */
#include "core/utf8_case.h"

#include <locale.h>
#include <wctype.h>

#include <cstdint>

namespace tarvik {
namespace {

constexpr char32_t kMaxCodePoint = 0x10FFFF;
constexpr char32_t kFirstSurrogate = 0xD800;
constexpr char32_t kLastSurrogate = 0xDFFF;

// The C.UTF-8 locale's character classes, created once; null where the
// system lacks it, and then only ASCII letters change case.
locale_t CaseLocale() {
    // A function-local static is initialised once, even with several threads, and nothing here
    // frees it, so it lasts for the process.
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    return locale;
}

struct Decoded {
    char32_t Code = 0;
    std::size_t Length = 0;  // 0: not a valid sequence
};

// One UTF-8 sequence at the start of text: no overlong forms, no
// surrogates, nothing past U+10FFFF.
Decoded DecodeOne(std::string_view text) {
    // The caller must pass non-empty text; Convert only calls with at below the text's size.
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    char32_t code = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        return {lead, 1};
    }
    // For example lead 0xC3 matches 110xxxxx, giving length 2 and payload 0x03. Continuation bytes
    // 0x80 to 0xBF and leads from 0xF8 up fall through to the invalid case.
    if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1Fu, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0Fu, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07u, least = 0x10000;
    } else {
        return {};
    }
    // A sequence cut short by the end of the text is invalid, so its lead byte is copied raw by
    // Convert.
    if (text.size() < length) {
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) {
            return {};
        }
        code = (code << 6) | (next & 0x3Fu);
    }
    // least rejects overlong forms: C0 80 decodes to 0, which is below 0x80, so it is refused. F4
    // 90 80 80 gives 0x110000, which is past the maximum.
    if (code < least || code > kMaxCodePoint ||
        (code >= kFirstSurrogate && code <= kLastSurrogate)) {
        return {};
    }
    return {code, length};
}

// Expects a code point no greater than U+10FFFF; DecodeOne and MapCase only produce such values.
void Encode(char32_t code, std::string& out) {
    const auto put = [&out](char32_t byte) { out += static_cast<char>(byte); };
    if (code < 0x80) {
        put(code);
    } else if (code < 0x800) {
        put(0xC0 | (code >> 6));
        put(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        put(0xE0 | (code >> 12));
        put(0x80 | ((code >> 6) & 0x3F));
        put(0x80 | (code & 0x3F));
    } else {
        put(0xF0 | (code >> 18));
        put(0x80 | ((code >> 12) & 0x3F));
        put(0x80 | ((code >> 6) & 0x3F));
        put(0x80 | (code & 0x3F));
    }
}

char32_t MapCase(char32_t code, bool upper) {
    // ASCII is mapped without the locale, so it changes case even where C.UTF-8 is missing; 'a'
    // (0x61) minus 32 is 'A' (0x41).
    if (code < 0x80) {
        if (upper && code >= 'a' && code <= 'z') {
            return code - 32;
        }
        return !upper && code >= 'A' && code <= 'Z' ? code + 32 : code;
    }
    const locale_t locale = CaseLocale();
    if (locale == nullptr) {
        return code;
    }
    const auto wide = static_cast<wint_t>(code);
    const wint_t mapped = upper ? towupper_l(wide, locale) : towlower_l(wide, locale);
    const auto result = static_cast<char32_t>(mapped);
    // A mapping must stay a character that can be written back.
    return result > kMaxCodePoint || (result >= kFirstSurrogate && result <= kLastSurrogate)
               ? code
               : result;
}

// Maps each character; in title case the first goes up, the rest down.
std::string Convert(std::string_view text, bool upper, bool titleCase) {
    std::string out;
    out.reserve(text.size());
    bool first = true;
    for (std::size_t at = 0; at < text.size();) {
        const Decoded d = DecodeOne(text.substr(at));
        if (d.Length == 0) {
            out += text[at++];
        } else {
            // In title mode the direction is first itself: the first character goes up and every
            // later one goes down, so "hello WORLD" becomes "Hello world", with only the text's
            // first character capitalised.
            Encode(MapCase(d.Code, titleCase ? first : upper), out);
            at += d.Length;
        }
        // Cleared after an invalid byte too, so text that starts with one gets no capital.
        first = false;
    }
    return out;
}

}  // namespace

std::string UpperUtf8(std::string_view text) {
    return Convert(text, true, false);
}

std::string LowerUtf8(std::string_view text) {
    return Convert(text, false, false);
}

std::string TitleUtf8(std::string_view text) {
    return Convert(text, false, true);
}

}  // namespace tarvik
