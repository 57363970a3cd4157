// The caption of a skin picture: one text in one font, size, style and colour,
// aligned inside a rectangle of a canvas and shortened with a shortening
// string where it does not fit. This is what the picture painter needs of the
// text renderer: set-up from the picture record, the setters and painting.
#pragma once

#include "foundation/skinrecords/RQTransferRecords.h"

#include <any>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::gfx {
class Surface;
}

namespace korvan {

class ElementMembers;
class RQBitmap;
class RQInterface;

class RQText {
 public:
  std::string TFont;        // "" gives the default face
  int32_t TSize = 0;        // points; 0 keeps the canvas's font size
  std::string TColor;       // "&H" BBGGRR; "" keeps the canvas's fore colour
  int32_t DT_Flags = 0;     // layout flags of gfx::TextFlag
  int32_t style = 0;        // 0..7
  int32_t Alignement = 0;   // 0..8
  int32_t orientation = 0;  // 1 for "Vertical"; text is always drawn horizontally
  std::string TText;        // with every "&" doubled

  int32_t UnloadAll();
  int32_t SetMultilineText(bool multiline);
  int32_t SetShortenString(const std::string& shortenstring);
  int32_t SetLeadingChars(int32_t leadingChars);
  // The renderer has no values of its own to read, set or command.
  std::any GetValue(const std::string& parameter) { return {}; }
  int32_t SetValue(const std::string& parameter, const std::any& value) { return 0; }
  std::any UniversalObjectBefehl(const std::string& FunctionName,
                                 const std::vector<std::any>& values = {}) {
    return {};
  }
  // The font only when the bridge's font check takes it, else the fallback.
  int32_t CreateText(const RQTransferBitmap& bitmap, RQInterface* interfaceobject);
  int32_t SetText(const std::string& text, const std::string& Textcolor);
  // Draws TText into the element's rectangle (BLeft, BTop, BWidth, BHeight)
  // inset by one pixel; nothing for an empty text.
  int32_t Paint(platform::gfx::Surface* Leinwand, const RQBitmap* picture,
                const ElementMembers& element);
  // Draws TText into the given rectangle, inset at left, top and right.
  int32_t PartialPaint(platform::gfx::Surface* Leinwand, const RQBitmap* picture, int32_t left,
                       int32_t top, int32_t width, int32_t height);
  int32_t CalcDT_Flags();

  // The word parsers and text helpers.
  static int32_t ParseAlignment(const std::string& word, int32_t& cutMode);
  static int32_t ParseStyle(const std::string& word, int32_t& weight, bool& italic,
                            bool& underline);
  static int32_t ParseOrientation(const std::string& word);
  static std::string EscapeAmpersands(const std::string& text);
  static std::string NormaliseColour(const std::string& text);
  // One shortening round; cutMode may fall back from centre (1) to right (0).
  static std::string ShortenText(const std::string& t, const std::string& shortening,
                                 int32_t& cutMode, int32_t leadingChars);

  bool Multiline() const { return m_multiline; }
  int32_t CutMode() const { return m_cutMode; }
  int32_t Weight() const { return m_weight; }
  bool Italic() const { return m_italic; }
  bool Underline() const { return m_underline; }
  // The text the last paint drew (shortened or not) and the measurements it
  // took to find it.
  const std::string& LastDrawnText() const { return m_lastDrawn; }
  int32_t MeasurementsOfLastPaint() const { return m_measurements; }

 private:
  struct Box {
    int32_t left, top, width, height;
  };
  int32_t Draw(platform::gfx::Surface& canvas, const Box& box, bool centre);
  void ApplyCanvasFont(platform::gfx::Surface& canvas) const;

  bool m_multiline = false;
  int32_t m_leadingChars = -1;
  std::string m_shortenString = "...";
  int32_t m_weight = 0;
  bool m_italic = false;
  bool m_underline = false;
  int32_t m_baseFlags = 32;
  int32_t m_cutMode = 0;
  RQInterface* m_interface = nullptr;
  std::string m_lastDrawn;
  int32_t m_measurements = 0;
};

}  // namespace korvan
