// The tempo of the song the engine holds, as the arrangement's code reads it.
// The engine's facade keeps the song and answers it.
#pragma once

namespace vandrel {

// Beats per minute.
double SongBeatRate();

}  // namespace vandrel
