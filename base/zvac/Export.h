// Marks the entry points of a library that is loaded with dlopen (module
// libraries, libraries bound by routine name). Such libraries are built with
// hidden visibility, so these are the only symbols they export.
#pragma once

#define KORVAN_EXPORT __attribute__((visibility("default")))
