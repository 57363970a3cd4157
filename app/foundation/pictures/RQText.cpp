#include "foundation/pictures/RQText.h"

#include "foundation/elementbridge/ElementMembers.h"
#include "foundation/elementbridge/RQInterface.h"
#include "foundation/forms/Forms.h"
#include "gfx/Colour.h"
#include "gfx/Surface.h"
#include "gfx/Text.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace korvan {

namespace {

// A text as its characters (UTF-8 sequences), for counting and cutting.
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    n = std::min(n, text.size() - i);
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

int32_t Len(const std::string& text) { return static_cast<int32_t>(Characters(text).size()); }

std::string Join(const std::vector<std::string>& chars, int32_t from, int32_t count) {
  std::string out;
  const int32_t size = static_cast<int32_t>(chars.size());
  from = std::clamp(from, 0, size);
  count = std::clamp(count, 0, size - from);
  for (int32_t i = from; i < from + count; ++i) {
    out += chars[static_cast<size_t>(i)];
  }
  return out;
}

std::string FirstChars(const std::vector<std::string>& c, int32_t n) { return Join(c, 0, n); }
std::string LastChars(const std::vector<std::string>& c, int32_t n) {
  n = std::clamp(n, 0, static_cast<int32_t>(c.size()));
  return Join(c, static_cast<int32_t>(c.size()) - n, n);
}

// Removes the first occurrence of word (letter case ignored); true when found.
bool ExtractWord(std::string& text, std::string_view word) {
  const int32_t p = InStrText(text, word);
  if (p <= 0) {
    return false;
  }
  text.erase(static_cast<size_t>(p - 1), word.size());
  return true;
}

struct AlignmentWord {
  const char* word;
  int32_t number;
};
constexpr AlignmentWord kAlignments[] = {
    {"CenterCenter", 0}, {"Center", 0},       {"", 0},
    {"CenterTop", 1},    {"CenterBottom", 2}, {"LeftTop", 3},
    {"LeftCenter", 4},   {"Left", 4},         {"LeftBottom", 5},
    {"RightTop", 6},     {"RightCenter", 7},  {"Right", 7},
    {"RightBottom", 8},
};
// Flags each alignment adds to the base flags (centre 1, right 2, vertical centre 4, bottom 8).
constexpr int32_t kAlignmentFlags[9] = {5, 1, 9, 0, 4, 8, 2, 6, 10};

struct StyleWord {
  const char* word;
  int32_t style, weight;
  bool italic, underline;
};
constexpr StyleWord kStyles[] = {
    {"Normal", 0, 400, false, false},        {"", 0, 400, false, false},
    {"Bold", 1, 700, false, false},          {"Italic", 2, 400, true, false},
    {"Underline", 3, 400, false, true},      {"BoldItalic", 4, 700, true, false},
    {"BoldUnderline", 5, 700, false, true},  {"BoldItalicUnderline", 6, 700, true, true},
    {"ItalicUnderline", 7, 400, true, true},
};

constexpr int32_t kTwipsPerPixelY = kTwipsPerPixel;  // pinned at 96 dots per inch

}  // namespace

int32_t RQText::UnloadAll() {
  m_interface = nullptr;
  return 0;
}

int32_t RQText::SetMultilineText(bool multiline) {
  m_multiline = multiline;
  m_baseFlags =
      multiline ? platform::gfx::TextFlag::WordBreak : platform::gfx::TextFlag::SingleLine;
  CalcDT_Flags();
  return 0;
}

int32_t RQText::SetShortenString(const std::string& shortenstring) {
  m_shortenString = shortenstring;
  return 0;
}

int32_t RQText::SetLeadingChars(int32_t leadingChars) {
  m_leadingChars = leadingChars;
  return 0;
}

int32_t RQText::CalcDT_Flags() {
  if (Alignement >= 0 && Alignement <= 8) {
    DT_Flags = m_baseFlags + kAlignmentFlags[Alignement];
  }
  return 0;
}

int32_t RQText::ParseAlignment(const std::string& word, int32_t& cutMode) {
  std::string rest = word;
  cutMode = 0;
  if (ExtractWord(rest, "CCUT")) {
    cutMode = 1;
  }
  if (ExtractWord(rest, "LCUT")) {
    cutMode = 2;
  }
  if (ExtractWord(rest, "RCUT")) {
    cutMode = 0;
  }
  for (const AlignmentWord& a : kAlignments) {
    if (EqualsText(rest, a.word)) {
      return a.number;
    }
  }
  return 0;
}

