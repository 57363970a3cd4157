/*
 * Turns the words of element descriptions into flag sets and tests element hit areas. SetInterface
 * stores one module-wide RQInterface that CreateRQBitmap passes to each bitmap it makes, so
 * bitmaps made before SetInterface get a null interface.
 */
#include "foundation/elementbridge/ElementFunctions.h"

#include "foundation/forms/Forms.h"
#include "foundation/pictures/RQBitmap.h"
#include "foundation/toolbox/RQToolBox2.h"

#include <initializer_list>

namespace korvan::CF {

namespace {
// Null until SetInterface is called. Interface and CreateRQBitmap read it.
RQInterface* g_interface = nullptr;

struct WordBit {
  const char* word;
  int32_t bit;
};

// ORs in the bit of every word found anywhere in text. This is a substring match, so "topleft"
// yields Top|Left.
int32_t Bits(const std::string& text, std::initializer_list<WordBit> words) {
  int32_t bits = 0;
  for (const WordBit& w : words) {
    if (InStrText(text, w.word) > 0) {
      bits |= w.bit;
    }
  }
  return bits;
}
}  // namespace

void SetInterface(RQInterface* interfaceobject) { g_interface = interfaceobject; }
RQInterface* Interface() { return g_interface; }

void CreateRQBitmap(bool& flag, std::unique_ptr<RQBitmap>& bitmap,
                    const RQTransferBitmap& description, bool ForceText) {
  flag = true;
  static RQToolBox2 toolBox;  // the module's own, made at its first use
  // Replaces any bitmap already held, and the unique_ptr destroys the old one.
  bitmap = std::make_unique<RQBitmap>();
  bitmap->CreateBitmap(description, g_interface, ForceText, &toolBox);
}

int32_t ParseResizeFlags(const std::string& alignment, const std::string& direction,
                         const std::string& mode) {
  // The three texts are searched independently. For example, alignment "right bottom" with mode
  // "tile" gives Right|Bottom|Tile.
  return Bits(alignment, {{"right", ResizeFlag::Right},
                          {"left", ResizeFlag::Left},
                          {"top", ResizeFlag::Top},
                          {"bottom", ResizeFlag::Bottom}}) |
         Bits(direction,
              {{"horizontal", ResizeFlag::Horizontal}, {"vertical", ResizeFlag::Vertical}}) |
         Bits(mode, {{"pattern", ResizeFlag::Pattern},
                     {"stretch", ResizeFlag::Stretch},
                     {"brush", ResizeFlag::Brush},
                     {"tile", ResizeFlag::Tile}});
}

BehaviourRecord ParseBehaviour(const std::string& behaviour) {
  std::string text = behaviour;
  // "button" ends in "on", so it is removed first to keep it from setting on. Only its first
  // occurrence goes.
  ExtractWord(text, "button");
  BehaviourRecord r;
  // Found, not removed: "onrollover" also sets on, "offrollover" also off.
  r.off = InStrText(text, "off") > 0;
  r.on = InStrText(text, "on") > 0;
  r.offrollover = ExtractWord(text, "offrollover");
  r.onrollover = ExtractWord(text, "onrollover");
  r.push = ExtractWord(text, "push");
  r.invisible = ExtractWord(text, "invisible");
  r.nofade = ExtractWord(text, "nofade");
  r.notouch = ExtractWord(text, "notouch");
  r.hold = ExtractWord(text, "hold");
  r.press = ExtractWord(text, "press");
  r.animated = ExtractWord(text, "animated");
  r.shaped = ExtractWord(text, "shaped");
  return r;
}

int32_t ParseStateWord(const std::string& word) {
  if (EqualsText(word, "PassiveRollover")) return ElementState::PassiveRollover;
  if (EqualsText(word, "Active")) return ElementState::Active;
  if (EqualsText(word, "ActiveRollover")) return ElementState::ActiveRollover;
  if (EqualsText(word, "Invisible")) return ElementState::Invisible;
  return ElementState::Passive;  // "Passive", "" and every other word
}

// p is 1-based, so p-1 is the index. For example, text "a push b" with word "push" gives p=3, and
// erasing at index 2 leaves "a  b".
bool ExtractWord(std::string& text, const std::string& word) {
  const int32_t p = InStrText(text, word);
  if (p <= 0) {
    return false;
  }
  text.erase(static_cast<size_t>(p - 1), word.size());
  return true;
}

// The strict comparisons leave out the border, so with BLeft 10 and BWidth 20, x is inside only
// from 11 to 29. The 64-bit left keeps left plus width from overflowing.
bool InsideElement(const RQElement& element, int32_t x, int32_t y) {
  const int64_t left = element.BLeft, top = element.BTop;
  return left < x && x < left + element.BWidth && top < y && y < top + element.BHeight;
}

// A locked, inactive or Invisible element is never hit, even at a point inside it.
bool ElementHit(const RQElement& element, int32_t x, int32_t y) {
  return element.ActiveElement && !element.buttonlocked &&
         element.BStatus != ElementState::Invisible && InsideElement(element, x, y);
}

}  // namespace korvan::CF
