// The game screen's Ctrl and Alt keys: group assignment, quick save and load, the texts reloaded,
// the configured mission started, and the developer toggles of the game mode's debug word with their counters.
#include <vector>

#include "ai/analysis/MapaInfluencia.h"
#include "base/TablaTextos.h"
#include "interface/InterfazJuego.h"
#include "interface/ModoJuegoInterfaz.h"
#include "interface/PantallaJuego.h"
#include "map/MapaLogico.h"
#include "orders/Aleatorio.h"
#include "orders/ConexionDirectPlay.h"
#include "orders/GestorRedJuego.h"
#include "platform/KeyCodes.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"

namespace {

// The overlays' page and step counters.
int32_t g_paginaDepuracion = 0;
int32_t g_pasoDepuracion = 0;

// The debug bit each Ctrl letter toggles.
struct TBitTecla {
    uint32_t tecla;
    uint32_t bit;
};

constexpr TBitTecla kBitsCtrl[] = {
    {plat::VK_D, 0x1},      {plat::VK_H, 0x2},       {plat::VK_Q, 0x20},
    {plat::VK_I, 0x40},     {plat::VK_E, 0x800},     {plat::VK_R, 0x1000},
    {plat::VK_T, 0x2000},   {plat::VK_U, 0x4000},    {plat::VK_P, 0x100000},
    {plat::VK_F, 0x200000}, {plat::VK_O, 0x400000},  {plat::VK_X, 0x800000},
};

constexpr TBitTecla kBitsAlt[] = {
    {plat::VK_F3, 0x40000000}, {plat::VK_H, 0x80000000}, {plat::VK_Q, 0x1000000},
    {plat::VK_R, 0x4},         {plat::VK_Z, 0x2000000},
};

template <size_t N>
const TBitTecla* BuscarBit(const TBitTecla (&tabla)[N], uint32_t tecla) {
    for (const TBitTecla& entrada : tabla) {
        if (entrada.tecla == tecla) return &entrada;
    }
    return nullptr;
}

}  // namespace

int32_t CPantallaJuego::DarPaginaDepuracion() {
    return g_paginaDepuracion;
}

int32_t CPantallaJuego::DarPasoDepuracion() {
    return g_pasoDepuracion;
}

void CPantallaJuego::TeclaCtrl(uint32_t tecla) {
    switch (tecla) {
        case plat::VK_INSERT: GrabarPasoCamaraRapido(); return;
        case plat::VK_S: GuardarRapido(); return;
        case plat::VK_L: CargarRapido(); return;
        case plat::VK_K: RecargarTextosJuego(); return;
        case plat::VK_F1: IniciarMisionConfigurada(); return;
        case plat::VK_F5: ConmutarDepuracion(DEPURACION_PASO_A_PASO); return;
        case plat::VK_F6: DarPasoSimulacion(); return;
        case plat::VK_Z:
            if (Tecla(plat::VK_SHIFT)) return;
            // Every side's troops become commandable: the panels follow.
            interfaz->RefrescarSeleccion();
            ConmutarDepuracion(DEPURACION_VER_OCULTAS);
            return;
        case plat::VK_OEM_PERIOD: PuntoDepuracion(); return;
        case plat::VK_0: interfaz->QuitarSeleccionDeGrupos(); return;
        default:
            if (tecla > plat::VK_0 && tecla <= plat::VK_9) {
                interfaz->AsignarGrupo(int32_t(tecla - plat::VK_0), Tecla(plat::VK_SHIFT), false);
            } else {
                ConmutarBitCtrl(tecla);
            }
            return;
    }
}

void CPantallaJuego::ConmutarBitCtrl(uint32_t tecla) {
    if (const TBitTecla* entrada = BuscarBit(kBitsCtrl, tecla)) ConmutarDepuracion(entrada->bit);
}

void CPantallaJuego::TeclaAlt(uint32_t tecla) {
    CMundo* mundo = HayMundo() ? Modo()->DarMundoJuego() : nullptr;
    switch (tecla) {
        case plat::VK_A: interfaz->AvanzarTropas(false); return;
        case plat::VK_S: interfaz->AvanzarTropas(true); return;
        case plat::VK_F2:
            if (mundo != nullptr) static_cast<void>(mundo->DarMapa().CambiarModoDepuracion());
            return;
        case plat::VK_I: CambiarModoDepuracionInfluencia(); return;
        default:
            if (const TBitTecla* entrada = BuscarBit(kBitsAlt, tecla)) {
                ConmutarDepuracion(entrada->bit);
            }
            return;
    }
}

// --- the debug word ---

bool CPantallaJuego::BitDepuracion(uint32_t bit) const {
    const IModoJuegoInterfaz* modo = Modo();
    const uint32_t palabra = modo != nullptr ? modo->DarFlagsDepuracion() : 0;
    return (palabra & DEPURACION_ACTIVA) != 0 && (palabra & bit) != 0;
}

// A bit that counts as set is cleared; any other is set, so without the master bit every toggle
// sets. Setting the pause also drops a step still pending.
void CPantallaJuego::ConmutarDepuracion(uint32_t bit) {
    IModoJuegoInterfaz* modo = Modo();
    if (modo == nullptr) return;
    const uint32_t palabra = modo->DarFlagsDepuracion();
    if (BitDepuracion(bit)) {
        modo->PonerFlagsDepuracion(palabra & ~bit);
    } else if (bit == DEPURACION_PASO_A_PASO) {
        modo->PonerFlagsDepuracion((palabra | bit) & ~DEPURACION_PASO_PEDIDO);
    } else {
        modo->PonerFlagsDepuracion(palabra | bit);
    }
}

void CPantallaJuego::PuntoDepuracion() {
    if (BitDepuracion(kDepuracionPaginas)) {
        g_paginaDepuracion = (g_paginaDepuracion + 1) % kNumPaginasDepuracion;
    } else if (BitDepuracion(kDepuracionPasos)) {
        ++g_pasoDepuracion;
    }
}

// One simulation step while the simulation is paused.
void CPantallaJuego::DarPasoSimulacion() {
    CGestorRedJuego* gestor = interfaz->DarGestorRed();
    if (gestor != nullptr && BitDepuracion(DEPURACION_PASO_A_PASO)) gestor->DarOrdenPaso();
}

// Without a world, and outside an open network game, the mission of the settings starts; its
// load draws from the game generator, so the freeze ends first.
void CPantallaJuego::IniciarMisionConfigurada() {
    IModoJuegoInterfaz* modo = Modo();
    if (modo == nullptr || modo->HayMundoCargado() || (RedIniciada() && EnSesionRed())) return;
    PonerAleatorioCongelado(false);
    static_cast<void>(modo->IniciarMisionJuego());
}

// Texts that cannot be read again stay as they were; the tutorial panel shows the new ones
// unless an in-game menu holds the input.
void CPantallaJuego::RecargarTextosJuego() {
    static_cast<void>(RecargarTextos());
    if (interfaz->MuestraPantallaJuego()) interfaz->ReconstruirTutorial();
}