int32_t RQText::ParseStyle(const std::string& word, int32_t& weight, bool& italic,
                           bool& underline) {
  for (const StyleWord& s : kStyles) {
    if (EqualsText(word, s.word)) {
      weight = s.weight;
      italic = s.italic;
      underline = s.underline;
      return s.style;
    }
  }
  italic = false;
  underline = false;
  return 0;  // weight unchanged
}

int32_t RQText::ParseOrientation(const std::string& word) {
  return EqualsText(word, "Vertical") ? 1 : 0;
}

std::string RQText::EscapeAmpersands(const std::string& text) {
  std::string out;
  int doubled = 0;
  for (char c : text) {
    out += c;
    if (c == '&' && doubled < 100) {
      out += '&';
      ++doubled;
    } else if (c == '&') {
      doubled = 101;  // the 101st and all later ones stay single
    }
  }
  return out;
}

std::string RQText::NormaliseColour(const std::string& text) {
  std::string t = text;
  const bool both = InStrText(t, "&H") > 0 && InStrText(t, "0x") > 0;
  if (t.size() >= 2 && !both &&
      (EqualsText(t.substr(0, 2), "&H") || EqualsText(t.substr(0, 2), "0x"))) {
    t.erase(0, 2);
  }
  while (t.size() < 6) {
    t.insert(t.begin(), '0');
  }
  return "&H" + t;
}

namespace {
std::string ShortenRound(const std::string& t, const std::string& shortening, int32_t& cutMode,
                         int32_t leadingChars);
}

std::string RQText::ShortenText(const std::string& t, const std::string& shortening,
                                int32_t& cutMode, int32_t leadingChars) {
  return ShortenRound(t, shortening, cutMode, leadingChars);
}

namespace {
std::string ShortenRound(const std::string& t, const std::string& shortening, int32_t& cutMode,
                         int32_t leadingChars) {
  const std::vector<std::string> c = Characters(t);
  const int32_t L = static_cast<int32_t>(c.size());
  const int32_t n = Len(shortening);
  const int32_t k = leadingChars;
  switch (cutMode) {
    case 2: {
      const bool begins = EqualsText(FirstChars(c, n), shortening);
      return shortening + LastChars(c, begins ? L - 1 - n : L - 1);
    }
    case 1: {
      if (k == -1) {
        cutMode = 0;  // no leading count: right cutting from the next round on
        return t;
      }
      if (k < -1 || k > L) {
        return t;  // cannot cut: more leading characters than the text has
      }
      const bool marked = EqualsText(Join(c, k, n), shortening);
      return FirstChars(c, k) + shortening + LastChars(c, marked ? L - 1 - n - k : L - 1 - k);
    }
    default: {
      const bool ends = EqualsText(LastChars(c, n), shortening);
      return FirstChars(c, ends ? L - 1 - n : L - 1) + shortening;
    }
  }
}
}  // namespace

namespace {

// The texts of the shortening rounds by number (round 0 is the text). The
// first rounds are made one by one until a round's text carries the
// shortening where the cutting goes on; from there every round removes one
// more character beside it, so any later round is made at once.
class CutRounds {
 public:
  CutRounds(const std::string& text, const std::string& shortening, int32_t cutMode,
            int32_t leading, int32_t shortest, int32_t lastRound)
      : m_shortening(shortening), m_leading(leading) {
    m_rounds.push_back({text, cutMode});
    for (;;) {
      const Step& at = m_rounds.back();
      const auto index = static_cast<int32_t>(m_rounds.size()) - 1;
      if (index >= lastRound || Len(at.text) <= shortest) {
        m_last = index;
        return;
      }
      int32_t mode = at.cutMode;
      std::string shorter = RQText::ShortenText(at.text, shortening, mode, leading);
      if (shorter == at.text && mode == at.cutMode) {
        m_last = index;
        return;
      }
      m_rounds.push_back({std::move(shorter), mode});
      if (TakeBase(shortest, lastRound)) {
        return;
      }
    }
  }

  int32_t Last() const { return m_last; }

  std::string Text(int32_t round) const {
    if (round < static_cast<int32_t>(m_rounds.size())) {
      return m_rounds[static_cast<size_t>(round)].text;
    }
    return Made(m_keep - (round - Base()));
  }

