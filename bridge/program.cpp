/*
 * Implements IUnitInfo for an instance with a factory program list, shown to the host as a single
 * root unit that owns the list. The sub-record has no count of its own: query, addRef and release
 * go to the owner given to initProgramInfo. Program data is fetched through the bridge functions
 * with the stored component ID.
 */
#include "bridge/program.h"

#include <cstring>

#include "pkg/plugin/cbridge/bridge_functions.h"

namespace bridge {

namespace {

using vst3::kInvalidArgument;
using vst3::kNotImplemented;
using vst3::kResultFalse;
using vst3::kResultOk;
using vst3::tresult;

ProgramInfoInterface* asPrograms(void* self) { return static_cast<ProgramInfoInterface*>(self); }

tresult programs_query(void* self, const char* iid, void** obj) {
  // Goes through the owner's own table, so the reference lands on the shared count and the
  // sub-record lives exactly as long as the owner.
  vst3::FUnknown* owner = asPrograms(self)->owner;
  return owner->vtbl->queryInterface(owner, iid, obj);
}

uint32_t programs_add_ref(void* self) {
  vst3::FUnknown* owner = asPrograms(self)->owner;
  return owner->vtbl->addRef(owner);
}

uint32_t programs_release(void* self) {
  vst3::FUnknown* owner = asPrograms(self)->owner;
  return owner->vtbl->release(owner);
}

int32_t programs_unit_count(void*) { return 1; }

tresult programs_unit_info(void* self, int32_t unitIndex, vst3::UnitInfo* info) {
  // programs_unit_count reports one unit, so 0 is the only valid index.
  if (unitIndex != 0 || info == nullptr) return kInvalidArgument;
  vst3::ProgramListInfo list;
  std::memset(&list, 0, sizeof list);
  // Read into a local first: if the instance has no list, the error is returned and the host's
  // struct stays untouched.
  const tresult r = BridgeFactoryProgramListInfo(asPrograms(self)->componentID, &list);
  if (r != kResultOk) return r;
  std::memset(info, 0, sizeof *info);
  info->id = 0;
  // In VST3, unit 0 is the root and -1 says that it has no parent.
  info->parentUnitId = -1;
  // The unit takes the list's name. The copy covers the whole fixed-size array, terminator
  // included.
  std::memcpy(info->name, list.name, sizeof info->name);
  info->programListId = list.id;
  return kResultOk;
}

int32_t programs_list_count(void* self) { return BridgeFactoryProgramListCount(asPrograms(self)->componentID); }

tresult programs_list_info(void* self, int32_t listIndex, vst3::ProgramListInfo* info) {
  if (listIndex != 0 || info == nullptr) return kInvalidArgument;
  return BridgeFactoryProgramListInfo(asPrograms(self)->componentID, info);
}

tresult programs_name(void* self, vst3::ProgramListID listId, int32_t programIndex, vst3::TChar* name) {
  if (name == nullptr) return kInvalidArgument;
  return BridgeFactoryProgramName(asPrograms(self)->componentID, listId, programIndex, name);
}

tresult programs_attribute(void*, vst3::ProgramListID, int32_t, const char*, vst3::TChar*) { return kResultFalse; }
tresult programs_has_pitch_names(void*, vst3::ProgramListID, int32_t) { return kResultFalse; }
tresult programs_pitch_name(void*, vst3::ProgramListID, int32_t, int16_t, vst3::TChar*) { return kResultFalse; }
vst3::UnitID programs_selected_unit(void*) { return 0; }
// Only the root unit exists, so selecting it succeeds without storing anything.
tresult programs_select_unit(void*, vst3::UnitID unitId) { return unitId == 0 ? kResultOk : kInvalidArgument; }
tresult programs_unit_by_bus(void*, vst3::MediaType, vst3::BusDirection, int32_t, int32_t, vst3::UnitID*) {
  return kResultFalse;
}
tresult programs_set_data(void*, int32_t, int32_t, vst3::IBStream*) { return kNotImplemented; }

constexpr vst3::IUnitInfoVtbl programs_vtable = {
    programs_query,     programs_add_ref,       programs_release,         programs_unit_count,
    programs_unit_info, programs_list_count,    programs_list_info,       programs_name,
    programs_attribute, programs_has_pitch_names, programs_pitch_name,    programs_selected_unit,
    programs_select_unit, programs_unit_by_bus, programs_set_data,
};

}  // namespace

// The owner pointer is kept without taking a reference, since a reference from a part of the owner
// to itself would stop the count from ever reaching zero.
void initProgramInfo(ProgramInfoInterface* info, vst3::FUnknown* owner, uintptr_t componentID) {
  info->iface = &programs_vtable;
  info->owner = owner;
  info->componentID = componentID;
}

}  // namespace bridge
