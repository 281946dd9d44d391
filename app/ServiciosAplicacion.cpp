/*
 * Builds the default table of function pointers through which the program creates and starts its
 * services. The functions in the unnamed namespace match the table's signatures. Those for the
 * display device, sound device and sound manager allocate the object, run its Init, and hand back
 * either a started object or null, so the caller has no half-started one to deal with.
 * ServiciosPorDefecto returns a new table by value, while DarServiciosAplicacion keeps the shared
 * one.
 */
#include "app/ServiciosAplicacion.h"

#include <new>

#include "app/GestorCursores.h"
#include "app/GestorSonidosJuego.h"
#include "app/ModoAplicacionJuego.h"
#include "app/PerfilJugador.h"
#include "orders/ConexionDirectPlay.h"
#include "platform/NetTransport.h"
#include "app/ServiciosPantalla.h"
#include "render/device/DisplayDevice.h"
#include "render/device/RenderDeviceEnum.h"
#include "sound/Auralis.h"
#include "sound/SoundDevice.h"

namespace {

// The network layer runs its sessions over ENet.
int32_t IniciarRed() {
    // Registered before the module starts, so that IniciarDirectPlay already finds the transport
    // factory in place.
    PonerCreadorTransporteDirectPlay(plat::CreateNetTransport);
    return IniciarDirectPlay();
}

CRenderDeviceEnum* CrearListaDispositivos() {
    auto* lista = new (std::nothrow) CRenderDeviceEnum();
    if (lista != nullptr) {
        // Enumeration never fails: a machine without a usable device fails the choice.
        lista->Enumerar();
    }
    return lista;
}

CDisplayDevice* CrearDisplayDevice(plat::Window* ventana, const plat::Guid* driver,
                                   const plat::Guid& guid, const plat::SurfaceDesc* modo,
                                   uint32_t flags, int32_t pasosPorSegundo) {
    auto* dispositivo = new (std::nothrow) CDisplayDevice(DarServiciosPantalla());
    if (dispositivo != nullptr &&
        dispositivo->Init(ventana, driver, guid, modo, flags, pasosPorSegundo) != 0) {
        // The caller gets only null and could not free the device, so a failed Init releases it
        // here. On success nothing here keeps the pointer.
        delete dispositivo;
        return nullptr;
    }
    return dispositivo;
}

int32_t VincularPerfil(CPerfilJugador& perfil, const char* nombre, CConfiguracion& config) {
    return perfil.Vincular(nombre, &config, true);
}

int32_t IniciarCursores(CGestorCursores& cursores, uint32_t flags) {
    return cursores.Init(flags);
}

CSoundDevice* CrearSoundDevice(void* ventana, int32_t frecuencia, TSoundDeviceID* id) {
    CSoundDevice* dispositivo = CreateSoundDevice();
    if (dispositivo != nullptr && dispositivo->Init(ventana, frecuencia, nullptr, id) != 0) {
        // The device came from CreateSoundDevice, so it goes back through its matching function
        // and not through delete.
        DestroySoundDevice(dispositivo);
        return nullptr;
    }
    return dispositivo;
}

CGestorSonidosJuego* CrearGestorSonidosJuego(CSoundDevice* dispositivo) {
    auto* gestor = new (std::nothrow) CGestorSonidosJuego();
    // A null dispositivo is not refused here: it reaches Init, whose result alone decides whether
    // the manager is kept.
    if (gestor != nullptr && gestor->Init(dispositivo) != 0) {
        delete gestor;
        return nullptr;
    }
    return gestor;
}

// The shell has no menus of its own: the program gives it the front-end's.
CModoAplicacion* SinModoMenu(CDisplayDevice* /*dispositivo*/) {
    return nullptr;
}

CModoAplicacionJuego* CrearModoJuego() {
    return new (std::nothrow) CModoAplicacionJuego();
}

}  // namespace

TServiciosAplicacion ServiciosPorDefecto() {
    // The empty braces null every entry first, so one left unassigned below is a null pointer and
    // not garbage.
    TServiciosAplicacion servicios{};
    servicios.iniciarRed = IniciarRed;
    servicios.crearListaDispositivos = CrearListaDispositivos;
    servicios.crearDisplayDevice = CrearDisplayDevice;
    servicios.vincularPerfil = VincularPerfil;
    servicios.iniciarCursores = IniciarCursores;
    servicios.iniciarLibreriaSonido = InitAuralis;
    servicios.crearSoundDevice = CrearSoundDevice;
    servicios.crearGestorSonidosJuego = CrearGestorSonidosJuego;
    servicios.crearModoMenu = SinModoMenu;
    servicios.crearModoJuego = CrearModoJuego;
    return servicios;
}

TServiciosAplicacion& DarServiciosAplicacion() {
    // Filled on the first call only. Replacing an entry through the reference changes it for every
    // later caller.
    static TServiciosAplicacion servicios = ServiciosPorDefecto();
    return servicios;
}
