// Checks arranger constants files before the module reads them: every key
// and section the arranger reads is there, the files they name exist inside
// the module folder, every line ends in CR LF, values read as their kind,
// and the lists whose order counts (the clip palette, the track orders, the
// box styles, the test rects) are named 00_, 01_ ... in order, since the
// reader keeps sections and keys in name order.
//
// The kind of file follows its name: ArchiveConstants_* (the archive view:
// no mixer, no time bar, the scene Main only), PlivorTest_Constants* (the
// window rects of the test keys) and any other (the document arranger).
#pragma once

#include <string>
#include <vector>

namespace korvan::arrangergen {

// The problems of one file, one line each ("<file>: <problem>"); empty when
// the file is clean. Names in the file are looked up below moduleFolder.
std::vector<std::string> LintFile(const std::string& path, const std::string& moduleFolder);

}  // namespace korvan::arrangergen
