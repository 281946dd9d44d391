/*
 * Builds the list of sound outputs by really opening each one at a fixed rate and keeping those
 * that open. Init empties the list, tries the default device, then the named ones, and last drops
 * the default when it stands beside a single other entry. The list holds pointers to entries
 * allocated here, so a pointer handed out by index dies with the next Init or End.
 */
#include "sound/SoundDeviceEnum.h"

#include <cstdio>
#include <new>
#include <string>

#include "platform/Audio.h"
#include "sound/SalidaSonido.h"

namespace {

// Devices are tried at a rate every output plays.
constexpr uint32_t kFrecuenciaPrueba = 44100;

bool SeAbre(const std::string& nombre) {
    return AuralisDarFuncionesSalida().abrir(nombre, kFrecuenciaPrueba) != nullptr;
}

}  // namespace

CSoundDeviceEnum::~CSoundDeviceEnum() {
    End();
}

TError CSoundDeviceEnum::Init() {
    End();
    if (SeAbre("")) {
        AddSoundDevice(TSoundDeviceID{}, kDispositivoDefecto);
    }
    for (const std::string& nombre : AuralisDarFuncionesSalida().nombres()) {
        if (SeAbre(nombre)) {
            AddSoundDevice(TSoundDeviceID::DeNombre(nombre), nombre.c_str());
        }
    }
    RevisarEnumeracion();
    return 0;
}

void CSoundDeviceEnum::End() {
    // The entries are deleted before the list is emptied, because the nodes hold the only pointers
    // to them.
    for (auto* nodo = dispositivos.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        delete nodo->elemento;
    }
    dispositivos.Vaciar();
}

const TSoundDeviceInfo* CSoundDeviceEnum::GetSoundDeviceInfo(int32_t indice) const {
    auto* nodo = dispositivos.DarCabeza();
    // A negative index skips this walk and is refused at the return; index 2 in a list of two
    // steps off the end to null.
    for (int32_t i = 0; nodo != nullptr && i < indice; ++i) {
        nodo = nodo->siguiente;
    }
    return indice >= 0 && nodo != nullptr ? nodo->elemento : nullptr;
}

void CSoundDeviceEnum::AddSoundDevice(const TSoundDeviceID& id, const char* descripcion) {
    auto* info = new (std::nothrow) TSoundDeviceInfo();
    if (info == nullptr) {
        return;
    }
    std::snprintf(info->descripcion, sizeof(info->descripcion), "%s",
                  descripcion != nullptr ? descripcion : "");
    info->id = id;
    if (dispositivos.Anyadir(info) == nullptr) {
        delete info;
    }
}

void CSoundDeviceEnum::RevisarEnumeracion() {
    // The default plus one named device makes 2 and leaves the named one; the default plus two
    // makes 3 and all stay.
    if (dispositivos.DarNumElementos() != 2) {
        return;
    }
    for (auto* nodo = dispositivos.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        if (nodo->elemento->id.EsDefecto()) {
            delete nodo->elemento;
            dispositivos.QuitarNodo(nodo);
            return;
        }
    }
}

CSoundDeviceEnum* CreateSoundDeviceEnum() {
    return new (std::nothrow) CSoundDeviceEnum();
}

void DestroySoundDeviceEnum(CSoundDeviceEnum* enumeracion) {
    delete enumeracion;
}