  int32_t Mode(int32_t round) const {
    return m_rounds[static_cast<size_t>(
                        std::min<int32_t>(round, static_cast<int32_t>(m_rounds.size()) - 1))]
        .cutMode;
  }

 private:
  struct Step {
    std::string text;
    int32_t cutMode;
  };

  int32_t Base() const { return static_cast<int32_t>(m_rounds.size()) - 1; }

  // The text of a later round that keeps `keep` characters beside the
  // shortening.
  std::string Made(int32_t keep) const {
    switch (m_rounds.back().cutMode) {
      case 2:
        return m_shortening + LastChars(m_chars, keep);
      case 1:
        return FirstChars(m_chars, m_leading) + m_shortening + LastChars(m_chars, keep);
      default:
        return FirstChars(m_chars, keep) + m_shortening;
    }
  }

  // Whether the last round made is one from which every round removes one
  // character beside the shortening; then the last round is known.
  bool TakeBase(int32_t shortest, int32_t lastRound) {
    const Step& base = m_rounds.back();
    m_chars = Characters(base.text);
    const auto size = static_cast<int32_t>(m_chars.size());
    const int32_t n = Len(m_shortening);
    switch (base.cutMode) {
      case 2:
        if (!EqualsText(FirstChars(m_chars, n), m_shortening)) return false;
        m_keep = size - n;
        break;
      case 1:
        if (m_leading < 0 || m_leading > size ||
            !EqualsText(Join(m_chars, m_leading, n), m_shortening))
          return false;
        m_keep = size - n - m_leading;
        break;
      default:
        if (!EqualsText(LastChars(m_chars, n), m_shortening)) return false;
        m_keep = size - n;
        break;
    }
    if (m_keep < 0) return false;
    // One real round must agree with the shape (a shortening that does not
    // split into whole characters would not).
    int32_t mode = base.cutMode;
    if (m_keep > 0 &&
        (RQText::ShortenText(base.text, m_shortening, mode, m_leading) != Made(m_keep - 1) ||
         mode != base.cutMode))
      return false;
    // The cutting ends at the round limit, at the shortest text, or when
    // nothing is left to remove (the next round would change nothing).
    const int32_t steps = std::max(0, std::min({lastRound - Base(), size - shortest, m_keep}));
    m_last = Base() + steps;
    return true;
  }

  std::string m_shortening;
  int32_t m_leading;
  std::vector<Step> m_rounds;
  std::vector<std::string> m_chars;  // of the base round
  int32_t m_keep = 0;                // characters the base round keeps beside the shortening
  int32_t m_last = 0;
};

}  // namespace

int32_t RQText::CreateText(const RQTransferBitmap& bitmap, RQInterface* interfaceobject) {
  m_leadingChars = -1;
  m_shortenString = "...";
  m_interface = interfaceobject;
  Alignement = ParseAlignment(bitmap.Alignment, m_cutMode);
  m_baseFlags = platform::gfx::TextFlag::SingleLine;
  CalcDT_Flags();
  orientation = ParseOrientation(bitmap.orientation);
  style = ParseStyle(bitmap.style, m_weight, m_italic, m_underline);
  TColor = NormaliseColour(bitmap.Color);
  // The fallback font stands in for a face the bridge's font check refuses
  // and for no face at all (the check, matching name beginnings, would take
  // an empty name once any face was checked).
  TFont = interfaceobject == nullptr ||
                  (!bitmap.Font.empty() && interfaceobject->CheckFont(bitmap.Font))
              ? bitmap.Font
              : interfaceobject->NotSchrift;
  TSize = bitmap.Size;
  TText = EscapeAmpersands(bitmap.text);
  return 0;
}

int32_t RQText::SetText(const std::string& text, const std::string& Textcolor) {
  if (!Textcolor.empty()) {
    TColor = NormaliseColour(Textcolor);
  }
  TText = EscapeAmpersands(text);
  return 0;
}

