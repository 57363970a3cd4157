// Parameter values and the operation order of the document interfaces.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "interfaces/Interfaces.h"
#include "interfaces/ZvGuids.h"

namespace quillet {

namespace {

// UNIPARAM's members share one 8-byte, 8-aligned value, so a double fits whole and both sides of a
// library boundary agree on its layout.
static_assert(sizeof(UNIPARAM) == 8 && alignof(UNIPARAM) == 8);
// The address member is a full pointer wide, so a 64-bit address is not cut to 32 bits; the first
// test below checks this at run time.
static_assert(sizeof(UNIPARAM::address) == sizeof(void*));
// The integer member is 32 bits; the zeroed default checked in EachMemberRoundTrips keeps the
// other four bytes at zero when only an integer is written.
static_assert(sizeof(UNIPARAM::iValue) == 4);
// The numeric values of both enumerations are fixed, because separately built libraries exchange
// them as plain numbers.
static_assert(PT_INTEGER == 0 && PT_DOUBLE == 1 && PT_TEXT == 2 && PT_ADDRESS == 3);
static_assert(MM_START == 0 && MM_CURRENT == 1 && MM_END == 2);
// Window handles are kept pointer-sized.
static_assert(sizeof(WindowHandle) == sizeof(void*));
// The handle array is fixed to a vector of untyped pointers; changing it changes every operation
// that takes or returns one.
static_assert(std::is_same_v<ZvHandleArray, std::vector<void*>>);

// Objects are deleted by their makers through the interface; the document is
// never deleted through its loader interface.
static_assert(std::has_virtual_destructor_v<IParamObj>);
// The order test below expects ITimeConsumer::TimeIs at entry 0 with no shift, which means TimeIs
// is declared before this destructor in the table.
static_assert(std::has_virtual_destructor_v<ITimeConsumer>);
// With no virtual destructor, ILoaderTarget's table has no destructor entries, so
// LoaderTargetAll88 checks it with a shift of 0.
static_assert(!std::has_virtual_destructor_v<ILoaderTarget>);
// Not destructible from here means a delete through an ILoaderTarget pointer does not compile.
static_assert(!std::is_destructible_v<ILoaderTarget>);

// A parameter holder that keeps whatever it is given, as a module does.
class ParamStore : public IParamObj {
 public:
  // The identifier is fixed; these tests only store and read values, so the index-based and
  // descriptive operations are empty stubs.
  void GetGUID(ZVGUID& id) override { id = GUID_AudioEngineModule; }
  // One count per distinct identifier, because SetParam overwrites an identifier that is already
  // stored.
  int GetParamCnt() override { return static_cast<int>(m_values.size()); }
  void GetParamGUID(int, ZVGUID&) override {}
  // An identifier that was never set writes nothing, and the caller's value stays as it was; the
  // last check in CarriesA64BitAddressIntact relies on this.
  void GetParam(const ZVGUID& id, UNIPARAM& value) override {
    auto it = m_values.find(id);
    if (it != m_values.end()) value = it->second;
  }
  void GetParamByIndex(int, UNIPARAM&) override {}
  PARAMTYPE GetParamType(int) override { return PT_ADDRESS; }
  const char* GetParamDescr(int) override { return ""; }
  void Realize() override {}
  void SetOwner(void*) override {}
  // The whole 8-byte value is stored as given, so an address comes back bit for bit.
  void SetParam(const ZVGUID& id, const UNIPARAM& value) override { m_values[id] = value; }
  void SetParamByIndex(int, const UNIPARAM&) override {}

