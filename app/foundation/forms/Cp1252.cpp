/*
 * Passes both text conversions straight through to zvac's Windows-1252 routines, adding nothing.
 */
#include "foundation/forms/Cp1252.h"

#include "zvac/texts/ZvCp1252.h"

namespace korvan {

std::string Cp1252ToUtf8(std::string_view bytes) { return zvac::Cp1252ToUtf8(bytes); }

std::string Utf8ToCp1252(std::string_view text) { return zvac::Utf8ToCp1252(text); }

}  // namespace korvan
