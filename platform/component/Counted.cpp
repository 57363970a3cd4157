/*
 * Supplies the helpers behind the counted interfaces: length-prefixed wide texts, UTF-8 and UTF-16
 * conversion, the file of a loaded library, and creating a registered class in process.
 * AllocWideText stores a size_t length just before the characters, and WideTextLength and
 * FreeWideText step back from the returned pointer to reach it, so all three must work on the same
 * pointer. CreateInProcess looks the class up in the registry by class id, then by ProgID. It
 * opens the library named by the class's InprocServer32 value through a process-wide cache of
 * handles, asks that library's DllGetClassObject for a class factory, and releases the factory
 * once the instance is made.
 */
#include "component/Counted.h"

#include <dlfcn.h>

#include <cstring>
#include <map>
#include <mutex>

namespace platform::component {

char16_t* AllocWideText(std::u16string_view text) {
  // The number of char16_t slots that the size_t length takes. For example, an 8-byte size_t gives
  // 8 / 2 = 4 slots, and the characters start 4 slots into the block.
  const size_t header = sizeof(size_t) / sizeof(char16_t);
  auto* block = new (std::nothrow) char16_t[header + text.size() + 1];
  if (block == nullptr) return nullptr;
  const size_t length = text.size();
  // The length is copied byte by byte, so the char16_t block need not be aligned for a size_t.
  std::memcpy(block, &length, sizeof length);
  char16_t* chars = block + header;
  std::memcpy(chars, text.data(), text.size() * sizeof(char16_t));
  chars[text.size()] = 0;
  // The caller gets a pointer past the header, so only FreeWideText may free it.
  return chars;
}

void FreeWideText(char16_t* text) {
  // Steps back over the header to the pointer that new[] returned.
  if (text != nullptr) delete[](text - sizeof(size_t) / sizeof(char16_t));
}

size_t WideTextLength(const char16_t* text) {
  if (text == nullptr) return 0;
  size_t length = 0;
  // The length comes from the header, not from scanning for the ending 0, so zeros inside the text
  // are counted.
  std::memcpy(&length, text - sizeof(size_t) / sizeof(char16_t), sizeof length);
  return length;
}

std::u16string Utf8ToWide(std::string_view text) {
  std::u16string out;
  // Each step decodes one sequence, chosen by the high bits of its lead byte: 0xxxxxxx takes one
  // byte, 110xxxxx two, 1110xxxx three and 11110xxx four. Any other byte, or a lead whose sequence
  // would run past the end, becomes U+FFFD and consumes one byte.
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    uint32_t code = 0xFFFD;
    size_t n = 1;
    if (c < 0x80) {
      code = c;
    } else if ((c >> 5) == 6 && i + 1 < text.size()) {
      code = ((c & 0x1Fu) << 6) | (text[i + 1] & 0x3Fu);
      n = 2;
    } else if ((c >> 4) == 14 && i + 2 < text.size()) {
      code = ((c & 0x0Fu) << 12) | ((text[i + 1] & 0x3Fu) << 6) | (text[i + 2] & 0x3Fu);
      n = 3;
    } else if ((c >> 3) == 30 && i + 3 < text.size()) {
      code = ((c & 0x07u) << 18) | ((text[i + 1] & 0x3Fu) << 12) | ((text[i + 2] & 0x3Fu) << 6) |
             (text[i + 3] & 0x3Fu);
      n = 4;
    }
    // A code point above the basic plane becomes a surrogate pair. For example, U+1F600 minus
    // 0x10000 is 0xF600, which gives 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
    if (code >= 0x10000 && code <= 0x10FFFF) {
      code -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (code >> 10));
      out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
      // A four-byte lead can decode up to 0x1FFFFF, so any value above 0x10FFFF is replaced by
      // U+FFFD.
      out += static_cast<char16_t>(code > 0x10FFFF ? 0xFFFD : code);
    }
    i += n;
  }
  return out;
}

std::string WideToUtf8(std::u16string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t code = text[i];
    // A high surrogate followed by a low one is joined into one code point, and ++i consumes the
    // low half.
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
    }
    // The number of output bytes is chosen by the code point's range: 1 byte below 0x80, 2 below
    // 0x800, 3 below 0x10000, otherwise 4.
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}

std::string ModulePathOf(const void* address) {
  Dl_info info{};
  // dladdr gives 0 when the address lies in no loaded object.
  if (::dladdr(address, &info) == 0 || info.dli_fname == nullptr) return {};
  return info.dli_fname;
}

namespace {

using GetClassObject = HResult (*)(const char*, const char*, void**);

// Libraries stay loaded for the process's lifetime once opened.
void* OpenLibrary(const std::string& path) {
  // The cache maps each path to its handle under one mutex. Failed opens are not stored, so a
  // later call tries dlopen again.
  static std::mutex mutex;
  static std::map<std::string, void*> open;
  std::lock_guard<std::mutex> lock(mutex);
  if (auto it = open.find(path); it != open.end()) return it->second;
  // RTLD_NOW resolves every symbol at load time, so an unresolved symbol fails here instead of at
  // a later call. RTLD_LOCAL keeps the library's symbols out of the global namespace.
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle != nullptr) open[path] = handle;
  return handle;
}

}  // namespace

HResult CreateInProcess(std::string_view classIdOrProgId, std::string_view interfaceId,
                        void** out) {
  // After this check *out is set to null, so each early failure return below leaves it null.
  if (out == nullptr) return kPointer;
  *out = nullptr;
  const ClassRegistry& registry = ClassRegistry::Instance();
  const ClassEntry* entry = registry.FindByClassId(classIdOrProgId);
  // The text is tried as a class id first, then as a ProgID.
  if (entry == nullptr) entry = registry.FindByProgId(classIdOrProgId);
  if (entry == nullptr) return kClassNotAvailable;
  const auto server = entry->values.find("InprocServer32");
  // Only absolute paths are accepted, so dlopen never searches for a bare library name.
  if (server == entry->values.end() || server->second.empty() || server->second.front() != '/')
    return kClassNotAvailable;
  void* library = OpenLibrary(server->second);
  auto get = library != nullptr
                 ? reinterpret_cast<GetClassObject>(::dlsym(library, "DllGetClassObject"))
                 : nullptr;
  if (get == nullptr) return kClassNotAvailable;
  void* factory = nullptr;
  // The registered class id is passed, not the caller's text, which may be a ProgID or differ in
  // case.
  const std::string classId = entry->classId;
  const HResult got = get(classId.c_str(), kIidClassFactory, &factory);
  // On failure, the factory's own code is returned.
  if (!Succeeded(got) || factory == nullptr) return got;
  auto* f = static_cast<IClassFactory*>(factory);
  // The null outer means the instance is not aggregated.
  const HResult made = f->CreateInstance(nullptr, interfaceId, out);
  // The factory reference from DllGetClassObject is dropped once the instance exists.
  f->Release();
  return made;
}

}  // namespace platform::component