 private:
  // Keyed by identifier; std::map needs an ordering on ZVGUID to hold it.
  std::map<ZVGUID, UNIPARAM> m_values;
};

TEST(UniParam, CarriesA64BitAddressIntact) {
  // A real heap object gives an address that can be read through once it has come back.
  auto target = std::make_unique<double>(4.25);
  // A value with bits set in both halves, including the top one: it must not
  // pass through a 32-bit integer anywhere on the way.
  const std::uintptr_t wide = 0xfedcba9876543210ull;

  // Every call goes through the interface, and the unique_ptr deletes the object through
  // IParamObj, which is why that interface needs its virtual destructor.
  std::unique_ptr<IParamObj> obj = std::make_unique<ParamStore>();
  obj->SetParam(GUID_MasterLevelAddress, UNIPARAM::FromAddress(target.get()));
  // This address is never dereferenced; it is only compared as an integer.
  obj->SetParam(GUID_Pixels, UNIPARAM::FromAddress(reinterpret_cast<void*>(wide)));

  // The integer start value is not expected to equal the address of target, so the assert below
  // catches a lookup that writes nothing.
  UNIPARAM out = UNIPARAM::FromInt(-1);
  obj->GetParam(GUID_MasterLevelAddress, out);
  // ASSERT stops the test before the dereference on the next line if the pointer differs.
  ASSERT_EQ(out.address, target.get());
  EXPECT_EQ(*static_cast<double*>(out.address), 4.25);

  obj->GetParam(GUID_Pixels, out);
  // Comparing as an integer checks all 64 bits, including the top one.
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(out.address), wide);

  // An unknown identifier leaves the value untouched.
  obj->GetParam(GUID_Spare01, out);
  // out still holds the wide address from the previous lookup.
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(out.address), wide);
}

TEST(UniParam, EachMemberRoundTrips) {
  const char* text = "Wave played by clip";
  // A negative value with a small exponent is compared exactly, which holds only if all eight
  // bytes are copied unchanged.
  const UNIPARAM d = UNIPARAM::FromDouble(-123.5e-7);
  // INT32_MIN is the lowest value a 32-bit integer member can hold.
  const UNIPARAM i = UNIPARAM::FromInt(INT32_MIN);
  const UNIPARAM t = UNIPARAM::FromText(text);
  UNIPARAM copy = d;
  EXPECT_EQ(copy.dValue, -123.5e-7);
  copy = i;
  EXPECT_EQ(copy.iValue, INT32_MIN);
  copy = t;
  // Only the pointer is compared: text carries the address of the characters, not a copy of them.
  EXPECT_EQ(copy.text, text);

  // A default value is all zero bytes, so an integer written into it leaves
  // the upper half clean.
  UNIPARAM z;
  // Eight bytes matches the size asserted at the top of the file; memcpy reads the object's bytes
  // without aliasing problems.
  unsigned char bytes[8];
  std::memcpy(bytes, &z, sizeof bytes);
  for (unsigned char b : bytes) EXPECT_EQ(b, 0);
}

// The order of declaration is the contract between separately built
// libraries. With the Itanium C++ ABI (g++ on x86-64) a pointer to a virtual
// member holds 1 + the byte offset of its entry in the table, so the order
// can be read back. A virtual destructor takes two entries there, so
// operations declared after it sit one entry further on.
template <class F>
std::ptrdiff_t Entry(F pmf) {
  // Under the Itanium ABI a pointer to member function is two words, a function word and a this
  // adjustment; this asserts that layout before reading it.
  static_assert(sizeof(F) == 2 * sizeof(std::ptrdiff_t));
  // Copying the bits into plain integers avoids reading the member pointer through a wrong type.
  std::ptrdiff_t rep[2];
  std::memcpy(rep, &pmf, sizeof rep);
  // A virtual member's first word is odd, as it holds 1 + the table offset; any other value gives
  // -1, which no expected entry matches.
  if ((rep[0] & 1) == 0) return -1;  // not virtual
  // For example, an operation at byte offset 24 of the table is stored as 25, and (25 - 1) / 8
  // gives entry 3.
  return (rep[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*));
}

using Slots = std::vector<std::pair<int, std::ptrdiff_t>>;

// slot: the operation's place counting the destructor once; shift: 1 for
// operations declared after a virtual destructor.
void ExpectSlots(const char* iface, const Slots& slots, int shift) {
#if defined(__x86_64__) && defined(__GNUC__)
  // Each pair is checked as entry == slot + shift; for IParamObj::GetGUID, slot 1 + shift 1 gives
  // entry 2, because the destructor at slot 0 takes entries 0 and 1.
  for (const auto& [slot, entry] : slots)
    EXPECT_EQ(entry, slot + shift) << iface << " slot " << slot;
#else
  // Elsewhere the test is reported as skipped; the entries are still computed by the callers but
  // not compared.
  GTEST_SKIP() << "table layout checked on x86-64 only";
#endif
}

