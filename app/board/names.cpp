// Name checks with ICU: NFC normalisation and the characters' general categories.
#include "app/board/names.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace zy::board {

namespace {

// Decides whether a submitted name can be kept and rewrites it in one standard form. The bytes are
// checked as UTF-8 first, then composed to NFC, and then walked once by code point, which filters
// the characters, tidies the spaces and counts the length together. The first failure ends the
// work, with its reason in `why`.
bool validUtf8(const std::string& s) {
    int32_t i = 0;
    const auto n = static_cast<int32_t>(s.size());
    while (i < n) {
        UChar32 c;
        U8_NEXT(reinterpret_cast<const uint8_t*>(s.data()), i, n, c);
        if (c < 0) return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> normaliseName(const std::string& raw, std::string& why) {
    // A limit in bytes, ahead of the conversions; the real limit is counted in code points at the
    // end. Sixteen code points take at most 64 bytes, so there is room for spare spaces and
    // decomposed letters.
    if (raw.size() > 256) {
        why = "the name is longer than " + std::to_string(kMaxNameLength) + " characters";
        return std::nullopt;
    }
    if (!validUtf8(raw)) {
        why = "the name is not UTF-8 text";
        return std::nullopt;
    }
    UErrorCode err = U_ZERO_ERROR;
    // ICU owns this instance; it must not be deleted.
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(err);
    if (U_FAILURE(err)) {
        why = "names cannot be checked now";
        return std::nullopt;
    }
    const icu::UnicodeString in = icu::UnicodeString::fromUTF8(raw);
    // Composing comes before counting: "e" followed by U+0301 is two code points as sent and one
    // afterwards.
    const icu::UnicodeString norm = nfc->normalize(in, err);
    if (U_FAILURE(err)) {
        why = "names cannot be checked now";
        return std::nullopt;
    }
    icu::UnicodeString out;
    int count = 0;
    bool afterLetter = false, pendingSpace = false;
    for (int32_t i = 0; i < norm.length();) {
        const UChar32 c = norm.char32At(i);
        // A code point above U+FFFF takes two UTF-16 units, so the step is 1 or 2.
        i += U16_LENGTH(c);
        const int8_t cat = u_charType(c);
        const bool mark = cat == U_NON_SPACING_MARK || cat == U_COMBINING_SPACING_MARK;
        if (c == ' ') {
            // A space is only noted here and written before the next character kept. So "  Ada  B
            // " becomes "Ada B" with a count of 5: leading spaces find count 0, a run is noted
            // once, and a trailing one is never written.
            pendingSpace = count > 0;
            afterLetter = false;
            continue;
        }
        const bool letter = u_isalpha(c) && !mark;
        const bool ok =
            letter || cat == U_DECIMAL_DIGIT_NUMBER || c == '-' || c == '_' || c == '.' || (mark && afterLetter);
        if (!ok) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
            why = std::string("the name holds a character a name may not (") + code +
                  "): letters, digits, spaces and -_. only";
            return std::nullopt;
        }
        if (pendingSpace) {
            out.append(UChar32(' '));
            ++count;
            pendingSpace = false;
        }
        out.append(c);
        ++count;
        // Stays true through a run of marks, so a letter may carry several; a mark after a digit,
        // a space or punctuation is refused.
        afterLetter = letter || (mark && afterLetter);
    }
    if (count == 0) {
        why = "the name is empty";
        return std::nullopt;
    }
    if (count > kMaxNameLength) {
        why = "the name is longer than " + std::to_string(kMaxNameLength) + " characters";
        return std::nullopt;
    }
    std::string utf8;
    out.toUTF8String(utf8);
    return utf8;
}

}  // namespace zy::board
