// The toolkit's file stream: a small object over the C library's buffered
// files through which every toolkit file (configurations, fonts, pictures, raw
// pixels) is read, with names taken relative to one process-wide base path.
//
// Names written with "\" are accepted: the path opened has "/" in their place
// and its letter case resolved against the disk. Only regular files open, and
// a file opened for reading must be below 2 GiB (its size is 32-bit).
//
// Built as a small library of its own, so that the wave editor control carries
// the same stream; a library that never sets a base path opens names as given.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace plivor {

class CFileStream {
 public:
  // Modes of Open.
  static constexpr int32_t kRead = 0, kWrite = 1, kAppend = 2;

  CFileStream() = default;
  CFileStream(const CFileStream&) = delete;
  CFileStream& operator=(const CFileStream&) = delete;
  // Frees the buffer and closes a file the caller left open.
  virtual ~CFileStream();

  // Allocates GetSize bytes as the stream's buffer and reads the file into
  // it; the count read, 0 when the buffer cannot be allocated.
  virtual int32_t ReadAll();
  virtual int32_t Write(const void* bytes, int32_t count);
  // The size measured when the file was opened for reading.
  virtual int32_t GetSize();
  // The block of ReadAll, null before.
  virtual const uint8_t* GetBuffer();
  // Up to count bytes; the count read, 0 at the end.
  virtual int32_t Read(void* bytes, int32_t count);
  virtual void Seek(int32_t position);
  virtual void SeekRelative(int32_t offset);
  // Bytes up to a NUL or a carriage return (neither kept); a line feed after
  // the carriage return is consumed too.
  virtual void ReadLine(std::string& text);
  virtual int32_t Tell();
  virtual bool AtEnd();

  // Opens MakePath(name): mode kRead "r", kWrite "w", kAppend "a" ("rb",
  // "wb", "ab" with untranslated set). False when the file cannot be opened,
  // is no regular file, or (for reading) is 2 GiB or larger.
  bool Open(const std::string& name, int32_t mode, bool untranslated);
  void Close();
  bool IsOpen() const { return m_file != nullptr; }
  // The path given to Open after the base path was put in front of it.
  const std::string& GetPath() const { return m_path; }

  // One token of the toolkit's text format: blanks before it skipped; it ends
  // at a blank, a NUL or a carriage return (a line feed right after the
  // carriage return is consumed with it); with quoting, the quote character
  // opens a stretch taken as it stands, and the next quote ends the token at
  // once. end is set when the stream ended before the token was complete:
  // the token is then not to be used.
  void ReadToken(std::string& token, bool& end, bool quoting = true, char quote = '"');
  // True when no byte is left to read (AtEnd without asking the system for
  // the position).
  bool NothingLeft();

 private:
  std::string m_path;
  int32_t m_size = 0;
  FILE* m_file = nullptr;
  std::unique_ptr<uint8_t[]> m_buffer;
};

// ---- base path (process-wide)

// Names given to CFileStream::Open are read after this text.
void SetBasePath(const std::string& path);
const std::string& GetBasePath();
// The base path followed by the name.
std::string MakePath(const std::string& name);
// Saves the base path and empties it, so that names are used as given.
void PushBasePath();
// Takes back the base path saved by the last PushBasePath (nothing without one).
void PopBasePath();
// The folder of the library (or program) that holds the code or data at
// address, with a "/" at the end; empty when the system cannot tell. A module
// library sets the base path to its own folder with it when it is loaded.
std::string LibraryFolderOf(const void* address);

// ---- names (either separator splits)

// The part after the last separator; the whole path without one.
std::string SplitFileName(const std::string& path);
// The part before the last separator (with it when keepSeparator is set);
// empty without one.
std::string SplitFolder(const std::string& path, bool keepSeparator);

}  // namespace plivor