TEST(InterfaceOrder, ParamObjAndTimeConsumer) {
  // The destructor holds slot 0, then eleven operations follow at slots 1 to 11.
  ExpectSlots("IParamObj",
              {{1, Entry(&IParamObj::GetGUID)},
               {2, Entry(&IParamObj::GetParamCnt)},
               {3, Entry(&IParamObj::GetParamGUID)},
               {4, Entry(&IParamObj::GetParam)},
               {5, Entry(&IParamObj::GetParamByIndex)},
               {6, Entry(&IParamObj::GetParamType)},
               {7, Entry(&IParamObj::GetParamDescr)},
               {8, Entry(&IParamObj::Realize)},
               {9, Entry(&IParamObj::SetOwner)},
               {10, Entry(&IParamObj::SetParam)},
               {11, Entry(&IParamObj::SetParamByIndex)}},
              1);
  // Shift 0: TimeIs comes before the destructor, so it is the first entry.
  ExpectSlots("ITimeConsumer", {{0, Entry(&ITimeConsumer::TimeIs)}}, 0);
}

TEST(InterfaceOrder, ModuleAndSubInterfaces) {
  // IModule's own operations start at slot 12, after the destructor and the eleven IParamObj
  // operations.
  ExpectSlots("IModule",
              {{12, Entry(&IModule::Empty)},
               {13, Entry(&IModule::GetTopObjCnt)},
               {14, Entry(&IModule::GetTopObjAt)},
               {15, Entry(&IModule::GetTopObjByHandle)},
               {16, Entry(&IModule::GetTopObjPos)},
               {17, Entry(&IModule::GetLength)},
               {18, Entry(&IModule::InsertTopObj)},
               {19, Entry(&IModule::MoveTopObj)},
               {20, Entry(&IModule::RemoveTopObj)},
               {21, Entry(&IModule::GetArrangeObjGUID)},
               {22, Entry(&IModule::GetArrangeObjCnt)},
               {23, Entry(&IModule::GetGUIDDescription)},
               {24, Entry(&IModule::GetPropertyGUID)},
               {25, Entry(&IModule::GetPropertyCnt)},
               {26, Entry(&IModule::GetPlayer)},
               {27, Entry(&IModule::GetView)},
               {28, Entry(&IModule::CreateArrangeObj)},
               {29, Entry(&IModule::DestroyArrangeObj)},
               {30, Entry(&IModule::CreatePropertyObj)},
               {31, Entry(&IModule::DestroyPropertyObj)}},
              1);
  // IModulePlayer's own TimeIs is checked at slot 23 of its own table, separate from
  // ITimeConsumer's entry 0.
  ExpectSlots("IModulePlayer",
              {{12, Entry(&IModulePlayer::GetPosition)},
               {13, Entry(&IModulePlayer::Play)},
               {14, Entry(&IModulePlayer::Preview)},
               {15, Entry(&IModulePlayer::Export)},
               {16, Entry(&IModulePlayer::IsReady)},
               {17, Entry(&IModulePlayer::Seek)},
               {18, Entry(&IModulePlayer::SetMasterClock)},
               {19, Entry(&IModulePlayer::SetLoop)},
               {20, Entry(&IModulePlayer::SetActive)},
               {21, Entry(&IModulePlayer::SetTempo)},
               {22, Entry(&IModulePlayer::UseLoop)},
               {23, Entry(&IModulePlayer::TimeIs)}},
              1);
  // ModuleSpecific19 holds slot 19, which keeps SetFullScreenNotify and Show at slots 20 and 21.
  ExpectSlots("IModuleView",
              {{12, Entry(&IModuleView::Redraw)},
               {13, Entry(&IModuleView::CreateWindow)},
               {14, Entry(&IModuleView::DestroyWindow)},
               {15, Entry(&IModuleView::FullScreen)},
               {16, Entry(&IModuleView::Move)},
               {17, Entry(&IModuleView::LeaveFullScreen)},
               {18, Entry(&IModuleView::SetParent)},
               {19, Entry(&IModuleView::ModuleSpecific19)},
               {20, Entry(&IModuleView::SetFullScreenNotify)},
               {21, Entry(&IModuleView::Show)}},
              1);
}