void RQText::ApplyCanvasFont(platform::gfx::Surface& canvas) const {
  if (!TFont.empty()) {
    canvas.font.name = TFont;
  }
  if (TSize != 0) {
    canvas.font.size = TSize;
    canvas.font.size = std::floor(canvas.font.size * kTwipsPerPixelY / 15.0);
  }
  canvas.font.bold = style == 1 || style == 4 || style == 5 || style == 6;
  canvas.font.italic = style == 2 || style == 4 || style == 6 || style == 7;
  canvas.font.underline = style == 3 || style == 5 || style == 6 || style == 7;
  if (!TColor.empty()) {
    if (const auto colour = platform::gfx::colourFromText(TColor)) {
      canvas.foreColour = *colour;
    }
  }
}

int32_t RQText::Draw(platform::gfx::Surface& canvas, const Box& box, bool centre) {
  ApplyCanvasFont(canvas);
  platform::gfx::Font font;
  font.face = TFont;
  font.pixelSize = static_cast<int32_t>(RoundHalfEven(canvas.font.size * 20.0 / kTwipsPerPixelY));
  font.weight = m_weight != 0 ? m_weight : 400;
  font.italic = m_italic;
  font.underline = m_underline;

  const int32_t right = box.left + box.width;
  const int32_t bottom = box.top + box.height;
  const auto flags = static_cast<uint32_t>(DT_Flags);
  const int32_t shortest = Len(m_shortenString) + 1;
  m_measurements = 0;
  platform::gfx::Rect r{box.left + 1, box.top + 1, right - 2, bottom};
  const auto measure = [&](const std::string& text, platform::gfx::Rect in) {
    ++m_measurements;
    return platform::gfx::measureText(text, in, font, flags | platform::gfx::TextFlag::CalcRect);
  };
  const auto tooBig = [&](const platform::gfx::Rect& m) {
    return m_multiline ? m.bottom > bottom : m.right > right;
  };

  // The text is cut one character per round until it fits, it is as short
  // as the shortening allows, or a round changes nothing. The rounds are not
  // measured one by one: the first round that fits is found by halving, so
  // a long caption costs a few measurements.
  const CutRounds rounds(TText, m_shortenString, m_cutMode, m_leadingChars, shortest,
                         Len(TText) + 1);
  int32_t fits = 0;
  r = measure(TText, r);
  if (tooBig(r) && rounds.Last() > 0) {
    // Later rounds are measured against the whole width, from where the
    // first measurement placed the text; the last round is drawn whether
    // it fits or not.
    const platform::gfx::Rect later{r.left, r.top, right, bottom};
    int32_t low = 0;  // too big
    fits = rounds.Last();
    platform::gfx::Rect fitsRect = measure(rounds.Text(fits), later);
    while (fits - low > 1) {
      const int32_t mid = low + (fits - low) / 2;
      const platform::gfx::Rect m = measure(rounds.Text(mid), later);
      if (tooBig(m)) {
        low = mid;
      } else {
        fits = mid;
        fitsRect = m;
      }
    }
    r = fitsRect;
    m_cutMode = rounds.Mode(fits);
  }
  const std::string t = rounds.Text(fits);
  const int32_t textHeight = r.height();
  m_lastDrawn = t;
  r.right = right - 2;
  r.bottom = bottom;
  if (centre && m_multiline && (Alignement == 0 || Alignement == 4 || Alignement == 7)) {
    const auto d = static_cast<int32_t>(RoundHalfEven((r.bottom - r.top - textHeight) / 2.0));
    if (d > 0) {
      r.top += d;
      r.bottom -= d;
    }
  }
  platform::gfx::drawText(canvas.canvas(), t, r, font, canvas.foreColour, flags);
  canvas.invalidate(r);
  return 0;
}

int32_t RQText::Paint(platform::gfx::Surface* Leinwand, const RQBitmap* picture,
                      const ElementMembers& element) {
  if (TText.empty() || Leinwand == nullptr) {
    return 0;
  }
  const auto left = element.NumberMember("BLeft");
  const auto top = element.NumberMember("BTop");
  const auto width = element.NumberMember("BWidth");
  const auto height = element.NumberMember("BHeight");
  if (!left || !top || !width || !height) {
    return 0;  // no rectangle to draw in
  }
  return Draw(*Leinwand, Box{*left, *top, *width, *height}, true);
}

int32_t RQText::PartialPaint(platform::gfx::Surface* Leinwand, const RQBitmap* picture,
                             int32_t left, int32_t top, int32_t width, int32_t height) {
  if (Leinwand == nullptr) {
    return 0;
  }
  return Draw(*Leinwand, Box{left, top, width, height}, false);
}

}  // namespace korvan
