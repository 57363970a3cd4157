// The control's command words: seven dispatchers, one for each argument
// shape, each an ordered table of exact, case-sensitive words over the
// engine's typed face. A word that matches nothing in its own table gives 0
// and does nothing.
#pragma once

#include <cstdint>
#include <string>

namespace waveeditor {

class CWaveEditorEngine;

int32_t RunWord(CWaveEditorEngine& engine, const std::string& word);
int32_t RunWordL(CWaveEditorEngine& engine, const std::string& word, int32_t value);
// "Stream": `first` is a handle of the host's buffer table (the host
// registers buffer and capacity); an unknown handle or more frames than fit
// give 0 and write nothing.
int32_t RunWordLL(CWaveEditorEngine& engine, const std::string& word, int32_t first,
                  int32_t second);
int32_t RunWordLLL(CWaveEditorEngine& engine, const std::string& word, int32_t first,
                   int32_t second, int32_t third);
int32_t RunWordF(CWaveEditorEngine& engine, const std::string& word, float value);
int32_t RunWordS(CWaveEditorEngine& engine, const std::string& word, const std::string& text);
int32_t RunWordSSS(CWaveEditorEngine& engine, const std::string& word, const std::string& first,
                   const std::string& second, const std::string& third);

}  // namespace waveeditor