TEST(InterfaceOrder, Facets) {
  // The ModuleSpecific operations are named after the slots they hold, and they keep the named
  // operations around them at their fixed places.
  ExpectSlots("IArrangeObj",
              {{12, Entry(&IArrangeObj::GetModuleGUID)},
               {13, Entry(&IArrangeObj::AddRef)},
               {14, Entry(&IArrangeObj::Clone)},
               {15, Entry(&IArrangeObj::ModuleSpecific15)},
               {16, Entry(&IArrangeObj::ModuleSpecific16)},
               {17, Entry(&IArrangeObj::GetChildPos)},
               {18, Entry(&IArrangeObj::GetChildPosCnt)},
               {19, Entry(&IArrangeObj::GetLength)},
               {20, Entry(&IArrangeObj::GetTotalLength)},
               {21, Entry(&IArrangeObj::GetPosition)},
               {22, Entry(&IArrangeObj::GetOffset)},
               {23, Entry(&IArrangeObj::ModuleSpecific23)},
               {24, Entry(&IArrangeObj::ModuleSpecific24)},
               {25, Entry(&IArrangeObj::GetPropertySlotCnt)},
               {26, Entry(&IArrangeObj::ModuleSpecific26)},
               {27, Entry(&IArrangeObj::GetPropertySlotGUID)},
               {28, Entry(&IArrangeObj::InsertArrangeObj)},
               {29, Entry(&IArrangeObj::MoveArrangeObj)},
               {30, Entry(&IArrangeObj::MoveArrangeObjToOther)},
               {31, Entry(&IArrangeObj::ArrangeObjDropable)},
               {32, Entry(&IArrangeObj::ModuleSpecific32)},
               {33, Entry(&IArrangeObj::AcceptsPropertyObj)},
               {34, Entry(&IArrangeObj::Release)},
               {35, Entry(&IArrangeObj::RemoveArrangeObj)},
               {36, Entry(&IArrangeObj::ModuleSpecific36)},
               {37, Entry(&IArrangeObj::ModuleSpecific37)},
               {38, Entry(&IArrangeObj::SetPropertyObj)}},
              1);
  // IPropertyObj adds only five operations after the shared first twelve slots.
  ExpectSlots("IPropertyObj",
              {{12, Entry(&IPropertyObj::GetModuleGUID)},
               {13, Entry(&IPropertyObj::AddRef)},
               {14, Entry(&IPropertyObj::Release)},
               {15, Entry(&IPropertyObj::SetFilePath)},
               {16, Entry(&IPropertyObj::GetFilePath)}},
              1);
}

