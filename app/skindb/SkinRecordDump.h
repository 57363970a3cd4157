#pragma once
// A text dump of everything the skin database read: the tier, every record
// with its fields in cache order, and the name indexes. Two readings of the
// same skin (from the XML files or from the caches) dump alike.
#include <string>

namespace korvan {

class RQDataBaseMaster;

std::string DumpSkinRecords(const RQDataBaseMaster& db);

}  // namespace korvan
