#include "settings/settings_class.h"

#include "frame/class_instances.h"

#include "settings/accessory_settings.h"
#include "settings/channel_settings.h"
#include "settings/dac_settings.h"
#include "settings/input_transfer_settings.h"
#include "settings/output_settings.h"
#include "settings/task_settings.h"
#include "settings/timing_settings.h"
#include "settings/wire/record_reader.h"
#include "settings/wire/record_writer.h"

namespace nQelVarnel100 {

template <class tSelf>
iCloneable* tSettingsClass<tSelf>::clone(i32& status) const {
  return passesCheck(status) ? cloneObject(self(), status) : nullptr;
}

template <class tSelf>
void tSettingsClass<tSelf>::writeExternal(iObjectWriter& writer, i32& status) const {
  if (!passesCheck(status)) return;
  tRecordWriter visit(writer, status);
  tSelf::fields(self(), visit);
  tPrimitiveSettings::writeExternal(writer, status);
}

template <class tSelf>
void tSettingsClass<tSelf>::readExternal(iObjectReader& reader, i32& status) {
  if (!passesCheck(status)) return;
  nQelPellam100::readExternal(static_cast<tSelf&>(*this), reader, status);
  tPrimitiveSettings::readExternal(reader, status);
}

template <class tSelf>
void tSettingsClass<tSelf>::checkContainers(tStatus2& status) const {
  nQelPellam100::checkContainers(self(), status);
  const auto checkRecord = [&]<class T>([[maybe_unused]] const T& member) {
    if constexpr (tWireRecord<T>) nQelPellam100::checkContainers(member, status);
  };
  const auto visit = [&](const auto&... members) { (checkRecord(members), ...); };
  tSelf::fields(self(), visit);
}

template <class tSelf>
bool tSettingsClass<tSelf>::passesCheck(i32& status) const {
  tStatus2 check;
  self().checkContainers(check);
  setStatusWord(status, check.getCode());
  return status >= 0;
}

template class tSettingsClass<tAccSettings>;
template class tSettingsClass<tAccessoryLEDSettings>;
template class tSettingsClass<tHemlaAccessorySettings>;
template class tSettingsClass<tMorvikAccessoryConfigurationSettings>;
template class tSettingsClass<tCalAccessoryConfigurationSettings>;
template class tSettingsClass<tBrisaChannelInterfaceSettings>;
template class tSettingsClass<tCorvoChannelInterfaceSettings>;
template class tSettingsClass<tDunmarChannelInterfaceSettings>;
template class tSettingsClass<tGorskChannelInterfaceSettings>;
template class tSettingsClass<tPradisChannelInterfaceSettings>;
template class tSettingsClass<tEskarelChannelConfigSettings>;
template class tSettingsClass<tPXIe_8535ChannelConfigSettings>;
template class tSettingsClass<tPXIe_8676AIChannelConfigSettings>;
template class tSettingsClass<tJastroChannelConfigSettings>;
template class tSettingsClass<tKelvorChannelConfigSettings>;
template class tSettingsClass<tOrlanChannelConfigSettings>;
template class tSettingsClass<tLumbraChannelConfigSettings>;
template class tSettingsClass<tMorvikChannelConfigSettings>;
template class tSettingsClass<tFalunChannelConfigSettings>;
template class tSettingsClass<tPXIe_8676AOChannelConfigSettings>;
template class tSettingsClass<tAORefactorDACSettings>;
template class tSettingsClass<tInputImmediateTransferSettings>;
template class tSettingsClass<tInputHWTSPControllerSettings>;
template class tSettingsClass<tPXIe_8676InternalStreamSettings>;
template class tSettingsClass<tLumbraRawInternalStreamSettings>;
template class tSettingsClass<tOutputTimingControllerSettings>;
template class tSettingsClass<tOutputHWTSPControllerSettings>;
template class tSettingsClass<tOutputFIFOTransferSettings>;
template class tSettingsClass<tOutputDMATransferSettings>;
template class tSettingsClass<tAOImmedTransferSettings>;
template class tSettingsClass<tAORefactorMemoryMappedSettings>;
template class tSettingsClass<tCalSourceSettings>;
template class tSettingsClass<tTemperatureSensorSettings>;
template class tSettingsClass<tEEPROMSettings>;
template class tSettingsClass<tPowerAmpSettings>;
template class tSettingsClass<tResamplingVibrex_TCXOSettings>;
template class tSettingsClass<tTEDSSettings>;
template class tSettingsClass<tLumbraFaultDetectionSettings>;
template class tSettingsClass<tCounterTaskSettings>;
template class tSettingsClass<tInputTimingControllerSettings>;
template class tSettingsClass<tEskarelTimingSettings>;
template class tSettingsClass<tPXIe_8535TimingSettings>;
template class tSettingsClass<tVibrexTimingEngineSettings>;
template class tSettingsClass<tFalunCalAITimingEngineSettings>;

}  // namespace nQelVarnel100