TEST(InterfaceOrder, LoaderTargetAll88) {
  using L = ILoaderTarget;
  // Shift 0 and entries 0 to 87; overloaded names need a static_cast to pick one, and overloads
  // take consecutive entries in the order they are declared, as the three GetPosition forms at 16,
  // 17 and 18 show.
  ExpectSlots(
      "ILoaderTarget",
      {{0, Entry(&L::AddDisplayModule)},
       {1, Entry(&L::AddEngineModule)},
       {2, Entry(&L::RemoveDisplayModule)},
       {3, Entry(&L::RemoveEngineModule)},
       {4, Entry(&L::GetModuleGUID)},
       {5, Entry(&L::GetModule)},
       {6, Entry(&L::SetModulePriority)},
       {7, Entry(&L::GetPlayerParamCnt)},
       {8, Entry(&L::GetPlayerParamGUID)},
       {9, Entry(&L::GetPlayerParam)},
       {10, Entry(&L::SetPlayerParam)},
       {11, Entry(&L::RealizePlayerParam)},
       {12, Entry(&L::IsPlaying)},
       {13, Entry(&L::Play)},
       {14, Entry(&L::Preview)},
       {15, Entry(&L::Export)},
       {16, Entry(static_cast<double (L::*)(void*, void*)>(&L::GetPosition))},
       {17, Entry(static_cast<int (L::*)(void*)>(&L::GetPosition))},
       {18, Entry(static_cast<double (L::*)()>(&L::GetPosition))},
       {19, Entry(&L::Seek)},
       {20, Entry(&L::IsLooping)},
       {21, Entry(&L::UseLoop)},
       {22, Entry(&L::SetLoop)},
       {23, Entry(&L::SetMasterClock)},
       {24, Entry(&L::SetTempo)},
       {25, Entry(&L::GetInfo)},
       {26, Entry(&L::SetInfo)},
       {27, Entry(&L::GetArrangeObjCnt)},
       {28, Entry(&L::GetArrangeObjGUID)},
       {29, Entry(&L::GetObjGUID)},
       {30, Entry(static_cast<void (L::*)(void*, int, ZVGUID&)>(&L::GetPropertyGUID))},
       {31, Entry(static_cast<void (L::*)(int, ZVGUID&)>(&L::GetPropertyGUID))},
       {32, Entry(static_cast<int (L::*)(void*)>(&L::GetPropertyCnt))},
       {33, Entry(static_cast<int (L::*)()>(&L::GetPropertyCnt))},
       {34, Entry(&L::GetGUIDDescription)},
       {35, Entry(&L::CreateArrangeObj)},
       {36, Entry(&L::DestroyArrangeObj)},
       {37, Entry(&L::PlayArrangeObj)},
       {38, Entry(&L::CopyArrangeObj)},
       {39, Entry(&L::EmptyArrangeObj)},
       {40, Entry(&L::IsArrangeObjUsed)},
       {41, Entry(&L::IsPropertyLoaded)},
       {42, Entry(static_cast<void* (L::*)(void*, const ZVGUID&)>(&L::GetPropertyObj))},
       {43, Entry(static_cast<void* (L::*)(const char*)>(&L::GetPropertyObj))},
       {44, Entry(&L::GetPropertyFilePath)},
       {45, Entry(&L::SetPropertyFilePath)},
       {46, Entry(&L::CreatePropertyObj)},
       {47, Entry(&L::DestroyPropertyObj)},
       {48, Entry(&L::GetArrangerParamCnt)},
       {49, Entry(&L::GetArrangerParamGUID)},
       {50, Entry(&L::GetArrangerParam)},
       {51, Entry(&L::SetArrangerParam)},
       {52, Entry(&L::GetArrangerParamType)},
       {53, Entry(&L::RealizeArrangerParam)},
       {54, Entry(&L::GetObjParamCnt)},
       {55, Entry(&L::GetObjTypeParamCnt)},
       {56, Entry(&L::GetObjParamGUID)},
       {57, Entry(&L::GetObjParam)},
       {58, Entry(&L::SetObjParam)},
       {59, Entry(&L::GetObjParamType)},
       {60, Entry(&L::RealizeParam)},
       {61, Entry(static_cast<void* (L::*)(void*, void*, double, double, double)>(
                &L::InsertArrangeObj))},
       {62, Entry(static_cast<void* (L::*)(void*, int)>(&L::InsertArrangeObj))},
       {63, Entry(static_cast<void (L::*)(void*, void*)>(&L::RemoveArrangeObj))},
       {64, Entry(static_cast<void (L::*)(void*)>(&L::RemoveArrangeObj))},
       {65,
        Entry(static_cast<void* (L::*)(void*, void*, double, double, double)>(&L::MoveArrangeObj))},
       {66, Entry(static_cast<void* (L::*)(void*, int)>(&L::MoveArrangeObj))},
       {67, Entry(&L::MoveArrangeObjToOther)},
       {68, Entry(&L::GetTotalLength)},
       {69, Entry(&L::GetChildPosCnt)},
       {70, Entry(&L::GetChildPos)},
       {71, Entry(static_cast<void* (L::*)(void*, void*)>(&L::GetArrangeObjAt))},
       {72, Entry(static_cast<void* (L::*)(void*)>(&L::GetArrangeObjAt))},
       {73, Entry(&L::GetLength)},
       {74, Entry(&L::GetOffset)},
       {75, Entry(&L::GetUsages)},
       {76, Entry(&L::GetArrangeObjParents)},
       {77, Entry(&L::GetPropertyDescr)},
       {78, Entry(&L::GetPropertySlotCnt)},
       {79, Entry(&L::GetPropertySlotGUID)},
       {80, Entry(&L::SetPropertyObj)},
       {81, Entry(&L::GetNumPropertyObjRefs)},
       {82, Entry(&L::ArrangeObjDropable)},
       {83, Entry(&L::EmptyAll)},
       {84, Entry(&L::NewDocument)},
       {85, Entry(&L::OpenDocument)},
       {86, Entry(&L::OpenMiniMix)},
       {87, Entry(&L::SaveDocument)}},
      0);
}

}  // namespace

}  // namespace quillet
