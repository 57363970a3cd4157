// Wave file utilities of the tools library: unpacking pxd sample blocks into
// a WAV file, resampling, reversing, joining two mono files, putting a header
// in front of raw samples, guessing a loop's tempo and decoding the older
// delta-coded sample files. Paths are the file system's own (UTF-8, "/").
//
// Except Decompress and P2W, the routines treat the first 44 bytes of a WAV
// file as its header and everything behind as 16-bit samples, and answer an
// error step of MappedFile.h or their own success value.
#pragma once

#include <cstdint>
#include <string>

namespace zvtool {

// Unpacks one pxd block (mono) or two (left and right, size2 > 0) of the
// archive into a 16-bit 44100 Hz WAV file of exactly `bytes` data bytes.
// 1 on success and for an empty target (nothing done); -1 when the archive
// cannot be read, a block lies outside it or lacks the pxd magic, the byte
// count is negative, memory runs out or the file cannot be written; a failed
// write leaves no file behind.
int32_t Decompress(const std::string& archive, int32_t offset1, int32_t size1, int32_t offset2,
                   int32_t size2, int32_t bytes, const std::string& target);

// Resampled copy: the data shrink or grow by 1 / factor (factor at least
// 0.02), linear interpolation in 16.16 fixed point over one stream of 16-bit
// values. 0 on success.
int32_t PitchWaveFile(const std::string& source, const std::string& target, float factor);

// Copy with the 16-bit values in reverse order. -1 on success.
int32_t Reverse(const std::string& source, const std::string& target);

// A stereo file from two mono files; a right file shorter than the left one
// reads as silence past its end. 0 on success.
int32_t Mono2Stereo(const std::string& left, const std::string& right, const std::string& target);

// Puts the header of `headerSource` in front of the target's raw samples, in
// place (a target already starting with "RIFF" is not moved). -1 on success.
int32_t Raw2Wav(const std::string& target, const std::string& headerSource);

// The tempo of a loop from its data length: the first doubling of the
// slowest reading above 80, at most 160; 120 for a file that cannot be read.
int32_t GetBPM(const std::string& path);

// Decodes a delta-coded sample file; the decoder's delta pairs and running
// value carry over from call to call. Answers the data bytes written (0 when
// the source cannot be read or the target written).
int32_t P2W(const std::string& source, const std::string& target);

// The delta table of P2W: T[128 + k] is twice the k-th pxd step, T[k] =
// -T[256 - k], T[0] = T[128] = 0.
int32_t P2WDelta(int index);

// Restores P2W's decoder state to that of a fresh process (tests).
void ResetP2W();

}  // namespace zvtool
