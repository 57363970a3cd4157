// Routines of outside libraries that the program binds by name, as the forms
// language's declared routines: the library is opened at the first call of
// any of its routines and each routine is looked up at its own first call. A
// library or routine that is not there gives nullptr, so only that call fails.
#pragma once

#include <string>

namespace korvan {

// The library "lib<name>.so", opened once per process through zvac's binder
// (zvac/ZvLibrary.h): from the folder of the program's own libraries only,
// never from the search path. nullptr when it cannot be opened.
void* DeclaredLibrary(const std::string& name);
void* DeclaredSymbol(const std::string& library, const char* routine);

template <class Fn>
Fn* DeclaredRoutine(const std::string& library, const char* routine) {
  return reinterpret_cast<Fn*>(DeclaredSymbol(library, routine));
}

}  // namespace korvan
